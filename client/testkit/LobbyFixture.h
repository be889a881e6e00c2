#pragma once

// The lobby road (the test kit's) on copies of the built databases, checked
// step by step.

#include "client/core/ClientEventManager.h"
#include "client/core/ClientEventView.h"
#include "client/core/Lobby.h"
#include "client/core/LobbyScreens.h"
#include "client/core/MessagePrompt.h"
#include "client/core/Player.h"
#include "client/testkit/StateFixture.h"
#include "client/testkit/LobbyRoad.h"
#include "framework/testkit/TempDir.h"
#include "graphics/TextureManager.h"
#include "platform/HeadlessWindow.h"
#include "ui/ScreenBox.h"
#include "gamedata/messages/DragonListMessages.h"
#include "server/testkit/LoadedCharacterFixture.h"
#include "gamedata/CharacterRecords.h"
#include "server/user/BrisaleUser.h"

#include <filesystem>

namespace Lumra::LobbyTest {

using StateTest::cIdleApplication;
using StateTest::cJournalState;
using StateTest::FakeClock;
using TestKit::MessagePacket;

using TestKit::cQuietEventView;
using TestKit::ScriptedPresenter;

inline const char16_t* Text(std::uint32_t id)
{
    return cSingleTone<cGameManager>::GetInstance()->GetString(id);
}

class LobbyRoadTest : public TestKit::cCharacterDbTest, public TestKit::cLobbyRoad {
    // The renderer the screens draw on; the derived test sets it before SetUp.
    virtual cRenderer& Renderer() = 0;

protected:
    void SetUp() override
    {
        cCharacterDbTest::SetUp();
        CopyEvents();
        // The screens draw from the built pictures and fonts.
        std::filesystem::create_directory_symlink(std::filesystem::path(WYRM_GAME_DIR) / "ResourceFiles",
                                                  "ResourceFiles");
        TestKit::cTextureAtlasLoader atlases;
        ASSERT_TRUE(cSingleTone<cGameManager>::GetInstance()->LoadTextureAtlases(atlases));
        SetClockSource(&clock);
        cSingleTone<cUIManager>::GetInstance()->SetRenderer(&Renderer(), RendererKind());
        ASSERT_TRUE(Connect());

        // The account, made as the login makes it.
        ASSERT_TRUE(MakeAccount(u"wren", u"hunter22"));
        OpenClient();
        manager->Factory().Register(kStateStart, &cJournalState<0>::Make);
        for (const auto registerScreens : screens) {
            registerScreens(manager->Factory());
        }
    }

    void TearDown() override
    {
        CloseRoad();
        SetClockSource(nullptr);
        cCharacterDbTest::TearDown();
        if (m_onScreen) {
            LogicalScreenSize() = {};
        }
    }

    // The road on a logical screen of this size with the headless window
    // open at it; false when a step of the road failed.
    bool SetUpOnScreen(std::uint32_t width, std::uint32_t height)
    {
        LogicalScreenSize() = {width, height};
        m_onScreen = true;
        LobbyRoadTest::SetUp();
        if (HasFatalFailure()) {
            return false;
        }
        OpenWindow(width, height);
        return true;
    }
    // The screens' resource folder made again, linked file by file along
    // `copied` and those files copied, for a test to damage or remove.
    void CopyResources(const std::vector<std::filesystem::path>& copied)
    {
        ASSERT_TRUE(std::filesystem::is_symlink("ResourceFiles"));
        std::filesystem::remove("ResourceFiles");
        TestKit::LinkAllBut(std::filesystem::path(WYRM_GAME_DIR) / "ResourceFiles", "ResourceFiles", copied);
    }
    // The puppets' skeletons load their bone images beside ResourceFiles.
    void LinkBoneImages()
    {
        std::filesystem::create_directory_symlink(std::filesystem::path(WYRM_GAME_DIR) / "img", "img");
    }
    // The road on the game's 1280 x 960 screen, its puppets able to load
    // their bones; false when a step of the road failed.
    bool SetUpPuppetScreen()
    {
        if (!SetUpOnScreen(1280, 960)) {
            return false;
        }
        LinkBoneImages();
        return true;
    }
    // The screens' window, its input fed to the frames.
    void OpenWindow(std::uint32_t width, std::uint32_t height)
    {
        window.Create(width, height);
        manager->SetPlatform(&window, nullptr);
        frameWindow = &window;
    }

    // A frame's start as the application's: the window's events pumped, the
    // clock 20 ms on, the server's packets in.
    void PumpFrameInput(std::vector<WindowEvent> events)
    {
        window.QueueFrame(std::move(events));
        window.Pump();
        clock.now += 20;
        GetClientSocket()->Update();
    }

    // A character in slot 0, made before the lobby runs. Its last daily claim
    // is put two days back: a keeper made between midnight and 4 a.m. would
    // otherwise find no reward waiting, and the tests would follow the clock.
    void MakeCharacter(const std::u16string& name)
    {
        ASSERT_EQ(Exchange(MessagePacket(Msg::CreatePCSlotReq{account, 0, 0, name})), kReplySuccess);
        Exec("update pc_info set connect_hours = datetime('now', 'localtime', '-2 Day')" + Key());
    }

    // Events the character in slot 0 holds besides its own, each at its
    // first row.
    void HoldEvents(const std::vector<std::uint32_t>& ids)
    {
        for (const std::uint32_t id : ids) {
            Exec("insert into user_current_event values (" + std::to_string(account) + ", 0, 0, " + std::to_string(id) +
                 ", 0, datetime('now'), 1, 0, '', 0)");
        }
    }

    // Copies of the character's first dragon until it has `count`.
    void GrowHerd(int count)
    {
        const std::string key = " where user_id = " + std::to_string(account);
        Exec("create temp table herd as select * from dragon_info" + key + " limit 1");
        Exec("create temp table herd_genome as select * from dragon_genome" + key + " limit 1");
        Exec("create temp table herd_skill as select * from dragon_skill" + key);
        Exec("update herd_skill set dragon_id = (select id from herd)");
        Exec("update herd_genome set dragon_id = (select id from herd)");
        for (int i = 1; i < count; ++i) {
            Exec("update herd set id = 5000 + " + std::to_string(i));
            Exec("update herd_genome set dragon_id = 5000 + " + std::to_string(i));
            Exec("update herd_skill set dragon_id = 5000 + " + std::to_string(i));
            Exec("insert into dragon_info select * from herd");
            Exec("insert into dragon_genome select * from herd_genome");
            Exec("insert into dragon_skill select * from herd_skill");
        }
        Exec("drop table herd");
        Exec("drop table herd_genome");
        Exec("drop table herd_skill");
    }

    // The game closed: both halves gone, a new session logged in on the same
    // save, as a keeper who quits and starts again finds it.
    void CloseGame()
    {
        DisconnectClientEvents();
        managerView.reset();
        manager.reset();
        events.reset();
        player.Release();
        session.reset();
        cSingleTone<cUIManager>::GetInstance()->Release();
        sent.clear();
        ASSERT_TRUE(Connect());
        Msg::CheckUserInfoReq login;
        login.name = u"wren";
        login.password = u"hunter22";
        ASSERT_EQ(Exchange(TestKit::RoadPacket(login)), kReplySuccess);
        ASSERT_EQ(session->GetAccountId(), account);
    }
    // The client made again on that session with the test's screens, before
    // the lobby is asked for.
    void OpenClientAgain()
    {
        UserInfo info;
        info.id = account;
        player.SetUserInfo(info);
        OpenClient();
        manager->Factory().Register(kStateStart, &cJournalState<0>::Make);
        for (const auto registerScreens : screens) {
            registerScreens(manager->Factory());
        }
        manager->SetPlatform(&window, nullptr);
    }

    // Starts the manager on the start state and asks for the lobby.
    void EnterLobby()
    {
        GetClientSocket()->SetReceiveCallback(nullptr, nullptr);
        // As the game's start does: a face without a character draws it
        // in the Japanese face, whatever the language.
        ASSERT_TRUE(UseJapaneseFallbackFace());
        ASSERT_TRUE(manager->InitScreens(&app, &Renderer()));
        manager->RequestState(kStateLobby);
    }

    // Frames as the application runs them: packets in, the client, the server.
    // Stops once `id` is current and no fade runs.
    void RunUntil(std::int32_t id, int maxFrames = 400)
    {
        if (Reach(id, maxFrames)) {
            return;
        }
        cLobby* lobby = dynamic_cast<cLobby*>(manager->CurrentState());
        FAIL() << "state " << id << " not reached; current " << manager->CurrentId() << ", lobby mode "
               << (lobby != nullptr ? lobby->GetMode() : -1) << " error "
               << (lobby != nullptr ? lobby->GetErrorCode() : -1) << ", " << presenter.shown.size()
               << " messages, requested " << manager->RequestedId() << " fade " << manager->IsFading() << "/"
               << manager->FadeDirection() << "/" << manager->FadeAlpha();
    }

    // The last request of this kind the client sent, read back.
    template <typename M> M LastSent() const
    {
        for (auto it = sent.rbegin(); it != sent.rend(); ++it) {
            if (it->GetId() == M::kId) {
                cStdPacket copy = *it;
                M message;
                EXPECT_TRUE(message.Read(copy));
                return message;
            }
        }
        ADD_FAILURE() << "request " << M::kId << " was not sent";
        return {};
    }

    std::string Key() const { return " where user_id = " + std::to_string(account); }
    // The character's gold on the client, in the server's memory and in the database.
    void SetGold(std::int32_t client, std::int32_t server)
    {
        PlayerInfo info = player.GetPlayerInfo();
        info.gold = client;
        player.ApplyPlayerInfo(info);
        PlayerInfo theirs = session->GetUser()->GetPlayerInfo();
        theirs.gold = server;
        session->GetUser()->SetPlayerInfo(theirs);
        Exec("update pc_info set gold = " + std::to_string(server) + Key());
    }

    // The account's cash, the same way.
    void SetCash(std::int32_t client, std::int32_t server)
    {
        UserInfo info = player.GetUserInfo();
        info.cash = client;
        player.SetUserInfo(info);
        UserInfo theirs = session->GetUser()->GetUserInfo();
        theirs.cash = server;
        session->GetUser()->SetUserInfo(theirs);
        Exec("update user_info set cash = " + std::to_string(server) + " where id = " + std::to_string(account));
    }

    // Items put into the character's bag on the server (memory and
    // database); the client takes the server's bag over, as a reload would.
    // The item's last stack, as the server holds it.
    InvenSlot Give(std::uint32_t itemId, std::uint16_t count = 1, std::uint16_t level = 0)
    {
        cBrisaleUser* user = session->GetUser();
        EXPECT_TRUE(user->PushItem(InvenSlot{itemId, level, count, kUndyedColor, 0, 0}));
        SyncBag();
        InvenSlot found{};
        for (const InvenSlot& slot : user->GetPlayerInfo().inventory) {
            if (slot.item_id == itemId) {
                found = slot;
            }
        }
        return found;
    }
    // The new keeper's starting bag emptied on the server, so that the
    // test's items are the lists' first rows; `sync`: on the client too.
    void EmptyBag(bool sync = true)
    {
        cBrisaleUser* user = session->GetUser();
        const std::vector<InvenSlot> bag = user->GetPlayerInfo().inventory;
        for (const InvenSlot& slot : bag) {
            if (slot.item_id != 0) {
                ASSERT_TRUE(user->PopItem(slot.item_id, slot.count, slot.slot_idx, slot.inven_idx));
            }
        }
        if (sync) {
            SyncBag();
        }
    }
    // The client's bag made the server's.
    void SyncBag()
    {
        PlayerInfo info = player.GetPlayerInfo();
        info.inventory = session->GetUser()->GetPlayerInfo().inventory;
        player.ApplyPlayerInfo(info);
    }
    // How many of the item the client's bag and the database hold.
    std::uint32_t Held(std::uint32_t itemId)
    {
        std::uint32_t count = 0;
        player.GetItemTotalCnt(itemId, count);
        return count;
    }
    long long StoredHeld(std::uint32_t itemId)
    {
        return std::stoll("0" + Scalar("select coalesce(sum(count), 0) from item_slot" + Key() +
                                       " and id = " + std::to_string(itemId)));
    }

    std::vector<Msg::GetPlayerPetListReq> DragonBatches() const
    {
        std::vector<Msg::GetPlayerPetListReq> batches;
        for (cStdPacket packet : sent) {
            if (packet.GetId() == kPacketGetPlayerPetListReq) {
                Msg::GetPlayerPetListReq request;
                EXPECT_TRUE(request.Read(packet));
                batches.push_back(request);
            }
        }
        return batches;
    }

    cLobby* Lobby() const { return dynamic_cast<cLobby*>(manager->CurrentState()); }

    virtual int RendererKind() const { return 4; }

    cIdleApplication app;
    cHeadlessAPI window;
    // The screens the test registers (set before SetUp, which registers them).
    std::vector<void (*)(cGameStateFactory&)> screens;

private:
    bool m_onScreen = false;
};

} // namespace Lumra::LobbyTest
