/*
 * Lets event tests drive the manager against a character backed by database rows, then check the
 * stored state, the in-memory state and the packets sent. SetUp creates the rows and loads them
 * into the character before the manager receives it. A test then usually adds a script, loads an
 * event's progress row, sends a request and takes the replies from the session's queue, oldest
 * first. Account, server and slot select the same character throughout.
 */
#pragma once

// A character in a temporary game directory (the built databases and event
// scripts) with a server event manager bound to a session that records
// every packet it is given.

#include "server/testkit/CharacterDbFixture.h"
#include "server/testkit/RecordingSession.h"
#include "gamedata/testkit/NullUserData.h"

#include "framework/StdPacket.h"
#include "framework/VirtualNetwork.h"
#include "server/db/DBAccounts.h"
#include "server/db/DBAssistant.h"
#include "server/db/DBEvents.h"
#include "server/db/DBInventory.h"
#include "server/user/EventCharacter.h"
#include "server/user/ServerEvent.h"
#include "server/user/ServerEventManager.h"

#include <algorithm>
#include <string>

namespace Lumra::TestKit {

// Database first, then memory, as the user object does it.
class cEventTestCharacter : public cEventCharacter {
public:
    cEventTestCharacter(std::uint32_t account, std::uint16_t server, std::uint16_t slot)
        : data(cSingleTone<cGameManager>::GetInstance()), account(account)
    {
        // Load and the save methods read server and slot back from data, so the key must be set
        // before they run.
        data.SetCharacterKey(server, slot);
    }
    cCommonUserData& GetUserData() override { return data; }
    std::uint32_t GetAccountID() override { return account; }
    bool PushItem(std::uint32_t itemId, std::uint16_t count) override
    {
        std::vector<InvenPlacement> places;
        // Set to 1, the counter fails the next push; set to 2, the one after. It is tested first,
        // so a forced failure writes nothing, while a push that finds no room still counts. From
        // -1 it moves away from zero.
        if (--pushesLeft == 0 || !data.GetInventoryItemIndex({itemId, count}, places)) {
            return false;
        }
        for (const InvenPlacement& p : places) {
            if (!DB::PushPCItem(account, data.GetServerNum(), data.GetSlotNum(), itemId, 0, kUndyedColor, p.count,
                                p.slot_idx, p.inven_idx)) {
                return false;
            }
        }
        return ReloadInventory();
    }
    bool PopItem(std::uint32_t itemId, std::uint16_t count) override
    {
        std::uint32_t left = count;
        for (const InvenSlot& s : data.GetPlayerInfo().inventory) {
            if (left == 0) {
                break;
            }
            if (s.item_id != itemId || s.count == 0) {
                continue;
            }
            // A stack may hold less than is wanted: popping 5 from stacks of 3 and 4 takes 3, then
            // 2. The loop walks the in-memory slots, so the reload has to wait until it ends.
            const std::uint32_t take = std::min<std::uint32_t>(left, s.count);
            bool jewels = false, worn = false;
            if (!DB::PopPCItem(account, data.GetServerNum(), data.GetSlotNum(), itemId, take, s.slot_idx, s.inven_idx,
                               jewels, worn)) {
                return false;
            }
            left -= take;
        }
        return left == 0 && ReloadInventory();
    }
    bool SaveGold(std::int32_t change) override
    {
        bool applied = false;
        // Success of the call and the change being applied are reported separately; memory follows
        // only when both hold.
        if (!DB::SetAddGold(account, data.GetServerNum(), data.GetSlotNum(), change, &applied) || !applied) {
            return false;
        }
        PlayerInfo info = data.GetPlayerInfo();
        info.gold += change;
        return data.SetPlayerInfo(info);
    }
    bool SaveCash(std::int32_t change) override
    {
        bool applied = false;
        // failCash is tested first, so a forced failure leaves both the stored and the in-memory
        // cash as they were.
        if (failCash || !DB::SetAddCash(account, change, &applied) || !applied) {
            return false;
        }
        UserInfo info = data.GetUserInfo();
        info.cash += change;
        return data.SetUserInfo(info);
    }
    void SetUpdate(bool on) override { updateSwitch = on; }

    bool Load()
    {
        PlayerInfo info;
        std::vector<AssistantInfo> assistants;
        // Both reads must succeed and yield at least one assistant before data is touched.
        if (!DB::GetPCInfo(account, data.GetServerNum(), data.GetSlotNum(), info) ||
            !DB::GetAssistantInfo(account, data.GetServerNum(), data.GetSlotNum(), assistants, true, 0) ||
            assistants.empty()) {
            return false;
        }
        data.SetPlayerInfo(info);
        data.Assistant() = assistants[0];
        UserInfo user;
        user.id = account;
        data.SetUserInfo(user);
        return true;
    }
    bool ReloadInventory()
    {
        // Starting from a copy of the current info keeps gold and the other fields while the
        // inventory is read anew.
        PlayerInfo info = data.GetPlayerInfo();
        if (!DB::GetPCItemSlotList(account, data.GetServerNum(), data.GetSlotNum(), info.inventory)) {
            return false;
        }
        return data.SetPlayerInfo(info);
    }
    std::uint32_t Total(std::uint32_t itemId)
    {
        std::uint32_t total = 0;
        data.GetItemTotalCnt(itemId, total);
        return total;
    }

    cNullUserData data;
    std::uint32_t account;
    int pushesLeft = -1; // the push that fails, counting down; -1 never
    bool failCash = false;
    bool updateSwitch = false;
};

class cServerEventTest : public cCharacterDbTest {
protected:
    static constexpr std::uint32_t kUser = 3;
    static constexpr std::uint16_t kServer = 1;
    static constexpr std::uint16_t kSlot = 2;

    void SetUp() override
    {
        cCharacterDbTest::SetUp();
        CopyEvents();
        Exec("insert into user_info values (3, 'ann', 'x', 50);");
        ASSERT_TRUE(DB::CreatePCSlotInfo(kUser, kServer, kSlot, u"Ann"));
        ASSERT_TRUE(user.Load());
        // Load fills in only the user's id, so the cash is set here, to the same 50 as in the
        // inserted row.
        UserInfo info = user.data.GetUserInfo();
        info.cash = 50;
        user.data.SetUserInfo(info);
        ASSERT_TRUE(manager.Init(&session, &user));
    }

    // An inline script stored as the build stores them (UTF-16LE with a BOM).
    void AddScript(std::uint32_t id, const std::u16string& text)
    {
        m_dir.WriteUtf16("Events/event_" + std::to_string(id) + ".pest", text);
    }

    // Loads one event with its stored progress, as the character load does.
    void LoadEvent(std::uint32_t id)
    {
        std::vector<CurrentEventState> rows;
        ASSERT_TRUE(DB::GetUserCurrentEvent(kUser, kServer, kSlot, rows));
        rows.erase(std::remove_if(rows.begin(), rows.end(), [&](const auto& r) { return r.event_id != id; }),
                   rows.end());
        // The event needs exactly one stored progress row. A failed ASSERT leaves only this
        // helper; the calling test runs on.
        ASSERT_EQ(rows.size(), 1u) << id;
        ASSERT_TRUE(manager.AddEvents(rows));
    }

    bool Request(std::uint16_t id, std::uint8_t result, std::uint32_t eventId)
    {
        cStdPacket p(id);
        p.WriteU8(result).WriteU32(eventId);
        return manager.OnRequest(p);
    }
    void Start(std::uint32_t eventId)
    {
        // Calls the start handler directly, where Request goes through OnRequest.
        cStdPacket p(kPacketEventStartReq);
        p.WriteU32(eventId);
        manager.EventStartReq(p);
    }
    // The next packet the client would receive, removed from the record.
    cStdPacket Next()
    {
        // front() on an empty queue is undefined, so the failure is recorded and a packet with id
        // 0 returned instead.
        if (session.sent.empty()) {
            ADD_FAILURE() << "no packet";
            return cStdPacket(0);
        }
        cStdPacket p = session.sent.front();
        session.sent.pop_front();
        return p;
    }
    std::string Stored(const std::string& column, std::uint32_t eventId)
    {
        // The literals 3, 1 and 2 repeat kUser, kServer and kSlot and must change with them.
        return Scalar("select " + column +
                      " from user_current_event where user_id = 3 and pc_server_num = 1 and "
                      "pc_char_slot_num = 2 and event_id = " +
                      std::to_string(eventId));
    }
    static std::vector<std::uint32_t> U32s(cStdPacket& p, int n)
    {
        // Values start at zero and the reads are unchecked; reading moves the packet's position
        // on, so calls must follow the field order.
        std::vector<std::uint32_t> v(static_cast<std::size_t>(n));
        for (auto& x : v) {
            p.ReadU32(x);
        }
        return v;
    }
    static std::uint8_t Head(cStdPacket& p)
    {
        std::uint8_t b = 0xFF;
        p.ReadU8(b);
        return b;
    }

    // Declared ahead of the manager, which is given pointers to session and user: members are
    // destroyed in reverse order, so the manager goes first.
    cRecordingSession session;
    cEventTestCharacter user{kUser, kServer, kSlot};
    cServerEventManager manager;
};

} // namespace Lumra::TestKit
