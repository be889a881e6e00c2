#pragma once

// A message prompt for GL screenshot tests of the screens under the main menu
// bar.

#include "client/core/MessagePrompt.h"
#include "client/testkit/gl/GlScreenshotFixture.h"
#include "client/testkit/LobbyFixture.h"
#include "client/social/CharacterPortraits.h"
#include "client/town/AssistantMenu.h"
#include "sound/NullSoundDevice.h"
#include "graphics/Renderer.h"
#include "sound/SoundFactory.h"
#include "ui/MessageBox.h"

#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace Lumra::TestKit {

// The ink of the boxes' text.
constexpr std::uint32_t kShotInk = 0xFF3B2519u;

// The manager's message box drawn for real: its modal loop's first step
// takes the picture and stops it, and the box answers the first button.
class cShootingPresenter final : public cMessagePrompt, public cMessageBoxHost {
public:
    std::function<void(cMessageBox&)> shoot;
    cRenderer* renderer = nullptr;
    std::string font;
    std::vector<std::u16string> shown;
    cSoundFactory* factory = nullptr;

    std::int32_t Ask(std::u16string_view text, std::int32_t kind) override
    {
        shown.emplace_back(text);
        cMessageBox box;
        if (!box.Create(this, renderer, u"ResourceFiles/Common/PopupWnd.xml", 446, 229, font, 1, 0xFF282828u,
                        LobbyTest::Text(kTextMessageBoxTitle), kMessageBoxTitleColour, LobbyTest::Text(128),
                        LobbyTest::Text(98), LobbyTest::Text(128), 1, kShotInk) ||
            !box.SetButtonImage(u"ResourceFiles/Common/PopupYesBtn.lsf")) {
            return -1;
        }
        m_box = &box;
        box.Show(text, kind, kShotInk);
        m_box = nullptr;
        box.Release();
        return 0;
    }
    bool GetMouseEvent(UIInputEvent* event, int* count) override
    {
        *event = {};
        *count = 0;
        return true;
    }
    bool Step() override
    {
        if (shoot && m_box != nullptr) {
            shoot(*m_box);
        }
        return false;
    }
    cSoundFactory* SoundFactory() override { return factory; }

private:
    cMessageBox* m_box = nullptr;
};

// A screenshot test of the screens under the main menu bar from the
// assistant menu on: the shipped figures as the game shows them, and the
// manager's message boxes drawn for real; the town is a stand-in.
class cMenuBarShotTest : public GlScreenshotTest<LobbyTest::LobbyRoadTest> {
protected:
    void SetUp() override { SetUpFiguresAndBoxes(); }
    // False when the test cannot go on.
    bool SetUpFiguresAndBoxes()
    {
        if (!SetUpShotScreen()) {
            return false;
        }
        LinkBoneImages();
        OpenWindow(kShotWidth, kShotHeight);
        RegisterAssistantMenu(manager->Factory());
        manager->Factory().Register(kStateTown, &StateTest::cJournalState<5>::Make);
        cGameManager* game = cSingleTone<cGameManager>::GetInstance();
        boxes.renderer = gl.get();
        boxes.font = game->GetFontFile(1, 0);
        boxes.factory = &sounds;
        manager->SetMessagePrompt(&boxes);
        portraits = std::make_unique<cCharacterPortraits>(&app, gl.get(), *game, &player);
        player.SetPortraitHost(portraits.get());
        return true;
    }
    void TearDown() override
    {
        manager.reset();
        player.SetPortraitHost(nullptr);
        portraits.reset();
        GlScreenshotTest::TearDown();
    }

    cNullSoundDevice device;
    cSoundFactory sounds{device};
    cShootingPresenter boxes;
    std::unique_ptr<cCharacterPortraits> portraits;
};

} // namespace Lumra::TestKit
