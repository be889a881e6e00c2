#include "app/StateGameClient.h"

#include "app/Application.h"
#include "app/ModalMessagePrompt.h"
#include "app/ModalQuestPopup.h"
#include "client/adventure/WorldMap.h"
#include "client/core/QuickDialog.h"
#include "client/core/StartState.h"
#include "client/pets/PetThumbnail.h"
#include "client/social/CharacterPortraits.h"
#include "graphics/ImageFiles.h"
#include "app/TestApp.h"
#include "client/core/ClientEventManager.h"
#include "client/core/CreditState.h"
#include "client/core/GameState.h"
#include "client/core/EntryStates.h"
#include "client/core/GameStateManager.h"
#include "client/core/LobbyScreens.h"
#include "client/core/ManagerEventView.h"
#include "client/core/PacketDispatch.h"
#include "client/core/Player.h"
#include "client/social/CashShopDialog.h"
#include "client/social/FriendDialog.h"
#include "client/social/QuestDialog.h"
#include "client/social/InventoryView.h"
#include "client/social/MailBox.h"
#include "client/social/QuestBoard.h"
#include "client/town/AssistantMenu.h"
#include "client/town/TownState.h"
// The assistant's looks: dye rooms, hairstyle room, property room.
#include "client/town/ChangingHairstyle.h"
#include "client/town/DyeingTheRoom.h"
#include "client/town/PropertyRoom.h"
#include "client/social/TalkManager.h"
#include "client/town/Hospital.h"
#include "client/town/EggShop.h"
#include "client/town/JewelryHouse.h"
// The lottery machine.
#include "client/town/LotteryMachine.h"
#include "client/town/BeautyParlor.h"
#include "client/town/WeaponShop.h"
// The free company: quests taken up and taken further.
#include "client/town/FreeCompany.h"
#include "client/town/DyedShop.h"
#include "client/town/Library.h"
#include "framework/SingleTone.h"
#include "framework/Text.h"
#include "framework/VirtualNetwork.h"
#include "gamedata/GameManager.h"
#include "graphics/Renderer.h"
#include "server/session/BrisaleSession.h"
#include "sound/SoundFactory.h"

#include <filesystem>

namespace Lumra {

namespace {

using ScreenRegistration = void (*)(cGameStateFactory&);

// Every screen of the game, by group in the order they are made known. A
// group is left out when its first id is registered already (a test made
// its own).
struct ScreenGroup {
    std::int32_t probe;
    ScreenRegistration registrations[3];
};

const ScreenGroup kScreenGroups[] = {
    {kStateLobby, {&RegisterLobbyScreens, &RegisterAssistantMenu, &RegisterTownState}},
    // The assistant's looks: the dye rooms, the hairstyle room and her wardrobe.
    {kStatePropertyRoom, {&RegisterDyeRooms, &RegisterHairstyleRoom, &RegisterPropertyRoom}},
    {kStateCredit, {&RegisterCreditState}},
    // The shops with a keeper, the egg shop (the town's first building), the
    // jewelry house, the free company, the dyer's and the library.
    {kStateWeaponShop, {&RegisterWeaponShop}},
    {kStateHospital, {&RegisterHospital}},
    {kStateEggShop, {&RegisterEggShop}},
    {kStateJewelryHouse, {&RegisterJewelryHouse}},
    {kStateFreeCompany, {&RegisterFreeCompany}},
    {kStateDyedShop, {&RegisterDyedShop}},
    {kStateLibrary, {&RegisterLibrary}},
    {kStateLotteryMachine, {&RegisterLotteryMachine}},
    // The world map beyond the town.
    {kStateWorldMap, {&RegisterWorldMap}},
    // The beauty parlor: the way to the assistant's looks rooms.
    {kStateBeautyParlor, {&RegisterBeautyParlor}},
};

} // namespace

cStateGameClient::cStateGameClient() = default;

cStateGameClient::~cStateGameClient()
{
    cStateGameClient::Release();
}

void cStateGameClient::Prepare()
{
    // The start screen's title picture is most of its set-up.
    PreloadImageFile(cStartState::kLogoFile);
}

bool cStateGameClient::Init(cApplication& app)
{
    cRenderer* renderer = dynamic_cast<cRenderer*>(app.Renderer());
    if (renderer == nullptr) {
        return cEmptyGameClient().Init(app);
    }
    m_manager = cSingleTone<cGameStateManager>::GetInstance();
    // A new page of dragons fills in over a few frames instead of stalling one.
    PetThumbnailFactory().SetSpreadOverFrames(true);
    RegisterStartAndLogin(m_manager->Factory());
    m_player = std::make_unique<cPlayer>(cSingleTone<cGameManager>::GetInstance());
    cGameStateManager* manager = m_manager;
    m_portraits = std::make_unique<cCharacterPortraits>(
        &app, renderer, *cSingleTone<cGameManager>::GetInstance(), m_player.get(), [manager]() -> std::int32_t {
            const cQuickDialog* bar = manager->QuickDialog();
            return bar != nullptr ? std::int32_t(bar->GetTopStripHeight()) : 0;
        });
    m_player->SetPortraitHost(m_portraits.get());
    m_prompt = std::make_unique<cModalMessagePrompt>(app);
    m_manager->SetPlayer(m_player.get());
    m_manager->SetMessagePrompt(m_prompt.get());
    m_questPopup = std::make_unique<cModalQuestPopup>(app);
    m_manager->SetQuestPopup(m_questPopup.get());
    // The main menu bar's quest button opens the journal.
    m_manager->SetQuestJournalMaker(&cQuestDialog::Make);
    // The main menu bar's name plate opens the friend list.
    m_manager->SetFriendDialogMaker(&cFriendDialog::Make);
    // The bar's gold button opens the cash shop.
    m_manager->SetCashShopMaker(&cCashShopDialog::Make);

    // The main menu bar's mail button opens the mail box.
    m_manager->SetMailBoxMaker(&cMailBox::Make);
    // Its bag icon (and the cottage's bag button) opens the inventory; its
    // balloons count the quests a quest board would mark as met.
    m_manager->SetInventoryMaker(&cInventoryView::Make);
    m_manager->SetQuestRecount(&RecountQuestConditions);
    m_manager->SetServerSession(GetBrisaleSession());
    // Scripted events and the pushed notices reach the player through these.
    m_eventView = std::make_unique<cManagerEventView>(*m_manager);
    // Talk lines play on the portraits; boxes and popups stay the manager's.
    m_talk = std::make_unique<cTalkManager>(*m_player, *m_eventView);
    if (!m_talk->Init(&app)) {
        Release();
        return false;
    }
    m_events = std::make_unique<cClientEventManager>(*m_talk, *m_eventView, *GetClientSocket(),
                                                     *cSingleTone<cGameManager>::GetInstance());
    m_dispatch = std::make_unique<cPacketDispatch>(*m_player, *m_manager, m_events.get());
    m_manager->SetClientEvents(m_events.get());
    m_manager->SetDispatch(m_dispatch.get());
    if (auto* game = dynamic_cast<cTestApp*>(&app)) {
        m_manager->SetKeyboard(game->Keyboard());
    }
    for (const ScreenGroup& group : kScreenGroups) {
        if (!m_manager->Factory().IsRegistered(group.probe)) {
            for (ScreenRegistration registration : group.registrations) {
                if (registration != nullptr) {
                    registration(m_manager->Factory());
                }
            }
        }
    }
    // The application's one sound factory: every sound of the game shares its cache.
    m_manager->SetPlatform(app.Window(), app.SoundFactory());
    if (!m_manager->Init(&app, renderer)) {
        Release();
        return false;
    }
    // Its result does not matter here: a failed check runs again next start.
    std::error_code error;
    const std::u16string directory = FromUtf8(std::filesystem::current_path(error).string());
    m_manager->CheckDataVersion(directory.c_str());
    return true;
}

void cStateGameClient::Update()
{
    if (m_manager == nullptr) {
        return;
    }
    // The player model's timers (making, cures, outings, attendance) advance
    // before the screen reads them.
    m_manager->Player().Update();
    m_manager->Update();
    // The events' frame (talk lines, waiting for the screen) while the screen
    // waits for no reply and no fade runs: a scene's lines belong to the
    // screen being entered, and a box opened under the fade's overlay could
    // not be clicked.
    const cGameState* state = m_manager->CurrentState();
    if (m_events != nullptr && state != nullptr && !state->IsWaiting() && m_manager->IsSettled()) {
        m_events->Update();
    }
}

bool cStateGameClient::Render()
{
    // The UI windows and the UI queue are drawn by the application around it.
    return m_manager == nullptr || m_manager->Render();
}

bool cStateGameClient::Release()
{
    bool released = true;
    if (m_manager != nullptr) {
        released = m_manager->Release();
        PetThumbnailFactory().SetSpreadOverFrames(false);
        m_manager->SetPlayer(nullptr);
        m_manager->SetMessagePrompt(nullptr);
        m_manager->SetQuestPopup(nullptr);
        m_manager->SetQuestJournalMaker(nullptr);
        m_manager->SetFriendDialogMaker(nullptr);
        m_manager->SetCashShopMaker(nullptr);

        m_manager->SetMailBoxMaker(nullptr);
        m_manager->SetInventoryMaker(nullptr);
        m_manager->SetQuestRecount(nullptr);
        m_manager->SetServerSession(nullptr);
        m_manager->SetKeyboard(nullptr);
        m_manager->SetDispatch(nullptr);
        m_manager->SetClientEvents(nullptr);
        m_manager = nullptr;
    }
    m_dispatch.reset();
    m_events.reset();
    m_talk.reset();
    m_eventView.reset();
    m_prompt.reset();
    m_questPopup.reset();
    m_player.reset();
    m_portraits.reset();
    return released;
}

void cStateGameClient::OnDisconnect()
{
    if (m_manager == nullptr) {
        return;
    }
    // Back to the start screen at the next update, not connected; no event
    // holds the screen any more.
    m_manager->RequestRestart();
    if (m_events != nullptr) {
        m_events->SetHolding(false);
    }
}

std::string cStateGameClient::StartFailure() const
{
    return m_manager != nullptr ? ToUtf8(m_manager->StartFailure()) : std::string();
}

int cStateGameClient::OnPacket(cStdPacket& packet)
{
    if (m_manager != nullptr) {
        m_manager->OnPacket(packet);
    }
    return 1;
}

} // namespace Lumra
