// The game's own client half (the game-state client in the test application,
// on the null renderer) with the real server half: what the screens need
// beyond themselves is wired in the game, not only in the screens' tests.
#include "app/StateGameClient.h"
#include "app/TestApp.h"
#include "client/core/ClientEventManager.h"
#include "client/core/GameStateManager.h"
#include "client/core/Player.h"
#include "framework/GameClock.h"
#include "framework/SingleTone.h"
#include "framework/StdPacket.h"
#include "framework/UserDatabaseFile.h"
#include "gamedata/PacketIds.h"
#include "graphics/NullRenderer.h"
#include "graphics/TextureManager.h"
#include "platform/HeadlessWindow.h"
#include "server/session/BrisaleSession.h"
#include "sound/NullSoundDevice.h"

#include "GameDirFixture.h"

#include <gtest/gtest.h>

#include <functional>

namespace Lumra {
namespace {

constexpr int kWiringFrameLimit = 600;

// Twenty milliseconds a frame, whatever the machine's speed.
struct WiringFrameClock final : cClockSource {
    std::uint32_t now = 1000;
    std::uint32_t Now() override { return now; }
};

// A headless window that lets the test look at the game once a frame.
class cWatchedWindow : public cHeadlessAPI {
public:
    bool Pump() override
    {
        const bool running = cHeadlessAPI::Pump();
        if (running && watch && !watch()) {
            Close();
        }
        return running;
    }
    std::function<bool()> watch;
};

class cWiringNullScreenPlatform : public cPlatformFactory {
public:
    cAPI* CreateWindow(int) override
    {
        window = new cWatchedWindow;
        window->CloseAfterPumps(kWiringFrameLimit);
        return window;
    }
    cRenderHook* CreateRenderer(int, cAPI&) override { return new cNullRenderer; }
    cSoundDevice* CreateSoundDevice() override { return new cNullSoundDevice; }
    cWatchedWindow* window = nullptr;
};

class GameWiringTest : public TestKit::GameDirFixture {
protected:
    void SetUp() override
    {
        GameDirFixture::SetUp();
        // The event scripts the client events read.
        std::filesystem::create_directory_symlink(std::filesystem::path(WYRM_GAME_DIR) / "Events",
                                                  dir.Path() / "Events");
        ASSERT_TRUE(EnsureUserDatabase());
        SetClockSource(&clock);
    }
    void TearDown() override
    {
        SetClockSource(nullptr);
        GameDirFixture::TearDown();
    }
    WiringFrameClock clock;
};

cStdPacket JewelsPush()
{
    cStdPacket packet(kPacketJewelInfo);
    packet.WriteU8(1).WriteU8(1).WriteU32(2);
    for (std::uint32_t i = 0; i < 2; ++i) {
        packet.WriteU32(100 + i).WriteU32(i).WriteU32(7).WriteU32(0).WriteU32(0);
    }
    packet.WriteU8(0); // costume unchanged
    return packet;
}

// An event the server opened without holding the screen.
cStdPacket EventOpened(std::uint32_t eventId)
{
    cStdPacket packet(kPacketEventSetEvent);
    packet.WriteU8(1).WriteU32(eventId).WriteU32(3);
    return packet;
}

TEST_F(GameWiringTest, StartReachesLoginWithAtlasesThenPushesReachPlayerAndEvents)
{
    constexpr std::uint32_t kEvent = 10000;
    cWiringNullScreenPlatform platform;
    cStateGameClient client;
    cTestApp app(platform, &client);
    ASSERT_TRUE(app.Create(1, 1280, 720)) << app.CreateFailure();

    int step = 0;
    int frames = 0;
    int lastState = -2;
    bool atlasesAtLogin = false;
    bool holding = true;
    std::size_t jewels = 0;
    platform.window->watch = [&] {
        ++frames;
        clock.now += 20;
        cGameStateManager* manager = client.Manager();
        if (manager == nullptr) {
            return true;
        }
        lastState = manager->CurrentId();
        const bool settled = manager->IsSettled();
        if (step == 0 && manager->CurrentId() == kStateLogin && settled) {
            atlasesAtLogin = !cSingleTone<cTextureManager>::GetInstance()->Atlases().Atlases().empty();
            // Pushed by the server half as it would after a change elsewhere.
            EXPECT_TRUE(GetBrisaleSession()->Send(JewelsPush()));
            EXPECT_TRUE(GetBrisaleSession()->Send(EventOpened(kEvent)));
            step = 1;
        } else if (step == 1 && manager->Player().GetJewelList().size() == 2 &&
                   client.ClientEvents()->FindEvent(kEvent) != nullptr) {
            jewels = manager->Player().GetJewelList().size();
            // Opened without holding: listed, not running, the screen free.
            holding = client.ClientEvents()->IsHolding();
            step = 2;
            return false;
        }
        return true;
    };
    EXPECT_EQ(app.Run(), 0);
    EXPECT_EQ(step, 2) << "stopped at step " << step << " after " << frames << " frames in state " << lastState;
    EXPECT_TRUE(atlasesAtLogin);
    EXPECT_EQ(jewels, 2u);
    EXPECT_FALSE(holding);
    app.Release();
}

// A lost connection (never in process, but the callback is wired) takes the
// game back to its start screen and out of any event holding the screen.
TEST_F(GameWiringTest, DisconnectReturnsToTheStartScreen)
{
    cWiringNullScreenPlatform platform;
    cStateGameClient client;
    cTestApp app(platform, &client);
    ASSERT_TRUE(app.Create(1, 1280, 960)) << app.CreateFailure();
    int step = 0;
    bool holding = true;
    platform.window->watch = [&] {
        clock.now += 20;
        cGameStateManager* manager = client.Manager();
        if (manager == nullptr) {
            return true;
        }
        const bool settled = manager->IsSettled();
        if (step == 0 && manager->CurrentId() == kStateLogin && settled) {
            client.ClientEvents()->SetHolding(true);
            EXPECT_TRUE(app.OnDisconnect());
            holding = client.ClientEvents()->IsHolding();
            step = 1;
        } else if (step == 1 && manager->CurrentId() == kStateStart) {
            step = 2;
            return false;
        }
        return true;
    };
    EXPECT_EQ(app.Run(), 0);
    EXPECT_EQ(step, 2);
    EXPECT_FALSE(holding);
    app.Release();
}

} // namespace
} // namespace Lumra
