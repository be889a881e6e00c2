// The player model's portrait flags: which portraits are shown, their depths
// and the assistant's flags, with a stand-in host recording what it is asked.
#include "client/core/Player.h"
#include "client/testkit/PortraitHostStandIn.h"
#include "server/testkit/CharacterDbFixture.h"

#include <gtest/gtest.h>

namespace Lumra {
namespace {

using TestKit::RecordingPortraits;

// Checks the player's portrait state against a recording host by reading both sides after each
// call. Shown flags and depths live in the player, while the host holds the portraits themselves.
// The first show makes a portrait, hiding keeps it, and deletion or Release drops it. The
// assistant is one more portrait under its own index, with a presence flag deciding whether it can
// be shown. A last test runs a player that has no host.
class PlayerPortraitTest : public TestKit::cCharacterDbTest {
protected:
    void SetUp() override
    {
        cCharacterDbTest::SetUp();
        player.SetPortraitHost(&host);
    }
    void TearDown() override
    {
        player.Release();
        cCharacterDbTest::TearDown();
    }

    // Declared before player, so it is destroyed after it and the pointer given in SetUp stays
    // valid for the player's whole life.
    RecordingPortraits host;
    cPlayer player{cSingleTone<cGameManager>::GetInstance()};
};

TEST_F(PlayerPortraitTest, OneSlotPerCharacterRowAndRowsPastTheTableAreRefused)
{
    // Indices run from 0 to rows - 1, so rows itself is the first one refused. A depth set there
    // is dropped: it reads back as 0 and the depth table does not grow.
    const std::uint32_t rows = std::uint32_t(player.GetPortraitCount());
    ASSERT_EQ(rows, cSingleTone<cGameManager>::GetInstance()->Characters().size());
    ASSERT_GE(rows, 2u);
    EXPECT_FALSE(player.ShowCharacter(rows));
    EXPECT_FALSE(player.HideCharacter(rows));
    EXPECT_FALSE(player.DeleteCharacter(rows));
    EXPECT_FALSE(player.SetCharacterLine(rows, u"hello"));
    player.SetCharacterDepth(rows, 7);
    EXPECT_EQ(player.GetCharacterDepth(rows), 0);
    EXPECT_EQ(player.GetCharacterDepths().size(), rows);
    EXPECT_TRUE(host.calls.empty());
    // The last row is a real one.
    EXPECT_TRUE(player.ShowCharacter(rows - 1));
    EXPECT_TRUE(player.IsCharacterShown(rows - 1));
}

TEST_F(PlayerPortraitTest, FirstShowMakesThePortraitAtItsStoredDepthAndHidingKeepsIt)
{
    // A portrait never shown: hiding succeeds, a line has nowhere to go.
    EXPECT_TRUE(player.HideCharacter(3));
    EXPECT_FALSE(player.SetCharacterLine(3, u"hello"));
    player.SetCharacterDepth(3, 40);
    EXPECT_EQ(player.GetCharacterDepth(3), 40);

    ASSERT_TRUE(player.ShowCharacter(3));
    // The second show reuses the portrait, so made stays at 1. The depth of 40 was stored before
    // the portrait existed and is handed over when it is made.
    ASSERT_TRUE(player.ShowCharacter(3));
    EXPECT_EQ(host.portraits[3].made, 1);
    EXPECT_EQ(host.portraits[3].depth, 40);
    EXPECT_TRUE(player.SetCharacterLine(3, u"hello"));
    EXPECT_EQ(host.portraits[3].line, u"hello");
    // A depth set later reaches the made portrait.
    player.SetCharacterDepth(3, 1005);
    EXPECT_EQ(host.portraits[3].depth, 1005);

    ASSERT_TRUE(player.HideCharacter(3));
    EXPECT_FALSE(player.IsCharacterShown(3));
    EXPECT_FALSE(host.portraits[3].visible);
    EXPECT_TRUE(host.portraits[3].line.empty());
    // Hiding clears the line but keeps the portrait, so placing it and asking its height still
    // work; after deletion the same calls give false and 0.
    EXPECT_TRUE(player.PlaceCharacter(3, -100, 504));
    EXPECT_EQ(player.GetCharacterHeight(3), 700);

    ASSERT_TRUE(player.DeleteCharacter(3));
    EXPECT_FALSE(host.Exists(3));
    EXPECT_FALSE(player.PlaceCharacter(3, 0, 0));
    EXPECT_EQ(player.GetCharacterHeight(3), 0);
    // A host that cannot make the portrait leaves it not shown.
    host.refuse = true;
    EXPECT_FALSE(player.ShowCharacter(2));
    EXPECT_FALSE(player.IsCharacterShown(2));
}

TEST_F(PlayerPortraitTest, TheAssistantShowsOnlyWhenTheCharacterHasOneAndSpeaksOnlyWhenShown)
{
    constexpr std::uint32_t assistant = cPlayer::kAssistantPortrait;
    ASSERT_FALSE(player.HasAssistant());
    // Without an assistant the request succeeds yet shows nothing, so the result alone does not
    // tell a caller; IsAssistantShown has to be asked.
    EXPECT_TRUE(player.ShowAssistant(true));
    EXPECT_FALSE(player.IsAssistantShown());
    EXPECT_FALSE(player.IsCharacterShown(assistant));
    // Not shown: nothing is said, and that is no failure.
    EXPECT_TRUE(player.SetAssistantLine(u"Welcome home"));
    EXPECT_FALSE(host.Exists(assistant));

    player.SetAssistantPresent(true);
    EXPECT_TRUE(player.ShowAssistant(true));
    EXPECT_TRUE(player.IsAssistantShown());
    EXPECT_TRUE(host.portraits[assistant].visible);
    EXPECT_TRUE(player.SetAssistantLine(u"Welcome home"));
    EXPECT_EQ(host.portraits[assistant].line, u"Welcome home");

    EXPECT_TRUE(player.ShowAssistant(false));
    EXPECT_FALSE(player.IsAssistantShown());
    EXPECT_FALSE(host.portraits[assistant].visible);
    // A line for a hidden assistant is reported as success but does not reach the host's portrait.
    EXPECT_TRUE(player.SetAssistantLine(u"again"));
    EXPECT_TRUE(host.portraits[assistant].line.empty());
}

TEST_F(PlayerPortraitTest, FramesAndDrawingGoThroughTheHostAndReleaseDropsEveryPortrait)
{
    ASSERT_TRUE(player.ShowCharacter(1));
    ASSERT_TRUE(player.ShowCharacter(4));
    player.SetAssistantPresent(true);
    player.ShowAssistant(true);

    EXPECT_TRUE(player.Update());
    EXPECT_TRUE(player.Render());
    EXPECT_EQ(host.updates, 1);
    EXPECT_EQ(host.renders, 1);
    host.updateResult = false;
    host.renderResult = false;
    EXPECT_FALSE(player.Update());
    EXPECT_FALSE(player.Render());

    player.HideAllCharacters();
    EXPECT_FALSE(player.IsCharacterShown(1));
    EXPECT_FALSE(player.IsCharacterShown(4));
    EXPECT_TRUE(host.Exists(4));

    // A depth other than 0 lets the check after Release show that stored depths are reset too.
    player.SetCharacterDepth(4, 9);
    ASSERT_TRUE(player.Release());
    EXPECT_TRUE(host.portraits.empty());
    EXPECT_FALSE(player.IsAssistantShown());
    EXPECT_EQ(player.GetCharacterDepth(4), 0);
}

// Without a host the model still keeps the flags; nothing is drawn.
TEST(PlayerPortraitWithoutHost, KeepsTheFlagsAndDrawsOnlyTheTutorial)
{
    cPlayer player;
    EXPECT_EQ(player.GetPortraitCount(), 0u);
    EXPECT_FALSE(player.ShowCharacter(1));
    EXPECT_TRUE(player.DeleteCharacter(1));
    // This sets the flag directly, with no SetAssistantPresent call first, whereas ShowAssistant
    // leaves the flag down when there is no assistant.
    player.SetAssistantShown(true);
    EXPECT_TRUE(player.IsAssistantShown());
    EXPECT_TRUE(player.Render());
}

} // namespace
} // namespace Lumra
