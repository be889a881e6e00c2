// A start into the assistant menu with its scripted event pending, on the
// real server half: the event's popup comes as the menu is entered, and must
// open over the menu once it has faded in, not under the black of the fade.

#include "client/town/tests/assistant/AssistantMenuFixture.h"

#include "client/core/ManagerEventView.h"
#include "client/social/Character.h"
#include "client/social/CharacterPortraits.h"
#include "client/testkit/PortraitHostScope.h"
#include "client/core/PacketDispatch.h"
#include "gamedata/messages/EventMessages.h"

namespace Lumra::AssistantTest {
namespace {

// The manager's message box: what it was asked and how the screen stood then.
struct EventStartPrompt final : cMessagePrompt {
    std::int32_t Ask(std::u16string_view text, std::int32_t) override
    {
        asked.emplace_back(text);
        fading.push_back(manager->IsFading());
        overlayAlpha.push_back(manager->FadeAlpha());
        screens.push_back(manager->CurrentId());
        lineWritten.push_back(!manager->Player().IsCharacterLineBeingWritten());
        return 0;
    }
    cGameStateManager* manager = nullptr;
    std::vector<std::u16string> asked;
    std::vector<bool> fading;
    std::vector<std::int32_t> overlayAlpha;
    std::vector<std::int32_t> screens;
    std::vector<bool> lineWritten;
};

class AssistantEventStartTest : public cAssistantMenuTest<cRecordingRenderer> {
protected:
    static constexpr std::uint32_t kMenuEvent = 34;
    static constexpr std::uint32_t kMenuEventPopupText = 30653;

    void SetUp() override
    {
        cAssistantMenuTest::SetUp();
        if (HasFatalFailure()) {
            return;
        }
        // The client events as the game runs them: the pushes through the
        // dispatch, boxes through the manager, their frame as the game's.
        ConnectManagerEvents();
        prompt.manager = manager.get();
        manager->SetMessagePrompt(&prompt);
        steps.player = true;
        steps.events = true;
        steps.userManager = true;
        // A keeper past the first flight whose menu event is at its popup,
        // as the log of the black start showed it.
        Exec("delete from user_current_event" + Key());
        Exec("insert into user_current_event values(" + std::to_string(account) + ", 0, 0, " +
             std::to_string(kMenuEvent) + ", 1, datetime('now','localtime'), 2, 1, null, 0)");
    }
    void TearDown() override
    {
        DisconnectClientEvents();
        cAssistantMenuTest::TearDown();
        managerView.reset();
    }

    EventStartPrompt prompt;
};

TEST_F(AssistantEventStartTest, TheMenuEventsPopupOpensOnceTheMenuHasFadedIn)
{
    EnterLobby();
    for (int i = 0; i < 400 && prompt.asked.empty(); ++i) {
        Frames(1);
    }
    ASSERT_EQ(prompt.asked.size(), 1u) << "screen " << manager->CurrentId();
    EXPECT_EQ(prompt.asked[0], Text(kMenuEventPopupText));
    EXPECT_EQ(prompt.screens[0], kStateAssistantMenu);
    // The picture is up: no fade runs and its overlay is clear.
    EXPECT_FALSE(prompt.fading[0]);
    EXPECT_EQ(prompt.overlayAlpha[0], 0);

    // Answered, the event goes on: it opens the next one.
    for (int i = 0; i < 50 && events->FindEvent(35) == nullptr; ++i) {
        Frames(1);
    }
    EXPECT_NE(events->FindEvent(35), nullptr);
    EXPECT_EQ(CountSent(kPacketEventTextPopupReq), 1u);
    EXPECT_EQ(manager->CurrentId(), kStateAssistantMenu);
}

// Started again with the event pending, the keeper's assistant greets her as
// the menu opens: the event's notice comes once her line is written out,
// not over it, freezing it half written under the notice's dim.
TEST_F(AssistantEventStartTest, TheMenuEventsNoticeWaitsForTheAssistantsGreeting)
{
    cCharacterPortraits portraits(&app, &renderer, *cSingleTone<cGameManager>::GetInstance(), &player);
    const TestKit::cPortraitHostScope hosted(player, portraits);
    EnterLobby();
    for (int i = 0; i < 400 && prompt.asked.empty(); ++i) {
        Frames(1);
    }
    ASSERT_EQ(prompt.asked.size(), 1u) << "screen " << manager->CurrentId();
    EXPECT_EQ(prompt.asked[0], Text(kMenuEventPopupText));
    cCharacter* assistant = portraits.Portrait(cPlayer::kAssistantPortrait);
    ASSERT_NE(assistant, nullptr);
    ASSERT_TRUE(assistant->IsVisible());
    const std::u16string greeting = Text(82);
    EXPECT_EQ(assistant->UpperBubble().GetTotalChars(), greeting.size());
    EXPECT_TRUE(prompt.lineWritten[0]) << "the notice came over her line half written";
    EXPECT_FALSE(prompt.fading[0]);
    // The event goes on once the notice is answered.
    for (int i = 0; i < 50 && events->FindEvent(35) == nullptr; ++i) {
        Frames(1);
    }
    EXPECT_NE(events->FindEvent(35), nullptr);
}

} // namespace
} // namespace Lumra::AssistantTest
