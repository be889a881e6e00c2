/*
 * Runs the room where a worn costume is dyed, on top of the general dyeing room. A click in the
 * item list picks the target, its dye options fill the base's carousel, and the centred colour is
 * tried on by writing a changed copy of the item into the local player model. m_currentColor keeps
 * the item's own colour meanwhile, so RestorePreview can undo the try-on before another item is
 * chosen or the room is left. The reply to a paid dye makes the new colour the current one.
 */
#include "client/core/UiLook.h"
#include "client/core/ScreenInput.h"
#include "client/core/GameStateManager.h"
#include "client/core/ScreenKit.h"
#include "client/core/Player.h"
#include "client/social/Character.h"
#include "client/social/ScrollDS.h"
#include "client/town/DyeingTheRoom.h"
#include "client/town/ShopDialogs.h"
#include "framework/SingleTone.h"
#include "framework/StdPacket.h"
#include "framework/VirtualNetwork.h"
#include "gamedata/GameDraws.h"
#include "gamedata/GameManager.h"
#include "gamedata/ReplyCodes.h"
#include "gamedata/messages/LooksMessages.h"
#include "ui/ScreenBox.h"
#include "ui/UIShader.h"

#include <algorithm>

namespace Lumra {

namespace {

constexpr std::int32_t kCostumeDyeListHeight = 430;
constexpr int kTextItemList = 93;
constexpr int kCostumeDyeTextDyed = 20;
constexpr int kCostumeDyeTextTooLow = 13;

} // namespace

cCostumeDyeRoom::cCostumeDyeRoom() = default;

cCostumeDyeRoom::~cCostumeDyeRoom()
{
    // The qualified name states which Release runs: during destruction a virtual call goes no
    // further than this class.
    cCostumeDyeRoom::Release();
}

bool cCostumeDyeRoom::Init(cClientHost* app, cRenderer* renderer)
{
    m_previewApplied = false;
    // The base goes first, because the placing of the list below reads its buttons and its strip.
    if (!cDyeingTheRoom::Init(app, renderer)) {
        return false;
    }
    m_replies.Take();

    m_items = std::make_unique<cScrollDS>();
    cScrollDS& list = *m_items;
    if (!ShopDialog::InitIconList(list, app, renderer, UiLook::kWideBagWindow, kCostumeDyeListHeight)) {
        return false;
    }
    list.SetSlotSelectSound();
    const LogicalSize screen = LogicalScreenSize();
    // At the right, clear of the zoom column so every button stays in reach.
    list.SetPosition(std::min(std::int32_t(screen.width), m_buttons[kZoomIn].GetX() - 12) -
                         std::int32_t(list.GetWidth()),
                     m_listStrip.GetY() - 24 - std::int32_t(list.GetHeight()));
    list.SetCountView(true);
    list.DescriptionPanel().SetEnable(false);
    Show(list.ExpandButton(), false);
    list.SetTabsEnabled(false);
    list.SetTabsVisible(false);
    if (!FillItemList()) {
        return false;
    }
    list.DrawFrameText(10, 4, TextOf(kTextItemList), 0xFFFFFFFFu, true);
    list.SetVisible(true);
    // No item is chosen yet, so there are no colours to offer.
    m_entries.clear();
    ShowButtonBar(false);
    return true;
}

bool cCostumeDyeRoom::FillItemList()
{
    const cPlayer& player = ClientPlayer();
    if (!Looks::FillWornCostumeStand(player, *m_items)) {
        return false;
    }
    m_items->SetGold(player.GetPlayerInfo().gold);
    return true;
}

bool cCostumeDyeRoom::EnterSelectMode()
{
    return cDyeingTheRoom::EnterSelectMode();
}

bool cCostumeDyeRoom::RedressFromBody()
{
    // Reads the worn set from the portrait and sets the same set again, after the item's slot has
    // changed in the player model. Having no portrait counts as success.
    cCharacter* portrait = m_stage.Portrait();
    if (portrait == nullptr) {
        return true;
    }
    std::vector<CostumeSlot> worn;
    return portrait->Body().GetEquipment(worn) && portrait->Body().SetEquipment(worn);
}

bool cCostumeDyeRoom::RestorePreview()
{
    // The flag makes this safe to call at any time: without a try-on, the model is left alone.
    if (!m_previewApplied) {
        return true;
    }
    m_target.dyeing_color = m_currentColor;
    ClientPlayer().UpdateInvenSlot(m_target);
    m_previewApplied = false;
    return RedressFromBody();
}

bool cCostumeDyeRoom::ChooseItem(const InvenSlot& slot)
{
    // The undo works through m_target, so it must run before the new item replaces it; otherwise
    // the old item would keep the tried colour.
    if (!RestorePreview()) {
        return false;
    }
    m_target = slot;
    m_entries.clear();
    std::vector<DyeOption> options;
    const std::uint32_t level = ClientPlayer().GetAssistantStatus().level;
    if (!Game().GetCostumeDyeingSet(level, slot.item_id, options)) {
        // The previous item's buttons must not stay behind an empty list.
        ClearColorButtons();
        m_carouselMap.clear();
        return true;
    }
    SetEntries(options);
    if (!BuildColorList(Game().GetCostumeDyeFile(slot.item_id))) {
        return false;
    }
    m_currentColor = slot.dyeing_color;
    return SelectCurrentColor();
}

bool cCostumeDyeRoom::UpdateSelectMode(const UIInputEvent* events, int count)
{
    if (BackClicked()) {
        return true;
    }
    // Acts only when another colour reaches the centre and an item is chosen. The try-on goes into
    // a copy, so m_target is not changed by it.
    if (const std::int32_t item = NewlyCentred(); item >= 0 && m_target.item_id != 0) {
        InvenSlot preview = m_target;
        preview.dyeing_color = CandidateColor(item);
        ClientPlayer().UpdateInvenSlot(preview);
        if (!RedressFromBody()) {
            return false;
        }
        m_previewApplied = true;
    }
    const auto& cells = m_items->Cells();
    for (std::size_t i = 0; i < cells.size(); ++i) {
        if (ShopDialog::CellState(*m_items, i) == kControlSelected) {
            if (!ChooseItem(cells[i].slot)) {
                return false;
            }
            // One selected cell is handled per update.
            break;
        }
    }
    return cDyeingTheRoom::UpdateSelectMode(events, count);
}

bool cCostumeDyeRoom::UpdateExtra(const UIInputEvent*, int)
{
    return m_items->Update();
}

bool cCostumeDyeRoom::RenderExtra()
{
    return m_items->Render();
}

bool cCostumeDyeRoom::CanDragAt(const UIInputEvent& event) const
{
    if (!cDyeingTheRoom::CanDragAt(event)) {
        return false;
    }
    cScrollDS& list = *m_items;
    // A press on the item list must not turn into a drag. The far edges are exclusive: a list at
    // 788 with width 400 covers x from 788 to 1187.
    return !(event.x >= list.GetX() && event.y >= list.GetY() &&
             event.x < list.GetX() + std::int32_t(list.GetWidth()) &&
             event.y < list.GetY() + std::int32_t(list.GetHeight()));
}

bool cCostumeDyeRoom::EnterDyeMode()
{
    Msg::DyeCostumeReq request;
    request.list_index = std::uint32_t(m_selectedEntry);
    // The item as the server stores it: its own colour, never the preview.
    request.item = m_target;
    request.item.dyeing_color = m_currentColor;
    return Looks::SendPaidRequest(*this, request);
}

bool cCostumeDyeRoom::OnDyeReply(cStdPacket& packet)
{
    if (packet.GetId() != kPacketDyeCostumeAns) {
        return true;
    }
    cPlayer& player = ClientPlayer();
    Looks::TakePaidReply<Msg::DyeCostumeAns>(*this, packet, m_resultCode, player, [&](Msg::DyeCostumeAns& answer) {
        FillItemList();
        // The player model keeps what she wears and dresses her portrait.
        if (answer.equipment.size() == Msg::kCostumePositions) {
            // Only a complete set is taken over; a list of another length leaves her costumes
            // unchanged.
            player.SetAssistantCostumes(answer.equipment);
        }
        m_currentColor = answer.color;
        m_target.dyeing_color = answer.color;
        // The dyed colour is now the item's own, so there is no try-on left to undo.
        m_previewApplied = false;
    });
    return true;
}

bool cCostumeDyeRoom::UpdateDyeMode()
{
    // The result is shown while the arguments are evaluated, so before SetMode runs.
    return SetMode(kModeSelect, Looks::ShowResult(m_resultCode, kCostumeDyeTextDyed, kCostumeDyeTextTooLow));
}

bool cCostumeDyeRoom::Release()
{
    if (!IsBuilt()) {
        return true;
    }
    bool ok = cDyeingTheRoom::Release();
    if (m_items != nullptr) {
        ok = m_items->Release() && ok;
        m_items.reset();
    }
    // Not during shutdown, when the drawing is gone.
    if (m_stage.Portrait() != nullptr && GetUIShaderManager()->IsLoaded()) {
        SetZoom(1.0f, true);
    }
    // Leaving the room takes back an unpaid try-on, or the player model would keep a colour that
    // was never bought. The outcome does not affect the returned value.
    RestorePreview();
    return ok;
}

} // namespace Lumra
