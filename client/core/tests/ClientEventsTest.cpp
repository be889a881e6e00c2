// The client events driven by the real server half in the same process: the
// server's event packets become talks, popups and questions in order, the
// client's answers move the server's event on.

#include "client/core/ClientEvent.h"
#include "client/core/ClientEventManager.h"
#include "client/core/ClientEventView.h"
#include "client/core/GameStateManager.h"
#include "client/core/ManagerEventView.h"
#include "client/core/MessagePrompt.h"
#include "client/core/PacketDispatch.h"
#include "client/core/Player.h"
#include "client/core/PlayerReplies.h"
#include "framework/SingleTone.h"
#include "framework/Text.h"
#include "framework/StdPacket.h"
#include "framework/VirtualNetwork.h"
#include "gamedata/GameManager.h"
#include "gamedata/StorageNotice.h"
#include "gamedata/messages/CharacterLoadMessages.h"
#include "gamedata/messages/DragonListMessages.h"
#include "gamedata/messages/EventMessages.h"
#include "gamedata/messages/EventRunnerMessages.h"
#include "server/db/DBAccounts.h"
#include "server/db/DBAssistant.h"
#include "server/db/DBEvents.h"
#include "server/db/DBInventory.h"
#include "server/testkit/LoadedCharacterFixture.h"
#include "server/user/ServerEvent.h"
#include "server/user/ServerEventManager.h"

#include <gtest/gtest.h>

#include <deque>
#include <string>
#include <vector>

namespace Lumra {
namespace {

// Records what the events show and change; answers message boxes from a
// script and clicks through talk lines when told to.
class cRecordingEventView : public cClientEventView, public cClientEventHost {
public:
    void Talk(const std::u16string& text, std::uint32_t portrait, std::uint32_t emotion) override
    {
        shown.push_back("talk " + Narrow(text) + " p" + std::to_string(portrait) + " e" + std::to_string(emotion));
    }
    void EndTalk() override { shown.push_back("end talk"); }
    bool IsTalkClickedThrough(std::uint32_t) override
    {
        const bool clicked = clicks > 0;
        clicks -= clicked ? 1 : 0;
        return clicked;
    }
    int ShowMessageBox(const std::u16string& text, int buttons) override
    {
        shown.push_back("box" + std::to_string(buttons) + " " + Narrow(text));
        // The last answer holds for a box asked again.
        if (!answers.empty()) {
            lastAnswer = answers.front();
            answers.pop_front();
        }
        return lastAnswer;
    }
    void ShowQuestComplete(const std::u16string& heading, const std::u16string& name,
                           const std::vector<QuestPopupReward>& entries, std::uint32_t colour) override
    {
        shown.push_back("complete " + Narrow(name));
        completeHeading = heading;
        rewards = entries;
        popupColour = colour;
    }
    void StartEvent(std::int32_t kind) override { eventMode = kind; }
    bool IsInEvent() const override { return eventMode >= 0; }
    void RefreshAlarms() override { ++alarmRefreshes; }
    void ApplyReward(const std::vector<InvenSlot>& slots, std::int32_t newGold) override
    {
        if (!slots.empty()) {
            inventory = slots;
        }
        gold = newGold;
        if (player != nullptr) {
            ApplyEventReward(*player, slots, newGold);
        }
    }
    void SetAssistantInfo(const AssistantUpdate& update) override
    {
        growth = update;
        if (player != nullptr) {
            player->SetAssistantInfo(update);
        }
    }
    void ApplyMoney(std::int32_t newGold, std::int32_t newCash) override
    {
        gold = newGold;
        cash = newCash;
        if (player != nullptr) {
            ApplyEventMoney(*player, newGold, newCash);
        }
    }

    static std::string Narrow(const std::u16string& text)
    {
        std::string out;
        for (char16_t c : text) {
            out.push_back(c < 0x80 ? static_cast<char>(c) : '?');
        }
        return out;
    }

    std::vector<std::string> shown;
    std::deque<int> answers;
    int lastAnswer = 0;
    int clicks = 0;
    std::int32_t eventMode = -1;
    int alarmRefreshes = 0;
    std::vector<InvenSlot> inventory;
    std::int32_t gold = -1;
    std::int32_t cash = -1;
    AssistantUpdate growth;
    // When set, what the events change is written into this player model.
    cPlayer* player = nullptr;
    std::u16string completeHeading;
    std::vector<QuestPopupReward> rewards;
    std::uint32_t popupColour = 0;
};

// The lobby's part as far as a loaded character's events go: the load fills
// the player model and lists the character's events, the dragons follow.
struct LobbyStandIn final : cPacketReceiverHost {
    LobbyStandIn(cPlayer& p, cClientEventManager& e) : player(p), events(e) {}
    ReceiverPair GetReceiver() const override { return {&LobbyStandIn::OnReply, const_cast<LobbyStandIn*>(this)}; }
    void SetConnected() override {}
    void NotifyState(int) override {}
    void ShowErrorText(int) override { ++errors; }
    void DressAssistant(const std::vector<CostumeSlot>&) override {}

    static void OnReply(cStdPacket& packet, void* self)
    {
        auto& lobby = *static_cast<LobbyStandIn*>(self);
        lobby.replies.push_back(packet.GetId());
        std::uint8_t success = 0;
        packet.ReadU8(success);
        if (success == 0) {
            return;
        }
        if (packet.GetId() == Msg::GetPlayerInfoAns::kId) {
            Msg::GetPlayerInfoAns answer;
            ASSERT_TRUE(answer.Read(packet));
            ApplyCharacterLoad(lobby.player, answer);
            lobby.dragonIds = answer.dragon_ids;
            std::vector<cClientEventManager::EventEntry> entries;
            for (const auto& event : answer.events) {
                entries.push_back(
                    {event.event_id, event.event_pc, event.condition_pc, static_cast<std::int32_t>(event.value), 0});
            }
            ASSERT_TRUE(lobby.events.AddEvents(entries));
        } else if (packet.GetId() == Msg::GetPlayerPetListAns::kId) {
            Msg::GetPlayerPetListAns answer;
            ASSERT_TRUE(answer.Read(packet));
            ApplyDragonRecords(lobby.player, answer);
        }
    }

    cPlayer& player;
    cClientEventManager& events;
    std::vector<std::uint32_t> dragonIds;
    std::vector<std::uint16_t> replies;
    int errors = 0;
};

class ClientEvents : public TestKit::cLoadedCharacterTest {
protected:
    ClientEvents() : cLoadedCharacterTest(u"Ember", 0) {}

    void SetUp() override
    {
        cLoadedCharacterTest::SetUp();
        if (HasFatalFailure()) {
            return;
        }
        events = std::make_unique<cClientEventManager>(view, view, *GetClientSocket(),
                                                       *cSingleTone<cGameManager>::GetInstance());
        events->SetRunning(true);
    }

    void TearDown() override
    {
        events.reset();
        cLoadedCharacterTest::TearDown();
    }

    std::string Text(std::uint32_t id)
    {
        const char16_t* text = cSingleTone<cGameManager>::GetInstance()->GetString(id);
        return cRecordingEventView::Narrow(text ? text : u"");
    }

    void AddScript(std::uint32_t id, const std::u16string& text)
    {
        std::string bytes = "\xFF\xFE";
        for (char16_t c : text) {
            bytes.push_back(static_cast<char>(c & 0xFF));
            bytes.push_back(static_cast<char>(c >> 8));
        }
        m_dir.Write("Events/event_" + std::to_string(id) + ".pest", bytes);
    }

    // Frames of the server half, then of the client: every event packet that
    // arrived is handed to the client events, whose frame then runs. Returns
    // the ids of the packets that came.
    std::vector<std::uint16_t> Frames(int count = 4)
    {
        std::vector<std::uint16_t> ids;
        for (int i = 0; i < count; ++i) {
            for (const cStdPacket& p : GetVirtualNetwork()->ClientToServer()) {
                sent.push_back(p.GetId());
            }
            session->Update();
            GetUserManager()->Update();
            received.clear();
            GetClientSocket()->Update();
            for (cStdPacket& packet : received) {
                ids.push_back(packet.GetId());
                if (dispatch != nullptr) {
                    dispatch->OnPacket(packet);
                } else if (packet.GetId() >= kPacketEventSetEvent && packet.GetId() <= kPacketEventValueParams) {
                    EXPECT_TRUE(events->HandlePacket(packet)) << packet.GetId();
                }
            }
            EXPECT_TRUE(events->Update());
        }
        return ids;
    }

    // Runs frames until nothing more arrives.
    std::vector<std::uint16_t> Settle()
    {
        std::vector<std::uint16_t> all;
        for (int round = 0; round < 20; ++round) {
            std::vector<std::uint16_t> ids = Frames();
            if (ids.empty()) {
                break;
            }
            all.insert(all.end(), ids.begin(), ids.end());
        }
        return all;
    }

    // The client's requests still queued for the server.
    std::vector<std::uint16_t> Outgoing()
    {
        std::vector<std::uint16_t> ids;
        for (const cStdPacket& p : GetVirtualNetwork()->ClientToServer()) {
            ids.push_back(p.GetId());
        }
        return ids;
    }

    void Load(std::uint16_t slot)
    {
        std::uint8_t result = 0;
        Exchange(TestKit::MessagePacket(Msg::GetPlayerInfoReq{account, 0, slot}), result);
        ASSERT_EQ(result, kReplySuccess);
    }

    // The lobby's way in: the character's load, its dragons (whose last batch
    // starts the server's per-frame steps), then the events run. Everything
    // the server says goes through the client's dispatch from here on.
    void LoadLikeTheLobby(LobbyStandIn& lobby, cPacketDispatch& routed)
    {
        dispatch = &routed;
        ASSERT_TRUE(GetClientSocket()->Send(TestKit::MessagePacket(Msg::GetPlayerInfoReq{account, 0, 0})));
        Settle();
        ASSERT_TRUE(GetClientSocket()->Send(TestKit::MessagePacket(Msg::GetPlayerPetListReq{lobby.dragonIds, 1})));
        Settle();
        StartServerEvents();
        Settle();
    }

    // A character holding the three herbs the shipped quest asks for, and the
    // quest, loaded as the lobby loads them.
    struct QuestLoad {
        explicit QuestLoad(cClientEventManager& events) : lobby{player, events}, routed{player, lobby, &events} {}
        cPlayer player;
        LobbyStandIn lobby;
        cPacketDispatch routed;
    };
    void LoadShippedQuest(QuestLoad& load)
    {
        Exec("delete from user_current_event;");
        ASSERT_TRUE(DB::PushPCItem(account, 0, 0, 101, 0, 0, 3, 1, 4));
        ASSERT_TRUE(DB::AddEvent(account, 0, 0, 10001));
        view.player = &load.player;
        LoadLikeTheLobby(load.lobby, load.routed);
    }

    // Lets the server's events run, as the client does once it has loaded.
    void StartServerEvents()
    {
        ASSERT_TRUE(GetClientSocket()->Send(TestKit::MessagePacket(Msg::CheckPlayerStateReq{})));
    }

    cRecordingEventView view;
    std::unique_ptr<cClientEventManager> events;
    // Ids of the client's requests, in the order the server took them.
    std::vector<std::uint16_t> sent;
    // When set, every packet goes through the client's dispatch.
    cPacketDispatch* dispatch = nullptr;
};

// The dispatch's needs that the events do not touch.
struct IdleReceiverHost final : cPacketReceiverHost {
    ReceiverPair GetReceiver() const override { return {}; }
    void SetConnected() override {}
    void NotifyState(int) override {}
    void ShowErrorText(int) override {}
    void DressAssistant(const std::vector<CostumeSlot>&) override {}
};

TEST_F(ClientEvents, OpeningEventTalksThenBreaksUntilItsStageIsCleared)
{
    cPlayer player;
    IdleReceiverHost host;
    cPacketDispatch routed{player, host, events.get()};
    dispatch = &routed;
    // The lobby's last dragon batch lets the server's per-frame steps run.
    ASSERT_TRUE(GetClientSocket()->Send(TestKit::MessagePacket(Msg::GetPlayerPetListReq{{}, 1})));
    Frames();
    StartServerEvents();
    std::vector<std::uint16_t> ids = Frames();
    ASSERT_NE(std::find(ids.begin(), ids.end(), kPacketEventSetEvent), ids.end());
    ASSERT_NE(events->FindEvent(9), nullptr);
    EXPECT_TRUE(events->IsHolding());
    // The set-event answer brought the talk block of rows 1 to 4.
    Frames();
    ASSERT_EQ(view.shown, (std::vector<std::string>{"talk " + Text(30104) + " p2 e1"}));
    EXPECT_TRUE(events->FindEvent(9)->IsTalking());

    // Each click shows the next line; nothing is answered before the last.
    for (std::uint32_t line : {30105u, 30106u, 30107u}) {
        view.clicks = 1;
        EXPECT_TRUE(Frames(1).empty());
        EXPECT_EQ(view.shown.back().rfind("talk " + Text(line), 0), 0u) << view.shown.back();
    }
    EXPECT_TRUE(Outgoing().empty());
    const std::size_t shownBefore = view.shown.size();
    view.clicks = 1;
    ASSERT_TRUE(events->Update());
    EXPECT_EQ(view.shown.back(), "end talk");
    EXPECT_EQ(Outgoing(), (std::vector<std::uint16_t>{kPacketEventTalkReq}));
    ASSERT_TRUE(events->Update());
    EXPECT_EQ(view.shown.size(), shownBefore + 1) << "the talk ends once";
    EXPECT_FALSE(events->FindEvent(9)->HasCheckActionAhead(8));

    // The talk over, the opening opens the world map's tutorial, which starts
    // at once with its first step (the map's pages, event mode 1): it waits
    // for the screen. The opening itself sets the stage condition, finds the
    // stage not cleared and stops on the check.
    sent.clear();
    ids = Settle();
    for (std::uint16_t id : {kPacketEventOpen, kPacketEventSetEvent, kPacketEventCheckAction, kPacketEventCondition,
                             kPacketEventJumpAndBreak}) {
        EXPECT_NE(std::find(ids.begin(), ids.end(), id), ids.end()) << id;
    }
    ASSERT_NE(events->FindEvent(13), nullptr);
    EXPECT_EQ(view.eventMode, 1);
    EXPECT_TRUE(std::find(sent.begin(), sent.end(), kPacketEventJumpAndBreakReq) != sent.end());
    EXPECT_TRUE(std::find(sent.begin(), sent.end(), kPacketEventCheckActionReq) == sent.end())
        << "the map's step waits for the screen";
    cClientEvent* opening = events->FindEvent(9);
    ASSERT_NE(opening, nullptr);
    EXPECT_FALSE(opening->IsTalking());
    std::int32_t kind = -1;
    ASSERT_TRUE(events->GetConditionKind(9, kind));
    EXPECT_EQ(kind, cEvent::kConditionStages);
    EXPECT_EQ(opening->GetConditionPC(), 6u);
    EXPECT_EQ(opening->GetEventPC(), 7u);
    EXPECT_FALSE(opening->IsRunning());
    EXPECT_GT(view.alarmRefreshes, 0);
    // The server agrees on where the event stopped, and stored it.
    cServerEvent* serverSide = session->GetEventManager()->FindEvent(9);
    ASSERT_NE(serverSide, nullptr);
    EXPECT_EQ(serverSide->GetEventPC(), 7u);
    EXPECT_EQ(serverSide->GetConditionPC(), 6u);
    EXPECT_FALSE(serverSide->IsRunning());
    EXPECT_EQ(Scalar("select event_pc from user_current_event where event_id = 9"), "8");
    EXPECT_TRUE(Outgoing().empty());
}

TEST_F(ClientEvents, QuestionPopupRewardAndCompletionRunThroughTheServer)
{
    // Talk, a question whose "no" jumps past a popup, reward, money, exp, done.
    AddScript(900, u"900\t10\t30100\t0\t30101\t30102\t30103\n"
                   u"\t0\t2\t1\t30104\n"
                   u"\t1\t4\t3\tSail?\n"
                   u"\t2\tAhoy\t\t\n"
                   u"\t4\t211\t2\t\n"
                   u"\t15\t300\t5\t\n"
                   u"\t14\t40\t\t\n"
                   u"\t5\t\t\t\n");
    Exec("delete from user_current_event;");
    ASSERT_TRUE(DB::AddEvent(account, 0, 0, 900));
    Load(0);
    StartServerEvents();
    Settle();
    ASSERT_EQ(view.shown.size(), 1u);
    view.clicks = 1;
    // The second button leads back to the question itself (row 3 names row
    // index 2); the first then goes on to the popup.
    view.answers = {1, 0};
    Settle();
    EXPECT_EQ(view.shown, (std::vector<std::string>{"talk " + Text(30104) + " p2 e1", "end talk", "box2 Sail?",
                                                    "box2 Sail?", "box1 Ahoy", "complete " + Text(30100)}));

    EXPECT_EQ(events->FindEvent(900), nullptr);
    EXPECT_FALSE(events->IsHolding());
    EXPECT_EQ(view.rewards, (std::vector<QuestPopupReward>{{40, 0, QuestPopupReward::kExp},
                                                           {2, 211, QuestPopupReward::kItem},
                                                           {300, 0, QuestPopupReward::kGold},
                                                           {5, 0, QuestPopupReward::kCash}}));
    EXPECT_EQ(view.popupColour, 0xFFEDFFADu);
    EXPECT_EQ(cRecordingEventView::Narrow(view.completeHeading), Text(18));
    // The player model got what the server stored.
    EXPECT_EQ(view.inventory, user->GetPlayerInfo().inventory);
    EXPECT_EQ(view.gold, user->GetPlayerInfo().gold);
    EXPECT_EQ(view.cash, user->GetUserInfo().cash);
    EXPECT_EQ(view.growth.status, user->GetAssistantStatus());
    EXPECT_EQ(session->GetEventManager()->FindEvent(900), nullptr);
    EXPECT_EQ(Scalar("select count(*) from user_current_event where event_id = 900"), "0");
}

std::uint32_t Held(const cPlayer& player, std::uint32_t item)
{
    std::uint32_t count = 0;
    for (const InvenSlot& slot : player.GetPlayerInfo().inventory) {
        count += slot.item_id == item ? slot.count : 0;
    }
    return count;
}

std::vector<InvenSlot> Occupied(std::vector<InvenSlot> slots)
{
    std::erase_if(slots, [](const InvenSlot& slot) { return slot.item_id == 0; });
    return slots;
}

TEST_F(ClientEvents, ShippedQuestRunsFromTakingUpToItsReward)
{
    // A quest from the shipped content.
    QuestLoad load{*events};
    ASSERT_NO_FATAL_FAILURE(LoadShippedQuest(load));
    cPlayer& player = load.player;
    const LobbyStandIn& lobby = load.lobby;
    ASSERT_NE(events->FindEvent(10001), nullptr);
    const std::int32_t goldBefore = player.GetPlayerInfo().gold;
    const std::uint32_t expBefore = player.GetAssistantInfo().status.total_exp;
    EXPECT_EQ(Held(player, 101), 3u);
    const std::uint32_t held211 = Held(player, 211);
    const std::uint32_t held209 = Held(player, 209);
    // The quest waits past its header until it is taken up; nothing is shown.
    cServerEvent* serverSide = session->GetEventManager()->FindEvent(10001);
    ASSERT_NE(serverSide, nullptr);
    EXPECT_EQ(serverSide->GetEventKind(), cEvent::kEventQuest);
    EXPECT_EQ(serverSide->GetEventPC(), 1u);
    EXPECT_TRUE(view.shown.empty());
    EXPECT_FALSE(events->IsHolding());

    // Taken up from the quest board: every talk line is clicked through and
    // the question answered with its first button.
    sent.clear();
    ASSERT_TRUE(GetClientSocket()->Send(TestKit::MessagePacket(Msg::EventStartReq{10001})));
    view.clicks = 100;
    view.answers = {0};
    const std::vector<std::uint16_t> pushed = Settle();
    EXPECT_EQ(pushed, (std::vector<std::uint16_t>{kPacketEventTalk, kPacketEventCondition, kPacketEventYesNoPopup,
                                                  kPacketEventTalk, kPacketEventTextPopup, kPacketEventReward,
                                                  kPacketEventMoney, kPacketEventMoney, kPacketEventCharExp,
                                                  kPacketEventCompleat}));
    EXPECT_EQ(sent, (std::vector<std::uint16_t>{Msg::EventStartReq::kId, kPacketEventTalkReq, kPacketEventYesNoPopupReq,
                                                kPacketEventTalkReq, kPacketEventTextPopupReq, kPacketEventRewardReq,
                                                kPacketEventMoneyReq, kPacketEventMoneyReq, kPacketEventCharExpReq,
                                                kPacketEventCompleatReq}));
    // The popups show their lines, not the lines' numbers.
    EXPECT_EQ(view.shown, (std::vector<std::string>{"talk " + Text(30404) + " p2 e0", "talk " + Text(30405) + " p2 e1",
                                                    "end talk", "box2 " + Text(30406), "talk " + Text(30408) + " p2 e8",
                                                    "end talk", "box1 " + Text(30409), "complete " + Text(30400)}));
    EXPECT_EQ(view.rewards, (std::vector<QuestPopupReward>{{30, 0, QuestPopupReward::kExp},
                                                           {2, 211, QuestPopupReward::kItem},
                                                           {1, 209, QuestPopupReward::kItem},
                                                           {500, 0, QuestPopupReward::kGold}}));

    // Done on both sides; the screen is free again.
    EXPECT_EQ(events->FindEvent(10001), nullptr);
    EXPECT_FALSE(events->IsHolding());
    EXPECT_EQ(session->GetEventManager()->FindEvent(10001), nullptr);
    EXPECT_EQ(Scalar("select count(*) from user_current_event where event_id = 10001"), "0");
    EXPECT_EQ(Scalar("select count(*) from user_complete_event where event_id = 10001"), "1");
    EXPECT_EQ(lobby.errors, 0);

    // The player model holds what the user database holds after the reward.
    PlayerInfo stored;
    ASSERT_TRUE(DB::GetPCInfo(account, 0, 0, stored));
    // A position the herbs left is listed empty in memory; the rows list only held ones.
    EXPECT_EQ(Occupied(player.GetPlayerInfo().inventory), stored.inventory);
    EXPECT_EQ(player.GetPlayerInfo().gold, stored.gold);
    EXPECT_EQ(player.GetPlayerInfo().gold, goldBefore + 500);
    UserInfo accountRow;
    ASSERT_TRUE(DB::GetUserInfo(u"ada", accountRow));
    EXPECT_EQ(player.GetUserInfo().cash, accountRow.cash);
    std::vector<AssistantInfo> assistants;
    ASSERT_TRUE(DB::GetAssistantInfo(account, 0, 0, assistants, true, 0));
    ASSERT_FALSE(assistants.empty());
    EXPECT_EQ(player.GetAssistantInfo().status, assistants.front().status);
    EXPECT_EQ(player.GetAssistantInfo().status.total_exp, expBefore + 30);
    // The herbs went to the quest; the dumplings and the charm came.
    EXPECT_EQ(Held(player, 101), 0u);
    EXPECT_EQ(Held(player, 211), held211 + 2);
    EXPECT_EQ(Held(player, 209), held209 + 1);
}

TEST_F(ClientEvents, DecliningTheShippedQuestLetsTheScreenGoUntilItIsTakenUpAgain)
{
    QuestLoad load{*events};
    ASSERT_NO_FATAL_FAILURE(LoadShippedQuest(load));
    cPlayer& player = load.player;
    const PlayerInfo before = player.GetPlayerInfo();

    // The second button declines: a parting line, and the quest breaks back
    // to its check with nothing given or taken.
    ASSERT_TRUE(GetClientSocket()->Send(TestKit::MessagePacket(Msg::EventStartReq{10001})));
    view.clicks = 100;
    view.answers = {1};
    EXPECT_EQ(Settle(), (std::vector<std::uint16_t>{kPacketEventTalk, kPacketEventCondition, kPacketEventYesNoPopup,
                                                    kPacketEventTalk, kPacketEventJumpAndBreak}));
    EXPECT_EQ(view.shown.back(), "end talk");
    EXPECT_EQ(view.shown[view.shown.size() - 2], "talk " + Text(30407) + " p2 e0");
    EXPECT_FALSE(events->IsHolding());
    cServerEvent* serverSide = session->GetEventManager()->FindEvent(10001);
    ASSERT_NE(serverSide, nullptr);
    EXPECT_EQ(serverSide->GetEventPC(), 4u);
    EXPECT_EQ(Scalar("select event_pc from user_current_event where event_id = 10001"), "5");
    EXPECT_EQ(player.GetPlayerInfo(), before);

    // Taken up again, it asks again (its talk is behind it) and accepting completes it.
    view.shown.clear();
    view.answers = {0};
    ASSERT_TRUE(GetClientSocket()->Send(TestKit::MessagePacket(Msg::EventStartReq{10001})));
    Settle();
    ASSERT_FALSE(view.shown.empty());
    EXPECT_EQ(view.shown.front(), "box2 " + Text(30406));
    EXPECT_EQ(view.shown.back(), "complete " + Text(30400));
    EXPECT_EQ(events->FindEvent(10001), nullptr);
    EXPECT_FALSE(events->IsHolding());
    EXPECT_EQ(Held(player, 101), 0u);
}

TEST_F(ClientEvents, QuestionWithoutABoxLeavesTheServerOnIt)
{
    AddScript(901, u"901\t10\t30100\t0\t30101\t30102\t30103\n"
                   u"\t1\t3\t4\tSail?\n"
                   u"\t2\tAhoy\t\t\n"
                   u"\t7\t\t\t\n");
    Exec("delete from user_current_event;");
    ASSERT_TRUE(DB::AddEvent(account, 0, 0, 901));
    Load(0);
    StartServerEvents();
    view.answers = {-1};
    // A box that could not open answers {0, id} alone; the question stays open.
    for (int i = 0; i < 12 && view.shown.empty(); ++i) {
        Frames(1);
    }
    ASSERT_EQ(view.shown.size(), 1u);
    ASSERT_EQ(GetVirtualNetwork()->ClientToServer().size(), 1u);
    cStdPacket refused = GetVirtualNetwork()->ClientToServer().front();
    EXPECT_EQ(refused.GetId(), kPacketEventYesNoPopupReq);
    EXPECT_EQ(refused.Remaining(), 5u);
    Settle();
    EXPECT_TRUE(events->IsHolding());
    cServerEvent* serverSide = session->GetEventManager()->FindEvent(901);
    ASSERT_NE(serverSide, nullptr);
    EXPECT_EQ(serverSide->GetEventPC(), 1u);
    for (const std::string& line : view.shown) {
        EXPECT_EQ(line, "box2 Sail?");
    }
}

TEST_F(ClientEvents, MalformedEventPacketsAreRefusedWithoutEffect)
{
    StartServerEvents();
    Settle();
    GetVirtualNetwork()->ClientToServer().clear();
    const std::size_t listed = events->GetEventCount();
    const bool holding = events->IsHolding();
    const std::size_t shown = view.shown.size();

    struct Case {
        std::uint16_t id;
        std::vector<std::uint8_t> body;
    };
    const std::vector<Case> cases = {
        {kPacketEventSetEvent, {}},
        {kPacketEventSetEvent, {1, 9, 0, 0}},
        {kPacketEventTalk, {9, 0, 0, 0, 1, 0, 0, 0}},
        {kPacketEventBreak, {1}},
        {kPacketEventCompleat, {1, 9, 0}},
        {kPacketEventOpen, {1, 9, 0, 0, 0, 0xFF, 0xFF, 0xFF, 0x7F}},
        {kPacketEventReward, {1, 9, 0, 0, 0, 3, 0, 0, 0, 1, 2, 3}},
        {kPacketEventTextPopup, {9, 0, 0, 0, 'A', 0}},
        {kPacketEventYesNoPopup, {9, 0, 0}},
        {kPacketEventAdventureModeOpen, {1, 9, 0, 0, 0, 0, 0, 0, 0x10}},
        {kPacketEventCharExp, {9, 0, 0, 0, 1, 0, 0, 0}},
        {kPacketEventMoney, {9, 0, 0, 0, 1, 0}},
        {kPacketEventCheckAction, {1, 9, 0, 0, 0}},
        {kPacketEventCondition, {1, 9, 0, 0, 0, 1}},
        {kPacketEventValueParams, {1, 0xFF, 0xFF, 0xFF, 0xFF}},
        {kPacketEventValueParams, {0}},
        {kPacketEventTalkReq, {1, 9, 0, 0, 0}},
        {72, {}},
    };
    for (const Case& c : cases) {
        cStdPacket packet(c.id);
        packet.WriteBytes(c.body.data(), c.body.size());
        EXPECT_FALSE(events->HandlePacket(packet)) << "id " << c.id << " size " << c.body.size();
    }
    EXPECT_EQ(events->GetEventCount(), listed);
    EXPECT_EQ(events->IsHolding(), holding);
    EXPECT_EQ(view.shown.size(), shown);
    EXPECT_EQ(view.gold, -1);
    EXPECT_EQ(view.eventMode, -1);
    EXPECT_TRUE(GetVirtualNetwork()->ClientToServer().empty());
}

TEST_F(ClientEvents, HoldFollowsThePushesAndFailuresAreReported)
{
    // Packets built by hand for an event the character has.
    ASSERT_TRUE(events->AddEvent(10000, 3, 2));
    cClientEvent* quest = events->FindEvent(10000);
    ASSERT_NE(quest, nullptr);
    EXPECT_EQ(quest->GetConditionPC(), 1u);
    GetVirtualNetwork()->ClientToServer().clear();

    auto push = [&](const auto& message, bool withHead) {
        cStdPacket packet(std::decay_t<decltype(message)>::kId);
        if (withHead) {
            Msg::ReplyHead{}.Write(packet);
        }
        message.Write(packet);
        EXPECT_TRUE(events->HandlePacket(packet));
    };
    // A talk push for an unlisted event: nothing happens, nothing is sent.
    push(Msg::EventTalk{4242, 1, 2}, false);
    EXPECT_FALSE(events->IsHolding());
    // Talk on a row that is no talk row: the row is kept, no talk.
    push(Msg::EventTalk{10000, 1, 1}, false);
    EXPECT_TRUE(events->IsHolding());
    EXPECT_EQ(quest->GetEventPC(), 2u);
    EXPECT_FALSE(quest->IsTalking());
    EXPECT_TRUE(view.shown.empty());
    EXPECT_TRUE(GetVirtualNetwork()->ClientToServer().empty());

    // Money holds; a break releases.
    push(Msg::EventMoney{10000, 120, 7}, false);
    EXPECT_EQ(view.gold, 120);
    EXPECT_EQ(view.cash, 7);
    push(Msg::EventBreak{10000}, true);
    EXPECT_FALSE(events->IsHolding());
    EXPECT_EQ(quest->GetAction(), cEvent::kActionBreak);

    // Check action: the screen goes into event mode; leaving it answers once.
    push(Msg::EventCheckAction{10000, 3}, true);
    EXPECT_EQ(view.eventMode, 3);
    ASSERT_TRUE(events->Update());
    EXPECT_EQ(GetVirtualNetwork()->ClientToServer().size(), 2u);
    view.eventMode = -1;
    ASSERT_TRUE(events->Update());
    ASSERT_TRUE(events->Update());
    ASSERT_EQ(GetVirtualNetwork()->ClientToServer().size(), 3u);
    cStdPacket answer = GetVirtualNetwork()->ClientToServer().back();
    Msg::EventCheckActionReq checked;
    ASSERT_TRUE(checked.Read(answer));
    EXPECT_EQ(checked, (Msg::EventCheckActionReq{1, 10000}));

    // A condition push moves the rows and the counter; counters of others.
    push(Msg::EventCondition{10000, 3, 2, 5}, true);
    EXPECT_EQ(events->GetConditionCount(10000), 5);
    push(Msg::EventValueParams{{{10000, 8}, {4242, 1}}}, true);
    EXPECT_EQ(events->GetConditionCount(10000), 8);

    // A failed reward for a full inventory tells the player and releases.
    push(Msg::EventTextPopup{10000, u"Hi"}, false);
    EXPECT_TRUE(events->IsHolding());
    cStdPacket full(kPacketEventReward);
    Msg::ReplyHead{0, 7}.Write(full);
    EXPECT_TRUE(events->HandlePacket(full));
    EXPECT_EQ(events->GetLastError(), 7u);
    EXPECT_FALSE(events->IsHolding());
    EXPECT_EQ(view.shown.back(), "box1 " + Text(4));

    // Completion of an unlisted event: {0, id}, then text 11; the hold stays.
    push(Msg::EventTextPopup{10000, u"Hi"}, false);
    GetVirtualNetwork()->ClientToServer().clear();
    push(Msg::EventCompleat{4242}, true);
    EXPECT_TRUE(events->IsHolding());
    EXPECT_EQ(view.shown.back(), "box1 " + Text(11));
    cStdPacket refused = GetVirtualNetwork()->ClientToServer().back();
    Msg::EventCompleatReq compleat;
    ASSERT_TRUE(compleat.Read(refused));
    EXPECT_EQ(compleat, (Msg::EventCompleatReq{0, 4242}));

    // A set-event push of another kind adds nothing and answers with no body.
    push(Msg::EventSetEvent{10001, 2}, true);
    EXPECT_EQ(events->FindEvent(10001), nullptr);
    EXPECT_EQ(GetVirtualNetwork()->ClientToServer().back().Remaining(), 0u);
    // A town-state event is added but does not run or hold.
    push(Msg::EventSetEvent{10001, 3}, true);
    ASSERT_NE(events->FindEvent(10001), nullptr);
    EXPECT_FALSE(events->FindEvent(10001)->IsRunning());
    EXPECT_FALSE(events->IsHolding());
}

// Every box the game state manager would show, in order.
struct ClientEventsPrompt final : cMessagePrompt {
    std::int32_t Ask(std::u16string_view text, std::int32_t) override
    {
        asked.push_back(cRecordingEventView::Narrow(std::u16string(text)));
        return 0;
    }
    std::vector<std::string> asked;
};

// A step whose change could not be saved: the storage notice says why ("The
// disk is full ..."), and the step's failure right after it adds no second
// box. A failure that no notice explained is told as before.
TEST_F(ClientEvents, AFailedStepTheDiskExplainedIsToldInOneBox)
{
    ClientEventsPrompt prompt;
    cGameStateManager manager;
    manager.SetMessagePrompt(&prompt);
    cManagerEventView shown{manager};
    cClientEventManager stepEvents(shown, shown, *GetClientSocket(), *cSingleTone<cGameManager>::GetInstance());
    ASSERT_TRUE(stepEvents.AddEvent(10000, 3, 2));
    cPlayer model;
    cPacketDispatch routed{model, manager, &stepEvents};
    manager.SetDispatch(&routed);
    const auto failedStep = [] {
        cStdPacket packet(kPacketEventBreak);
        Msg::ReplyHead{0, eBRPE_PROCESS_ERROR}.Write(packet);
        return packet;
    };

    routed.NextFrame();
    cStdPacket notice = MakeStorageNotice(eStorageFault::DiskFull);
    routed.OnPacket(notice);
    cStdPacket failed = failedStep();
    routed.OnPacket(failed);
    EXPECT_EQ(prompt.asked, (std::vector<std::string>{Text(kDiskFullText)}));
    EXPECT_EQ(stepEvents.GetLastError(), static_cast<std::uint32_t>(eBRPE_PROCESS_ERROR));

    for (int frame = 0; frame < 4; ++frame) {
        routed.NextFrame();
    }
    cStdPacket unexplained = failedStep();
    routed.OnPacket(unexplained);
    EXPECT_EQ(prompt.asked, (std::vector<std::string>{Text(kDiskFullText), Text(11)}));
    manager.SetDispatch(nullptr);
}

// The event packets' opening is read as every reply's: only the byte 1 is
// success. Any other first byte is a failed step, told and never applied.
TEST_F(ClientEvents, EventPacketsSucceedOnlyOnTheByteOne)
{
    ASSERT_TRUE(events->AddEvent(10000, 3, 2));
    GetVirtualNetwork()->ClientToServer().clear();
    const auto opened = [](std::uint8_t first, const auto& message) {
        cStdPacket packet(std::decay_t<decltype(message)>::kId);
        packet.WriteU8(first);
        message.Write(packet);
        return packet;
    };
    struct Case {
        const char* what;
        cStdPacket packet;
    };
    std::vector<Case> cases;
    cases.push_back({"condition", opened(2, Msg::EventCondition{10000, 3, 2, 5})});
    cases.push_back({"value params", opened(0xFF, Msg::EventValueParams{{{10000, 8}}})});
    cases.push_back({"check action", opened(2, Msg::EventCheckAction{10000, 3})});
    for (Case& c : cases) {
        SCOPED_TRACE(c.what);
        view.shown.clear();
        EXPECT_TRUE(events->HandlePacket(c.packet));
        EXPECT_EQ(events->GetConditionCount(10000), 0) << "not applied";
        EXPECT_EQ(view.eventMode, -1) << "no screen step started";
    }
    // The same packets opened with 1 are applied.
    cStdPacket condition = opened(1, Msg::EventCondition{10000, 3, 2, 5});
    EXPECT_TRUE(events->HandlePacket(condition));
    EXPECT_EQ(events->GetConditionCount(10000), 5);
    cStdPacket action = opened(1, Msg::EventCheckAction{10000, 3});
    EXPECT_TRUE(events->HandlePacket(action));
    EXPECT_EQ(view.eventMode, 3);
}

TEST_F(ClientEvents, PopupsShowTheTextANumberNames)
{
    struct Case {
        std::u16string cell;
        std::string shown;
    };
    const std::vector<Case> cases = {
        {u"30409", Text(30409)},       {u"Ahoy", "Ahoy"}, {u"", ""}, {u"99999", "99999"}, // no such text
        {u"30409a", "30409a"},                                                            // not a number
        {u"0000030409", "0000030409"},                                                    // longer than any text number
        {u"-30409", "-30409"},
    };
    ASSERT_FALSE(Text(30409).empty());
    for (const Case& c : cases) {
        cStdPacket popup(Msg::EventTextPopup::kId);
        Msg::EventTextPopup{10000, c.cell}.Write(popup);
        ASSERT_TRUE(events->HandlePacket(popup));
        // The box opens in the events' frame, once the screen is up.
        ASSERT_TRUE(events->Update());
        EXPECT_EQ(view.shown.back(), "box1 " + c.shown);
        cStdPacket question(Msg::EventYesNoPopup::kId);
        Msg::EventYesNoPopup{10000, c.cell}.Write(question);
        ASSERT_TRUE(events->HandlePacket(question));
        ASSERT_TRUE(events->Update());
        EXPECT_EQ(view.shown.back(), "box2 " + c.shown);
    }
}

TEST_F(ClientEvents, ExperienceAndMoneyFailuresAreToldNotApplied)
{
    // Both carry no result byte on success; their failure is {0, code}.
    for (std::uint16_t id : {kPacketEventCharExp, kPacketEventMoney}) {
        SCOPED_TRACE(id);
        view.shown.clear();
        GetVirtualNetwork()->ClientToServer().clear();
        cStdPacket failed(id);
        Msg::ReplyHead{0, 13}.Write(failed);
        EXPECT_TRUE(events->HandlePacket(failed));
        EXPECT_EQ(events->GetLastError(), 13u);
        EXPECT_EQ(view.shown, (std::vector<std::string>{"box1 " + Text(11)}));

        cStdPacket other(id);
        Msg::ReplyHead{0, 9}.Write(other);
        EXPECT_TRUE(events->HandlePacket(other));
        EXPECT_EQ(events->GetLastError(), 9u);
        EXPECT_EQ(view.shown.size(), 1u) << "other codes are only stored";

        // Five bytes that begin with 1 are a cut success, refused.
        cStdPacket cut(id);
        const std::uint8_t body[] = {1, 0x10, 0x27, 0, 0};
        cut.WriteBytes(body, sizeof body);
        EXPECT_FALSE(events->HandlePacket(cut));
        EXPECT_TRUE(GetVirtualNetwork()->ClientToServer().empty());
    }
    EXPECT_EQ(view.gold, -1);
    EXPECT_EQ(view.cash, -1);
    EXPECT_EQ(view.growth, AssistantUpdate{});
    EXPECT_FALSE(events->IsHolding());
}

TEST_F(ClientEvents, TitlesNameTheWorldOfTheirStage)
{
    AddScript(902, u"902\t10\t30100\t2\t30101\t30102\t30103\n\t6\t4\t20000\t1\n\t5\t\t\t\n");
    AddScript(903, u"903\t10\t30100\t2\t30101\t30102\t30103\n\t6\t4\t19999\t1\n\t5\t\t\t\n");
    ASSERT_TRUE(events->AddEvent(902, 1, 0));
    ASSERT_TRUE(events->AddEvent(903, 1, 2));
    EXPECT_EQ(cRecordingEventView::Narrow(events->FindEvent(902)->GetTitleText()),
              Text(30101) + " (" + Text(1115) + ")");
    EXPECT_EQ(cRecordingEventView::Narrow(events->FindEvent(903)->GetTitleText()),
              Text(30101) + " (" + Text(1114) + ")");
    EXPECT_EQ(cRecordingEventView::Narrow(events->FindEvent(903)->GetGoalText()),
              Text(30102) + " (" + Text(1114) + ")");
    EXPECT_EQ(cRecordingEventView::Narrow(events->FindEvent(902)->GetGoalText()), Text(30102));

    events->UpdateAdventureInfo(19999, 1);
    EXPECT_EQ(events->GetConditionCount(903), 1);
    EXPECT_EQ(events->GetConditionCount(902), 0);
    // Adding a listed event again leaves its rows alone.
    ASSERT_TRUE(events->AddEvent(903, 1, 0));
    EXPECT_EQ(events->FindEvent(903)->GetConditionPC(), 1u);
    EXPECT_FALSE(events->AddEvent(904, 1, 1));
    EXPECT_EQ(events->FindEventIndex(904), -1);
}

// A quest waiting on monsters or items names no world: its title and goal
// stand alone, however far the quest has come.
TEST_F(ClientEvents, AQuestWaitingOnAnotherConditionNamesNoWorld)
{
    for (const std::uint32_t conditionRow : {0u, 2u}) {
        SCOPED_TRACE(conditionRow);
        const std::uint32_t id = 905 + conditionRow;
        AddScript(id, ToU16(id) + u"\t10\t30100\t2\t30101\t30102\t30103\n\t6\t1\t4\t3\n\t5\t\t\t\n");
        ASSERT_TRUE(events->AddEvent(id, 1, conditionRow));
        EXPECT_EQ(cRecordingEventView::Narrow(events->FindEvent(id)->GetTitleText()), Text(30101));
        EXPECT_EQ(cRecordingEventView::Narrow(events->FindEvent(id)->GetGoalText()), Text(30102));
    }
}

} // namespace
} // namespace Lumra
