#pragma once

// What the portrait, body and bubble tests share: a scratch folder holding
// the built ResourceFiles as working directory, a recording renderer as the UI root, a logical screen,
// a fake clock and a sound factory over a recording device.

#include "framework/GameClock.h"
#include "framework/SingleTone.h"
#include "framework/testkit/TempDir.h"
#include "sound/RecordingSoundDevice.h"
#include "sound/SoundFactory.h"
#include "ui/ScreenBox.h"
#include "ui/UIManager.h"
#include "ui/testkit/RecordingRenderer.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <memory>
#include <string>

namespace Lumra::SocialTest {

inline const std::string kLatinFont = "ResourceFiles/Fonts/DejaVuSans.ttf";

class cFakeClock : public cClockSource {
public:
    std::uint32_t Now() override { return now; }
    std::uint32_t now = kGameClockStart;
};

// The stage the social controls draw and sound on: a recording renderer as
// the UI root, a 640 x 960 logical screen, a fake clock and a sound factory
// over a recording device.
class SocialStage {
protected:
    void OpenStage()
    {
        cSingleTone<cUIManager>::GetInstance()->SetRenderer(&renderer, 0);
        LogicalScreenSize() = {640, 960};
        SetClockSource(&clock);
        device.Open();
        sounds = std::make_unique<cSoundFactory>(device);
    }
    void CloseStage()
    {
        sounds.reset();
        SetClockSource(nullptr);
        LogicalScreenSize() = {};
        cSingleTone<cUIManager>::GetInstance()->Release();
        cSingleTone<cUIManager>::GetInstance()->SetRenderer(nullptr, 4);
        GetUIShaderManager()->Release();
    }

    cFakeClock clock;
    cRecordingRenderer renderer{640, 960};
    cRecordingSoundDevice device;
    std::unique_ptr<cSoundFactory> sounds;
};

class SocialFixture : public ::testing::Test, public SocialStage {
protected:
    void SetUp() override
    {
        // The test's own folder, with the built pictures and fonts beside it:
        // whatever the game writes (the settings file) stays in it.
        namespace fs = std::filesystem;
        fs::create_directory(dir.Path() / "DB");
        fs::create_directory_symlink(fs::path(WYRM_GAME_DIR) / "ResourceFiles", dir.Path() / "ResourceFiles");
        m_cwd = std::make_unique<TestKit::cScopedCwd>(dir.Path());
        OpenStage();
    }
    void TearDown() override
    {
        CloseStage();
        m_cwd.reset();
    }
    static cUIManager& Manager() { return *cSingleTone<cUIManager>::GetInstance(); }
    // How many voices were started.
    int PlayCount() const
    {
        return int(std::count_if(device.Calls().begin(), device.Calls().end(),
                                 [](const std::string& c) { return c.rfind("Play", 0) == 0; }));
    }
    template <typename Control>
    static bool Feed(Control& control, std::int32_t code, std::int32_t x = 10, std::int32_t y = 10)
    {
        const UIInputEvent e{code, x, y};
        return control.ProcessInput(&e, 1);
    }

    TestKit::cTempDir dir;

private:
    std::unique_ptr<TestKit::cScopedCwd> m_cwd;
};

} // namespace Lumra::SocialTest
