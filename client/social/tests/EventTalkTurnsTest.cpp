// Two scripted events that start talking in the same frame, played on the
// portraits' talk bars against the real server half: each line is seen and
// clicked through, and each event is acknowledged and goes on to its end.

#include "client/social/tests/SocialFixture.h"

#include "client/core/ClientEvent.h"
#include "client/core/ClientEventManager.h"
#include "client/core/Player.h"
#include "client/social/Character.h"
#include "client/social/CharacterPortraits.h"
#include "client/social/TalkManager.h"
#include "client/testkit/QuietEventView.h"
#include "client/testkit/TestHost.h"
#include "framework/GameClock.h"
#include "framework/SingleTone.h"
#include "gamedata/GameManager.h"
#include "gamedata/messages/EventMessages.h"
#include "gamedata/messages/DragonListMessages.h"
#include "gamedata/messages/EventRunnerMessages.h"
#include "server/db/DBEvents.h"
#include "server/testkit/LoadedCharacterFixture.h"
#include "server/user/BrisaleUserManager.h"
#include "server/user/ServerEventManager.h"
#include "sound/RecordingSoundDevice.h"
#include "sound/SoundFactory.h"
#include "ui/ScreenBox.h"
#include "ui/UIManager.h"
#include "ui/UIShader.h"
#include "ui/testkit/RecordingRenderer.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <string>
#include <vector>

namespace Lumra::SocialTest {
namespace {

// A line's words, whatever the talk bar's wrapping made of its spaces.
std::u16string TalkTurnsWords(std::u16string text)
{
    std::erase_if(text, [](char16_t c) { return c == u'\n' || c == u' '; });
    return text;
}

// A line as the player saw it: who spoke and what their talk bar said.
struct TalkTurnsLine {
    std::uint32_t speaker = 0;
    std::u16string text;
    bool operator==(const TalkTurnsLine&) const = default;
};

class EventTalkTurnsTest : public TestKit::cLoadedCharacterTest, public SocialTest::SocialStage {
protected:
    EventTalkTurnsTest() : cLoadedCharacterTest(u"Ember", 0) {}

    void SetUp() override
    {
        cLoadedCharacterTest::SetUp();
        if (HasFatalFailure()) {
            return;
        }
        std::filesystem::create_directory_symlink(std::filesystem::path(WYRM_GAME_DIR) / "ResourceFiles",
                                                  m_dir.Path() / "ResourceFiles");
        game = cSingleTone<cGameManager>::GetInstance();
        OpenStage();
        player = std::make_unique<cPlayer>(game);
        portraits = std::make_unique<cCharacterPortraits>(&app, &renderer, *game, player.get());
        player->SetPortraitHost(portraits.get());
        // As the game wires them: talk lines on the portraits, boxes elsewhere.
        talk = std::make_unique<cTalkManager>(*player, quiet);
        ASSERT_TRUE(talk->Init(&app));
        events = std::make_unique<cClientEventManager>(*talk, quiet, *GetClientSocket(), *game);
        events->SetRunning(true);
    }
    void TearDown() override
    {
        events.reset();
        talk.reset();
        if (player != nullptr) {
            player->Release();
        }
        player.reset();
        portraits.reset();
        CloseStage();
        cLoadedCharacterTest::TearDown();
    }

    void AddScript(std::uint32_t id, const std::u16string& text)
    {
        m_dir.WriteUtf16("Events/event_" + std::to_string(id) + ".pest", text);
    }

    // The character loaded again with its events, and the server's events let run.
    void LoadAndStart()
    {
        std::uint8_t result = 0;
        cStdPacket reply = Exchange(TestKit::MessagePacket(Msg::GetPlayerInfoReq{account, 0, 0}), result);
        ASSERT_EQ(result, kReplySuccess);
        // The client lists the character's events, as the lobby does.
        Msg::GetPlayerInfoAns answer;
        ASSERT_TRUE(answer.Read(reply));
        std::vector<cClientEventManager::EventEntry> entries;
        for (const auto& event : answer.events) {
            entries.push_back(
                {event.event_id, event.event_pc, event.condition_pc, static_cast<std::int32_t>(event.value), 0});
        }
        ASSERT_TRUE(events->AddEvents(entries));
        // The lobby's last dragon batch starts the server's per-frame steps.
        ASSERT_TRUE(GetClientSocket()->Send(TestKit::MessagePacket(Msg::GetPlayerPetListReq{{}, 1})));
        ASSERT_TRUE(GetClientSocket()->Send(TestKit::MessagePacket(Msg::CheckPlayerStateReq{})));
    }

    // One frame: the server's turn, the pushes into the client events, the
    // line on screen read and clicked through (the first click ends its
    // typing, the second clears the bar), then the events' frame.
    void Frame()
    {
        session->Update();
        GetUserManager()->Update();
        // What the server left queued is not this frame's.
        const std::size_t before = GetVirtualNetwork()->ClientToServer().size();
        received.clear();
        GetClientSocket()->Update();
        for (cStdPacket& packet : received) {
            if (packet.GetId() >= kPacketEventSetEvent && packet.GetId() <= kPacketEventValueParams) {
                EXPECT_TRUE(events->HandlePacket(packet)) << packet.GetId();
            }
        }
        clock.now += 20;
        for (std::uint32_t n = 0; n < player->GetPortraitCount(); ++n) {
            cCharacter* portrait = portraits->Portrait(n);
            if (portrait == nullptr || !portrait->IsVisible() || !portrait->TalkBar().IsVisible()) {
                continue;
            }
            const TalkTurnsLine line{n, TalkTurnsWords(portrait->TalkBar().GetWrappedText())};
            if (seen.empty() || !(seen.back() == line)) {
                seen.push_back(line);
            }
            const UIInputEvent up{kMouseLeftReleased, 5, 5};
            EXPECT_TRUE(portrait->Update(&up, 1));
            EXPECT_TRUE(portrait->Update(&up, 1));
        }
        EXPECT_TRUE(events->Update());
        const auto& queue = GetVirtualNetwork()->ClientToServer();
        for (std::size_t i = before; i < queue.size(); ++i) {
            sent.push_back(queue[i]);
        }
    }
    bool FramesUntil(const std::function<bool()>& done, int limit = 300)
    {
        for (int i = 0; i < limit && !done(); ++i) {
            Frame();
        }
        return done();
    }

    std::vector<Msg::EventTalkReq> TalkAnswers() const
    {
        std::vector<Msg::EventTalkReq> answers;
        for (cStdPacket packet : sent) {
            Msg::EventTalkReq answer;
            if (packet.GetId() == Msg::EventTalkReq::kId && answer.Read(packet)) {
                answers.push_back(answer);
            }
        }
        return answers;
    }
    TalkTurnsLine Line(std::uint32_t speaker, std::uint32_t textId) const
    {
        const char16_t* text = game->GetString(textId);
        return {speaker, TalkTurnsWords(text != nullptr ? text : u"")};
    }
    std::string Stored(const std::string& table, std::uint32_t eventId)
    {
        return Scalar("select count(*) from " + table + " where event_id = " + std::to_string(eventId));
    }

    cGameManager* game = nullptr;
    TestKit::cTestHost app;
    TestKit::cQuietEventView quiet;
    std::unique_ptr<cPlayer> player;
    std::unique_ptr<cCharacterPortraits> portraits;
    std::unique_ptr<cTalkManager> talk;
    std::unique_ptr<cClientEventManager> events;
    std::vector<cStdPacket> sent;
    std::vector<TalkTurnsLine> seen;
};

TEST_F(EventTalkTurnsTest, TwoEventsTalkingInOneFrameAreBothSeenThroughInTurn)
{
    // Two scenes the server starts together: the first speaks through two
    // portraits, the second through the one the first speaks through last.
    AddScript(901, u"901\t10\t30100\t0\t30101\t30102\t30103\n"
                   u"\t0\t2\t1\t30104\n"
                   u"\t0\t3\t0\t30105\n"
                   u"\t5\t\t\t\n");
    AddScript(902, u"902\t10\t30200\t0\t30201\t30202\t30203\n"
                   u"\t0\t3\t10\t30204\n"
                   u"\t5\t\t\t\n");
    Exec("delete from user_current_event;");
    ASSERT_TRUE(DB::AddEvent(account, 0, 0, 901));
    ASSERT_TRUE(DB::AddEvent(account, 0, 0, 902));
    ASSERT_NO_FATAL_FAILURE(LoadAndStart());

    ASSERT_TRUE(FramesUntil([&] { return events->FindEvent(901) != nullptr && events->FindEvent(902) != nullptr; }));
    EXPECT_TRUE(FramesUntil([&] {
        return events->GetEventCount() == 0 && session->GetEventManager()->FindEvent(902) == nullptr;
    })) << "901 "
        << (events->FindEvent(901) != nullptr) << ", 902 " << (events->FindEvent(902) != nullptr);

    // Every line was on a talk bar, the second scene's after the first's.
    EXPECT_EQ(seen, (std::vector<TalkTurnsLine>{Line(2, 30104), Line(3, 30105), Line(3, 30204)}));
    EXPECT_EQ(TalkAnswers(), (std::vector<Msg::EventTalkReq>{{1, 901}, {1, 902}}));
    // Both went on to their end on the server, and the screen is free.
    for (std::uint32_t id : {901u, 902u}) {
        EXPECT_EQ(session->GetEventManager()->FindEvent(id), nullptr) << id;
        EXPECT_EQ(Stored("user_current_event", id), "0") << id;
        EXPECT_EQ(Stored("user_complete_event", id), "1") << id;
    }
    EXPECT_FALSE(events->IsHolding());
    EXPECT_FALSE(IsTalkShowing());
}

// The first flight's stage cleared and the first quest's monsters defeated
// before a log-in: both talk as the keeper comes back, and the first flight
// opens the egg shop's tutorial in the same sitting.
TEST_F(EventTalkTurnsTest, TheFirstFlightAndAQuestTalkingAtOnceLeadToTheEggShopTutorial)
{
    constexpr std::uint32_t kFirstFlight = 9, kPestControl = 10000, kEggShopTutorial = 1;
    Exec("delete from user_current_event;");
    ASSERT_TRUE(DB::AddEvent(account, 0, 0, kFirstFlight));
    ASSERT_TRUE(DB::AddEvent(account, 0, 0, kPestControl));
    // At their checks: the stage cleared, the three monsters defeated.
    Exec("update user_current_event set event_pc = 8, condition_pc = 7, value_param = 1 where event_id = 9");
    Exec("update user_current_event set event_pc = 3, condition_pc = 2, value_param = 3 where event_id = 10000");
    Exec("update user_adventure_stage_info set enable_stage = 1, clear_count = 1 where region_id = 0 and "
         "adventure_stage_info_id = 0");
    ASSERT_NO_FATAL_FAILURE(LoadAndStart());

    EXPECT_TRUE(FramesUntil([&] {
        return events->FindEvent(kFirstFlight) == nullptr && events->FindEvent(kPestControl) == nullptr &&
               events->FindEvent(kEggShopTutorial) != nullptr && !events->IsHolding() &&
               session->GetEventManager()->FindEvent(kPestControl) == nullptr &&
               session->GetEventManager()->FindEvent(kFirstFlight) == nullptr;
    })) << "first flight "
        << (events->FindEvent(kFirstFlight) != nullptr) << ", pest control "
        << (events->FindEvent(kPestControl) != nullptr) << ", seen " << seen.size();

    // The first flight's last line, the quest's two, then the opening scene
    // the first flight opened along with the egg shop's tutorial.
    EXPECT_EQ(seen, (std::vector<TalkTurnsLine>{Line(2, 30108), Line(3, 30204), Line(3, 30205), Line(4, 30004),
                                                Line(4, 30005), Line(0, 30006)}));
    EXPECT_EQ(TalkAnswers(), (std::vector<Msg::EventTalkReq>{{1, kFirstFlight}, {1, kPestControl}, {1, 0}}));
    EXPECT_EQ(Stored("user_complete_event", kFirstFlight), "1");
    EXPECT_EQ(Stored("user_complete_event", kPestControl), "1");
    EXPECT_NE(session->GetEventManager()->FindEvent(kEggShopTutorial), nullptr);
    EXPECT_EQ(Stored("user_current_event", kEggShopTutorial), "1");
}

} // namespace
} // namespace Lumra::SocialTest
