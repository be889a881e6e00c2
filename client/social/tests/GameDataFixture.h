#pragma once

// The social tests that read the static tables: the built databases loaded
// into the process's game data (costumes, hair, characters), the built
// ResourceFiles beside them, a recording renderer as the UI root and a fake
// clock.

#include "SocialFixture.h"

#include "server/testkit/CharacterDbFixture.h"

#include <filesystem>

namespace Lumra::SocialTest {

class GameDataFixture : public TestKit::cCharacterDbTest {
protected:
    void SetUp() override
    {
        TestKit::cCharacterDbTest::SetUp();
        namespace fs = std::filesystem;
        fs::create_directory_symlink(fs::path(WYRM_GAME_DIR) / "ResourceFiles", m_dir.Path() / "ResourceFiles");
        game = cSingleTone<cGameManager>::GetInstance();
        cSingleTone<cUIManager>::GetInstance()->SetRenderer(&renderer, 0);
        LogicalScreenSize() = {640, 960};
        SetClockSource(&clock);
        device.Open();
        sounds = std::make_unique<cSoundFactory>(device);
    }
    void TearDown() override
    {
        sounds.reset();
        SetClockSource(nullptr);
        LogicalScreenSize() = {};
        cSingleTone<cUIManager>::GetInstance()->Release();
        cSingleTone<cUIManager>::GetInstance()->SetRenderer(nullptr, 4);
        GetUIShaderManager()->Release();
        TestKit::cCharacterDbTest::TearDown();
    }

    cGameManager* game = nullptr;
    cFakeClock clock;
    cRecordingRenderer renderer{640, 960};
    cRecordingSoundDevice device;
    std::unique_ptr<cSoundFactory> sounds;
};

} // namespace Lumra::SocialTest
