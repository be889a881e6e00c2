/*
 * Runs the screen where the player previews and pays for a hair colour for the assistant.
 * Scrolling a colour to the centre writes it straight into the player's data as a preview, while
 * m_currentColor keeps the colour to go back to. Dyeing sends a paid request, and its reply sets
 * both the player's colour and m_currentColor. Release compares the two and undoes a preview that
 * was not paid for.
 */
#include "client/core/ScreenInput.h"
#include "client/core/ScreenKit.h"
#include "client/core/GameStateManager.h"
#include "client/core/Player.h"
#include "client/social/Character.h"
#include "client/town/DyeingTheRoom.h"
#include "framework/SingleTone.h"
#include "framework/StdPacket.h"
#include "framework/VirtualNetwork.h"
#include "gamedata/GameDraws.h"
#include "gamedata/GameManager.h"
#include "gamedata/ReplyCodes.h"
#include "gamedata/messages/LooksMessages.h"
#include "ui/UIShader.h"

namespace Lumra {

namespace {

constexpr int kTextDyed = 21;
constexpr int kTextTooLow = 14;

} // namespace

cHairDyeRoom::cHairDyeRoom() = default;

cHairDyeRoom::~cHairDyeRoom()
{
    cHairDyeRoom::Release();
}

bool cHairDyeRoom::Init(cClientHost* app, cRenderer* renderer)
{
    // What a failed opening puts back.
    m_currentColor = ClientPlayer().GetAssistantInfo().hair_color;
    if (!cDyeingTheRoom::Init(app, renderer)) {
        return false;
    }
    cGameStateManager* manager = &Manager();
    m_replies.Take();
    const AssistantInfo& assistant = manager->Player().GetAssistantInfo();
    std::vector<DyeOption> options;
    if (!Game().GetHairDyeingSet(assistant.char_id, assistant.status.level, assistant.hair_id, options)) {
        return false;
    }
    SetEntries(options);
    if (!BuildColorList(Looks::kColorButton)) {
        return false;
    }
    m_currentColor = assistant.hair_color;
    SelectCurrentColor();
    ShowButtonBar(false);
    return true;
}

bool cHairDyeRoom::UpdateSelectMode(const UIInputEvent* events, int count)
{
    if (BackClicked()) {
        return true;
    }
    // A negative item means no new colour reached the centre this frame, so the hair is left
    // alone. The colour test below also spares a redraw when the candidate is already on her.
    if (const std::int32_t item = NewlyCentred(); item >= 0) {
        const std::uint32_t candidate = CandidateColor(item);
        cPlayer& player = ClientPlayer();
        if (player.GetAssistantInfo().hair_color != candidate) {
            // The player model keeps the colour and redraws her hair.
            player.SetHairDye(candidate);
        }
    }
    return cDyeingTheRoom::UpdateSelectMode(events, count);
}

bool cHairDyeRoom::EnterDyeMode()
{
    const AssistantInfo& assistant = ClientPlayer().GetAssistantInfo();
    // The request carries the chosen entry's index, not its colour; the colour to apply comes back
    // in the answer.
    const Msg::DyeHairReq request{assistant.char_id, assistant.hair_id, std::uint32_t(m_selectedEntry)};
    return Looks::SendPaidRequest(*this, request);
}

bool cHairDyeRoom::OnDyeReply(cStdPacket& packet)
{
    if (packet.GetId() != kPacketDyeHairAns) {
        return true;
    }
    cPlayer& player = ClientPlayer();
    Looks::TakePaidReply<Msg::DyeHairAns>(*this, packet, m_resultCode, player, [&](Msg::DyeHairAns& answer) {
        // Both must change together: if m_currentColor kept the old value, Release would take the
        // paid colour for a preview and put the old one back.
        player.SetHairDye(answer.color);
        m_currentColor = answer.color;
    });
    return true;
}

bool cHairDyeRoom::UpdateDyeMode()
{
    return SetMode(kModeSelect, Looks::ShowResult(m_resultCode, kTextDyed, kTextTooLow));
}

bool cHairDyeRoom::Release()
{
    // With nothing built, this returns before the colour check, so a room that was not built
    // leaves the player's hair as it is.
    if (!IsBuilt()) {
        return true;
    }
    const bool ok = cDyeingTheRoom::Release();
    if (m_stage.Portrait() != nullptr && GetUIShaderManager()->IsLoaded()) {
        SetZoom(1.0f, true);
    }
    // An unpaid preview never leaves the room.
    cPlayer& player = ClientPlayer();
    if (player.GetAssistantInfo().hair_color != m_currentColor) {
        player.SetHairDye(m_currentColor);
    }
    return ok;
}

} // namespace Lumra
