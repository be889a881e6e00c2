/*
 * Sends the daily claim and tells its outcome in two steps. OnReply only books the answer into the
 * player model and clears m_waiting; the next Update turns the stored code into a text and closes
 * the component. m_restored keeps the closing to one time per claim.
 */
#include "client/town/CompOfEveryDay.h"

#include "client/core/ReadReply.h"
#include "client/core/ScreenKit.h"

#include "client/core/ClientEventManager.h"
#include "client/core/GameStateManager.h"
#include "client/core/Player.h"
#include "client/core/QuickDialog.h"
#include "client/core/RefusalTexts.h"
#include "framework/StdPacket.h"
#include "framework/VirtualNetwork.h"
#include "gamedata/ReplyCodes.h"

namespace Lumra {

namespace {

constexpr int kTextClaimed = 229;
constexpr int kTextNotYet = 230;
// What the component says when the server refuses a claim.
constexpr RefusalText kRefusals[] = {{eBRPE_WRONG_STATE, kTextNotYet}};

} // namespace

cCompOfEveryDay::~cCompOfEveryDay()
{
    Close();
}

void cCompOfEveryDay::Setup(cClientHost* app, cRenderer* renderer)
{
    m_app = app;
    m_renderer = renderer;
}

// Sending comes first, so a failed send leaves the mode and the flags as they were.
bool cCompOfEveryDay::Open()
{
    cStdPacket request(kPacketGetCompOfEveryDayReq);
    if (!GetClientSocket()->Send(request)) {
        return false;
    }
    m_restored = false;
    m_replies.Take();
    m_waiting = true;
    m_mode = kModeClaim;
    return true;
}

void cCompOfEveryDay::Close()
{
    // The flag starts out true, so closing before any claim, or again from the destructor, does
    // nothing.
    if (m_restored) {
        return;
    }
    // Only our own pair is handed back: a dialog may have replaced it since.
    m_replies.Restore();
    m_restored = true;
}

void cCompOfEveryDay::Receive(cStdPacket& packet, void* user)
{
    if (packet.GetId() == kPacketGetCompOfEveryDayAns && user != nullptr) {
        static_cast<cCompOfEveryDay*>(user)->OnReply(packet);
    }
}

void cCompOfEveryDay::OnReply(cStdPacket& packet)
{
    cGameStateManager* manager = &Manager();
    // A field cut off after the result byte reads as 0.
    m_errorCode = ReadReplyCode(packet);
    if (m_errorCode == 0) {
        std::uint32_t sinceFour = 0;
        std::uint32_t mails = 0;
        packet.ReadU32(sinceFour);
        packet.ReadU32(mails);
        cPlayer& player = manager->Player();
        player.AddAttendance(static_cast<std::int32_t>(sinceFour));
        player.SetMailCount(mails);
        cQuickDialog* bar = manager->QuickDialog();
        // Without a bar the state is told at once; with one, only after its alarms were refreshed.
        if (bar == nullptr || bar->RefreshAlarms(true)) {
            manager->NotifyState(kNoticeRefresh);
        }
    }
    m_waiting = false;
}

bool cCompOfEveryDay::Update(const UIInputEvent* /*events*/, int /*count*/)
{
    if (m_waiting) {
        return false;
    }
    if (m_mode != kModeClaim) {
        return true;
    }
    cGameStateManager* manager = &Manager();
    int text = 0;
    if (m_errorCode == 0) {
        cClientEventManager* events = manager->ClientEvents();
        // While events are being held the text stays 0: the claim still ends below, only without a
        // message.
        if (events == nullptr || !events->IsHolding()) {
            text = kTextClaimed;
        }
    } else {
        text = RefusalTextOf(m_errorCode, kRefusals);
        // A code this component does not know keeps the claim pending.
        if (text == 0) {
            return true;
        }
    }
    if (text != 0) {
        manager->ShowText(text);
    }
    // Leaving the claim mode makes later updates return early, so the text is shown once.
    m_mode = kModeShown;
    Close();
    return true;
}

} // namespace Lumra
