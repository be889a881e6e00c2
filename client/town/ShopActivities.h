#pragma once

#include "client/core/EmbeddedDialog.h"

#include <cstdint>
#include <string>

namespace Lumra {

class cApplication;
class cItemEnhancement;
class cJewelrySetting;
class cMakingDialog;
class cNpcComment;
class cRenderer;
class cStudy;
class cTalkMode;
class cTradeDialog;

// The dialogs the shops' menus lead to, as a shop opens, runs and closes
// them. Each Init builds its dialog closed, speaking for keeper `npc`.

class cShopTalk final : public cEmbeddedDialog {
public:
    cShopTalk(cTalkMode& talk, std::uint32_t npc) : m_talk(talk), m_npc(npc) {}
    bool Init(cApplication* app, cRenderer* renderer, const std::string& font);
    bool Open() override;
    bool Update() override;
    bool Closed() const override;
    void Close() override;
    bool Render() override;
    bool Release() override;

private:
    cTalkMode& m_talk;
    std::uint32_t m_npc;
};

// Ordering goods of recipe kind `kind` made.
class cShopMaking final : public cEmbeddedDialog {
public:
    cShopMaking(cMakingDialog& making, std::uint32_t kind) : m_making(making), m_kind(kind) {}
    bool Init(cApplication* app, cRenderer* renderer, const std::string& font, std::uint32_t npc);
    bool Open() override;
    bool Update() override;
    bool Closed() const override;
    void Close() override;
    bool Render() override;
    bool Release() override;

private:
    cMakingDialog& m_making;
    std::uint32_t m_kind;
};

// Buying and selling at the stand of shop list `shopList`.
class cShopTrade final : public cEmbeddedDialog {
public:
    explicit cShopTrade(cTradeDialog& trade) : m_trade(trade) {}
    bool Init(cApplication* app, cRenderer* renderer, const std::string& font, std::uint32_t npc,
              std::uint32_t shopList);
    bool Open() override;
    bool Update() override;
    bool Closed() const override;
    void Close() override;
    bool Render() override;
    bool Release() override;

private:
    cTradeDialog& m_trade;
};

class cShopEnhancement final : public cEmbeddedDialog {
public:
    explicit cShopEnhancement(cItemEnhancement& enhancement) : m_enhancement(enhancement) {}
    bool Init(cApplication* app, cRenderer* renderer, const std::string& font, std::uint32_t npc, cNpcComment* comment);
    bool Open() override;
    bool Update() override;
    bool Closed() const override;
    void Close() override;
    bool Render() override;
    bool Release() override;

private:
    cItemEnhancement& m_enhancement;
};

// Opening takes the receiver pair; one that cannot open is closed again.
class cShopJewelSetting final : public cEmbeddedDialog {
public:
    cShopJewelSetting(cJewelrySetting& jewels, std::uint32_t npc) : m_jewels(jewels), m_npc(npc) {}
    bool Init(cApplication* app, cRenderer* renderer, const std::string& font, cNpcComment* comment);
    bool Open() override;
    bool Update() override;
    bool Closed() const override;
    void Close() override;
    bool Render() override;
    bool Release() override;

private:
    cJewelrySetting& m_jewels;
    std::uint32_t m_npc;
};

class cShopStudy final : public cEmbeddedDialog {
public:
    cShopStudy(cStudy& study, std::uint32_t npc) : m_study(study), m_npc(npc) {}
    bool Init(cApplication* app, cRenderer* renderer, std::int32_t listBarGroup, std::int32_t readingBarGroup);
    bool Open() override;
    bool Update() override;
    bool Closed() const override;
    void Close() override;
    bool Render() override;
    bool Release() override;

private:
    cStudy& m_study;
    std::uint32_t m_npc;
};

} // namespace Lumra
