#include "server/user/ServerEvent.h"

#include "framework/GameClock.h"
#include "framework/GameDatabases.h"
#include "framework/Log.h"
#include "framework/StdPacket.h"
#include "framework/VirtualNetwork.h"
#include "gamedata/CharacterWire.h"
#include "server/db/DBAdventure.h"
#include "server/db/DBAssistant.h"
#include "server/db/DBConventions.h"
#include "server/db/DBEvents.h"
#include "server/user/EventCharacter.h"
#include "server/user/ServerEventManager.h"

#include <algorithm>
#include <array>

namespace Lumra {

cServerEvent::~cServerEvent()
{
    cServerEvent::Reset();
}

void cServerEvent::Bind(cSession* session, cEventCharacter* user, cServerEventManager* manager)
{
    m_session = session;
    m_user = user;
    m_manager = manager;
}

bool cServerEvent::Reset()
{
    cEvent::Reset();
    m_session = nullptr;
    m_user = nullptr;
    m_manager = nullptr;
    m_valueParam = 0;
    return true;
}

std::uint32_t cServerEvent::AccountID() const
{
    return m_user ? m_user->GetAccountID() : 0;
}

std::uint16_t cServerEvent::ServerNum() const
{
    return m_user ? m_user->GetUserData().GetServerNum() : 0;
}

std::uint16_t cServerEvent::SlotNum() const
{
    return m_user ? m_user->GetUserData().GetSlotNum() : 0;
}

bool cServerEvent::Send(const cStdPacket& packet)
{
    return m_session != nullptr && m_session->Send(packet);
}

void cServerEvent::SendFailure(std::uint16_t id, std::uint32_t code)
{
    cStdPacket packet(id);
    packet.WriteU8(0).WriteU32(code);
    Send(packet);
}

std::vector<std::uint32_t> cServerEvent::ReadCells(std::uint32_t row, std::uint32_t column) const
{
    std::vector<std::uint32_t> cells;
    for (std::uint32_t c = column; c < m_table.GetColumnCount() && !m_table.IsEmpty(row, c); ++c) {
        cells.push_back(m_table.GetNumberU(row, c));
    }
    return cells;
}

bool cServerEvent::SetEvent()
{
    if (m_table.GetRowCount() == 0 || m_table.GetNumberU(0, 0) != m_eventID) {
        SendFailure(kPacketEventSetEvent, kEventErrorFailed);
        return false;
    }
    const std::int32_t kind = GetEventKind();
    switch (kind) {
    case kEventCompulsory:
    case kEventTownState: {
        cStdPacket packet(kPacketEventSetEvent);
        packet.WriteU8(1).WriteU32(m_eventID).WriteU32(static_cast<std::uint32_t>(kind));
        Send(packet);
        ++m_eventPC;
        // A compulsory scene goes on with the client's next request; a town
        // state waits to be started again.
        m_running = kind == kEventCompulsory;
        return true;
    }
    case kEventTalk:
    case kEventQuest:
        ++m_eventPC;
        m_running = false;
        return true;
    default:
        SendFailure(kPacketEventSetEvent, kEventErrorFailed);
        return false;
    }
}

bool cServerEvent::Talk()
{
    std::uint32_t last = m_eventPC;
    while (last + 1 < m_table.GetRowCount() && m_table.GetNumber(last + 1, 1) == kActionTalk) {
        ++last;
    }
    cStdPacket packet(kPacketEventTalk);
    packet.WriteU32(m_eventID).WriteU32(m_eventPC).WriteU32(last);
    Send(packet);
    m_eventPC = last + 1;
    return true;
}

bool cServerEvent::TextPopup()
{
    const char16_t* text = m_table.GetString(m_eventPC, 2);
    cStdPacket packet(kPacketEventTextPopup);
    packet.WriteU32(m_eventID).WriteWString(text ? text : u"");
    Send(packet);
    ++m_eventPC;
    return true;
}

bool cServerEvent::YesNoPopup()
{
    // The event stays on this row until the answer names the next one.
    const char16_t* text = m_table.GetString(m_eventPC, 4);
    cStdPacket packet(kPacketEventYesNoPopup);
    packet.WriteU32(m_eventID).WriteWString(text ? text : u"");
    Send(packet);
    return true;
}

bool cServerEvent::CheckNextAddr(std::int32_t answer)
{
    if (m_finished || !IsRowOfType(m_eventPC, kActionEventPopup) || (answer != 0 && answer != 1)) {
        return false;
    }
    return SetEventPC(m_table.GetNumberU(m_eventPC, answer == 0 ? 2 : 3));
}

bool cServerEvent::Break()
{
    // The next row is stored before the event moves on: a failed store
    // leaves the event on this row, as the database has it.
    const std::uint32_t next = m_eventPC + 1;
    return StopAt(next, kPacketEventBreak);
}

bool cServerEvent::JumpAndBreak()
{
    const std::uint32_t target = m_table.GetNumberU(m_eventPC, 2);
    return StopAt(target == 0 ? 0 : target - 1, kPacketEventJumpAndBreak);
}

bool cServerEvent::StopAt(std::uint32_t row, std::uint16_t packetId)
{
    const bool ok = DB::SetUserCurrentEventPC(AccountID(), ServerNum(), SlotNum(), m_eventID, row + 1);
    if (ok) {
        m_eventPC = row;
        m_running = false;
    }
    cStdPacket packet(packetId);
    packet.WriteU8(ok ? 1 : 0).WriteU32(ok ? m_eventID : kEventErrorFailed);
    Send(packet);
    return ok;
}

bool cServerEvent::JumpAndAutoUpdate(std::uint32_t targetRow)
{
    SetEventPC(targetRow);
    m_autoUpdate = true;
    return true;
}

bool cServerEvent::SetCondition()
{
    m_running = false;
    const std::uint32_t kind = m_table.GetNumberU(m_eventPC, 2);
    if (!DB::SetUserCurrentEventConditionPC(AccountID(), ServerNum(), SlotNum(), m_eventID, m_eventPC + 1, kind)) {
        return false;
    }
    SetConditionPC(m_eventPC + 1);
    bool changed = false;
    std::uint32_t bits = 0;
    if (!UpdateValueParam(changed, bits)) {
        return false;
    }
    ++m_eventPC;
    m_running = true;
    m_autoUpdate = true;
    return SendPCValue();
}

bool cServerEvent::SendPCValue()
{
    cStdPacket packet(kPacketEventCondition);
    packet.WriteU8(1).WriteU32(m_eventID).WriteU32(m_eventPC + 1).WriteU32(m_conditionPC + 1).WriteU32(m_valueParam);
    Send(packet);
    return true;
}

bool cServerEvent::CheckCondition()
{
    const eCondition outcome = EvaluateCondition();
    if (outcome == eCondition::kFault) {
        return false;
    }
    SetEventPC(m_table.GetNumberU(m_eventPC, outcome == eCondition::kMet ? 2 : 3));
    m_autoUpdate = true;
    return true;
}

bool cServerEvent::Reward()
{
    // Pairs of the row, totalled by item.
    std::vector<ItemCount> totals;
    std::vector<ItemPair> pairs;
    bool countMissing = false;
    const std::uint32_t columns = m_table.GetColumnCount();
    for (std::uint32_t c = 2; c < columns && !m_table.IsEmpty(m_eventPC, c); c += 2) {
        const std::uint32_t itemId = m_table.GetNumberU(m_eventPC, c);
        if (itemId == 0) {
            return false;
        }
        if (c + 1 >= columns || m_table.IsEmpty(m_eventPC, c + 1)) {
            countMissing = true;
            break;
        }
        const std::uint32_t count = m_table.GetNumberU(m_eventPC, c + 1);
        if (count > 0xFFFF) {
            // Not a count an inventory can take; the script is wrong.
            return false;
        }
        pairs.push_back({itemId, count});
        auto it = std::find_if(totals.begin(), totals.end(), [&](const ItemCount& t) { return t.item_id == itemId; });
        if (it == totals.end()) {
            totals.push_back({itemId, static_cast<std::uint16_t>(count)});
        } else if (it->count + count > 0xFFFF) {
            return false;
        } else {
            it->count = static_cast<std::uint16_t>(it->count + count);
        }
    }
    if (!m_user) {
        return false;
    }
    cCommonUserData& data = m_user->GetUserData();
    if (!data.CheckInventorySpace(totals)) {
        SendFailure(kPacketEventReward, kEventErrorInventoryFull);
        // Back to the row last stored; it runs again from there next frame.
        SetEventPC(DB::GetUserCurrentEventPC(AccountID(), ServerNum(), SlotNum(), m_eventID));
        m_autoUpdate = true;
        return true;
    }

    const PlayerInfo before = data.GetPlayerInfo();
    bool ok = !countMissing;
    cStdPacket packet(kPacketEventReward);
    {
        DB::cTransaction transaction;
        ok = ok && transaction.IsActive();
        for (std::size_t i = 0; ok && i < pairs.size(); ++i) {
            ok = m_user->PushItem(pairs[i].item_id, static_cast<std::uint16_t>(pairs[i].count));
        }
        ok = ok && PopRequiredItems();
        // The reply carries the whole inventory: one that cannot fit in a
        // packet is refused before anything is committed.
        ok = ok && WriteRewardReply(packet, data.GetPlayerInfo());
        // Only a committed reward is reported as given.
        ok = ok && transaction.Commit();
    }
    if (ok) {
        Send(packet);
    } else {
        // The database was rolled back; memory follows it.
        data.SetPlayerInfo(before);
        SendFailure(kPacketEventReward, kEventErrorFailed);
    }
    ++m_eventPC;
    return true;
}

bool cServerEvent::WriteRewardReply(cStdPacket& packet, const PlayerInfo& after) const
{
    packet.WriteU8(1).WriteU32(m_eventID).WriteU32(static_cast<std::uint32_t>(after.inventory.size()));
    for (const InvenSlot& slot : after.inventory) {
        std::array<std::uint8_t, InvenSlot::kWireSize> bytes{};
        WriteWire(bytes, slot);
        packet.WriteBytes(bytes.data(), bytes.size());
    }
    packet.WriteU32(static_cast<std::uint32_t>(after.gold));
    return !packet.IsOverflowed();
}

bool cServerEvent::PopRequiredItems()
{
    if (ConditionKind() != kConditionItems) {
        return true;
    }
    std::vector<ItemPair> wanted;
    ReadPairs(m_conditionPC, 3, wanted);
    for (const ItemPair& pair : wanted) {
        if (pair.item_id == 0 || pair.count > 0xFFFF || !m_user ||
            !m_user->PopItem(pair.item_id, static_cast<std::uint16_t>(pair.count))) {
            return false;
        }
    }
    return true;
}

bool cServerEvent::Compleat()
{
    if (DB::SetUserCompleteEvent(AccountID(), ServerNum(), SlotNum(), m_eventID)) {
        m_finished = true;
        m_running = false;
        cStdPacket packet(kPacketEventCompleat);
        packet.WriteU8(1).WriteU32(m_eventID);
        Send(packet);
    } else {
        SendFailure(kPacketEventCompleat, kEventErrorFailed);
    }
    return true;
}

bool cServerEvent::EventOpen()
{
    const std::vector<std::uint32_t> ids = ReadCells(m_eventPC, 2);
    std::vector<std::uint32_t> added;
    bool ok = m_manager != nullptr;
    {
        DB::cTransaction transaction;
        ok = ok && transaction.IsActive();
        for (std::size_t i = 0; ok && i < ids.size(); ++i) {
            const std::uint32_t id = ids[i];
            // An event never replaces itself, and one already running keeps
            // its progress.
            if (id == m_eventID) {
                ok = false;
                break;
            }
            if (DB::IsUserCurrentEvent(AccountID(), ServerNum(), SlotNum(), id)) {
                continue;
            }
            ok = DB::AddEvent(AccountID(), ServerNum(), SlotNum(), id) && m_manager->AddEvent(id);
            if (ok) {
                added.push_back(id);
                m_manager->SetAutoUpdate(id);
            }
        }
        ok = ok && transaction.Commit();
    }
    if (ok) {
        cStdPacket packet(kPacketEventOpen);
        packet.WriteU8(1).WriteU32(m_eventID).WriteU32(static_cast<std::uint32_t>(added.size()));
        for (std::uint32_t id : added) {
            packet.WriteU32(id);
        }
        Send(packet);
    } else {
        if (m_manager) {
            for (std::uint32_t id : added) {
                m_manager->RemoveEvent(id);
            }
            // A failed AddEvent may have kept nothing; nothing else to undo.
        }
        SendFailure(kPacketEventOpen, kEventErrorFailed);
    }
    ++m_eventPC;
    return true;
}

bool cServerEvent::AdventureModeOpen()
{
    const std::vector<std::uint32_t> cells = ReadCells(m_eventPC, 2);
    bool ok = cells.size() % 2 == 0;
    for (std::size_t i = 0; ok && i < cells.size(); i += 2) {
        ok = DB::AddAdventureMode(AccountID(), ServerNum(), SlotNum(), static_cast<std::uint16_t>(cells[i]),
                                  static_cast<std::uint16_t>(cells[i + 1]));
    }
    if (ok) {
        cStdPacket packet(kPacketEventAdventureModeOpen);
        packet.WriteU8(1).WriteU32(m_eventID).WriteU32(static_cast<std::uint32_t>(cells.size() / 2));
        for (std::uint32_t cell : cells) {
            packet.WriteU16(static_cast<std::uint16_t>(cell));
        }
        Send(packet);
    } else {
        SendFailure(kPacketEventAdventureModeOpen, kEventErrorFailed);
    }
    ++m_eventPC;
    return true;
}

bool cServerEvent::CharExp()
{
    const std::uint32_t exp = m_table.GetNumberU(m_eventPC, 2);
    AssistantUpdate update;
    bool ok = m_user != nullptr;
    {
        // Its own transaction: a failure rolls back this row's write and
        // nothing a caller began.
        DB::cTransaction transaction;
        ok = ok && transaction.IsActive();
        ok = ok && DB::SetAssistantExp(AccountID(), ServerNum(), SlotNum(),
                                       m_user->GetUserData().GetAssistantInfo().id, exp, update);
        ok = ok && transaction.Commit();
    }
    if (!ok) {
        SendFailure(kPacketEventCharExp, kEventErrorFailed);
        return false;
    }
    m_user->GetUserData().SetAssistantInfo(update);
    // The client is told how long ago the stamina clock started.
    AssistantUpdate wire = update;
    const std::int64_t since = static_cast<std::int64_t>(timeGetTime()) - update.stamina_clock;
    wire.stamina_clock = since > 0 ? static_cast<std::uint32_t>(since) : 0;
    std::array<std::uint8_t, AssistantUpdate::kWireSize> bytes{};
    WriteWire(bytes, wire);
    cStdPacket packet(kPacketEventCharExp);
    packet.WriteU32(m_eventID).WriteU32(exp);
    packet.WriteBytes(bytes.data(), bytes.size());
    Send(packet);
    ++m_eventPC;
    return true;
}

bool cServerEvent::Money()
{
    if (!m_user) {
        return false;
    }
    cCommonUserData& data = m_user->GetUserData();
    const std::int32_t gold = m_table.GetNumber(m_eventPC, 2);
    const std::int32_t cash = m_table.GetNumber(m_eventPC, 3);
    const PlayerInfo playerBefore = data.GetPlayerInfo();
    const UserInfo userBefore = data.GetUserInfo();
    bool ok = false;
    {
        // Gold and cash are given together or not at all.
        DB::cTransaction transaction;
        ok = transaction.IsActive();
        ok = ok && (gold < 1 || m_user->SaveGold(gold));
        ok = ok && (cash < 1 || m_user->SaveCash(cash));
        ok = ok && transaction.Commit();
    }
    if (!ok) {
        data.SetPlayerInfo(playerBefore);
        data.SetUserInfo(userBefore);
        SendFailure(kPacketEventMoney, kEventErrorFailed);
        return false;
    }
    cStdPacket packet(kPacketEventMoney);
    packet.WriteU32(m_eventID)
        .WriteU32(static_cast<std::uint32_t>(data.GetPlayerInfo().gold))
        .WriteU32(static_cast<std::uint32_t>(data.GetUserInfo().cash));
    Send(packet);
    ++m_eventPC;
    return true;
}

bool cServerEvent::CheckAction()
{
    cStdPacket packet(kPacketEventCheckAction);
    packet.WriteU8(1).WriteU32(m_eventID).WriteU32(m_table.GetNumberU(m_eventPC, 2));
    Send(packet);
    ++m_eventPC;
    return true;
}

bool cServerEvent::CheckTownState(std::uint32_t stateId)
{
    if (GetEventKind() == kEventTownState && m_table.GetNumberU(0, 4) == stateId) {
        m_running = true;
        m_autoUpdate = true;
    }
    return true;
}

} // namespace Lumra
