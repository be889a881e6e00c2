/*
 * Ties a character's data to its session, its running events and its battle simulation. Init or
 * Reset binds the session and passes it to the events, after which Update drives the events and
 * timers each frame while updating is switched on. Battles go through the owned battle object,
 * which reads the character back through its owner pointer and asks the events for wanted items.
 * Dragon removals arrive as session notices and are worked off during Update. The events are
 * optional, so their uses here check for null.
 */
#include "server/user/BrisaleUser.h"

#include "framework/SingleTone.h"
#include "framework/StdPacket.h"
#include "framework/VirtualNetwork.h"
#include "gamedata/GameManager.h"
#include "gamedata/messages/PushMessages.h"
#include "server/user/BattleCmd.h"
#include "server/user/PushPackets.h"
#include "server/user/UserFail.h"

#include <cstring>

namespace Lumra {

cBrisaleUser::cBrisaleUser(std::unique_ptr<cUserEvents> events)
    : cCommonUserData(cSingleTone<cGameManager>::GetInstance()), m_events(std::move(events)),
      m_battleCmd(std::make_unique<cBattleCmd>())
{
    m_battleCmd->SetOwner(this);
    // The callback captures this object, so the battle object must not be used after the user is
    // gone. Without events it reports an empty list and success, which lets rewards go on
    // normally.
    m_battleCmd->SetConditionItemSource([this](std::vector<ItemPair>& out) {
        if (!m_events) {
            out.clear();
            return true;
        }
        return m_events->GetConditionItems(out);
    });
}

cBrisaleUser::~cBrisaleUser()
{
    // The qualified name states which Release runs; a virtual call in a destructor would not reach
    // a derived class anyway.
    cBrisaleUser::Release();
}

cGameManager* cBrisaleUser::Game() const
{
    return cSingleTone<cGameManager>::GetInstance();
}

bool cBrisaleUser::Send(const cStdPacket& packet)
{
    // Without a session nothing is sent and the result is false.
    return m_session != nullptr && m_session->Send(packet);
}

bool cBrisaleUser::Init(std::uint32_t userId, cSession* session)
{
    m_userInfo.id = userId;
    SetCharacterKey(0, 0);
    m_session = session;
    if (m_events && !m_events->Init(session, this)) {
        return UserFail(u"Init", u"events");
    }
    return true;
}

// Moves the existing character to a new session; unlike Init it leaves the user id and character
// key alone and insists on a session.
bool cBrisaleUser::Reset(cSession* session)
{
    if (session == nullptr) {
        return UserFail(u"Reset", u"no session");
    }
    m_session = session;
    if (m_events && !m_events->Init(session, this)) {
        return UserFail(u"Reset", u"events");
    }
    return true;
}

bool cBrisaleUser::Update()
{
    // A user switched off counts as updated, so the caller sees no failure.
    if (m_update == 0) {
        return true;
    }
    if (m_events && !m_events->AutoUpdate()) {
        return UserFail(u"Update", u"events");
    }
    // The timers' own failures are retried next frame; they do not stop the update.
    UpdateRequestItem();
    UpdateCureState();
    UpdateGather();
    UpdateFreeActivities();
    UpdateRemovedDragons();
    return true;
}

void cBrisaleUser::UpdateRemovedDragons()
{
    if (m_session == nullptr || m_session->Notices().empty()) {
        return;
    }
    std::vector<SessionNotice>& notices = m_session->Notices();
    const std::size_t count = notices.size();
    for (std::size_t i = 0; i < count && i < notices.size(); ++i) {
        // Works on a copy, so the notice stays valid whatever happens to the list while the dragon
        // is removed.
        SessionNotice notice = notices[i];
        if (notice.handled == 0 && notice.kind == 0 && RemoveDragonAndNotify(notice)) {
            // Notices are only marked inside the loop and erased together afterwards, which keeps
            // the indexes steady.
            m_session->MarkNoticeHandled(i);
        }
    }
    m_session->EraseHandledNotices();
}

namespace {

// Lowest byte first: 34 12 with width 2 gives 0x1234. The caller must have checked that the bytes
// exist.
std::uint32_t ReadLe(const std::vector<std::uint8_t>& bytes, std::size_t at, std::size_t width)
{
    std::uint32_t value = 0;
    for (std::size_t i = 0; i < width; ++i) {
        value |= static_cast<std::uint32_t>(bytes[at + i]) << (8 * i);
    }
    return value;
}

} // namespace

bool cBrisaleUser::RemoveDragonAndNotify(SessionNotice notice)
{
    // A short payload names nobody; it is marked handled like any other.
    if (notice.payload.size() < 12) {
        return true;
    }
    const std::uint32_t dragonId = ReadLe(notice.payload, 0, 4);
    const std::uint32_t userId = ReadLe(notice.payload, 4, 4);
    const auto serverNum = static_cast<std::uint16_t>(ReadLe(notice.payload, 8, 2));
    const auto slotNum = static_cast<std::uint16_t>(ReadLe(notice.payload, 10, 2));
    // A notice for another character or for a dragon not held here is dropped as handled, so it
    // does not come back next frame.
    if (userId != m_userInfo.id || serverNum != m_serverNum || slotNum != m_slotNum || !CheckDragonID(dragonId)) {
        return true;
    }
    if (DeleteDragon(dragonId)) {
        Send(SuccessPacket(Msg::RemovedDragon{dragonId}));
    }
    return true;
}

bool cBrisaleUser::Release()
{
    // The character's own data goes first; if that fails, costumes and events stay as they are.
    if (!cCommonUserData::Release()) {
        return UserFail(u"Release", u"character");
    }
    m_costumes.clear();
    if (m_events && !m_events->Release()) {
        return UserFail(u"Release", u"events");
    }
    return true;
}

bool cBrisaleUser::IsEventBattle() const
{
    return m_events != nullptr && m_events->IsEventRunning(kBattleEventId);
}

bool cBrisaleUser::CreateBattleCmd(std::uint32_t region, const std::vector<BattleMonsterEntry>& entriesA,
                                   const std::vector<BattleMonsterEntry>& entriesB, BattleCmdRecord& out,
                                   std::vector<DragonStatus>& playerResults, std::vector<BattleUnitView>* views,
                                   std::vector<DragonStatus>* enemyResults, bool restart)
{
    return m_battleCmd->CreateBattleCmd(region, entriesA, entriesB, out, playerResults, views, enemyResults, restart,
                                        IsEventBattle());
}

bool cBrisaleUser::PushErrorNotice()
{
    return Send(cStdPacket(kPushErrorNotice));
}

InvenSlot* cBrisaleUser::FindSlot(std::uint32_t page, std::uint32_t position)
{
    for (InvenSlot& slot : m_playerInfo.inventory) {
        // Both page and position must match. The pointer leads into the inventory itself, so
        // writes through it change the slot.
        if (slot.slot_idx == page && slot.inven_idx == position) {
            return &slot;
        }
    }
    return nullptr;
}

} // namespace Lumra
