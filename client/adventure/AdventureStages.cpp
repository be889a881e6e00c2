// The second level of the adventure screen: a region's stages, the entry
// checks, the deck for a new run, and the start (or resumption) of a stage
// with the strip of step tiles the party walks.
#include "client/adventure/AdventureMode.h"

#include "client/core/ScreenKit.h"
#include "client/adventure/AdventureShared.h"
#include "client/core/QuickDialog.h"
#include "client/pets/MultiSelectPetButton.h"
#include "client/pets/PetSelectView.h"
#include "framework/GameClock.h"
#include "framework/StdPacket.h"
#include "gamedata/FormatText.h"
#include "gamedata/PacketIds.h"
#include "gamedata/messages/AdventureMessages.h"
#include "ui/ButtonBar.h"
#include "ui/PageList.h"
#include "ui/ScreenBox.h"
#include "ui/TextFit.h"
#include "ui/UIManager.h"

#include <algorithm>
#include <cmath>

namespace Lumra {

using namespace Adventure;

namespace {

constexpr char16_t kStageButton[] = u"ResourceFiles/Adventure/seek_list2.lsf";
constexpr char16_t kStageNew[] = u"ResourceFiles/Adventure/seek_list2_2.lsf";
constexpr char16_t kStageCleared[] = u"ResourceFiles/Adventure/seek_list2_3.lsf";
// Handed to LayoutList through m_stageList.top, as the y from which the cards are laid out.
constexpr std::int32_t kStageListY = 197;
// Pixels between neighbouring tiles. The strip scroll in AdventureSteps.cpp uses a gap of its own,
// kStepsTileGap; the two must stay equal, or the tiles would jump when a scroll starts from the
// layout made here.
constexpr std::int32_t kStagesTileGap = 4;
// The grey that multiplies the tiles other than the current one: 0x8C of 0xFF leaves about 55
// percent of their brightness. It has a twin in kStepsDimTile, used while the strip scrolls.
constexpr std::uint32_t kStagesDimTile = 0xFF8C8C8Cu;
// The name sits on the label at the board's top; the bosses' framed
// pictures stand in a row below it.
constexpr std::int32_t kCaptionTop = 9;
constexpr std::int32_t kCaptionHeight = 32;
constexpr std::int32_t kCaptionSize = 16;
constexpr char16_t kBossFrame[] = u"ResourceFiles/Adventure/seek_list3_2.lsf";
constexpr std::int32_t kBossFirstX = 11;
// Distance from one frame's left edge to the next: a 56-pixel frame and 5 pixels of air, so the
// frames stand at x 11, 72, 133 and 194.
constexpr std::int32_t kBossStep = 61;
constexpr std::int32_t kBossY = 47;
constexpr std::int32_t kBossSize = 50;
// Our dragons are drawn large: at most this scale, and smaller where the
// monster needs it to stand whole inside the frame's ring, clear of it.
constexpr float kBossScale = 0.26f;
constexpr std::uint8_t kBossFit = 2;
constexpr std::uint32_t kBossBackground = 0xFFE6D1AAu;
// As many frames as the card's row holds; a step's 64-pixel picture sits
// 4 pixels up and left of its 56-pixel frame.
constexpr std::size_t kMostPictures = 4;
constexpr std::int32_t kStepPictureInset = -4;

} // namespace

// Asks the server for the stages of m_region and goes to the list mode at once; the cards appear
// when ReadStages takes the reply. The quick dialog gets its saved mode back first, because
// StartStage may have locked it before the player came back here.
void cAdventureMode::RequestStages()
{
    if (cQuickDialog* quick = Manager().QuickDialog()) {
        quick->SetMode(m_savedQuickMode);
    }
    cStdPacket packet(Msg::ReadAdventureStageListReq::kId);
    Msg::ReadAdventureStageListReq{m_region}.Write(packet);
    Send(packet);
    m_previousMode = m_mode;
    m_mode = kModeStageList;
}

// Takes the stage list reply. The old cards go before the reply is judged, so a refused reply
// leaves none to click, while m_stages and m_bosses are replaced only after the answer has been
// read whole. An unreadable answer sets error 13 and still ends the waiting.
void cAdventureMode::ReadStages(cStdPacket& packet)
{
    // Taken before the parsing and the text lookups, so that the time they need does not lengthen
    // the deadlines computed below.
    const std::uint32_t start = timeGetTime();
    m_stageButtons.clear();
    m_regionButtons.clear();
    if (!ReplySucceeded(packet)) {
        return;
    }
    Msg::ReadAdventureStageListAns answer;
    if (answer.Read(packet)) {
        m_stages.clear();
        m_bosses.clear();
        for (const Msg::AdventureStageListEntry& s : answer.stages) {
            StageListEntry e = StageEntryOf(s);
            e.name = TextOfId(s.name);
            e.stamina = s.stamina_cost;
            // The server sends the time left, which becomes a point on the local clock; 0 stays 0
            // and means no deadline. With 60000 ms left at clock 1000000 the deadline is 1060000.
            e.deadline = s.remaining_ms != 0 ? s.remaining_ms + start : 0;
            m_stages.push_back(std::move(e));
            // m_bosses runs parallel to m_stages: BuildStageList reads both with the same index,
            // so the two must be filled and cleared together.
            m_bosses.push_back(s.bosses);
        }
        BuildStageList();
        // A region without stages offers nothing to choose, so the screen is left for the town.
        if (m_stages.empty()) {
            m_leaveToTown = true;
            LeaveExploration(true);
        }
        m_regionTitle.SetVisible(true);
        m_regionTitle.SetEnable(true);
        Manager().SetButtonBarInput(true);
        Manager().SetButtonBarVisible(true);
        m_error = 0;
    } else {
        m_error = 13;
    }
    m_waiting = false;
}

// Makes one card for each entry of m_stages, in the same order. UpdateStageList uses the index of
// a clicked card as the index of its stage, so a card must not be skipped or moved. A failure
// returns false at once and leaves the cards made so far, without the layout at the end.
bool cAdventureMode::BuildStageList()
{
    m_stageButtons.clear();
    m_stageBadges.clear();
    std::u16string regionName;
    // The lookup guards the build: if the game data has no name for the region, no card is made.
    // An empty list passes, since it needs no region data.
    if (!m_stages.empty() && !Game().GetRegionAdvName(std::uint16_t(m_region), regionName)) {
        return false;
    }
    const std::string font = UiFontFile();
    m_stageList.top = kStageListY;
    m_stageList.first = 0;
    for (std::size_t i = 0; i < m_stages.size(); ++i) {
        const StageListEntry& stage = m_stages[i];
        auto button = std::make_unique<cMultiSelectButtonWithPetThumbnail>();
        if (!button->Create(m_renderer, 1, 1)) {
            return false;
        }
        button->AddImageFile(kStageButton);
        // A stage under way shows neither picture: it is resumed as it stands.
        std::unique_ptr<cImageBox> badge;
        if (stage.step < 0) {
            badge = std::make_unique<cImageBox>();
            // A badge whose picture does not load is dropped and the card is built without it; a
            // missing picture here does not end the build.
            if (!badge->Create(m_renderer, 1, 1) ||
                !badge->AddImageFile(stage.clear_count != 0 ? kStageCleared : kStageNew)) {
                badge.reset();
            }
        }
        // Pushed even when null, for a stage under way or a failed picture, so that m_stageBadges
        // keeps the index of m_stageButtons.
        m_stageBadges.push_back(std::move(badge));
        button->SetSound(kControlClicked, kSoundSelect, Manager().Sounds());
        // Bosses take the card's picture row when the stage has them; the step kinds are drawn
        // there only when the boss list is empty or absent. Both use the same places, so drawing
        // both would lay one over the other.
        if (i < m_bosses.size() && !AddBossPictures(*button, m_bosses[i])) {
            return false;
        }
        if ((i >= m_bosses.size() || m_bosses[i].empty()) && !AddStepPictures(*button, stage.stage_id)) {
            return false;
        }
        if (button->LoadFont(font, kCaptionSize)) {
            button->SetTextStyle(kTextShadow);
            button->SetOutlineColor(0x80FFFFFFu);
            // The caption stands right of the status badge, in the plate's
            // room, stepped down until it fits.
            const std::int32_t room = StageCaptionRoom(std::int32_t(button->GetWidth()));
            FitTextToPlate(*button, stage.name, kCaptionSize, room, kCaptionHeight, kMinLabelFontSize, 1);
            // Measured after the fitting, which may have made the font smaller, so the centring
            // uses the final size. In a room of 200 pixels a name of 120 starts 40 pixels in; the
            // max keeps a name wider than the room at its left edge instead of pushing it over the
            // badge.
            const std::int32_t width = button->MeasureText(stage.name);
            button->DrawTextW(kCaptionLeft + std::max(0, (room - width) / 2),
                              kCaptionTop + (kCaptionHeight - button->GetLineHeight()) / 2, stage.name, 0xFF000000u,
                              true, true);
        }
        button->SetEnable(stage.enabled != 0);
        m_stageButtons.push_back(std::move(button));
    }
    ShowStageList();
    PrepareSlide(&m_stageButtons);
    return true;
}

// Draws the row of bosses, each as a background with its dragon, the ring over it and the element
// sign on top; the order of the calls is the order of the layers. A monster whose reference pet,
// type or data cannot be found returns false, and BuildStageList then gives up the list.
bool cAdventureMode::AddBossPictures(cMultiSelectButtonWithPetThumbnail& button,
                                     const std::vector<std::uint32_t>& bosses)
{
    cGameManager& game = Game();
    std::int32_t x = kBossFirstX;
    for (const std::uint32_t monster : bosses) {
        std::uint32_t refer = 0;
        std::uint16_t type = 0;
        ReferencePetInfo pet;
        if (!game.GetMonsterReferPetID(monster, refer) || !game.GetReferencePetType(refer, type) ||
            !game.GetReferencePet(refer, pet)) {
            return false;
        }
        // The species' own lift, scaled with the dragon, keeps its feet near
        // the frame's foot.
        std::pair<std::int32_t, std::int32_t> root{0, 0};
        game.GetThumbnailInfo(pet.type, root);
        // The offset of the dragon within its 50-pixel picture. Vertically it starts 4 pixels
        // above the middle, at 21, and adds the scaled lift: a lift of 20 gives 5.2, rounded to 5,
        // so 26. Without thumbnail data the initial zero pair leaves it at 21.
        const cMultiSelectButtonWithPetThumbnail::Point at{
            std::int32_t(std::lround(float(root.first) * kBossScale)),
            kBossSize / 2 - 4 + std::int32_t(std::lround(float(root.second) * kBossScale))};
        std::int32_t index = 0;
        if (button.AddPetThumbnail(kBossSize, kBossSize, at, {kBossScale, kBossScale}, &index, &pet.genome, pet.type,
                                   kBossBackground, kBossFit)) {
            // AddPetThumbnail reports the new picture's index, so it can be placed only after
            // success. The 3 pixels centre the 50-pixel picture in the 56-pixel frame. If the
            // picture fails, the frame and the element are still drawn.
            button.SetThumbnailOffset(index, x + 3, kBossY + 3);
        }
        button.AddImage(kBossFrame, {x, kBossY});
        std::uint32_t attribute = 0;
        game.GetPetAttribute(type, attribute);
        // ElementIcon gives null for an attribute without a sign; the frame then stays without
        // one.
        if (const char16_t* element = ElementIcon(attribute)) {
            button.AddImage(element, {x, kBossY});
        }
        x += kBossStep;
    }
    return true;
}

// Fills the card's picture row with the kinds of step the stage holds, for a stage without bosses.
// Kinds are taken from the game data, not from the server's reply, so the card can show them
// before the stage is started.
bool cAdventureMode::AddStepPictures(cMultiSelectButtonWithPetThumbnail& button, std::uint16_t stageId)
{
    std::vector<std::int32_t> steps;
    if (!Game().GetAdventureStageStep(std::uint16_t(m_region), stageId, steps)) {
        // A stage the data does not know keeps a plain card.
        return true;
    }
    std::vector<std::int32_t> shown;
    for (const std::int32_t kind : steps) {
        // Keeps each kind once, in the order of first appearance, and leaves out the reward step.
        // The steps battle, battle, gold, battle, reward become battle, gold.
        if (kind != kStepReward && std::find(shown.begin(), shown.end(), kind) == shown.end()) {
            shown.push_back(kind);
        }
    }
    std::int32_t x = kBossFirstX;
    for (std::size_t i = 0; i < shown.size() && i < kMostPictures; ++i) {
        // The step's picture centred in the frame: its margin lies under the ring.
        button.AddImage(StepIcon(shown[i]), {x + kStepPictureInset, kBossY + kStepPictureInset});
        button.AddImage(kBossFrame, {x, kBossY});
        x += kBossStep;
    }
    return true;
}

// Brings the cards back to view and lays them out, after a build or when the deck choice is left.
// It reuses the existing m_stageButtons, so nothing is requested from the server.
void cAdventureMode::ShowStageList()
{
    cPlayer& player = ClientPlayer();
    if (player.ShowAssistant(true)) {
        player.PlaceAssistantAtHome(std::int32_t(Manager().GetQuickBarHeight()));
        player.SetAssistantLine(TextOf(kTextStageLine));
    }
    for (auto& button : m_stageButtons) {
        button->SetVisible(true);
        // StartStage disables the cards while it hides them, so they must be enabled again here. A
        // card is left disabled only when it shows its disabled frame and is itself disabled.
        button->SetEnable(button->GetImageFrame() != button->GetDisabledFrame() || button->IsEnable());
    }
    SetAdventureType(m_typeIndex, kGroupStages);
    Manager().SwitchBarGroup(kGroupStages);
    LayoutList(m_stageButtons, m_stageList, 0);
}

// Runs the stage list for one frame. Errors come before input, so a failed request is dealt with
// before a click on the cards counts. One clicked card ends the pass; the leave button and the
// type buttons are looked at only when no card was clicked.
bool cAdventureMode::UpdateStageList()
{
    if (HandleError(kModeHalted)) {
        return true;
    }
    AdvanceSlide();
    ScrollListByWheel(m_stageButtons, m_stageList);
    cGameStateManager& manager = Manager();
    for (std::size_t i = 0; i < m_stageButtons.size(); ++i) {
        if (m_stageButtons[i]->GetState() != kControlClicked) {
            continue;
        }
        cPlayer& player = ClientPlayer();
        // Stamina is compared with the cost the server listed for this stage; too little shows a
        // text and leaves m_selected as it was. The stamina itself is taken off later, in
        // ReadStageStart, by the amount the server says was paid.
        if (player.GetStamina(1) >= m_stages[i].stamina) {
            // Set before StartStage, because SendStageStart, ShowExploration and the step requests
            // find the stage through m_selected.
            m_selected = std::int32_t(i);
            if (!StartStage(m_selected)) {
                return false;
            }
            // The mode is still the list when the entry was refused, as StartStage returns true
            // for that too; the cards are then made ready to slide again.
            if (m_mode == kModeStageList) {
                PrepareSlide(&m_stageButtons);
            }
        } else {
            manager.ShowText(std::int32_t(kTextStamina));
        }
        return true;
    }
    if (manager.IsBarButtonClicked(kGroupStages, kKeyLeave)) {
        m_stageButtons.clear();
        RequestRegions();
        return true;
    }
    return CheckTypeButtons();
}

// Decides whether a stage may be entered and stops at the first reason against it: no party, no
// habitat place, an index outside the list, too low a level, or the player's no to leaving another
// run. StartStage calls it a second time with ask false, so that the question is not put twice.
// Success has a side effect: the assistant is silenced and hidden.
bool cAdventureMode::CheckStageEntry(std::int32_t index, bool ask)
{
    cGameStateManager& manager = Manager();
    cPlayer& player = ClientPlayer();
    std::vector<DeckSlot> deck;
    player.CheckBattlePetsInDeck(std::int16_t(player.GetPlayerInfo().sel_deck_id), deck);
    // An empty deck is let through while an adventure is in progress, since a resumed run does not
    // need a new party. StartStage therefore has to check the deck once more for a new run.
    if (deck.empty() && !player.IsAdventureInProgress()) {
        manager.ShowText(std::int32_t(kTextNoParty));
        return false;
    }
    std::vector<HabitatSlot> free;
    if (!player.GetDragonHabitatEmptyListAll(free)) {
        return false;
    }
    // Asked before setting out because a clear can bring a dragon, which needs a free place to
    // live.
    if (free.empty()) {
        manager.ShowText(std::int32_t(kTextNoHabitat));
        return false;
    }
    if (index < 0 || index >= std::int32_t(m_stages.size())) {
        return false;
    }
    if (const auto needed = m_stages[std::size_t(index)].level; player.GetAssistantInfo().status.level < needed) {
        cTextStream text;
        const std::u16string format = TextOf(kTextLevel);
        FormatText(text, format.c_str(), needed);
        manager.ShowMessageBox(text.str(), 0);
        return false;
    }
    if (ask) {
        for (std::size_t i = 0; i < m_stages.size(); ++i) {
            // A step of 0 or more marks a run under way. Only the stages of the listed region are
            // searched, and the break keeps it to one question however many runs are found. The
            // box answers 0 for yes.
            if (std::int32_t(i) != index && m_stages[i].step >= 0) {
                if (manager.ShowMessageBox(TextOf(kTextOtherRun), 1) != 0) {
                    return false;
                }
                break;
            }
        }
    }
    player.SetAssistantLine(u"");
    player.ShowAssistant(false);
    return true;
}

// Starts or resumes the chosen stage. A new run goes on to the deck choice, and its request is
// sent from UpdateDeckChoice; a run under way keeps its party, so its request is sent here. A
// refusal also returns true, and the caller sees it by the unchanged mode.
bool cAdventureMode::StartStage(std::int32_t index)
{
    if (!CheckStageEntry(index, true)) {
        return true;
    }
    m_defeat = false;
    for (auto& button : m_stageButtons) {
        button->SetVisible(false);
        button->SetEnable(false);
    }
    if (cQuickDialog* quick = Manager().QuickDialog()) {
        quick->SetMode(cQuickDialog::kLockScreens);
    }
    m_partyView = std::make_unique<cPetSelectView>();
    // The view is dropped if it cannot be set up, and the run goes on without it; the code that
    // uses m_partyView tests it for null.
    if (!m_partyView->Init(m_context, m_renderer, kPetViewParty)) {
        m_partyView.reset();
    }
    cPlayer& player = ClientPlayer();
    const StageListEntry& stage = m_stages[std::size_t(index)];
    if (stage.step < 0) {
        std::vector<DeckSlot> deck;
        player.CheckBattlePetsInDeck(std::int16_t(player.GetPlayerInfo().sel_deck_id), deck);
        // Reached with an empty deck when another run is in progress, because CheckStageEntry lets
        // that case pass. A new run cannot start without dragons.
        if (deck.empty()) {
            m_partyView.reset();
            Manager().ShowText(std::int32_t(kTextNoBattlePet));
            return true;
        }
        if (CheckStageEntry(index, false)) {
            m_friendJoin = false;
            WarnOfLastHabitatPlace(stage.stage_id);
            // The mode changes only when the deck view exists, since UpdateDeckChoice does nothing
            // without it.
            if (BuildDeckView()) {
                m_previousMode = m_mode;
                m_mode = kModeDeckChoice;
            }
        }
        return true;
    }
    SendStageStart();
    // The list is remembered as the mode it came from; if the server answers with a wrong state,
    // UpdateStageStart then asks for the list anew.
    m_previousMode = m_mode;
    m_mode = kModeStageStart;
    return true;
}

void cAdventureMode::WarnOfLastHabitatPlace(std::uint16_t stageId)
{
    // Told before setting out: the clear's dragon would take the last place.
    std::vector<std::pair<std::uint32_t, std::uint32_t>> draw;
    std::vector<HabitatSlot> free;
    // Exactly one free place is the case to warn of: with none CheckStageEntry has already
    // refused, and with two or more the new dragon leaves room. A stage whose clear has no dragon
    // to draw needs no warning, and a failed lookup is passed over in silence.
    if (!Game().GetAdventureClearRewards(std::uint16_t(m_region), stageId, draw) || draw.empty() ||
        !ClientPlayer().GetDragonHabitatEmptyListAll(free) || free.size() != 1) {
        return;
    }
    Manager().ShowText(std::int32_t(kTextLastHabitat));
}

// Opens the deck page for a new run, from StartStage and again from UpdateStageStart when the
// server refuses the start. It makes a new view on each call, so it does not depend on the one
// UpdateDeckChoice has thrown away.
bool cAdventureMode::BuildDeckView()
{
    m_regionButtons.clear();
    m_regionTitle.SetVisible(false);
    m_deckView = std::make_unique<cPetSelectView>();
    if (!m_deckView->Init(m_context, m_renderer, kPetViewDeck)) {
        m_deckView.reset();
        return false;
    }
    // The deck is chosen here, not filled: its empty places are no buttons.
    PetViewOptions options = m_deckView->Options();
    options.readOnlyDeck = true;
    m_deckView->SetOptions(options);
    m_deckView->BuildItemButtons();
    m_deckView->ClearPetButtons();
    m_deckView->SetMode(kPetViewModeBrowse, true);
    // Deck ids and page numbers are the same numbers here: the view opens on the selected deck's
    // page, and UpdateDeckChoice sends the current page back as the deck id.
    m_deckView->SetDeckPage(std::int32_t(ClientPlayer().GetPlayerInfo().sel_deck_id));
    const LogicalSize& screen = LogicalScreenSize();
    cButtonBar* bar = Manager().ButtonBar();
    const std::int32_t barTop = std::int32_t(screen.height) - (bar != nullptr ? std::int32_t(bar->GetHeight()) : 0);
    // The view spans the screen (its deck centred on it) and stands on its
    // own bottom edge: centred, its bottom 11 pixels above the bar.
    m_deckView->SetPosition(0, barTop - 11 - std::int32_t(screen.height));
    m_deckView->UpdateDeckCostText();
    if (bar != nullptr) {
        bar->SetButtonEnable(kGroupDeck, kKeyStart, !m_deckView->IsDeckEmpty(m_deckView->PageList().GetCurrentPage()));
    }
    Manager().SwitchBarGroup(kGroupDeck);
    return true;
}

// Runs the deck choice for one frame. The player may turn the pages, so the start button is
// enabled or disabled anew from the page now shown, and an empty deck cannot be sent.
bool cAdventureMode::UpdateDeckChoice()
{
    cGameStateManager& manager = Manager();
    cButtonBar* bar = manager.ButtonBar();
    if (m_deckView == nullptr) {
        return true;
    }
    const std::int32_t page = m_deckView->PageList().GetCurrentPage();
    if (bar != nullptr) {
        bar->SetButtonEnable(kGroupDeck, kKeyStart, !m_deckView->IsDeckEmpty(page));
    }
    if (manager.IsBarButtonClicked(kGroupDeck, kKeyStart)) {
        // The page becomes m_deckId before SendStageStart, which copies it into the request. The
        // view can go first because the page was read at the top.
        m_deckId = std::uint16_t(page);
        m_deckView.reset();
        SendStageStart();
        // Written as the deck choice outright, so that UpdateStageStart can bring the player back
        // to the decks if the start is refused.
        m_previousMode = kModeDeckChoice;
        m_mode = kModeStageStart;
        return true;
    }
    if (manager.IsBarButtonClicked(kGroupDeck, kKeyLeave)) {
        // The party made for the stage goes too: left, it drew its page
        // number over the map.
        m_deckView.reset();
        m_partyView.reset();
        m_regionTitle.SetVisible(true);
        ClientPlayer().SetAssistantLine(u"");
        ShowStageList();
        if (cQuickDialog* quick = manager.QuickDialog()) {
            // Undoes the lock that StartStage put on the quick dialog.
            quick->SetMode(m_savedQuickMode);
        }
        m_mode = kModeStageList;
        return true;
    }
    return CheckTypeButtons();
}

// Sends the start request for m_selected. An index outside the list sends nothing. The callers set
// the mode themselves afterwards.
void cAdventureMode::SendStageStart()
{
    m_regionTitle.SetVisible(false);
    m_regionTitle.SetEnable(false);
    if (m_selected < 0 || m_selected >= std::int32_t(m_stages.size())) {
        return;
    }
    const StageListEntry& stage = m_stages[std::size_t(m_selected)];
    Msg::SelectAdventureStageReq request;
    request.region_id = m_region;
    request.stage_id = stage.stage_id;
    // These screens offer no friend's dragon.
    request.has_deck = stage.step < 0;
    request.deck_id = m_deckId;
    request.join = 0;
    cStdPacket packet(Msg::SelectAdventureStageReq::kId);
    request.Write(packet);
    Send(packet);
}

// Takes the server's state of the run, new or resumed, into the members and then draws it. The
// steps and the current step must be stored before ShowExploration, which builds the strip from
// them; the error and the waiting are cleared last, when the screen is ready for UpdateStageStart.
void cAdventureMode::ReadStageStart(cStdPacket& packet)
{
    m_regionButtons.clear();
    if (!ReplySucceeded(packet)) {
        return;
    }
    Msg::SelectAdventureStageAns answer;
    if (!ReadAnswer(answer, packet)) {
        return;
    }
    cPlayer& player = ClientPlayer();
    m_steps = answer.steps;
    m_step = answer.current_step;
    m_lostRun = answer.lost;
    // The player's data is copied, changed in one field and applied again, so that the other
    // fields keep their values.
    PlayerInfo info = player.GetPlayerInfo();
    info.token = answer.token;
    player.ApplyPlayerInfo(info);
    m_deckId = answer.deck_id;
    player.SetSelDeckID(answer.deck_id);
    m_friendJoin = answer.join != 0;
    m_friendParty.clear();
    if (m_friendJoin) {
        m_friendParty.push_back(answer.borrowed);
    }
    if (answer.stamina_paid > 0) {
        player.UseStamina(std::int16_t(answer.stamina_paid));
    }
    for (const Msg::PartyStatus& p : answer.party) {
        // A member of the party that is not among the player's dragons, such as a borrowed one, is
        // passed over.
        if (player.FindDragon(p.dragon_id) != nullptr) {
            player.SetDragonStatus(p.dragon_id, p.status);
        }
    }
    ShowExploration();
    m_error = 0;
    m_waiting = false;
}

void cAdventureMode::ShowExploration()
{
    ShowPointAnimation(true);
    m_mapLines[0].SetVisible(true);
    m_mapLines[1].SetVisible(true);
    if (m_selected >= 0 && m_selected < std::int32_t(m_stages.size())) {
        const std::u16string& name = m_stages[std::size_t(m_selected)].name;
        m_titleBar.EraseText();
        const std::int32_t width = m_titleBar.MeasureText(name);
        m_titleBar.DrawTextW((std::int32_t(m_titleBar.GetWidth()) - width) / 2,
                             (std::int32_t(m_titleBar.GetHeight()) - m_titleBar.GetLineHeight()) / 2, name, 0xFFFFFFFFu,
                             true, true);
    }
    m_titleBar.SetVisible(true);
    m_progress.SetVisible(true);
    m_compass.SetVisible(true);
    m_tiles.clear();
    m_markers.clear();
    // Must come before UpdateProgress, which works out its share from the number of tiles.
    BuildStrip();
    UpdateProgress();
    if (m_partyView != nullptr) {
        m_partyView->BuildItemButtons();
        m_partyView->ClearPetButtons();
        m_partyView->SetMode(kPetViewModeBrowse, true);
        if (m_friendJoin) {
            // A borrowed dragon is not in the player's own list, so the view is given its record
            // directly, with the region and stage it belongs to.
            m_partyView->SetPetRecords(m_friendParty, m_region, m_stages[std::size_t(m_selected)].stage_id);
        }
        const std::int32_t span = m_partyView->GetButtonsSpan();
        m_partyView->SetPosition((std::int32_t(LogicalScreenSize().width) - span) / 2, m_stepPanel.GetY() - 150);
        m_partyView->SetGaugeAnimation(true);
    }
}

// Makes a tile, a still marker and a motion for each step, with the same index in m_tiles,
// m_markers and m_motions. The tiles are placed here as if step 0 stood in the middle; LayoutStrip
// later shifts them so that the current step does.
bool cAdventureMode::BuildStrip()
{
    const LogicalSize& screen = LogicalScreenSize();
    for (std::size_t i = 0; i < m_steps.size(); ++i) {
        auto tile = std::make_unique<cImageBox>();
        auto marker = std::make_unique<cImageBox>();
        auto motion = std::make_unique<cAnimatedImageBox>();
        if (!tile->Create(m_renderer, 1, 1) || !marker->Create(m_renderer, 1, 1) || !motion->Create(m_renderer)) {
            return false;
        }
        if (!m_tileImages.empty()) {
            // The region's pictures repeat along the strip: with 3 of them, step 4 takes picture
            // 1. The normal picture becomes frame 0 and the lit one frame 1, the order
            // HighlightStep counts on.
            const RegionTileImages& images = m_tileImages[i % m_tileImages.size()];
            tile->AddImageFile(images.normal);
            tile->AddImageFile(images.focus);
        }
        tile->SetImageFrame(0, true);
        // A step's landscape: a text over the strip is across a picture.
        tile->SetIllustration(true);
        // Steps ahead bob their waiting sign (the clear step its own); steps
        // behind and the current one show their kind, still.
        const bool ahead = std::int32_t(i) > m_step;
        marker->AddImageFile(StepIcon(m_steps[i]));
        marker->SetImageFrame(0, true);
        marker->SetVisible(!ahead);
        if (ahead && !PlayWaiting(*motion, m_steps[i])) {
            return false;
        }
        const auto tw = std::int32_t(tile->GetWidth());
        // The width is known once the pictures are loaded. On a screen 1024 wide with tiles of
        // 200, tile 0 stands at 412 and tile 1 at 616.
        tile->SetPosition(std::int32_t(screen.width) / 2 - tw / 2 + (tw + kStagesTileGap) * std::int32_t(i),
                          std::int32_t(screen.height) / 2 - std::int32_t(tile->GetHeight()) / 2);
        m_tiles.push_back(std::move(tile));
        m_markers.push_back(std::move(marker));
        m_motions.push_back(std::move(motion));
    }
    CentreMarkers();
    HighlightStep();
    return true;
}

// Puts the markers and motions back on their tiles; needed after every move of the tiles, as
// nothing else ties them together. A marker is placed by its corner, a motion by the tile's
// centre: on a tile at x 412, 200 wide, a marker of 64 goes to 480 and the motion to 512.
void cAdventureMode::CentreMarkers()
{
    for (std::size_t i = 0; i < m_markers.size() && i < m_tiles.size(); ++i) {
        const cImageBox& tile = *m_tiles[i];
        cImageBox& marker = *m_markers[i];
        marker.SetPosition(tile.GetX() + (std::int32_t(tile.GetWidth()) - std::int32_t(marker.GetWidth())) / 2,
                           tile.GetY() + (std::int32_t(tile.GetHeight()) - std::int32_t(marker.GetHeight())) / 2);
        if (i < m_motions.size()) {
            m_motions[i]->SetPosition(tile.GetX() + std::int32_t(tile.GetWidth()) / 2,
                                      tile.GetY() + std::int32_t(tile.GetHeight()) / 2);
        }
    }
}

void cAdventureMode::HighlightStep()
{
    for (std::size_t i = 0; i < m_tiles.size(); ++i) {
        const bool current = std::int32_t(i) == m_step;
        // A tile without a second picture stays on frame 0 and is told apart by its full colour
        // alone.
        m_tiles[i]->SetImageFrame(current && m_tiles[i]->GetImageCount() > 1 ? 1 : 0, true);
        m_tiles[i]->SetColor(current ? 0xFFFFFFFFu : kStagesDimTile);
    }
}

// Centres the current step once the start was accepted, then decides how it is entered: the lost
// battle's question, a battle to fight, or a step that is simply shown.
void cAdventureMode::LayoutStrip()
{
    const LogicalSize& screen = LogicalScreenSize();
    std::int32_t shift = 0;
    for (std::size_t i = 0; i < m_tiles.size() && std::int32_t(i) < m_step; ++i) {
        // The widths and gaps of the steps before the current one. With tiles of 200 and a gap of
        // 4, step 2 shifts the strip by 408, which brings tile 2 from 820 to 412, the middle of a
        // 1024 screen.
        shift += std::int32_t(m_tiles[i]->GetWidth()) + kStagesTileGap;
    }
    for (std::size_t i = 0; i < m_tiles.size(); ++i) {
        const auto tw = std::int32_t(m_tiles[i]->GetWidth());
        m_tiles[i]->SetPosition(std::int32_t(screen.width) / 2 - tw / 2 + (tw + kStagesTileGap) * std::int32_t(i) -
                                    shift,
                                std::int32_t(screen.height) / 2 - std::int32_t(m_tiles[i]->GetHeight()) / 2);
    }
    CentreMarkers();
    HighlightStep();
    // A battle the party stands on but has not fought yet (a new run starts
    // on step 0, which may be a battle) is fought now; one already fought is
    // not fought again.
    const bool battle =
        m_step >= 0 && m_step < std::int32_t(m_steps.size()) && m_steps[std::size_t(m_step)] == kStepBattle;
    // Judged by the stage's entry in the list, as it was before this start. A new run has a step
    // below 0 there and so counts as not fought, whatever its last cleared step says.
    const bool fought = m_selected >= 0 && m_selected < std::int32_t(m_stages.size()) &&
                        m_stages[std::size_t(m_selected)].step >= 0 &&
                        m_stages[std::size_t(m_selected)].last_clear_step >= m_step;
    // A run left at its lost battle's question comes back to it, whether the
    // game was closed there or the map left: paid for or given up, never
    // fought again for nothing.
    if (battle && m_lostRun) {
        // Cleared as it is used, so that the question is put once for this reply.
        m_lostRun = false;
        ShowStepPanel(13);
        m_defeat = true;
        m_mode = kModeLostBattle;
        return;
    }
    // The argument says whether the step is merely resumed. It is false only for a battle not yet
    // fought, which makes EnterStep request the battle.
    EnterStep(!(battle && !fought));
}

// Acts on the outcome of the start request. On success LayoutStrip enters the step, which sets the
// next mode; on failure the way back depends on where the request came from.
bool cAdventureMode::UpdateStageStart()
{
    cGameStateManager& manager = Manager();
    switch (m_error) {
    case kNoFailure:
        manager.SetButtonBarInput(false);
        manager.SetButtonBarVisible(false);
        LayoutStrip();
        manager.PlayBgm(1, true);
        return true;
    case eBRPE_WRONG_STATE:
        manager.ShowText(std::int32_t(kTextLevelServer));
        m_error = 0;
        // The deck view was thrown away when the request was sent, so it is built again. From the
        // list the stages are requested anew, since the server's state differs from what the cards
        // show.
        if (m_previousMode == kModeDeckChoice) {
            BuildDeckView();
            m_mode = kModeDeckChoice;
        } else if (m_previousMode == kModeStageList) {
            RequestStages();
        } else {
            m_mode = kModeHalted;
        }
        return true;
    case eBRPE_OUT_OF_STEP:
        manager.ShowText(std::int32_t(kTextClosed));
        m_error = 0;
        m_leaveToTown = true;
        LeaveExploration(true);
        return true;
    default:
        HandleError(kModeHalted);
        return true;
    }
}

} // namespace Lumra
