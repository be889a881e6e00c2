#pragma once

// The smithy reached as a player reaches it: an account and character on the
// real server half, the lobby, the assistant menu, then the shop; the
// keeper's portrait drawn from the character folders, talk lines played on
// the portraits by the talk manager, and mouse input through a headless
// window frame by frame.

#include "client/core/ClientEvent.h"
#include "client/core/ManagerEventView.h"
#include "client/core/PacketDispatch.h"
#include "client/core/TutorialWnd.h"
#include "client/testkit/LobbyFixture.h"
#include "client/social/Character.h"
#include "client/social/CharacterPortraits.h"
#include "client/social/ScrollDS.h"
#include "client/social/TalkManager.h"
#include "client/town/AssistantMenu.h"
#include "client/town/Hospital.h"
#include "client/town/WeaponShop.h"
#include "platform/HeadlessWindow.h"
#include "server/user/BrisaleUserManager.h"
#include "framework/Text.h"
#include "gamedata/messages/EventMessages.h"
#include "ui/AlarmButton.h"
#include "ui/ButtonBar.h"
#include "ui/ScreenBox.h"

#include <filesystem>
#include <fstream>
#include <functional>
#include <initializer_list>

namespace Lumra::WeaponShopTest {

using LobbyTest::Text;

// A text of the table, empty when it has none.
inline std::u16string T(std::uint32_t id)
{
    const char16_t* text = Text(id);
    return text != nullptr ? text : u"";
}

// A talk event of the smithy's keeper: three lines by two speakers, then done.
constexpr std::uint32_t kTalkEvent = 77;
constexpr std::uint32_t kSpeakerA = 3, kSpeakerB = 4;
constexpr std::uint32_t kLineTexts[] = {30004, 30005, 30006};
constexpr std::uint32_t kEventName = 30000;

class WeaponShopRoadTest : public LobbyTest::LobbyRoadTest {
protected:
    cRenderer& Renderer() override { return renderer; }

    void SetUp() override
    {
        if (!SetUpPuppetScreen()) {
            return;
        }
        // The portraits, the client events and the server's timers run each frame.
        steps = {true, true, true, true};
        RegisterAssistantMenu(manager->Factory());
        RegisterWeaponShop(manager->Factory());
        RegisterHospital(manager->Factory());
        cGameManager& game = *cSingleTone<cGameManager>::GetInstance();
        portraits = std::make_unique<cCharacterPortraits>(&app, &Renderer(), game, &player, [this]() -> std::int32_t {
            return std::int32_t(manager->GetQuickBarHeight());
        });
        // The client events as the game shows them: talk lines on the
        // portraits, boxes through the manager, fed by the dispatch.
        view = std::make_unique<cManagerEventView>(*manager);
        talk = std::make_unique<cTalkManager>(player, *view);
        ASSERT_TRUE(talk->Init(&app));
        ConnectClientEvents(*talk, *view);
        MakeCharacter(u"Ember");
        // A keeper past the first flight's opening: its scene holds every
        // screen it plays on until its lines are clicked through.
        Exec("delete from user_current_event" + Key() + " and event_id = 9");
        WriteTalkEvent();
        PrepareCharacter();
    }
    // What the test's character needs besides the fixture's, before the lobby.
    virtual void PrepareCharacter() {}
    void TearDown() override
    {
        DisconnectClientEvents();
        LobbyRoadTest::TearDown();
        player.SetPortraitHost(nullptr);
        talk.reset();
        view.reset();
        portraits.reset();
    }

    // The keeper's talk event: its script and its place among the character's events.
    void WriteTalkEvent()
    {
        std::u16string script = ToU16(kTalkEvent) + u"\t10\t" + ToU16(kEventName) + u"\t1\t" +
                                ToU16(cWeaponShop::kNpc) + u"\t30001\t30003\n";
        const std::uint32_t speakers[] = {kSpeakerA, kSpeakerB, kSpeakerA};
        for (int i = 0; i < 3; ++i) {
            script += u"\t0\t" + ToU16(speakers[i]) + u"\t" + ToU16(i + 1) + u"\t" + ToU16(kLineTexts[i]) + u"\t\t\n";
        }
        script += u"\t5\t\t\t\t\t\n";
        WriteEventScript(kTalkEvent, script);
    }
    // An event's script (UTF-16 with its byte order mark) where the server
    // reads it, and the event listed among the character's.
    void WriteEventScript(std::uint32_t id, const std::u16string& script)
    {
        std::string bytes = "\xFF\xFE";
        for (char16_t c : script) {
            bytes.push_back(static_cast<char>(c & 0xFF));
            bytes.push_back(static_cast<char>(c >> 8));
        }
        std::ofstream("Events/event_" + std::to_string(id) + ".pest", std::ios::binary) << bytes;
        Exec("insert into user_current_event select user_id, pc_server_num, pc_char_slot_num, " + std::to_string(id) +
             ", 1, datetime('now','localtime'), 1, 1, null, 0 from user_current_event" + Key() + " limit 1");
    }

    // Lobby, assistant menu (its first scripted scenes answered through the
    // message box), then the shop (the smithy unless told) with the
    // keeper's portrait drawn.
    void EnterShop(std::int32_t id = kStateWeaponShop)
    {
        EnterLobby();
        RunUntil(kStateAssistantMenu);
        for (int i = 0; i < 300 && events->IsHolding(); ++i) {
            Frame();
        }
        player.SetPortraitHost(portraits.get());
        presenter.shown.clear();
        manager->RequestState(id);
        for (int i = 0; i < 100 && !(manager->CurrentId() == id && !manager->IsFading()); ++i) {
            Frame();
        }
        ASSERT_EQ(manager->CurrentId(), id);
        sent.clear();
    }
    cWeaponShop* Shop() const { return dynamic_cast<cWeaponShop*>(manager->CurrentState()); }
    cCharacter* Portrait(std::uint32_t n) const { return portraits->Portrait(n); }
    std::u16string KeeperLine() const
    {
        const cCharacter* keeper = Portrait(cWeaponShop::kNpc);
        return keeper != nullptr ? const_cast<cCharacter*>(keeper)->UpperBubble().GetWrappedText() : u"?";
    }

    // The bar's groups slide for 300 ms; its buttons answer once it stands.
    void ClickBar(std::int32_t group, std::int32_t key) { ASSERT_TRUE(LobbyRoadTest::ClickBar(group, key, 20)); }
    // An event button lies inside the list's window: its place is the list's own.
    void ClickEvent(std::size_t i)
    {
        cTalkMode& mode = Shop()->Talk();
        ASSERT_LT(i, mode.GetButtonCount());
        Click(TestKit::Spot(mode.ListBox(), mode.Button(i)));
    }
    // A shop's event hook: a kind it has no step for (`otherKind`) leaves the
    // screen free; kind one opens the tutorial and holds the screen, frames
    // and input going to the event, until the player closes the tutorial.
    // `whileOpen` checks the shop's own pages and mode.
    void ExpectTutorialOnKindOne(cGameState& shop, std::int32_t otherKind, const std::function<void()>& whileOpen = {})
    {
        ASSERT_TRUE(player.InitTutorial(&app, &Renderer()));
        ASSERT_TRUE(shop.StartEvent(otherKind));
        EXPECT_FALSE(shop.IsInEvent());
        EXPECT_FALSE(player.TutorialWindow().IsShown());

        ASSERT_TRUE(shop.StartEvent(1));
        EXPECT_TRUE(shop.IsInEvent());
        EXPECT_TRUE(player.TutorialWindow().IsShown());
        EXPECT_TRUE(player.TutorialWindow().IsActive());
        EXPECT_FALSE(player.IsTutorialFinished());
        if (whileOpen) {
            whileOpen();
        }
        EXPECT_TRUE(shop.HandleEventInput(nullptr, 0));
        EXPECT_TRUE(shop.IsInEvent());
        // The player closes the tutorial: event mode ends.
        player.TutorialWindow().Close();
        EXPECT_TRUE(shop.HandleEventInput(nullptr, 0));
        EXPECT_FALSE(shop.IsInEvent());
        // Its pictures go before the renderer they were made on.
        player.TutorialWindow().Release();
    }
    // The talk panel just opened: its reply pair, the keeper's events asked
    // for once, then listed in its window.
    void ExpectTalkListing(cTalkMode& mode, std::uint32_t npc)
    {
        EXPECT_TRUE(mode.IsShown());
        EXPECT_TRUE(mode.IsActive());
        EXPECT_EQ(manager->GetReceiver().user, &mode);
        ASSERT_EQ(CountSent(kPacketGetEventListReq), 1u);
        EXPECT_EQ(LastSent<Msg::GetEventListReq>().town_character_id, npc);
        for (int i = 0; i < 20 && mode.GetMode() != cTalkMode::kModeList; ++i) {
            Frame();
        }
        ASSERT_EQ(mode.GetMode(), cTalkMode::kModeList);
        EXPECT_TRUE(mode.Window().IsVisible());
    }
    // Back on the talk panel's bar: the panel is hidden and gives the frames up.
    void CloseTalk(cTalkMode& mode)
    {
        ClickBar(cTalkMode::kBarGroup, cTalkMode::kBackKey);
        Frames(2);
        EXPECT_FALSE(mode.IsShown());
        EXPECT_FALSE(mode.IsActive());
        EXPECT_FALSE(mode.Window().IsVisible());
    }
    // The main bar holds the shop's group only, enabled: the earlier
    // screens' buttons are gone and each of its keys has its picture.
    void ExpectShopBar(std::int32_t group, std::initializer_list<std::int32_t> keys)
    {
        cButtonBar& bar = *manager->ButtonBar();
        EXPECT_EQ(bar.GetCurrentGroup(), group);
        EXPECT_TRUE(bar.IsEnable());
        EXPECT_TRUE(bar.IsVisible());
        EXPECT_EQ(bar.GetButtonCount(group), std::int32_t(keys.size()));
        EXPECT_EQ(bar.GetButtonCount(0), 0);
        for (std::int32_t key : keys) {
            const cAlarmButton* button = bar.GetButton(group, key);
            ASSERT_NE(button, nullptr) << key;
            EXPECT_GT(button->GetWidth(), 1u) << "picture missing: " << key;
        }
    }
    // The keeper stands in the left quarter; the shop's menu column at the
    // right edge, the exit at the bottom, each button with its picture.
    void ExpectKeeperAndMenuColumn(cShopState& shop, std::uint32_t npc)
    {
        cCharacter* keeper = Portrait(npc);
        ASSERT_NE(keeper, nullptr);
        EXPECT_TRUE(keeper->IsVisible());
        EXPECT_EQ(keeper->GetX(), 1280 / 4 - keeper->GetWidth() / 2);
        const std::int32_t rows = std::int32_t(shop.GetMenuButtonCount());
        for (std::size_t i = 0; i < shop.GetMenuButtonCount(); ++i) {
            const cButton& button = shop.MenuButton(i);
            EXPECT_EQ(button.GetX(), 1280 - std::int32_t(button.GetWidth()) - 16) << i;
            EXPECT_EQ(button.GetY(), 960 - (std::int32_t(button.GetHeight()) + 14) * (rows - std::int32_t(i))) << i;
            EXPECT_GT(button.GetWidth(), 1u) << "picture missing: " << i;
        }
    }
    // After the exit was clicked: a fade, back through the history to the
    // assistant menu, and the keeper's figure dropped.
    void ExpectLeftFor(std::uint32_t npc)
    {
        EXPECT_TRUE(manager->IsFading());
        RunUntil(kStateAssistantMenu);
        EXPECT_EQ(manager->CurrentId(), kStateAssistantMenu);
        EXPECT_EQ(Portrait(npc), nullptr);
    }

    // Frames until the talk panel lists the events.
    void AwaitList()
    {
        for (int i = 0; i < 20 && Shop()->Talk().GetMode() != cTalkMode::kModeList; ++i) {
            Frame();
        }
        ASSERT_EQ(Shop()->Talk().GetMode(), cTalkMode::kModeList);
    }

    cRecordingRenderer renderer{1280, 960};
    std::unique_ptr<cCharacterPortraits> portraits;
    std::unique_ptr<cManagerEventView> view;
    std::unique_ptr<cTalkManager> talk;
};

} // namespace Lumra::WeaponShopTest
