/*
 * Runs a screen that lays out dragons as buttons on a paged list and opens a detail panel with a
 * live model for the picked one. The kind given to Init (party, deck, habitat or book) settles
 * pictures, slot counts and placement; entering browse mode then builds the buttons. Each frame
 * Update feeds the input events to the controls first and lets the handler of the current mode
 * read their states afterwards, while Render draws the same controls. The selected id, index and
 * own flag are shared by browsing, the detail panel and renaming. The filters never destroy
 * buttons: they collect the matching ones and pass them to Relist, which refills the page list.
 */
#include "client/pets/PetSelectView.h"

#include "client/core/ScreenKit.h"
#include "client/core/ClientHost.h"
#include "client/core/GameStateManager.h"
#include "client/core/Player.h"
#include "client/core/QuickDialog.h"
#include "client/core/TextEllipsis.h"
#include "gamedata/InjectionEntry.h"
#include "client/pets/Pet.h"
#include "client/pets/PetButton.h"
#include "client/pets/PetPanelKit.h"
#include "client/pets/PetViewArt.h"
#include "framework/SingleTone.h"
#include "gamedata/GameManager.h"
#include "graphics/SkelAnimBone.h"
#include "graphics/SkelAnimSkin.h"
#include "sound/Sound.h"
#include "ui/ScreenBox.h"
#include "ui/UIManager.h"

#include <algorithm>
#include <cmath>

namespace Lumra {

cPetSelectView::cPetSelectView() = default;

cPetSelectView::~cPetSelectView()
{
    cPetSelectView::Release();
}

std::string cPetSelectView::Font(std::int32_t style) const
{
    return Game().GetFontFile(style, 0);
}

bool cPetSelectView::Init(cClientHost* app, cRenderer* target, std::int32_t viewKind)
{
    if (app == nullptr || target == nullptr) {
        return false;
    }
    // Buttons from an earlier use go first, since they were built for the old kind.
    ClearPetButtons();
    // Set before the Build calls below, which choose images, sizes and slot counts by it; the same
    // goes for the application and renderer.
    kind = viewKind;
    if (kind == kPetViewParty) {
        thumbInsetX = thumbInsetY = 10;
    } else {
        thumbInsetX = thumbInsetY = 4;
    }
    application = app;
    renderer = target;
    if (!BuildControls() || !BuildPageList()) {
        return false;
    }
    // Dark ink: the page number sits on the list's cream frame.
    pageList.SetPageTextColor(kPetCreamInk);
    pageList.SetPageBoxOffset(-5);
    // Places everything at the position already held, now that the controls exist: SetPosition
    // works from the heights of the title bar, the list frame and the space button.
    SetPosition(position[0], position[1]);
    // UpdateMode does nothing in this mode. The dragon buttons come with browse mode, through
    // EnterBrowse.
    return SetMode(kPetViewModeNone, true);
}

// Creates the controls around the page list and stops at the first one that fails. What was made
// by then is left for Release to let go.
bool cPetSelectView::BuildControls()
{
    const LogicalSize& screen = LogicalScreenSize();
    const std::string font = Font(1);
    // The application's factory comes first, then the manager's. The result can still be null,
    // which BuildDimBoxesAndSounds takes as a view without sounds of its own.
    cSoundFactory* soundFactory =
        application->SoundFactory() != nullptr ? application->SoundFactory() : Manager().Sounds();

    if (!spaceButton.Create(renderer, 100, 64) || !spaceButton.SetImageFile(0, kSpaceButtonImage) ||
        !spaceButton.LoadFont(font, 14) || !SetPanelPressSound(spaceButton, kSpaceSound, soundFactory)) {
        return false;
    }
    // The 100 by 64 given to Create is only a starting size. The button takes its picture's size
    // here, which SetPosition needs to keep it 16 from the right edge.
    spaceButton.SizeToImage();
    if (!detail.Build(renderer, font, soundFactory) || !geneInfo.Build(renderer, font, soundFactory) ||
        !geneInfo.BuildMarks(renderer, font)) {
        return false;
    }
    if (!modelAnimation.Create(renderer)) {
        return false;
    }
    if (!deckPanel.Build(renderer, font)) {
        return false;
    }
    if (!titleText.Create(renderer, 100, 64) || !titleText.LoadFont(font, 20)) {
        return false;
    }
    titleText.SetTextStyle(kTextShadow);
    titleText.SetOutlineColor(0xFF000000u);
    // These three kinds get a picture behind the title. Any other kind, the party among them,
    // shows bare text.
    if (kind == kPetViewDeck || kind == kPetViewHabitat || kind == kPetViewBook) {
        titleText.SetPlate(true);
        if (!titleText.SetImageFile(0, kind == kPetViewDeck ? kDeckTitleImage : kBottomMenuImage)) {
            return false;
        }
        titleText.SizeToImage();
    } else {
        titleText.SetTextOnly(true);
    }
    // The bar spans the screen but keeps its own height, which SetPosition subtracts to stand the
    // list on top of it.
    titleText.SetSize(screen.width, titleText.GetHeight());
    return BuildDetailControls(font, soundFactory);
}

bool cPetSelectView::BuildPageList()
{
    const LogicalSize& screen = LogicalScreenSize();
    const std::string font = Font(1);
    // The width is rounded and the height below is cut off: a 1024 by 768 screen gives 819 by 614.
    // The party has a fixed height of 114 for its single row.
    const std::int32_t width = std::int32_t(std::lround(0.8 * screen.width));
    const std::int32_t height = kind == kPetViewParty ? 114 : std::int32_t(0.8 * screen.height);
    // The list reads the frame's mouse from the window the game runs in.
    cAPI* window = application->Window() != nullptr ? application->Window() : Manager().Window();
    if (!pageList.Create(window, renderer, width, height, font, 18, font, 16)) {
        return false;
    }
    if (kind != kPetViewParty) {
        if (!pageList.SetFrameImage(kind == kPetViewDeck ? kDeckBackImage : kHabitatBackImage) ||
            !pageList.SetPrevButtonImage(kPrevButtonImage) || !pageList.SetNextButtonImage(kNextButtonImage)) {
            return false;
        }
        // The list was created at 0.8 of the screen's width, but its frame picture is stretched
        // over the whole width; only the height is kept.
        pageList.Frame().Resize(std::int32_t(screen.width), pageList.Frame().GetHeight());
        if (kind == kPetViewDeck) {
            if (!pageList.CreateDecoration()) {
                return false;
            }
            pageList.SetDecorationOffset(pageList.GetDecorationOffsetX(), 56);
        }
    } else {
        pageList.Frame().SetVisible(false);
        // The party has no pictures for turning pages (its one page needs
        // none): without them the buttons would draw as blank boxes.
        pageList.PageBox().SetButtonsShown(false);
        // Nor its count: a "1/1" would stand alone over the map.
        pageList.PageBox().SetLabelShown(false);
    }
    switch (kind) {
    case kPetViewDeck: {
        DeckInfo deck;
        const auto deckId = std::uint16_t(ClientPlayer().GetPlayerInfo().sel_deck_id);
        // Four slots stand in when the chosen deck is not found. A deck that is found but has size
        // 0 still gets one column, so the column count is never below 1.
        std::int32_t slots = 4;
        if (Game().GetDeckInfoByID(deckId, deck)) {
            slots = std::max<std::int32_t>(1, deck.size);
        }
        pageList.SetColumnCount(slots);
        pageList.SetRowCount(1);
        // The four slots of a deck form a diamond: right, top, bottom, left,
        // the bottom one ending above the page number under it.
        const std::int32_t g = std::int32_t(screen.width) / 2 - 66;
        // On a screen 1024 wide g is 512 - 66 = 446, so the slots stand at x 622, 446, 446 and
        // 270: the side slots lie 176 to either side of the middle pair.
        pageList.SetCustomPositions({{g + 176, 80}, {g, 4}, {g, 152}, {g - 176, 80}});
        if (pageList.Decoration() != nullptr) {
            // Centres the decoration and leaves its y at the 56 set above. With a screen 1024 wide
            // and a decoration of 300, x becomes 512 - 150 = 362.
            pageList.SetDecorationOffset(std::int32_t(screen.width) / 2 -
                                             std::int32_t(pageList.Decoration()->GetWidth()) / 2,
                                         pageList.GetDecorationOffsetY());
        }
        break;
    }
    case kPetViewParty:
        pageList.SetColumnCount(4);
        pageList.SetRowCount(1);
        break;
    default:
        // Eight columns by two rows make 16 dragons to a page.
        pageList.SetColumnCount(8);
        pageList.SetRowCount(2);
        break;
    }
    // Comes last, so the layout is worked out from the column and row counts and the custom
    // positions set above.
    return pageList.UpdateLayout();
}

bool cPetSelectView::BuildDetailControls(const std::string& font, cSoundFactory* soundFactory)
{
    // The sorting control is built for every kind, but is told here whether this kind sorts at
    // all: only the habitat and the book do.
    const bool sorted = kind == kPetViewHabitat || kind == kPetViewBook;
    return sorting.Build(renderer, font, soundFactory, sorted, kind == kPetViewBook) &&
           nameEntry.Build(renderer, font, soundFactory) && BuildDimBoxesAndSounds(soundFactory);
}

bool cPetSelectView::BuildDimBoxesAndSounds(cSoundFactory* soundFactory)
{
    const LogicalSize& screen = LogicalScreenSize();
    if (!dimBox.Create(renderer, screen.width, screen.height) ||
        !menuDimBox.Create(renderer, screen.width, screen.height)) {
        return false;
    }
    dimBox.SetColor(0xB4000000u);
    // The view under a popup's dim stays under it, whatever its depths.
    dimBox.SetCovering(true);
    menuDimBox.SetColor(0x96000000u);
    Show(dimBox, false);
    Show(menuDimBox, false);
    sounds.clear();
    // Having no factory is not an error: the list of sounds stays empty and the loop over it in
    // Update has nothing to do. A sound that fails to load does fail the build.
    if (soundFactory == nullptr) {
        return true;
    }
    for (const char16_t* file : {kSelectSound, kPotionSound, kButtonSound}) {
        auto sound = std::make_unique<cSound>();
        if (!sound->Load(soundFactory, file, 0)) {
            return false;
        }
        sounds.push_back(std::move(sound));
    }
    return true;
}

// Stores the position and lays out every control from it. The page list goes first because the
// space button, the sorting control and the deck panel are placed from its top edge.
bool cPetSelectView::SetPosition(std::int32_t x, std::int32_t y)
{
    position[0] = x;
    position[1] = y;
    const LogicalSize& screen = LogicalScreenSize();
    const auto W = std::int32_t(screen.width);
    const auto H = std::int32_t(screen.height);
    // The list sits at the bottom of the screen over its caption bar; the
    // detail panel fills the top.
    const std::int32_t barHeight = titleText.IsCreated() ? std::int32_t(titleText.GetHeight()) : 0;
    // The party list hangs from the given y and is centred: a frame of 819 on a screen of 1024
    // starts at x + 102.
    if (kind == kPetViewParty) {
        pageList.SetPosition(x + (W - pageList.Frame().GetWidth()) / 2, y);
    } else {
        // With a screen 768 high, a bar of 64 and a frame of 200, the list starts at y + 504 and
        // ends where the bar begins.
        pageList.SetPosition(x, y + H - barHeight - pageList.Frame().GetHeight());
    }
    const std::int32_t listTop = pageList.GetY();
    titleText.SetPosition(x, y + H - barHeight);
    spaceButton.SetPosition(x + W - std::int32_t(spaceButton.GetWidth()) - 16,
                            listTop - std::int32_t(spaceButton.GetHeight()));
    sorting.PlaceOver(x, listTop);
    deckPanel.Place(x, listTop, W);

    PlaceDetailPanel(x, y);
    return true;
}

// Passes the frame's events down the controls in a fixed order. The first control that reports
// failure ends the chain, so those after it get no events in that frame.
bool cPetSelectView::FeedControls(const UIInputEvent* events, int count)
{
    bool ok = pageList.ProcessInput() && deckPanel.FeedIconAndTag(events, count) && geneInfo.Update(events, count) &&
              spaceButton.ProcessInput(events, count) && deckPanel.FeedCost(events, count) &&
              titleText.ProcessInput(events, count) && detail.FeedCard(events, count) &&
              geneInfo.FeedButton(events, count);
    // The model takes no events, only its step for the frame. It is null while no dragon is shown.
    ok = ok && (petModel == nullptr || petModel->Update());
    ok = ok && detail.FeedWindow(events, count, tabsLocked == 0) && modelAnimation.ProcessInput(events, count) &&
         nameEntry.Update(events, count) && menuDimBox.ProcessInput(events, count);
    ok = ok && detail.FeedGeneMarks(events, count);
    ok = ok && geneInfo.FeedMarks(events, count);
    ok = ok && dimBox.ProcessInput(events, count);
    return ok && itemStrip.Feed(events, count);
}

bool cPetSelectView::Update()
{
    // While a reply is awaited nothing is fed and the result is false, whereas an inactive view
    // below returns true. A caller must not read every false as a broken control.
    if (waitingReply != 0) {
        return false;
    }
    if (active == 0) {
        return true;
    }
    cGameStateManager* manager = &Manager();
    const UIInputEvent* events = manager->FrameEvents();
    // With no event array the count is zero, and the test on events[0] further down relies on that
    // count.
    const int count = events != nullptr ? manager->FrameEventCount() : 0;
    for (const auto& sound : sounds) {
        if (!sound->Update()) {
            return false;
        }
    }
    if (!sorting.Feed(events, count) || !detail.FeedStatus(events, count)) {
        return false;
    }
    // An open sorting control has the frame to itself: the list and the panel under it get no
    // events, and its new choice is taken up only once it has closed.
    if (sorting.IsOpen()) {
        return true;
    }
    // The page is remembered before feeding because the list turns its pages inside ProcessInput;
    // comparing afterwards is how the turn is noticed.
    const std::int32_t page = pageList.GetCurrentPage();
    if (!FeedControls(events, count)) {
        return false;
    }
    if (pageList.GetCurrentPage() != page) {
        ShowCurrentPage();
    }
    if (sorting.TakeNewChoice()) {
        SortPets();
    }
    // In a modal detail, releasing the left button outside the board closes the panel, unless the
    // name entry or gene window is open. Only the first event of the frame is looked at.
    if (options.modalDetail && petModel != nullptr && count > 0 && events[0].code == kMouseLeftReleased &&
        !nameEntry.IsShown() && geneInfo.Closed() && !detail.Board().HitTest(events[0].x, events[0].y)) {
        const bool onButton = std::any_of(petButtons.begin(), petButtons.end(), [&](const cPetButton* button) {
            // Buttons of other pages are hidden, so a release where one of them stands counts as
            // outside.
            return button->IsVisible() && button->HitTest(events[0].x, events[0].y);
        });
        if (!onButton) {
            HideDetail();
            // Must go with HideDetail: UpdateBrowse opens the detail again for a button that is
            // still in the selected state.
            ResetButtons();
        }
    }
    // Runs after the feeding, because the mode handlers ask the controls for the clicks and
    // selections of this same frame.
    return UpdateMode(events, count);
}

bool cPetSelectView::Render()
{
    if (visible == 0) {
        return true;
    }
    cUIManager* ui = &UiManager();
    // The model is rendered between the panel's board and its tab window. The dim box comes after
    // the list and the panel, but before the name entry and the gene window.
    bool ok = menuDimBox.Render() && pageList.Render() && spaceButton.Render() && deckPanel.Render() &&
              titleText.Render() && detail.RenderBoard();
    ok = ok && (petModel == nullptr || petModel->Render());
    ok = ok && detail.RenderWindow() && itemStrip.Render() && detail.RenderTabs();
    ok = ok && geneInfo.RenderButton() && detail.RenderGauges() && sorting.Render() && dimBox.Render() &&
         nameEntry.Render();
    std::vector<PuppetQuad> pops;
    ok = ok && modelAnimation.Render(pops) && geneInfo.Render() && geneInfo.RenderMarks();
    static_cast<void>(ui);
    return ok;
}

bool cPetSelectView::Release()
{
    // A reply still on its way must not reach a view that is gone.
    RestoreHandler();
    // Update refuses to run while this is set, so a view built again after Release would otherwise
    // stay stuck.
    waitingReply = 0;
    sounds.clear();
    // The list lets go of its buttons before they go, so no page label is
    // drawn again (a view released at the process's end may outlive the fonts).
    pageList.Release();
    ClearPetButtons();
    spaceButton.Release();
    titleText.Release();
    deckPanel.Release();
    sorting.Release();
    detail.Release();
    petModel.reset();
    modelAnimation.Release();
    nameEntry.Release();
    geneInfo.Release();
    dimBox.Release();
    menuDimBox.Release();
    ClearItemButtons();
    bookTypes.clear();
    return true;
}

// With enter set, the step that opens the mode runs first, and if it fails the old mode stays.
// That step still sees the old mode, and a mode it set itself would be overwritten at the end.
// Without enter only the mode changes.
bool cPetSelectView::SetMode(std::int32_t next, bool enter)
{
    if (enter && next >= kPetViewModeBrowse && next <= kPetViewModeGeneInfo) {
        bool entered = false;
        switch (next) {
        case kPetViewModeBrowse:
            entered = EnterBrowse();
            break;
        case kPetViewModeRename:
            entered = EnterRename();
            break;
        case kPetViewModeRenameOut:
            entered = RequestRename();
            break;
        case kPetViewModeUseItemOut:
            entered = RequestUseItem();
            break;
        case kPetViewModeExpandOut:
            entered = RequestHabitatExpansion();
            break;
        case kPetViewModeFriendItemOut:
            entered = RequestUseItemForFriend();
            break;
        // Stands for the gene window, the end of the range tested above. A new mode numbered
        // inside that range needs its own case, or it would open the gene window.
        default:
            entered = OpenGeneInfo();
            break;
        }
        if (!entered) {
            return false;
        }
    }
    mode = next;
    return true;
}

bool cPetSelectView::UpdateMode(const UIInputEvent* events, int count)
{
    switch (mode) {
    case kPetViewModeBrowse:
        return UpdateBrowse(events, count);
    case kPetViewModeRename:
        return UpdateRename(events, count);
    case kPetViewModeRenameOut:
        return FinishRename();
    case kPetViewModeUseItemOut:
    // Using an item on one's own dragon and on a friend's start with different requests but finish
    // in the same way.
    case kPetViewModeFriendItemOut:
        return FinishUseItem();
    case kPetViewModeExpandOut:
        return FinishHabitatExpansion();
    case kPetViewModeGeneInfo:
        return UpdateGeneInfo(events, count);
    default:
        return true;
    }
}

bool cPetSelectView::EnterBrowse()
{
    switch (kind) {
    case kPetViewHabitat:
        return BuildHabitatButtons();
    case kPetViewParty:
        return BuildPartyButtons();
    case kPetViewBook:
        return BuildBookButtons();
    case kPetViewDeck:
        return BuildDeckButtons();
    // An unknown kind has no buttons to build; the false makes SetMode keep the old mode.
    default:
        return false;
    }
}

bool cPetSelectView::UpdateBrowse(const UIInputEvent*, int)
{
    // The first button in the selected state becomes the selection and the rest are not looked at.
    // An empty slot closes the panel instead of opening it.
    if (options.trackSelection) {
        detailShown = 0;
        for (std::size_t i = 0; i < petButtons.size(); ++i) {
            cPetButton& button = *petButtons[i];
            if (button.GetState() != kControlSelected) {
                continue;
            }
            selectedPetId = button.GetPetId();
            ownSelected = button.IsOwn() ? 1 : 0;
            selectedIndex = std::int32_t(i);
            detailShown = 1;
            if (button.IsEmpty()) {
                HideDetail();
            } else if (!ShowSelectedDetail()) {
                return false;
            }
            break;
        }
    }
    if (detail.NameClicked()) {
        // Only the player's own dragons can be renamed, and one that has not hatched gets a
        // message instead. On another's dragon the click does nothing, yet it still ends this
        // frame's handling.
        if (ownSelected != 0) {
            std::uint8_t hatched = 0;
            if (ClientPlayer().IsDragonHatching(selectedPetId, hatched) && hatched == 0) {
                ShowMessageBox(TextOf(283), 0, 0xFFFFFFFFu);
            } else {
                SetMode(kPetViewModeRename, true);
            }
        }
        return true;
    }
    if (spaceButton.GetState() == kControlClicked) {
        return ConfirmHabitatExpansion();
    }
    if (geneInfo.ButtonClicked()) {
        SetMode(kPetViewModeGeneInfo, true);
        return true;
    }
    if (const UsableItemEntry* pressed = itemStrip.TakePressed()) {
        return PickItem(*pressed);
    }
    for (std::int32_t tab = kDetailTabInfo; tab <= kDetailTabItems; ++tab) {
        if (detail.IsTabSelected(tab) && !ShowPetDetail(tab)) {
            return false;
        }
    }
    if (kind == kPetViewDeck && (pageList.PageBox().PrevButton().GetState() == kControlClicked ||
                                 pageList.PageBox().NextButton().GetState() == kControlClicked)) {
        UpdateDeckPageTitle();
        return true;
    }
    return true;
}

// Shows the items of the current page and hides the others. Call it after any change of page or
// list, since the visible flag also decides which buttons count as hit in Update.
bool cPetSelectView::ShowCurrentPage()
{
    const std::vector<cButton*> page = pageList.PageItems();
    for (cButton* item : pageList.Items()) {
        item->SetVisible(std::find(page.begin(), page.end(), item) != page.end());
    }
    return pageList.NotifyItems();
}

// The pointer leads into petRecords, so it must not be kept across a change to that list such as
// ForgetRecords. An unknown id gives null.
const DragonInfo* cPetSelectView::FindRecord(std::uint32_t petId) const
{
    const auto it = std::find_if(petRecords.begin(), petRecords.end(),
                                 [petId](const DragonInfo& record) { return record.id == petId; });
    return it != petRecords.end() ? &*it : nullptr;
}

void cPetSelectView::ForgetRecords()
{
    petRecords.clear();
    ownSelected = 0;
}

void cPetSelectView::SetRecordCondition(std::size_t index, std::int32_t hp, std::int32_t mp)
{
    // An index past the end is ignored, and unchanged values return early so the bar is not
    // refreshed for nothing. The same index goes on to UpdateHpMpBar, so records and bars must
    // keep one order.
    if (index >= petRecords.size()) {
        return;
    }
    DragonStatus& status = petRecords[index].status;
    if (status.current_hp == hp && status.current_mp == mp) {
        return;
    }
    status.current_hp = hp;
    status.current_mp = mp;
    // Also shows or hides the button's retire mark.
    UpdateHpMpBar(std::int32_t(index));
}

bool cPetSelectView::ShowDetailControls(bool show)
{
    detail.Show(show);
    geneInfo.ShowButton(show);
    return true;
}

bool cPetSelectView::ShowSelectedDetail()
{
    ShowDetailControls(true);
    const LogicalSize& screen = LogicalScreenSize();
    // Replaces the model shown before. Each failure up to the model's creation resets it to null,
    // since Update and Render use whatever model is set.
    petModel = std::make_unique<cPet>();
    bool hatched = false;
    if (ownSelected != 0) {
        std::uint8_t flag = 0;
        if (!petModel->Init(renderer, selectedPetId, true, nullptr, 0) ||
            !ClientPlayer().IsDragonHatching(selectedPetId, flag)) {
            petModel.reset();
            return false;
        }
        // Despite its name, a nonzero hatching flag is treated as already hatched, here and in the
        // rename check of UpdateBrowse.
        hatched = flag != 0;
    } else {
        // A dragon that is not the player's own is built from the genome and type in its record;
        // without a record the detail cannot open.
        const DragonInfo* record = FindRecord(selectedPetId);
        if (record == nullptr || !petModel->Init(renderer, selectedPetId, false, &record->genome, record->type)) {
            petModel.reset();
            return false;
        }
        hatched = record->is_hatching != 0;
    }
    detail.ShowNameButton(hatched);
    if (!petModel->CreateModel(hatched ? 2 : 1)) {
        petModel.reset();
        return false;
    }
    cSkelAnimSkin& skin = petModel->Skin();
    // Above the board and its stage, among the panel's controls.
    const cImageBox& window = detail.TabWindow();
    const cImageBox& board = detail.Board();
    skin.SetPartsDepth(window.GetDepth() + 1);
    // The dragon stands left of the tab window, on the board's ground.
    const float rootX = float(window.GetX() / 2) - float(screen.width) / 2;
    // Both coordinates are measured from the middle of the screen. With the tab window at x 400 on
    // a screen 1024 wide, rootX is 200 - 512 = -312; with the board ending at 440 on a height of
    // 768, rootY is 440 - 384 - 20 = 36.
    const float rootY = float(board.GetY() + std::int32_t(board.GetHeight())) - float(screen.height) / 2 - 20;
    skin.SetBonePosition(rootX, rootY, u"root");
    skin.UpdatePose(true);
    if (cSkelAnimBone* main = skin.MainSkeleton()) {
        main->UpdateWorldTransforms();
    }
    modelAnimation.SetPosition(window.GetX() / 2, board.GetY() + std::int32_t(board.GetHeight()) / 2);
    detail.SelectTab(kDetailTabInfo);
    if (!ShowPetDetail(detailTab)) {
        return false;
    }
    detail.SetElement(petModel->GetAttribute());
    SetPosition(position[0], position[1]);
    // Failed openings return before this line and so do not lock the menu.
    LockMenuForDetail(true);
    return true;
}

// Leaves the selected id, index and own flag as they are, and the buttons' states too; a caller
// that wants the button let go as well also calls ResetButtons.
bool cPetSelectView::HideDetail()
{
    ShowDetailControls(false);
    detail.ShowNameButton(false);
    itemStrip.Hide();
    petModel.reset();
    LockMenuForDetail(false);
    return true;
}

void cPetSelectView::LockMenuForDetail(bool open)
{
    // Without the modal option the quick menu and its dim box are never touched, on opening or on
    // closing.
    if (!options.modalDetail) {
        return;
    }
    if (cQuickDialog* menu = Manager().QuickDialog()) {
        menu->SetEnable(!open);
    }
    Show(menuDimBox, open);
}

bool cPetSelectView::ResetButtons()
{
    for (cPetButton* button : petButtons) {
        button->Reset();
    }
    return true;
}

bool cPetSelectView::SelectPet(std::uint32_t petId)
{
    for (std::size_t i = 0; i < petButtons.size(); ++i) {
        cPetButton& button = *petButtons[i];
        // A button that a filter took off the page list is passed over, as it has no page to turn
        // to. If nothing matches, the selection stays and the result is still true.
        if (button.GetPetId() != petId || !pageList.Contains(&button)) {
            continue;
        }
        SelectButton(i);
        break;
    }
    return true;
}

// The button's dragon becomes the selection, on its page.
void cPetSelectView::SelectButton(std::size_t index)
{
    cPetButton& button = *petButtons[index];
    button.Select(true);
    selectedPetId = button.GetPetId();
    ownSelected = button.IsOwn() ? 1 : 0;
    selectedIndex = std::int32_t(index);
    // The page has to turn before ShowCurrentPage, which takes the visible buttons from the page
    // now set.
    pageList.ShowItemPage(&button);
    ShowCurrentPage();
    UpdateDeckPageTitle();
}

bool cPetSelectView::RemovePetFromList(std::uint32_t petId)
{
    for (cPetButton* button : petButtons) {
        if (button->GetPetId() == petId) {
            // The button leaves only the page list. It stays in petButtons, so a later filter can
            // list it again.
            pageList.RemoveItem(button);
            break;
        }
    }
    return HideDetail();
}

bool cPetSelectView::SetButtonPetId(std::int32_t index, std::uint32_t petId)
{
    if (index < 0 || std::size_t(index) >= petButtons.size()) {
        return false;
    }
    petButtons[std::size_t(index)]->SetPetId(petId);
    return true;
}

bool cPetSelectView::IsHatchedButton(const cPetButton& button, std::uint16_t* type) const
{
    if (button.IsEmpty()) {
        return false;
    }
    cPlayer& player = ClientPlayer();
    const DragonInfo* dragon = player.FindDragon(button.GetPetId());
    if (dragon == nullptr) {
        return false;
    }
    // The type is written for an egg too, although the result is then false. It stays untouched
    // for an empty button or a dragon the player does not have.
    if (type != nullptr) {
        *type = dragon->type;
    }
    return dragon->is_hatching != 0;
}

bool cPetSelectView::Relist(const std::vector<cPetButton*>& buttons)
{
    pageList.RemoveAllItems();
    ResetButtons();
    // ShowCurrentPage reaches only buttons in the list, so those left out must be hidden here. If
    // 3 of 20 match, the other 17 would otherwise keep the state they had.
    for (cPetButton* button : petButtons) {
        button->SetVisible(false);
    }
    for (cPetButton* button : buttons) {
        pageList.AddItem(button);
    }
    // Back to the first page, because the page shown before may not exist in a shorter list.
    pageList.PageBox().SetCurrentPage(0);
    pageList.PageBox().UpdateLabel();
    pageList.ArrangeItems();
    ShowCurrentPage();
    if (kind == kPetViewDeck) {
        UpdateDeckPageTitle();
    }
    return SortPets();
}

bool cPetSelectView::FilterByType(std::uint16_t petType)
{
    std::vector<cPetButton*> matching;
    for (cPetButton* button : petButtons) {
        std::uint16_t type = 0;
        if (IsHatchedButton(*button, &type) && type == petType) {
            matching.push_back(button);
        }
    }
    return Relist(matching);
}

bool cPetSelectView::FilterHatched(bool includeEggs)
{
    std::vector<cPetButton*> matching;
    for (cPetButton* button : petButtons) {
        // With eggs included, any button that is not empty passes; without them, only hatched
        // dragons the player owns.
        if (!button->IsEmpty() && (includeEggs || IsHatchedButton(*button, nullptr))) {
            matching.push_back(button);
        }
    }
    return Relist(matching);
}

bool cPetSelectView::FilterInjectionDonors(std::uint16_t petType)
{
    std::vector<InjectionEntry> entries;
    if (!Game().GetInjectionInfo(petType, entries) || entries.empty()) {
        // With no donor entries the list is emptied rather than left showing the earlier choice,
        // and the false tells the caller so.
        Relist({});
        return false;
    }
    std::vector<cPetButton*> matching;
    for (const InjectionEntry& entry : entries) {
        for (cPetButton* button : petButtons) {
            std::uint16_t type = 0;
            // Two entries may name the same donor type; the search keeps a button from being
            // listed twice.
            if (IsHatchedButton(*button, &type) && type == entry.injection_id &&
                std::find(matching.begin(), matching.end(), button) == matching.end()) {
                matching.push_back(button);
            }
        }
    }
    return Relist(matching);
}

// The dragon itself is not counted: with three hatched dragons of one type, asking for one of them
// gives 2. If its type is unknown, count keeps its old value.
bool cPetSelectView::CountSameTypeHatched(std::uint32_t petId, std::int32_t& count)
{
    std::uint16_t type = 0;
    if (!ClientPlayer().GetDragonType(petId, type)) {
        return false;
    }
    count = 0;
    for (cPetButton* button : petButtons) {
        std::uint16_t other = 0;
        if (button->GetPetId() != petId && IsHatchedButton(*button, &other) && other == type) {
            ++count;
        }
    }
    return true;
}

bool cPetSelectView::CountInjectionDonors(std::uint32_t petId, std::int32_t& count)
{
    std::uint16_t type = 0;
    std::vector<InjectionEntry> entries;
    // Unlike in FilterInjectionDonors, an empty list of entries is no failure here: the result is
    // true with a count of 0.
    if (!ClientPlayer().GetDragonType(petId, type) || !Game().GetInjectionInfo(type, entries)) {
        return false;
    }
    count = 0;
    for (const InjectionEntry& entry : entries) {
        for (cPetButton* button : petButtons) {
            std::uint16_t other = 0;
            if (button->GetPetId() != petId && IsHatchedButton(*button, &other) && other == entry.injection_id) {
                ++count;
            }
        }
    }
    return true;
}

} // namespace Lumra
