// Server events driven through the session with real packets: what their
// rewards leave in the character, and what a character load gives them.

#include "framework/StdPacket.h"
#include "framework/VirtualNetwork.h"
#include "gamedata/messages/EventMessages.h"
#include "gamedata/messages/EventRunnerMessages.h"
#include "server/db/DBEvents.h"
#include "server/testkit/LoadedCharacterFixture.h"
#include "server/user/BrisaleUser.h"
#include "server/user/BrisaleUserManager.h"
#include "server/user/ServerEvent.h"
#include "server/user/ServerEventManager.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace Lumra {
namespace {

class EventSession : public TestKit::cLoadedCharacterTest {
protected:
    EventSession() : cLoadedCharacterTest(u"Ember", 0) {}

    // An inline script stored as the build stores them (UTF-16LE with a BOM).
    void AddScript(std::uint32_t id, const std::u16string& text)
    {
        m_dir.WriteUtf16("Events/event_" + std::to_string(id) + ".pest", text);
    }

    // Sends a request; the ids of every packet that came back.
    std::vector<std::uint16_t> Push(const cStdPacket& request)
    {
        std::vector<std::uint16_t> ids;
        for (const cStdPacket& p : Serve(request, true)) {
            ids.push_back(p.GetId());
        }
        return ids;
    }

    template <typename Answer> static cStdPacket EventRequest(std::uint32_t eventId)
    {
        return TestKit::MessagePacket(Answer{1, eventId});
    }

    void Load(std::uint16_t slot)
    {
        std::uint8_t result = 0;
        Exchange(TestKit::MessagePacket(Msg::GetPlayerInfoReq{account, 0, slot}), result);
        ASSERT_EQ(result, kReplySuccess) << "slot " << slot;
    }

    // Slot 0 loaded with only the event of this inline script waiting (a new
    // character starts with others); the state check sets it.
    void LoadWithOnlyEvent(std::uint32_t id, const std::u16string& script)
    {
        AddScript(id, script);
        Exec("delete from user_current_event;");
        ASSERT_TRUE(DB::AddEvent(account, 0, 0, id));
        ASSERT_NO_FATAL_FAILURE(Load(0));
        EXPECT_EQ(Push(TestKit::MessagePacket(Msg::CheckPlayerStateReq{})),
                  (std::vector<std::uint16_t>{76, kPacketEventSetEvent}));
    }

    std::string ItemRows(std::uint16_t slot, std::uint32_t itemId, const std::string& colour = "")
    {
        return Scalar("select count(*) from item_slot where user_id = " + std::to_string(account) +
                      " and pc_server_num = 0 and pc_char_slot_num = " + std::to_string(slot) +
                      " and id = " + std::to_string(itemId) + (colour.empty() ? "" : " and dyeing_color " + colour));
    }
};

TEST_F(EventSession, RewardIsStoredHeldAndSentUndyed)
{
    ASSERT_NO_FATAL_FAILURE(LoadWithOnlyEvent(900, u"900\t10\t1\t0\t0\n\t4\t211\t2\n\t5\t\t\n"));
    ASSERT_EQ(Push(EventRequest<Msg::EventSetEventReq>(900)), (std::vector<std::uint16_t>{kPacketEventReward}));

    cStdPacket reply = received.front();
    Msg::ReplyHead head;
    ASSERT_TRUE(head.Read(reply));
    ASSERT_TRUE(head.IsSuccess());
    Msg::EventReward reward;
    ASSERT_TRUE(reward.Read(reply));
    EXPECT_EQ(reply.Remaining(), 0u);
    EXPECT_EQ(reward.event_id, 900u);
    const std::vector<InvenSlot>& sent = reward.inventory;

    std::uint32_t rewarded = 0;
    for (const InvenSlot& slot : sent) {
        if (slot.item_id == 211) {
            rewarded += slot.count;
            EXPECT_EQ(slot.dyeing_color, kUndyedColor);
        }
    }
    EXPECT_EQ(rewarded, 2u);
    EXPECT_EQ(sent, user->GetPlayerInfo().inventory);
    EXPECT_EQ(ItemRows(0, 211, "= 4294967295"), "2");
    EXPECT_EQ(ItemRows(0, 211, "<> 4294967295"), "0");
    EXPECT_EQ(Scalar("select count(*) from generated_item where item_id = 211 and dyeing_color <> 4294967295"), "0");
}

TEST_F(EventSession, EventsOfTheCharacterLoadedBeforeStayBehind)
{
    std::uint8_t result = 0;
    Exchange(TestKit::MessagePacket(Msg::CreatePCSlotReq{account, 0, 1, u"Flint"}), result);
    ASSERT_EQ(result, kReplySuccess);

    // Set event, a jump that asks for the next row at once, a talk it skips,
    // a reward, completion.
    ASSERT_NO_FATAL_FAILURE(
        LoadWithOnlyEvent(901, u"901\t10\t1\t0\t0\n\t8\t4\t\t\n\t0\t0\t0\t1\n\t4\t211\t1\n\t5\t\t\t\n"));
    // The jump leaves the reward waiting for the next frame's update; the
    // user's update is off until the client asks for it.
    EXPECT_TRUE(Push(EventRequest<Msg::EventSetEventReq>(901)).empty());
    cServerEventManager* events = session->GetEventManager();
    ASSERT_NE(events, nullptr);
    ASSERT_NE(events->FindEvent(901), nullptr);
    ASSERT_TRUE(events->FindEvent(901)->HasAutoUpdateRequest());

    Load(1);
    EXPECT_EQ(events->GetEventCount(), 0u);
    EXPECT_FALSE(events->IsEnabled());
    user->SetUpdate(1);
    EXPECT_EQ(Push(TestKit::MessagePacket(Msg::CheckPlayerStateReq{})), (std::vector<std::uint16_t>{76}));
    received.clear();
    TestKit::ServerFrames(*session, true);
    EXPECT_TRUE(received.empty());
    // Its requests are refused, and nothing of it reached either character.
    EXPECT_EQ(Push(EventRequest<Msg::EventSetEventReq>(901)), (std::vector<std::uint16_t>{kPacketErrorNotice}));
    EXPECT_EQ(Push(EventRequest<Msg::EventRewardReq>(901)), (std::vector<std::uint16_t>{kPacketErrorNotice}));
    EXPECT_EQ(ItemRows(1, 211), "0");
    EXPECT_EQ(ItemRows(0, 211), "0");
    EXPECT_FALSE(DB::IsUserCurrentEvent(account, 0, 1, 901));
    EXPECT_EQ(Scalar("select event_pc from user_current_event where user_id = " + std::to_string(account) +
                     " and pc_char_slot_num = 0 and event_id = 901"),
              "1");

    // Back on the first character its event returns from what was stored.
    Load(0);
    ASSERT_NE(events->FindEvent(901), nullptr);
    EXPECT_EQ(events->FindEvent(901)->GetEventPC(), 0u);
    EXPECT_FALSE(events->FindEvent(901)->HasAutoUpdateRequest());
}

} // namespace
} // namespace Lumra
