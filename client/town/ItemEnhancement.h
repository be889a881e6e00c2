#pragma once

#include "client/core/HostBinding.h"
#include "client/core/ReceiverScope.h"

#include "client/social/ScrollDS.h"
#include "client/town/ShopDialogs.h"
#include "framework/Root.h"
#include "gamedata/CharacterRecords.h"
#include "ui/Button.h"
#include "ui/ProgressBox.h"
#include "ui/StaticText.h"
#include "ui/UIBox.h"

#include <cstdint>
#include <string>

namespace Lumra {

class cClientHost;
class cCharacterBody;
class cRenderer;
class cStdPacket;
class cNpcComment;

// The weapon shop's enhancement window: the player picks an item of the
// bag, sees it at its level, the material one step takes and the item one
// level up; the enhance button runs a three-second bar and then asks the
// server (request 22), which alone decides whether the step succeeds.
class cItemEnhancement : public cRoot, public ShopDialog::cEmbedded, public cHostBinding {
public:
    enum : std::int32_t { kModeSelect = 0, kModeProgress = 1, kModeSent = 2 };
    static constexpr std::uint32_t kProgressMs = 3000;

    cItemEnhancement();
    ~cItemEnhancement() override;
    cItemEnhancement(const cItemEnhancement&) = delete;
    cItemEnhancement& operator=(const cItemEnhancement&) = delete;

    bool Init(cClientHost* app, cRenderer* renderer, const std::string& fontFile);
    // Takes the manager's receiver pair, fills the bag and starts choosing;
    // shows the bag and takes input even when it could not be filled.
    bool Open() override;
    void Close() override;
    bool Render() override;
    bool Release() override;

    static void OnPacket(cStdPacket& packet, void* dialog);

    // The assistant's body, to refuse items the assistant wears; none: the
    // server's answer decides.
    void SetAssistantBody(const cCharacterBody* body) { m_body = body; }
    const cCharacterBody* GetAssistantBody() const { return m_body; }
    // Where the shop keeper's comment on a picked item goes; none: no comment.
    void SetNpcComment(cNpcComment* comment) { m_comment = comment; }

    std::int32_t GetMode() const { return m_mode; }
    const InvenSlot& Selection() const { return m_selection; }
    cScrollDS& InventoryList() { return m_list; }
    cStaticText& Window() { return m_window; }
    cUIBoxWithShader& Overlay() { return m_overlay; }
    cStaticText& ItemIcon() { return m_icons[0]; }
    cStaticText& MaterialIcon() { return m_icons[1]; }
    cStaticText& ResultIcon() { return m_icons[2]; }
    cStaticText& LevelLabel() { return m_labels[0]; }
    cStaticText& NextLevelLabel() { return m_labels[1]; }
    cStaticText& MaterialCountLabel() { return m_labels[2]; }
    cButton& EnhanceButton() { return m_buttons[0]; }
    cButton& CancelButton() { return m_buttons[1]; }
    cProgressBox& ProgressBar() { return m_progress; }
    // What the last preview showed: the material and how many a step takes
    // (0 and 0 at the item's top level).
    std::uint32_t MaterialId() const { return m_materialId; }
    std::uint32_t MaterialCount() const { return m_materialCount; }

    // The keeper `npc` comments on the items chosen.
    void SetKeeper(std::uint32_t npc)
    {
        npcIndex = npc;
        npcComments = true;
    }

private:
    std::uint32_t npcIndex = 0;
    bool npcComments = false;

    bool UpdateInput(const UIInputEvent* events, int count) override;
    bool Prepare();
    bool Start();
    bool UpdateSelect();
    bool ShowPreview();
    bool StartProgress();
    bool UpdateProgress();
    bool SendEnhance();
    bool UpdateResult();
    void OnEnhanceReply(cStdPacket& packet);
    bool IsWorn(const InvenSlot& slot) const;
    // The step's material for the selected item; false at its top level.
    bool StepMaterial(std::uint16_t& level, std::uint32_t& materialId, std::uint32_t& count) const;
    void HidePreview();
    bool FillList();

    cReceiverScope m_replies{&cItemEnhancement::OnPacket, this};
    cScrollDS m_list;
    std::uint32_t m_startTime = 0;
    std::int32_t m_mode = kModeSelect;
    cStaticText m_window;
    cUIBoxWithShader m_overlay;
    cStaticText m_icons[3];
    // The item's level, the result's level, the material's count: each on a
    // plate at its icon's foot, never across the icon.
    cStaticText m_labels[3];
    cButton m_buttons[2];
    cProgressBox m_progress;
    std::int32_t m_progressX = 0, m_progressY = 0;
    InvenSlot m_selection;
    std::uint32_t m_materialId = 0;
    std::uint32_t m_materialCount = 0;
    // The text the last reply asks for, shown once the window is back.
    int m_resultText = 0;
    const cCharacterBody* m_body = nullptr;
    cNpcComment* m_comment = nullptr;
};

} // namespace Lumra
