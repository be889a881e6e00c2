#pragma once

// The stage of the GL screenshots of pieces drawn without a screen of their
// own: the built pictures beside a character database, the test's clock,
// the UI on the test's renderer and a state manager with its main bar shown
// (no screen entered). ShotStageTest shoots on it what each shot draws, on
// the shot's own logical screen.

#include "client/core/GameStateManager.h"
#include "client/core/tests/GlScreenshotFixture.h"
#include "client/testkit/TestHost.h"
#include "framework/GameClock.h"
#include "framework/SingleTone.h"
#include "framework/VirtualNetwork.h"
#include "gamedata/GameManager.h"
#include "platform/HeadlessWindow.h"
#include "server/testkit/CharacterDbFixture.h"
#include "sound/NullSoundDevice.h"
#include "sound/SoundFactory.h"
#include "ui/ButtonBar.h"
#include "ui/ScreenBox.h"
#include "ui/UIManager.h"
#include "ui/UIShader.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace Lumra::TestKit {

class ShotStage : public cCharacterDbTest {
protected:
    struct StageClock : cClockSource {
        std::uint32_t now = 100000;
        std::uint32_t Now() override { return now; }
    };

    virtual cRenderer& Renderer() = 0;
    virtual int RendererKind() const = 0;

    void SetUp() override
    {
        cCharacterDbTest::SetUp();
        if (HasFatalFailure()) {
            return;
        }
        namespace fs = std::filesystem;
        fs::create_directory_symlink(fs::path(WYRM_GAME_DIR) / "ResourceFiles", m_dir.Path() / "ResourceFiles");
        game = cSingleTone<cGameManager>::GetInstance();
        SetClockSource(&clock);
        cSingleTone<cUIManager>::GetInstance()->SetRenderer(&Renderer(), RendererKind());
        const LogicalSize screen = LogicalScreenSize();
        ASSERT_TRUE(window.Create(screen.width, screen.height));
        sounds = std::make_unique<cSoundFactory>(device);
        app = std::make_unique<cTestHost>(&window, sounds.get());
        manager = std::make_unique<cGameStateManager>();
        manager->SetPlatform(&window, sounds.get());
        ASSERT_TRUE(manager->InitScreens(app.get(), &Renderer()));
        ASSERT_NE(manager->ButtonBar(), nullptr);
        manager->ButtonBar()->enabled = true;
        manager->ButtonBar()->visible = true;
    }
    void TearDown() override
    {
        manager.reset();
        app.reset();
        cSingleTone<cUIManager>::GetInstance()->Release();
        cSingleTone<cUIManager>::GetInstance()->SetRenderer(nullptr, 4);
        GetUIShaderManager()->Release();
        GetClientSocket()->SetReceiveCallback(nullptr, nullptr);
        GetVirtualNetwork()->Clear();
        SetClockSource(nullptr);
        sounds.reset();
        if (game != nullptr) {
            game->SetLanguage(2);
        }
        cCharacterDbTest::TearDown();
    }

    StageClock clock;
    cHeadlessAPI window;
    cNullSoundDevice device;
    std::unique_ptr<cSoundFactory> sounds;
    std::unique_ptr<cTestHost> app;
    std::unique_ptr<cGameStateManager> manager;
    cGameManager* game = nullptr;
};

template <std::uint32_t Width = kShotWidth, std::uint32_t Height = kShotHeight>
class ShotStageTest : public GlScreenshotTest<ShotStage, Width, Height> {
protected:
    void SetUp() override { this->SetUpShotScreen(); }
    // Draws what `draw` queues under the UI queue, saves it as
    // <name>_<en|ja>.png and answers the pixels.
    std::vector<std::uint32_t> Shot(const std::string& name, std::function<void()> draw)
    {
        m_scene = std::move(draw);
        return this->Shoot(name);
    }

private:
    bool DrawScreen() override
    {
        m_scene();
        return true;
    }

    std::function<void()> m_scene;
};

} // namespace Lumra::TestKit
