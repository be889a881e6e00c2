#pragma once

#include "client/core/EmbeddedDialog.h"
#include "client/social/Study.h"
#include "client/social/TalkMode.h"
#include "client/town/ItemEnhancement.h"
#include "client/town/JewelrySetting.h"
#include "client/town/MakingDialog.h"
#include "client/town/TradeDialog.h"

#include <cstdint>
#include <string>

namespace Lumra {

class cClientHost;
class cNpcComment;
class cRenderer;

// The dialogs the shops' menus lead to, as a shop opens, runs and closes
// them. Each Init builds its dialog closed, speaking for keeper `npc`.

// Each holds its dialog and passes these straight on to it.
template <typename T> class cShopDialog : public cEmbeddedDialog {
public:
    T& Dialog() { return m_dialog; }
    bool Update() override { return m_dialog.Update(); }
    bool Closed() const override { return m_dialog.closed != 0; }
    bool Render() override { return m_dialog.Render(); }
    bool Release() override { return m_dialog.Release(); }

protected:
    T m_dialog;
};

class cShopTalk final : public cShopDialog<cTalkMode> {
public:
    explicit cShopTalk(std::uint32_t npc) : m_npc(npc) {}
    bool Init(cClientHost* app, cRenderer* renderer, const std::string& font);
    bool Open() override;
    void Close() override;

private:
    std::uint32_t m_npc;
};

// Ordering goods of recipe kind `kind` made.
class cShopMaking final : public cShopDialog<cMakingDialog> {
public:
    explicit cShopMaking(std::uint32_t kind) : m_kind(kind) {}
    bool Init(cClientHost* app, cRenderer* renderer, const std::string& font, std::uint32_t npc);
    bool Open() override;
    void Close() override;

private:
    std::uint32_t m_kind;
};

// Buying and selling at the stand of shop list `shopList`.
class cShopTrade final : public cShopDialog<cTradeDialog> {
public:
    bool Init(cClientHost* app, cRenderer* renderer, const std::string& font, std::uint32_t npc,
              std::uint32_t shopList);
    bool Open() override;
    void Close() override;
};

class cShopEnhancement final : public cShopDialog<cItemEnhancement> {
public:
    bool Init(cClientHost* app, cRenderer* renderer, const std::string& font, std::uint32_t npc, cNpcComment* comment);
    bool Open() override;
    void Close() override;
};

// Opening takes the receiver pair; one that cannot open is closed again.
class cShopJewelSetting final : public cShopDialog<cJewelrySetting> {
public:
    explicit cShopJewelSetting(std::uint32_t npc) : m_npc(npc) {}
    bool Init(cClientHost* app, cRenderer* renderer, const std::string& font, cNpcComment* comment);
    bool Open() override;
    void Close() override;

private:
    std::uint32_t m_npc;
};

class cShopStudy final : public cShopDialog<cStudy> {
public:
    explicit cShopStudy(std::uint32_t npc) : m_npc(npc) {}
    bool Init(cClientHost* app, cRenderer* renderer, std::int32_t listBarGroup, std::int32_t readingBarGroup);
    bool Open() override;
    void Close() override;

private:
    std::uint32_t m_npc;
};

} // namespace Lumra
