#pragma once

// Screens of the client on the real game data: a temporary game directory
// with copies of the built databases (the settings file lives there too) and
// the built pictures, a headless window fed with scripted clicks, a
// recording sound device, an injected clock, the recording renderer and the
// game-state manager with its button bar and scripted message-box answers.

#include "client/testkit/ClientSingletons.h"
#include "client/testkit/ScriptedPresenter.h"
#include "client/testkit/TestHost.h"
#include "client/core/MessagePrompt.h"
#include "client/core/GameStateManager.h"
#include "framework/GameClock.h"
#include "framework/SingleTone.h"
#include "framework/VirtualNetwork.h"
#include "gamedata/GameManager.h"
#include "platform/HeadlessWindow.h"
#include "platform/PlatformFactory.h"
#include "server/testkit/CharacterDbFixture.h"
#include "sound/RecordingSoundDevice.h"
#include "sound/SoundFactory.h"
#include "ui/ButtonBar.h"
#include "ui/ScreenBox.h"
#include "ui/UIBox.h"
#include "ui/UIManager.h"
#include "ui/UIShader.h"
#include "ui/testkit/RecordingRenderer.h"

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

namespace Lumra::ScreenTest {

struct FakeClock : cClockSource {
    std::uint32_t now = 100000;
    std::uint32_t Now() override { return now; }
};

// An application around the test's window and sound factory; Close counts.
class cScreenApp : public TestKit::cTestHost {
public:
    cScreenApp(cAPI* window, cSoundFactory* sounds) : cTestHost(window, sounds) {}
};

class ScreenFixture : public TestKit::cCharacterDbTest {
protected:
    // The renderer the screens draw with and the logical screen they lay out
    // on (the window's size too); a GL test chooses its own.
    virtual cRenderer& Renderer() { return renderer; }
    virtual int RendererKind() const { return 4; }
    virtual std::uint32_t Width() const { return 1280; }
    virtual std::uint32_t Height() const { return 960; }

    void SetUp() override
    {
        TestKit::cCharacterDbTest::SetUp();
        if (HasFatalFailure()) {
            return;
        }
        namespace fs = std::filesystem;
        const fs::path built(WYRM_GAME_DIR);
        fs::create_directory_symlink(built / "ResourceFiles", m_dir.Path() / "ResourceFiles");
        fs::copy_file(built / "DB" / "license.txt", m_dir.Path() / "DB" / "license.txt");
        game = cSingleTone<cGameManager>::GetInstance();
        SetClockSource(&clock);
        LogicalScreenSize() = {Width(), Height()};
        cSingleTone<cUIManager>::GetInstance()->SetRenderer(&Renderer(), RendererKind());
        GetVirtualNetwork()->Clear();
        ASSERT_TRUE(window.Create(Width(), Height()));
        ASSERT_TRUE(device.Open());
        sounds = std::make_unique<cSoundFactory>(device);
        app = std::make_unique<cScreenApp>(&window, sounds.get());
        manager = std::make_unique<cGameStateManager>();
        manager->SetPlatform(&window, sounds.get());
        ASSERT_TRUE(manager->InitScreens(app.get(), &Renderer()));
        manager->SetMessagePrompt(&answers);
        ASSERT_NE(manager->ButtonBar(), nullptr);
        // Screens that use the bar switch it on.
        manager->ButtonBar()->SetEnable(true);
        manager->ButtonBar()->SetVisible(true);
    }
    void TearDown() override
    {
        manager.reset();
        app.reset();
        TestKit::ResetClientSingletons();
        SetClockSource(nullptr);
        LogicalScreenSize() = {};
        sounds.reset();
        // The game data is the process's: the next test's new settings file
        // takes English again.
        if (game != nullptr) {
            game->SetLanguage(2);
        }
        TestKit::cCharacterDbTest::TearDown();
    }

    cButtonBar& Bar() { return *manager->ButtonBar(); }

    // One frame: the window takes the scripted events, then the manager
    // reads them (and runs its frame) at the given clock time.
    void Frame(std::vector<WindowEvent> events, std::uint32_t advance = 10)
    {
        clock.now += advance;
        window.QueueFrame(std::move(events));
        window.Pump();
        manager->Update();
    }
    // A press and, in the next frame, a release at the centre of the box.
    template <typename Box> static std::pair<std::int32_t, std::int32_t> Centre(const Box& box)
    {
        return {box.GetX() + std::int32_t(box.GetWidth()) / 2, box.GetY() + std::int32_t(box.GetHeight()) / 2};
    }
    static WindowEvent Down(std::pair<std::int32_t, std::int32_t> at)
    {
        WindowEvent e;
        e.kind = WindowEvent::kButtonDown;
        e.button = 0;
        e.x = at.first;
        e.y = at.second;
        return e;
    }
    static WindowEvent Up(std::pair<std::int32_t, std::int32_t> at)
    {
        WindowEvent e = Down(at);
        e.kind = WindowEvent::kButtonUp;
        return e;
    }

    FakeClock clock;
    cRecordingRenderer renderer{1280, 960};
    cHeadlessAPI window;
    cRecordingSoundDevice device;
    std::unique_ptr<cSoundFactory> sounds;
    std::unique_ptr<cScreenApp> app;
    std::unique_ptr<cGameStateManager> manager;
    // Past its script the box answers -1, as one closed unanswered.
    TestKit::ScriptedPresenter answers{-1};
    cGameManager* game = nullptr;
};

} // namespace Lumra::ScreenTest
