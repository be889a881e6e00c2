/*
 * Builds and runs the town screen from the player model, the game tables and the client events.
 * Init fits the background first, because the scale and offset this yields place the buildings and
 * the dragons; the bar, buildings, dragons and balloon counts follow. Update feeds the input to
 * the controls before HandleButtons reads their states, and a click handled there can delete the
 * town within the call. Release drops the controls and the dragons, and a notification of code 3
 * recounts the balloons.
 */
#include "client/town/TownState.h"

#include "client/core/UiLook.h"
#include "client/core/ScreenInput.h"
#include "client/core/ScreenKit.h"

#include "client/core/ClientEvent.h"
#include "client/core/ClientEventManager.h"
#include "client/core/GameStateFactory.h"
#include "client/core/GameStateManager.h"
#include "client/core/Player.h"
#include "client/pets/Pet.h"
#include "framework/GameClock.h"
#include "framework/GameRandom.h"
#include "framework/LoadFailure.h"
#include "framework/SingleTone.h"
#include "framework/Text.h"
#include "gamedata/GameManager.h"
#include "graphics/SkelAnimSkin.h"
#include "ui/AlarmButton.h"
#include "ui/ButtonBar.h"
#include "ui/ImageBox.h"
#include "ui/ScreenBox.h"
#include "ui/TextFit.h"
#include "ui/UIManager.h"

#include <algorithm>
#include <cmath>

namespace Lumra {

namespace {

constexpr char16_t kBackground[] = u"ResourceFiles/BG/bg00001.lsf";
constexpr char16_t kBarButtonImage[] = u"ResourceFiles/Buttons/10_1.lsf";
constexpr char16_t kBalloonLayout[] = u"ResourceFiles/Common/alarm_bar.xml";
constexpr char16_t kKoreanOffice[] = u"ResourceFiles/Town/office_btn_k.lsf";
constexpr std::uint32_t kDimmed = 0xff505050u;
constexpr std::uint32_t kCreditsQuestion = 186;
constexpr int kTextNotOpen = 1690;
constexpr std::uint32_t kBarText = 179;
constexpr std::int32_t kBalloonWidth = 28;
// Margin kept free at both ends of a signboard, in background pixels.
constexpr std::int32_t kPlateEnd = 6;
// From a balloon's centre to its right edge when it counts to 99, and a gap.
constexpr std::int32_t kBalloonReach = 22;
constexpr std::uint32_t kLanguageKorean = 1;
constexpr std::uint32_t kLanguageJapanese = 3;
// Shop kinds whose finished orders the hospital and the beauty parlor count.
constexpr std::uint32_t kHospitalOrders = 4;
constexpr std::uint32_t kParlorOrders = 2;
// The client events whose script's first row holds this kind are the free company's.
constexpr std::int32_t kFreeCompanyEvent = 2;

std::uint32_t Language()
{
    return Game().m_languageId;
}

// Coming back from these screens the bar slides to the town's group.
bool BarSlidesBackFrom(std::int32_t id)
{
    return id == kStatePropertyRoom || id == kStateWorldMap || id == kStateLotteryMachine || id == kStatePetMenu ||
           id == kStateDeckMenu || id == kStatePetBook;
}

// Zero becomes an empty text, so a balloon with nothing to count gets no digit.
std::u16string CountText(std::uint32_t count)
{
    return count == 0 ? std::u16string() : ToU16(count);
}

} // namespace

// The order matters: entries 1 to 4 receive the balloon counts, entry 4 has the language variants
// and entry 5 is kCredits. Between two buttons clicked in one frame the earlier entry wins. The
// last column alone decides the screen, whatever the picture is called: the office picture opens
// kStateBeautyParlor.
const std::array<TownBuilding, cTownState::kButtons> cTownState::kBuildings{{
    {u"ResourceFiles/Town/petmenu_btn.lsf", 180, 16, 0xffffa912u, 126, 38, 124, 32, 62, 14, 152, 682, kStateEggShop},
    {u"ResourceFiles/Town/beauty_parlor_btn.lsf", 181, 16, 0xffff5f5du, 176, 77, 128, 34, 62, 14, 90, 436,
     kStateAssistantMenu},
    {u"ResourceFiles/Town/free_comp_btn.lsf", 182, 16, 0xff707ccbu, 130, 172, 180, 34, 70, 14, 694, 178,
     kStateFreeCompany},
    {u"ResourceFiles/Town/hospital_btn.lsf", 183, 16, 0xff45afc6u, 127, 110, 142, 30, 62, 14, 694, 574, kStateHospital},
    {u"ResourceFiles/Town/office_btn.lsf", 184, 16, 0xffea4989u, 163, 140, 180, 34, 87, 14, 90, 177,
     kStateBeautyParlor},
    {u"ResourceFiles/Town/portal.lsf", 185, 18, 0xff462000u, 96, 50, 148, 32, 62, 14, 400, 180, kStateCredit},
}};

// Works on a copy, so the shared table keeps its default values. The index is not checked and must
// lie in 0 to kButtons - 1. HandleButtons reads `opens` from the table itself, so a variant that
// changed the target here would have no effect on clicks.
TownBuilding cTownState::BuildingFor(int index, std::uint32_t languageId)
{
    TownBuilding row = kBuildings[std::size_t(index)];
    if (index == 4 && languageId == kLanguageKorean) {
        row.image = kKoreanOffice;
        row.labelX = 174;
        row.anchorX = 62;
    }
    if (index == 4 && languageId == kLanguageJapanese) {
        row.labelSize = 13;
    }
    return row;
}

cTownState::cTownState() = default;

// Release may have run already; its null checks then leave this second call with nothing to do.
cTownState::~cTownState()
{
    Release();
}

cPlayer& cTownState::Player() const
{
    return ClientPlayer();
}

// Halves go upwards for negative values too: at a scale of 0.5, 3 gives 2 and -3 gives -1.
std::int32_t cTownState::Scaled(std::int32_t v) const
{
    return std::int32_t(std::floor(float(v) * m_scale + 0.5f));
}

// The steps depend on each other: MakeBuilding and PlacePets need the fitted scale and offset,
// PlacePets takes its depth from the credits button, and CountBalloons writes on the finished
// buttons. A false return can leave the earlier pieces in place, and Release clears them.
bool cTownState::Init(cClientHost* app, cRenderer* renderer)
{
    if (!Attach(app, renderer)) {
        return false;
    }
    cGameStateManager* manager = &Manager();
    // The bar stays hidden while its buttons are exchanged; MakeBarButton shows it again.
    ShowButtonBar(false);

    auto background = std::make_unique<cImageBox>();
    // The town is the ground the screen writes on.
    background->SetPlate(true);
    if (!background->Create(renderer, 1, 1) || !background->AddImageFile(kBackground) || !background->SizeToImage()) {
        return false;
    }
    std::pair<std::int32_t, std::int32_t> offset{0, 0};
    if (!manager->FitBackground(background.get(), &m_scale, &offset)) {
        return false;
    }
    m_offsetX = offset.first;
    m_offsetY = offset.second;
    background->SetDepth(0);
    m_background = std::move(background);

    // The assistant stays in her house.
    Player().SetAssistantShown(false);
    Player().HideCharacter(cPlayer::kAssistantPortrait);

    if (!MakeBarButton()) {
        return false;
    }
    for (int i = 0; i < kButtons; ++i) {
        if (!MakeBuilding(i)) {
            return false;
        }
    }
    // The button is hidden rather than dropped, because Render and HandleButtons use every entry
    // of m_buttons without a null check.
    if (!Player().IsEndingAvailable(manager->ClientEvents())) {
        m_buttons[kCredits]->SetEnable(false);
        m_buttons[kCredits]->SetVisible(false);
    }
    // Dragons and balloons are extras: the town stands without them, but not
    // when a file of theirs is damaged, which the player must be told.
    ClearLoadFailure();
    // A path found after a failed PlacePets comes from this attempt, since the record was cleared
    // just before. With no path recorded the town still opens, showing the dragons placed so far
    // and leaving the balloons uncounted. The result of CountBalloons is ignored here, so a failed
    // count does not keep the town shut.
    if (PlacePets()) {
        CountBalloons();
    } else if (!LastLoadFailure().path.empty()) {
        return false;
    }
    m_mode = 0;
    return manager->SwitchBarGroup(kBarGroup);
}

bool cTownState::MakeBarButton()
{
    cGameStateManager* manager = &Manager();
    cButtonBar* bar = manager->ButtonBar();
    if (bar == nullptr) {
        return false;
    }
    // The bar belongs to the manager and outlives a single screen, so buttons put there earlier
    // have to go first.
    bar->RemoveAllButtons();
    const std::int32_t charWidth = Language() == kLanguageJapanese ? 49 : 64;
    if (!bar->AddButton(kBarGroup, kBarKey, kBarButtonImage, UiFontFile(), std::int32_t(manager->GetUiFontSize()),
                        charWidth, 64) ||
        !bar->SetButtonTextOutline(kBarGroup, kBarKey, UiLook::kBlack) ||
        !bar->SetButtonText(kBarGroup, kBarKey, TextOf(kBarText), 0.5f, 0.794f, UiLook::kWhite)) {
        return false;
    }
    // Silence is no reason to leave the town without its bar.
    bar->SetButtonSound(kBarGroup, kBarKey, UiLook::kSelect03, manager->Sounds());
    ShowButtonBar(true);
    if (BarSlidesBackFrom(manager->PreviousId())) {
        manager->SwitchBarGroup(kBarGroup);
    }
    return true;
}

// Creates the button at one pixel, lets it take its picture's size and then scales that size to
// the fitted background. The button enters m_buttons only when every step has succeeded, so a
// failure leaves its entry null.
bool cTownState::MakeBuilding(int index)
{
    const TownBuilding row = BuildingFor(index, Language());
    auto button = std::make_unique<cAlarmButton>();
    if (!button->Create(m_renderer, 1, 1) || !button->AddImageFile(row.image) || !button->SizeToImage()) {
        return false;
    }
    // At least one pixel each way, even when the scale would round a tiny picture down to zero.
    const std::uint32_t width = std::uint32_t(std::max(1, Scaled(std::int32_t(button->GetWidth()))));
    const std::uint32_t height = std::uint32_t(std::max(1, Scaled(std::int32_t(button->GetHeight()))));
    const std::string font = UiFontFile();
    const std::int32_t labelSize = std::max(1, Scaled(row.labelSize));
    if (!button->SetSize(width, height) || !button->LoadFont(font, labelSize)) {
        return false;
    }
    button->SetTextStyle(kTextShadow);
    button->SetOutlineColor(row.shadowColour);
    const std::u16string_view label = TextOf(row.textId);
    // The label keeps to its signboard, clear of the rounded ends and of the
    // balloon on the board's left (two digits wide), centred in the room left.
    const std::int32_t roomLeft =
        std::max(row.labelX - row.plateWidth / 2 + kPlateEnd, row.labelX - row.anchorX + kBalloonReach);
    // For the first row the left edge is max(126 - 62 + 6, 126 - 62 + 22) = 86 and the right edge
    // is 126 + 62 - 6 = 182. The label thus gets 96 pixels centred on 134, a little right of the
    // board's own centre at 126.
    const std::int32_t roomRight = row.labelX + row.plateWidth / 2 - kPlateEnd;
    FitTextToPlate(*button, label, labelSize, Scaled(roomRight - roomLeft), Scaled(row.plateHeight));
    // Measured after the fitting, so that the centring uses the font the button ends up with.
    const std::int32_t x = Scaled((roomLeft + roomRight) / 2) - button->MeasureText(label) / 2;
    const std::int32_t y = Scaled(row.labelY) - button->GetLineHeight() / 2;
    if (!button->DrawTextW(x, y, label, UiLook::kWhite, true, false) ||
        !button->SetPosition(Scaled(row.x) + m_offsetX, Scaled(row.y) + m_offsetY)) {
        return false;
    }
    button->SetSound(kControlPressed, UiLook::kSelect06, Manager().Sounds());
    if (!button->CreateAlarm(kBalloonLayout, kBalloonWidth, 26, font, 16)) {
        return false;
    }
    // The anchor is the balloon's distance to the left of and above the label's centre. The first
    // row gives 126 - 62 = 64 and 38 - 14 = 24 before scaling.
    button->SetAlarmOffset(Scaled(row.labelX - row.anchorX), Scaled(row.labelY - row.anchorY));
    if (!button->SetPosition(Scaled(row.x) + m_offsetX, Scaled(row.y) + m_offsetY)) {
        return false;
    }
    button->SetAlarmTextStyle(kTextShadow, UiLook::kBlack);
    m_buttons[std::size_t(index)] = std::move(button);
    return true;
}

// Starts from empty lists, so it can be called again to rebuild the square. m_pets and m_petSlots
// grow together and must stay the same length, as an entry of one describes the same entry of the
// other. A dragon that cannot be made ends the work with false and keeps those already placed.
bool cTownState::PlacePets()
{
    m_pets.clear();
    m_petSlots.clear();
    cPlayer& player = Player();
    std::vector<DeckSlot> slots;
    player.GetUserDeckInfo(std::int16_t(player.GetPlayerInfo().sel_deck_id), slots);
    const LogicalSize& screen = LogicalScreenSize();
    // The dragons share the depth of the credits picture, right after which Render draws them;
    // 1000 stands in when that button does not exist.
    const std::int32_t depth = m_buttons[kCredits] != nullptr ? m_buttons[kCredits]->GetDepth() : 1000;
    for (std::size_t i = 0; i < slots.size(); ++i) {
        // An empty slot leaves its place free instead of moving the others up: with slots 0 and 2
        // filled, the dragons stand on places 0 and 2 and m_petSlots holds 0 and 2.
        if (slots[i].is_empty != 0) {
            continue;
        }
        // The square has four places; a longer deck stands its extra dragons on the last.
        const auto& place = kPetPlaces[std::min(i, kPetPlaces.size() - 1)];
        auto pet = std::make_unique<cPet>();
        if (!pet->Init(m_renderer, slots[i].pet_id, true, nullptr, 0) || !pet->CreateModel(0)) {
            return false;
        }
        cSkelAnimSkin& skin = pet->Skin();
        skin.SetRootScale(m_scale * kPetScale, m_scale * kPetScale);
        // The skeleton counts from the middle of the screen, while the places count from the
        // background's corner. At scale 1 without offset, x 437 on a screen 1280 wide becomes 437
        // - 640 = -203.
        skin.SetBonePosition(float(Scaled(place[0]) + m_offsetX) - float(screen.width) / 2.0f,
                             float(Scaled(place[1]) + m_offsetY) - float(screen.height) / 2.0f, u"root");
        pet->SetMirror((GameRand() & 1) != 0);
        pet->UpdateSkeleton();
        skin.SetPartsDepth(depth);
        m_pets.push_back(std::move(pet));
        m_petSlots.push_back(int(i));
    }
    return true;
}

// Gathers all four counts before it writes any, so a failed lookup returns false with the balloons
// still showing their former texts.
bool cTownState::CountBalloons()
{
    cPlayer& player = Player();
    const cGameManager& game = Game();
    const std::uint32_t now = timeGetTime();
    std::uint32_t finished = 0;
    for (const CultivationState& plot : player.GetCultivationList()) {
        CultivationInfo info;
        if (!game.GetCultivationList(plot.cultivation_list_id, info)) {
            return false;
        }
        // A delay of zero counts as grown and avoids a division by zero. The small tolerance
        // accepts a plot just short of its time: with a delay of 1000000, 999995 elapsed is enough
        // and 999900 is not.
        const double ratio = info.delay == 0 ? 1.0 : double(now - plot.growth_clock) / double(info.delay);
        if (plot.grown != 0 || ratio >= 1.0 - 0.00001) {
            ++finished;
        }
    }
    std::uint32_t events = 0;
    if (cClientEventManager* list = Manager().ClientEvents()) {
        for (std::size_t i = 0; i < list->GetEventCount(); ++i) {
            const cClientEvent* event = list->EventAt(i);
            if (event != nullptr && event->Table().GetNumber(0, 3) == kFreeCompanyEvent) {
                ++events;
            }
        }
    }
    std::uint32_t hospital = 0, parlor = 0;
    std::int32_t items = 0;
    if (!player.GetCompletedMakingCount(kHospitalOrders, hospital, items) ||
        !player.GetCompletedMakingCount(kParlorOrders, parlor, items)) {
        return false;
    }
    // Entry i belongs to button i + 1, as the first building has no count. Finished plots and mail
    // share one balloon, so 2 plots and 3 letters show 5.
    const std::uint32_t counts[4] = {finished + player.GetMailCount(), events, hospital, parlor};
    bool ok = true;
    for (int i = 0; i < 4; ++i) {
        if (cAlarmButton* button = m_buttons[std::size_t(i + 1)].get()) {
            // The call stands before `&& ok`, so one balloon's failure does not keep the later
            // ones from being written.
            ok = button->SetAlarmText(CountText(counts[i]).c_str(), UiLook::kWhite) && ok;
        }
    }
    return ok;
}

void cTownState::MovePets()
{
    // Without this return the modulo below would divide by zero on an empty square.
    if (m_pets.empty()) {
        return;
    }
    const std::uint32_t now = timeGetTime();
    // Unsigned difference: the clock may wrap between two turns.
    if (std::int32_t(now - m_nextMirror) > 0 || m_nextMirror == 0) {
        // One dragon per period gets a random facing, which may be the one it already has. A next
        // time of 0 means that no turn has happened yet, so the first call turns one at once.
        const std::size_t which = std::size_t(GameRand()) % m_pets.size();
        m_pets[which]->SetMirror((GameRand() & 1) != 0);
        m_nextMirror = now + kMirrorPeriod;
    }
    for (const auto& pet : m_pets) {
        // One step with no input event advances the pet's animation.
        if (pet->IsEnable()) {
            pet->Update();
        }
    }
}

// Handles at most one clicked building a frame. Only the path through RequestStateNow returns
// true, and the caller must then leave without touching a member.
bool cTownState::HandleButtons()
{
    cGameStateManager* manager = &Manager();
    for (int i = 0; i < kButtons; ++i) {
        if (m_buttons[std::size_t(i)]->GetState() != kControlClicked) {
            continue;
        }
        if (i == kCredits) {
            const int answer = manager->ShowMessageBox(TextOf(kCreditsQuestion), 1, UiLook::kWhite);
            // Only answer 0 goes on, and the ending's condition is asked again once the box has
            // closed.
            if (answer == 0 && Player().IsEndingAvailable(manager->ClientEvents())) {
                manager->RequestState(kStateCredit);
            }
            return false;
        }
        const std::int32_t target = kBuildings[std::size_t(i)].opens;
        // Checked before anything is hidden, so the town stays usable when the screen is not
        // registered.
        if (!manager->Factory().IsRegistered(target)) {
            // A screen this build does not have yet: say so and stay.
            manager->ShowText(kTextNotOpen);
            return false;
        }
        for (const auto& button : m_buttons) {
            button->SetVisible(false);
            button->SetEnable(false);
        }
        m_background->SetColor(kDimmed);
        if (manager->CurrentId() != target) {
            // The change happens now: this town is deleted before the call returns.
            manager->RequestStateNow(target);
            // Even the loop's own variables that refer to m_buttons are invalid here, so the
            // return must follow directly.
            return true;
        }
        return false;
    }
    // Reached only when no building was clicked, so a building takes precedence over the bar.
    if (manager->IsBarButtonClicked(kBarGroup, kBarKey)) {
        if (manager->Factory().IsRegistered(kStateWorldMap)) {
            manager->RequestState(kStateWorldMap);
        } else {
            manager->ShowText(kTextNotOpen);
        }
    }
    return false;
}

bool cTownState::Update()
{
    if (m_waiting) {
        return false;
    }
    const FrameInput input = ThisFrameInput();
    FeedInput(input, *m_background);
    MovePets();
    // The buttons must have their input before HandleButtons, which looks for the clicked state
    // this sets.
    if (!FeedEach(input, m_buttons)) {
        return false;
    }
    if (m_mode == 0 && HandleButtons()) {
        return true; // nothing of the town may be touched any more
    }
    return true;
}

// Draws from back to front: ground, credits picture, dragons, the other buildings, then the
// player's own windows. A dragon can therefore cover the credits picture, but the other buildings
// cover the dragon.
bool cTownState::Render()
{
    // After Release the buttons are gone as well, so nothing below could be drawn.
    if (m_background == nullptr) {
        return true;
    }
    if (!m_background->Render() || !m_buttons[kCredits]->Render()) {
        return false;
    }
    for (const auto& pet : m_pets) {
        if (pet->IsVisible() && !pet->Render()) {
            return false;
        }
    }
    // Stops before kCredits, which was already drawn beneath the dragons.
    for (int i = 0; i < kCredits; ++i) {
        if (!m_buttons[std::size_t(i)]->Render()) {
            return false;
        }
    }
    // The portraits and the tutorial window over the town.
    return Player().Render();
}

bool cTownState::Release()
{
    // The assistant is hidden only while the town still has its background. A second Release, such
    // as the destructor's, thus leaves her alone if another screen has shown her meanwhile.
    if (m_background != nullptr) {
        m_background->Release();
        m_background.reset();
        Player().SetAssistantShown(false);
        Player().HideCharacter(cPlayer::kAssistantPortrait);
    }
    for (auto& button : m_buttons) {
        if (button != nullptr) {
            button->Release();
            button.reset();
        }
    }
    m_pets.clear();
    m_petSlots.clear();
    return true;
}

// Other codes succeed without doing anything; code 3 passes on the result of the recount.
bool cTownState::OnNotify(std::int32_t code)
{
    return code != 3 || CountBalloons();
}

void RegisterTownState(cGameStateFactory& factory)
{
    // Each call makes a fresh town and hands it over as a raw pointer, so whoever receives it must
    // delete it.
    factory.Register(kStateTown, []() -> cGameState* { return new cTownState; });
}

} // namespace Lumra
