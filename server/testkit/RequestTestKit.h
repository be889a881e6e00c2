#pragma once

#include "server/db/DBConventions.h"
#include "gamedata/ReplyCodes.h"
#include "server/testkit/LoadedCharacterFixture.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <optional>
#include <string>
#include <utility>
#include <vector>

namespace Lumra::TestKit {

// A page of a board (the item exchange or the sale board) as its request
// asks for it; a search text given searches.
template <typename PageRequest>
PageRequest BoardPageRequest(std::uint32_t mode, std::uint32_t list, std::uint64_t lowest, std::uint64_t highest,
                             std::uint32_t size, std::u16string search)
{
    PageRequest r;
    r.mode = mode;
    r.list = list;
    r.lowest_id = lowest;
    r.highest_id = highest;
    r.page_size = size;
    r.no_search = search.empty() ? 1 : 0;
    r.search = std::move(search);
    return r;
}

// The loaded character of cLoadedCharacterTest with what the request tests
// share: typed requests, their answers and refusals, a second account and
// fixture items.
class cRequestTest : public cLoadedCharacterTest {
protected:
    using cLoadedCharacterTest::cLoadedCharacterTest;

    template <typename M> static cStdPacket Request(const M& message)
    {
        cStdPacket p(M::kId);
        message.Write(p);
        return p;
    }

    // Sends the request and reads the success reply whole into `answer`;
    // false (with a test failure) otherwise.
    template <typename A> bool Answer(const cStdPacket& request, A& answer)
    {
        std::uint8_t result = 0xFF;
        cStdPacket reply = Exchange(request, result);
        EXPECT_EQ(result, kReplySuccess) << "request " << request.GetId();
        if (result != kReplySuccess) {
            std::uint32_t code = 0;
            reply.ReadU32(code);
            ADD_FAILURE() << "refused with " << code;
            return false;
        }
        const bool read = answer.Read(reply);
        EXPECT_TRUE(read);
        EXPECT_EQ(reply.Remaining(), 0u) << "request " << request.GetId();
        return read && reply.Remaining() == 0;
    }

    // Sends the request and decodes the success reply as `M`, which must hold
    // exactly the message.
    template <typename M> M ExpectSuccess(const cStdPacket& request)
    {
        M answer{};
        Answer(request, answer);
        return answer;
    }

    // Sends the request and checks that it is refused with `code`; answers the
    // reply positioned after the code, for refusals that carry more.
    cStdPacket ExpectRefusal(const cStdPacket& request, std::uint32_t code)
    {
        std::uint8_t result = 0xFF;
        cStdPacket reply = Exchange(request, result);
        EXPECT_EQ(result, kReplyFailure) << "request " << request.GetId();
        std::uint32_t got = 0;
        reply.ReadU32(got);
        EXPECT_EQ(got, code) << "request " << request.GetId();
        return reply;
    }

    // A refusal with `code` that carries an `M` after it, read whole; answers
    // that message.
    template <typename M> M ExpectRefusalWith(const cStdPacket& request, std::uint32_t code)
    {
        cStdPacket reply = ExpectRefusal(request, code);
        M message{};
        EXPECT_TRUE(message.Read(reply)) << "request " << request.GetId();
        EXPECT_EQ(reply.Remaining(), 0u) << "request " << request.GetId();
        return message;
    }

    // A refusal with `code` and nothing after it.
    void ExpectFailure(const cStdPacket& request, std::uint32_t code)
    {
        const cStdPacket reply = ExpectRefusal(request, code);
        EXPECT_EQ(reply.Remaining(), 0u) << "request " << request.GetId();
    }

    // The code a refusal opens with.
    static std::uint32_t FailureCode(cStdPacket reply)
    {
        std::uint32_t code = 0;
        reply.ReadU32(code);
        return code;
    }

    // The refusal code of the reply, checking that nothing follows it.
    std::uint32_t Refusal(const cStdPacket& request)
    {
        std::uint8_t result = 0xFF;
        cStdPacket reply = Exchange(request, result);
        EXPECT_EQ(result, kReplyFailure) << "request " << request.GetId();
        std::uint32_t code = 0;
        reply.ReadU32(code);
        EXPECT_EQ(reply.Remaining(), 0u);
        return code;
    }

    // Each case's request refused with its code, the tables `rows` reads and
    // the character's record left as they were; the tables' rows as they stand.
    template <typename Cases, typename Rows> std::string ExpectRefusedUnchanged(const Cases& cases, Rows rows)
    {
        const std::string before = rows();
        const PlayerInfo player = user->GetPlayerInfo();
        for (const auto& c : cases) {
            SCOPED_TRACE(c.what);
            EXPECT_EQ(Refusal(Request(c.request)), c.code);
            EXPECT_EQ(rows(), before);
            EXPECT_EQ(user->GetPlayerInfo(), player);
        }
        return before;
    }

    // Logs in as `login` (made with its character `name` first when `create`)
    // and loads that character; the user changes with it.
    void SwitchTo(std::u16string_view login, std::u16string_view name, bool create)
    {
        LogIn(login, u"hunter22", create);
        if (create) {
            MakeCharacter(name, 0);
        }
        LoadCharacter(0);
    }

    // Logs in as `login`, joining with that name first when `join`.
    void LogIn(std::u16string_view login, std::u16string_view password, bool join)
    {
        std::uint8_t result = 0;
        if (join) {
            cStdPacket joining(2);
            joining.WriteWString(login).WriteWString(password);
            Exchange(joining, result);
            ASSERT_EQ(result, kReplySuccess);
        }
        cStdPacket logIn(6);
        logIn.WriteWString(login).WriteWString(password);
        Exchange(logIn, result);
        ASSERT_EQ(result, kReplySuccess);
    }

    // Makes the character `name` in `slot` of the logged-in account (which
    // selects it).
    void MakeCharacter(std::u16string_view name, std::uint16_t slot)
    {
        std::uint8_t result = 0;
        cStdPacket make(4);
        make.WriteU32(session->GetAccountId()).WriteU16(0).WriteU16(slot).WriteWString(name);
        Exchange(make, result);
        ASSERT_EQ(result, kReplySuccess);
    }

    // Loads the logged-in account's character in `slot`; the user changes
    // with it.
    void LoadCharacter(std::uint16_t slot)
    {
        std::uint8_t result = 0;
        cStdPacket load(10);
        load.WriteU32(session->GetAccountId()).WriteU16(0).WriteU16(slot);
        Exchange(load, result);
        ASSERT_EQ(result, kReplySuccess);
        user = session->GetUser();
        ASSERT_NE(user, nullptr);
    }

    // Gives the loaded character items the way the game does, database and
    // memory together.
    void Give(std::uint32_t itemId, std::uint16_t count)
    {
        DB::cTransaction transaction;
        InvenSlot item;
        item.item_id = itemId;
        item.count = count;
        item.dyeing_color = 0xFFFFFFFFu;
        ASSERT_TRUE(transaction.IsActive() && user->PushItem(item) && transaction.Commit());
    }

    // Sets the character's gold, database and memory together.
    void SetGold(std::int32_t gold)
    {
        const std::int32_t now = user->GetPlayerInfo().gold;
        DB::cTransaction transaction;
        const bool changed = gold == now || (gold > now ? user->SaveGold(gold - now) : user->SpentGold(now - gold));
        ASSERT_TRUE(transaction.IsActive() && changed && transaction.Commit());
    }

    // Dragon 0's condition (and its matings, when given), database and memory
    // together.
    void SetDragonCondition(std::int32_t hp, std::int32_t mp, std::uint32_t health, std::uint8_t wait,
                            std::optional<std::int16_t> matings = std::nullopt)
    {
        std::string set = "current_hp = " + std::to_string(hp) + ", current_mp = " + std::to_string(mp) +
                          ", health = " + std::to_string(health) + ", is_wait_state = " + std::to_string(wait);
        if (matings) {
            set += ", mating_count = " + std::to_string(*matings);
        }
        Exec("update dragon_info set " + set + " where id = 0;");
        DragonInfo d;
        ASSERT_TRUE(user->GetDragonInfo(0, d));
        d.status.current_hp = hp;
        d.status.current_mp = mp;
        d.health = health;
        d.is_wait_state = wait;
        d.mating_count = matings.value_or(d.mating_count);
        ASSERT_TRUE(user->SetDragonInfo(0, d));
    }

    // Fills every free inventory position but `leave` with single items.
    void FillInventory(std::uint32_t singleItemId, std::uint16_t leave)
    {
        const auto free =
            static_cast<std::uint16_t>(user->GetPlayerInfo().inven_space_cnt - user->CheckInventorySpaceCount());
        ASSERT_GE(free, leave);
        if (free > leave) {
            Give(singleItemId, static_cast<std::uint16_t>(free - leave));
        }
    }

    // Where the character holds the item first.
    InvenSlot Held(std::uint32_t itemId)
    {
        for (const InvenSlot& slot : user->GetPlayerInfo().inventory) {
            if (slot.item_id == itemId && slot.count > 0) {
                return slot;
            }
        }
        ADD_FAILURE() << "item " << itemId << " not held";
        return {};
    }

    long long Number(const std::string& sql) { return std::stoll(Scalar(sql).empty() ? "0" : Scalar(sql)); }
};

} // namespace Lumra::TestKit
