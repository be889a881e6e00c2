#pragma once

// Shared by the entry screens' tests: see cEntryFixture.

#include "client/testkit/ClientSingletons.h"
#include "client/testkit/ScriptedPresenter.h"
#include "client/testkit/TestHost.h"
#include "client/core/EntryStates.h"
#include "client/core/GameStateManager.h"
#include "client/core/Login.h"
#include "client/core/MessagePrompt.h"
#include "client/core/Player.h"
#include "client/core/StartState.h"
#include "framework/GameClock.h"
#include "framework/SingleTone.h"
#include "framework/Text.h"
#include "framework/VirtualNetwork.h"
#include "gamedata/GameManager.h"
#include "platform/Window.h"
#include "platform/WindowInput.h"
#include "server/db/DBAccounts.h"
#include "server/session/BrisaleSession.h"
#include "server/testkit/UserDbFixture.h"
#include "server/user/BrisaleUserManager.h"
#include "sound/RecordingSoundDevice.h"
#include "sound/SoundFactory.h"
#include "ui/ScreenBox.h"
#include "ui/UIManager.h"
#include "ui/UIShader.h"
#include "ui/testkit/RecordingRenderer.h"

#include <gtest/gtest.h>

#include <deque>
#include <fstream>
#include <iterator>
#include <memory>
#include <string>
#include <vector>

namespace Lumra::EntryTest {

namespace fs = std::filesystem;

struct StepClock : cClockSource {
    std::uint32_t now = 0x80000000u;
    std::uint32_t Now() override { return now; }
};

// A window whose events are scripted a frame at a time.
class cScriptedWindow : public cAPI {
public:
    bool Create(std::uint32_t, std::uint32_t) override { return true; }
    bool Pump() override
    {
        m_state.Advance();
        if (!frames.empty()) {
            for (const WindowEvent& event : frames.front()) {
                m_state.Apply(event);
            }
            frames.pop_front();
        }
        return true;
    }
    int SetWindowSize(std::uint32_t, std::uint32_t) override { return 0; }
    int Release() override { return 0; }
    bool GetMouseState(UIInputEvent* event, int* count) override { return m_state.GetMouseState(event, count); }
    void SetMouseScale(float) override {}
    float GetMouseScale() const override { return 1.0f; }
    void SetMouseOffset(std::int32_t, std::int32_t) override {}
    int GetLanguage() override { return 2; }
    bool Close() override { return true; }
    const cWindowState* InputState() const override { return &m_state; }

    std::deque<std::vector<WindowEvent>> frames;

private:
    cWindowState m_state;
};

class cIdleApp : public TestKit::cTestHost {};

// The game's client over a copy of the built databases: the manager with the
// start and login screens, the real server half, one frame as the game runs
// it. Derived fixtures give the renderer (recording or GL) before StartGame.
class cEntryFixture : public TestKit::cUserDbTest {
protected:
    void SetUp() override
    {
        cUserDbTest::SetUp();
        ASSERT_FALSE(HasFatalFailure());
        StartGame(&renderer, 1280, 960);
    }
    // Language 3 is Japanese; 0 keeps what the settings say.
    void StartGame(cRenderer* screen, std::uint32_t width, std::uint32_t height, std::uint8_t language = 0)
    {
        if (language != 0) {
            std::uint8_t current = 0, music = 10, effect = 10;
            cSingleTone<cGameManager>::GetInstance()->LoadConfig(current, music, effect);
            ASSERT_TRUE(cSingleTone<cGameManager>::GetInstance()->SaveConfig(language, music, effect));
        }
        for (const char* dir : {"ResourceFiles", "Events"}) {
            fs::create_directory_symlink(fs::path(WYRM_GAME_DIR) / dir, m_dir.Path() / dir);
        }
        DB::SetPasswordHashCost(DB::MinimumPasswordHashCost());
        SetClockSource(&clock);
        LogicalScreenSize() = {width, height};
        cSingleTone<cUIManager>::GetInstance()->SetRenderer(screen, screen == &renderer ? 4 : 0);
        ASSERT_TRUE(device.Open());
        sounds = std::make_unique<cSoundFactory>(device);
        player = std::make_unique<cPlayer>(cSingleTone<cGameManager>::GetInstance());
        cGameStateManager& m = Manager();
        RegisterStartAndLogin(m.Factory());
        m.SetPlatform(&window, sounds.get());
        m.SetMessagePrompt(&prompt);
        m.SetServerSession(GetBrisaleSession());
        m.SetPlayer(player.get());
        ASSERT_TRUE(m.Init(&app, screen));
    }

    void TearDown() override
    {
        cGameStateManager& m = Manager();
        m.SetKeyboard(nullptr);
        m.Release();
        m.SetMessagePrompt(nullptr);
        m.SetServerSession(nullptr);
        m.SetPlayer(nullptr);
        m.SetPlatform(nullptr, nullptr);
        m.SetReceiver(nullptr, nullptr);
        player.reset();
        TestKit::ReleaseClientUi();
        sounds.reset();
        cUserDbTest::TearDown();
    }

    static cGameStateManager& Manager() { return *cSingleTone<cGameStateManager>::GetInstance(); }

    // One frame of the game's loop; the clock moves 16 ms.
    void Frame()
    {
        window.Pump();
        if (keyboard != nullptr) {
            keyboard->Poll();
        }
        GetClientSocket()->Update();
        Manager().Update();
        for (const cStdPacket& packet : GetVirtualNetwork()->ClientToServer()) {
            requests.push_back(packet.GetId());
        }
        GetBrisaleSession()->Update();
        GetUserManager()->Update();
        Draw();
        clock.now += 16;
    }
    // The screen and the boxes it queued; a GL fixture wraps it in a frame.
    virtual void Draw()
    {
        cSingleTone<cUIManager>::GetInstance()->RenderWindows();
        Manager().Render();
        cSingleTone<cUIManager>::GetInstance()->Render();
    }
    template <typename Done> bool FramesUntil(Done done, int limit = 400)
    {
        for (int i = 0; i < limit; ++i) {
            if (done()) {
                return true;
            }
            Frame();
        }
        return done();
    }
    cLogin* Login() { return dynamic_cast<cLogin*>(Manager().CurrentState()); }
    // Frames until the login shows its account list with the list received.
    void ReachAccountList()
    {
        ASSERT_TRUE(FramesUntil([&] {
            cLogin* login = Login();
            return login != nullptr && !Manager().IsFading() && login->IsListReceived() &&
                   login->Mode() == cLogin::kModeAccountList && !login->IsWaiting();
        }));
    }
    // A left click in the middle of a box: press, hold, release in three frames.
    void Click(const cUIBoxWithFP& box)
    {
        const std::int32_t x = box.GetX() + std::int32_t(box.GetWidth()) / 2;
        const std::int32_t y = box.GetY() + std::int32_t(box.GetHeight()) / 2;
        window.frames.push_back({WindowEvent::Move(x, y), WindowEvent::Down(0, x, y)});
        window.frames.push_back({});
        window.frames.push_back({WindowEvent::Up(0, x, y)});
        window.frames.push_back({});
        for (int i = 0; i < 4; ++i) {
            Frame();
        }
    }
    void Type(const std::u16string& text)
    {
        window.frames.push_back({WindowEvent::Text(text)});
        Frame();
    }
    std::u16string Text(std::uint32_t id) { return cSingleTone<cGameManager>::GetInstance()->GetString(id); }
    std::vector<std::uint8_t> SettingsBytes()
    {
        std::ifstream in(m_dir.File("DB/config.eca"), std::ios::binary);
        return {std::istreambuf_iterator<char>(in), {}};
    }
    void AddAccounts(int count)
    {
        for (int i = 0; i < count; ++i) {
            ASSERT_TRUE(DB::CreateUserID(u"keeper" + ToU16(static_cast<long long>(i)), u"Qm3tLp7Zk9Rv5Yh2Nc8Bd"));
        }
    }
    // Makes an account from the name window with the given name.
    void MakeAccount(const std::u16string& name)
    {
        cLogin* login = Login();
        Click(login->GetButton(cLogin::kButtonNewAccount));
        ASSERT_EQ(Login()->Mode(), cLogin::kModeNameWindow);
        Click(Login()->NameField());
        Type(name);
        Click(Login()->NameButton(0));
    }

    StepClock clock;
    cRecordingRenderer renderer{1280, 960};
    cRecordingSoundDevice device;
    std::unique_ptr<cSoundFactory> sounds;
    std::unique_ptr<cPlayer> player;
    cScriptedWindow window;
    // The window's keys for a test that presses them: polled each frame and
    // read by the screens as in the game, until the test ends.
    void UseKeyboard()
    {
        windowKeys = std::make_unique<cWindowKeyboard>(window.InputState());
        keyboard = windowKeys.get();
        Manager().SetKeyboard(windowKeys.get());
    }

    // Set by a test that presses keys: polled each frame as the game does.
    cKeyboard* keyboard = nullptr;
    std::unique_ptr<cWindowKeyboard> windowKeys;
    // Past its script the prompt answers with the first button.
    TestKit::ScriptedPresenter prompt;
    cIdleApp app;
    std::vector<std::uint16_t> requests;
};

} // namespace Lumra::EntryTest
