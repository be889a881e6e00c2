/*
 * Runs the town screen on which the player looks through quests, takes up new ones and carries
 * started ones further. A mode number steers it: Update hands the input to the lists, UpdateMode
 * reads the resulting clicks, and SetMode runs the next mode's entry action and stores the mode
 * only if that succeeds. Entering a list copies the matching client events into m_quests and
 * builds one entry for each in the same order, so m_selected serves as an index into both.
 * Accepting and advancing send the same start request and are left again on the next run of
 * UpdateMode.
 */
#include "client/town/FreeCompany.h"

#include "client/core/UiLook.h"
#include "client/core/BarButtons.h"
#include "client/core/ScreenKit.h"

#include "client/core/ClientEvent.h"
#include "client/core/ClientEventManager.h"
#include "client/core/GameStateFactory.h"
#include "client/core/GameStateManager.h"
#include "client/core/Player.h"
#include "client/core/QuickDialog.h"
#include "client/core/TextEllipsis.h"
#include "client/social/QuestBoard.h"
#include "client/social/TalkManager.h"
#include "framework/SingleTone.h"
#include "framework/StringUtil.h"
#include "framework/Text.h"
#include "gamedata/GameManager.h"
#include "gamedata/messages/EventMessages.h"
#include "ui/Button.h"
#include "ui/ButtonBar.h"
#include "ui/ScreenBox.h"
#include "ui/TextFit.h"

namespace Lumra {
namespace {

// The screen reads the clicks itself: the buttons do nothing of their own.
using F = cFreeCompany;
// The back key occurs in all four groups, so a click or an alarm text is addressed by group and
// key together, never by key alone.
const BarButton kCompanyBarButtons[] = {
    {F::kGroupMain, F::kKeyStarted, u"ResourceFiles/Buttons/3_1.lsf", 116, F::kSelectSound},
    {F::kGroupMain, F::kKeyNew, u"ResourceFiles/Buttons/3_2.lsf", 117, F::kSelectSound},
    {F::kGroupMain, F::kKeyBack, u"ResourceFiles/Buttons/0_2.lsf", 86, F::kBackSound},
    {F::kGroupNew, F::kKeyBack, u"ResourceFiles/Buttons/0_3.lsf", 91, F::kBackSound},
    {F::kGroupReward, F::kKeyAccept, u"ResourceFiles/Buttons/0_5.lsf", 119, F::kSelectSound},
    {F::kGroupReward, F::kKeyBack, u"ResourceFiles/Buttons/0_6.lsf", 120, F::kBackSound},
    {F::kGroupStarted, F::kKeyBack, u"ResourceFiles/Buttons/0_3.lsf", 91, F::kBackSound},
};

constexpr char16_t kPrevImage[] = u"ResourceFiles/Common/prev_btn01.lsf";
constexpr char16_t kNextImage[] = u"ResourceFiles/Common/next_btn01.lsf";
constexpr char16_t kQuestFrame[] = u"ResourceFiles/Shop/FreeCompany/quest_dlg.lsf";
constexpr char16_t kQuestItem[] = u"ResourceFiles/Shop/FreeCompany/quest_btn.lsf";
constexpr char16_t kStartedFrame[] = u"ResourceFiles/Shop/MakingDlg/making_dlg.lsf";
constexpr char16_t kStartedItem[] = u"ResourceFiles/Shop/MakingDlg/making_btn.lsf";
constexpr char16_t kRewardTopImage[] = u"ResourceFiles/Shop/FreeCompany/quest_wnd_top.lsf";
constexpr char16_t kRewardMiddleImage[] = u"ResourceFiles/Shop/FreeCompany/quest_wnd_middle.lsf";
constexpr char16_t kRewardBottomImage[] = u"ResourceFiles/Shop/FreeCompany/quest_wnd_bottom.lsf";
constexpr char16_t kCheckButton[] = u"ResourceFiles/Shop/FreeCompany/quest_check_btn.lsf";
constexpr char16_t kRewardButton[] = u"ResourceFiles/Shop/FreeCompany/reward_btn.lsf";
constexpr char16_t kGaugeBgMiddle[] = u"ResourceFiles/Shop/MakingDlg/making_progress_bar_bg_m.lsf";
constexpr char16_t kGaugeMainMiddle[] = u"ResourceFiles/Shop/MakingDlg/making_progress_bar_main_m.lsf";
constexpr char16_t kGaugeBgLeft[] = u"ResourceFiles/Shop/MakingDlg/making_progress_bar_bg_l.lsf";
constexpr char16_t kGaugeBgRight[] = u"ResourceFiles/Shop/MakingDlg/making_progress_bar_bg_r.lsf";
constexpr char16_t kGaugeMainLeft[] = u"ResourceFiles/Shop/MakingDlg/making_progress_bar_main_l.lsf";
constexpr char16_t kGaugeMainRight[] = u"ResourceFiles/Shop/MakingDlg/making_progress_bar_main_r.lsf";
constexpr std::uint32_t kCompanyGaugeMiddleWidth = 83;

constexpr std::uint32_t kCompanyEntryOutline = 0xFF334C0Bu;
constexpr std::uint32_t kCompanyNameColour = 0xFFFDD65Au;
constexpr std::uint32_t kCompanyNameOutline = 0xFF6A4420u;
constexpr std::uint32_t kRewardNameColour = 0xFFFFFAC0u;
// The palette's ink, for what stands on the cream cards and the request
// sheets: white washes out on both.
constexpr std::uint32_t kCompanyInk = 0xFF3B2519u;
// A new quest's card: its text keeps this far from either end.
constexpr std::int32_t kNewEntryInset = 16;
constexpr std::uint32_t kCompanyLanguageEnglish = 2;
constexpr std::int32_t kStartedLabelWidth = 240, kStartedLabelHeight = 84;
constexpr std::int32_t kStartedIconX = 16, kStartedIconY = 8, kStartedIconWidth = 12;
constexpr std::int32_t kStartedFaceOffset = 32;
// The sheet of the started list's frame begins 6 pixels below its top.
constexpr std::int32_t kStartedListTop = 12;
// Taken off the label's width when the goal line is fitted: 240 - 6 leaves 234. The line is drawn
// at x 3, so 3 pixels stay free on either side.
constexpr std::int32_t kStartedGoalMargin = 6;
// The row's name over its goal line; the name's dark band on the row's plate.
constexpr std::int32_t kStartedFontSize = 13, kStartedBandTop = 2, kStartedBandHeight = 19;
// A reward row's text gets 300 - 2 * 4 = 292 pixels of width, and each of its two lines half the
// height, 36.
constexpr std::int32_t kRewardLabelWidth = 300, kRewardLabelHeight = 72;
constexpr std::int32_t kRewardTextX = 4, kRewardFontSize = 14;
constexpr std::int32_t kNewEntryFontSize = 14;
constexpr std::int32_t kRewardPageFontSize = 16;
constexpr std::uint32_t kRewardPageColour = 0xFF3B2414u;
// The top's dark band that holds the quest's name over its title.
constexpr std::int32_t kRewardBandTop = 32, kRewardBandHeight = 58, kRewardBandMargin = 10;
constexpr std::int32_t kRewardNameSize = 16, kRewardTitleSize = 12;
constexpr std::int32_t kRewardIconX = 20, kRewardIconY = 7, kRewardIconSize = 64;
// The keeper stands a little left of and higher than the shops' keepers.
constexpr std::int32_t kKeeperOffsetX = -22;
constexpr std::int32_t kKeeperBaseY = 1170;
constexpr std::int32_t kRewardTopY = 256;
// The reward lines: item name and count, gold, cash.
constexpr std::uint32_t kCompanyTextGold = 306, kCompanyTextCash = 307;
constexpr std::uint32_t kTextNoNewQuests = 2055;
constexpr std::uint32_t kTextGoldAmount = 1527, kTextItemCount = 1528, kTextCashAmount = 1529;

// The text's first "%s" replaced by the value.
std::u16string WithValue(std::uint32_t textId, const std::u16string& value)
{
    std::u16string text = TextOf(textId);
    const std::size_t at = text.find(u"%s");
    // A text without the placeholder still shows the value, put at its end: "Gold" with "5" gives
    // "Gold5", while "x%s" gives "x5".
    if (at == std::u16string::npos) {
        return text + value;
    }
    return text.replace(at, 2, value);
}

// Compares addresses, not contents: of several events that share an id, only the one FindEvent
// returns passes. Counting and collecting both use this, so a quest is listed once.
bool IsFirstOfItsId(const cClientEventManager& events, const cClientEvent& event)
{
    return events.FindEvent(event.GetEventID()) == &event;
}

} // namespace

bool IsFreeCompanyQuest(const cClientEvent& event)
{
    return event.GetEventKind() == cEvent::kEventQuest;
}

// Hands the base class this screen's fixed settings. The lists and the reward window are not
// created before Init.
cFreeCompany::cFreeCompany()
    : cShopState(kNpc, kTutorial, kKeeperOffsetX, kKeeperBaseY, u"ResourceFiles/BG/bg_free_company.lsf")
{
}

// Release runs here whether or not it ran before, so its steps have to bear a second call as well
// as an Init that gave up early.
cFreeCompany::~cFreeCompany()
{
    // The manager deletes a screen it leaves without releasing it first.
    Release();
}

// Fails only if the shop does not open or the bar buttons cannot be shown. A list, a picture or
// the first mode change that fails does not stop the screen from opening.
bool cFreeCompany::Init(cClientHost* app, cRenderer* renderer)
{
    if (!OpenShop(app, renderer)) {
        return false;
    }
    cGameStateManager& manager = Manager();

    m_font = UiFontFile();
    const LogicalSize& screen = LogicalScreenSize();
    CreateList(m_newList, kNewEntryFontSize, 12, kQuestFrame, kQuestItem);
    // CreateList resets the origin to 0, 0 as one of its last steps, so a list's own origin has to
    // be set after that call.
    m_newList.SetItemOrigin(1, 8);
    m_newList.SetRowGap(3);
    m_newList.SetRowCount(6);
    // With every request taken up the list says so, not a blank frame.
    // The list's page is tan: white would not read on it.
    m_newList.SetEmptyText(TextOf(kTextNoNewQuests), true);
    CreateList(m_startedList, 12, 12, kStartedFrame, kStartedItem);
    // The cards start a little below the sheet's top: at its very top the
    // frame's rim cut the first card's plate.
    m_startedList.SetItemOrigin(0, kStartedListTop);
    m_startedList.SetRowCount(5);

    // The clerk receives alone: the assistant steps aside.
    cPlayer& player = manager.Player();
    player.SetAssistantShown(false);
    player.HideCharacter(cPlayer::kAssistantPortrait);

    if (!ShowBarButtons(kCompanyBarButtons)) {
        return false;
    }
    // Read after the buttons are shown, as the lists are placed above the bar. Without a bar the
    // height counts as 0.
    const std::int32_t barHeight = manager.ButtonBar() != nullptr ? std::int32_t(manager.ButtonBar()->GetHeight()) : 0;
    // Both lists share the lower right corner, which works because only one of them shows at a
    // time. On a screen 1024 wide, a list 400 wide stands at x 1024 - 400 - 16 = 608.
    for (cPageList* list : {&m_newList, &m_startedList}) {
        list->SetPosition(std::int32_t(screen.width) - std::int32_t(list->GetWidth()) - 16,
                          std::int32_t(screen.height) - std::int32_t(list->GetHeight()) - barHeight - 24);
        Show(*list, false);
    }

    // The box is created 1 by 1, so its width is read for centring only after the picture has been
    // added.
    if (m_rewardTop.Create(renderer, 1, 1)) {
        m_rewardTop.SetPlate(true);
        m_rewardTop.AddImageFile(kRewardTopImage);
        m_rewardTop.LoadFont(m_font, 16);
        m_rewardTop.SetTextStyle(kTextOutline);
        m_rewardTop.SetOutlineColor(kBlack);
        m_rewardTop.SetPosition(std::int32_t(screen.width) / 2 - std::int32_t(m_rewardTop.GetWidth()) / 2, kRewardTopY);
    }
    // No item picture is given: each reward row brings its own plate in AddRewardEntry.
    CreateList(m_rewardList, 12, kRewardPageFontSize, kRewardMiddleImage, nullptr);
    // The page number stands on the sheet's cream: dark, as the battle's is.
    m_rewardList.SetPageTextColor(kRewardPageColour);
    m_rewardList.SetItemOrigin(0, 4);
    m_rewardList.SetRowCount(2);
    // The window is stacked from three parts: the list begins where the top ends, and the bottom
    // where the list ends. The positions must be set in that order, since each is worked out from
    // the part above.
    m_rewardList.SetPosition(m_rewardTop.GetX(), m_rewardTop.GetY() + std::int32_t(m_rewardTop.GetHeight()));
    if (m_rewardBottom.Create(renderer, 1, 1)) {
        m_rewardBottom.AddImageFile(kRewardBottomImage);
        m_rewardBottom.SetPosition(m_rewardList.GetX(), m_rewardList.GetY() + std::int32_t(m_rewardList.GetHeight()));
    }
    ShowRewardWindow(false);

    m_startedCount = m_newCount = 0;
    m_eventsSeen = ListedEvents();
    CountQuests();
    if (SetMode(kModeMain)) {
        return true;
    }
    // A bar that would not switch leaves the screen on its main page all the same.
    m_mode = kModeMain;
    return true;
}

// The set-up that the three lists have in common. It returns false only if the list itself cannot
// be created, and it leaves the list hidden until a mode shows it.
bool cFreeCompany::CreateList(cPageList& list, std::int32_t fontSize, std::int32_t pageFontSize, const char16_t* frame,
                              const char16_t* item)
{
    const LogicalSize& screen = LogicalScreenSize();
    cGameStateManager& manager = Manager();
    // The width is rounded to the nearest pixel and the height is cut off: 1366 * 0.8 = 1092.8
    // becomes 1093, but 768 * 0.8 = 614.4 becomes 614.
    const auto width = std::int32_t(float(screen.width) * 0.8f + 0.5f);
    const auto height = std::int32_t(float(screen.height) * 0.8f);
    // The same font file serves twice, first for the entries and then for the page number, each
    // with its own size.
    if (!list.Create(manager.Window(), m_renderer, width, height, m_font, fontSize, m_font, pageFontSize)) {
        return false;
    }
    // Single pictures that do not load leave that piece out.
    list.SetPrevButtonImage(kPrevImage);
    list.SetNextButtonImage(kNextImage);
    list.SetPrevButtonSound(kControlPressed, UiLook::kSelect01, manager.Sounds());
    list.SetNextButtonSound(kControlPressed, UiLook::kSelect01, manager.Sounds());
    list.SetFrameImage(frame);
    if (item != nullptr) {
        list.SetItemImage(item);
    }
    list.SetItemOrigin(0, 0);
    Show(list, false);
    return true;
}

// Counts from scratch on each call, so it also corrects the counts that the accept mode moved by
// hand. Without an event manager both stay 0.
void cFreeCompany::CountQuests()
{
    m_startedCount = m_newCount = 0;
    const cClientEventManager* events = Manager().ClientEvents();
    if (events == nullptr) {
        return;
    }
    for (std::size_t i = 0; i < events->GetEventCount(); ++i) {
        const cClientEvent* event = events->EventAt(i);
        if (event == nullptr || !IsFirstOfItsId(*events, *event) || !IsFreeCompanyQuest(*event)) {
            continue;
        }
        // The conditional picks the member itself, not a copy, so the increment lands in it. Three
        // quests whose event PCs are 0, 4 and 0 give one started and two new.
        ++(event->GetEventPC() != 0 ? m_startedCount : m_newCount);
    }
}

// Writes the two counts on the main menu's buttons, so CountQuests has to run first. The callers
// ignore the result: a missing bar only means that no numbers show.
bool cFreeCompany::RefreshBarAlarms()
{
    cButtonBar* bar = Manager().ButtonBar();
    if (bar == nullptr) {
        return false;
    }
    // A count of 0 becomes an empty text, so the button shows no "0". The texts are kept in
    // members, where the accessors can read them.
    m_newAlarm = m_newCount > 0 ? ToU16(m_newCount) : std::u16string();
    m_startedAlarm = m_startedCount > 0 ? ToU16(m_startedCount) : std::u16string();
    return bar->SetButtonAlarmText(kGroupMain, kKeyNew, m_newAlarm.c_str(), kWhite) &&
           bar->SetButtonAlarmText(kGroupMain, kKeyStarted, m_startedAlarm.c_str(), kWhite);
}

// Refills m_quests with either the started or the new quests, in the event manager's order. The
// texts and rewards are held as values, so the screen can go on showing a quest without asking its
// event again.
void cFreeCompany::CollectQuests(bool started)
{
    m_quests.clear();
    cClientEventManager* events = Manager().ClientEvents();
    if (events == nullptr) {
        return;
    }
    for (std::size_t i = 0; i < events->GetEventCount(); ++i) {
        cClientEvent* event = const_cast<cClientEvent*>(events->EventAt(i));
        // The first three tests match those in CountQuests, which keeps the lists and the counts
        // in step. The last keeps one side only: an event PC of 3 with started false compares true
        // with false, and the quest is skipped.
        if (event == nullptr || !IsFirstOfItsId(*events, *event) || !IsFreeCompanyQuest(*event) ||
            (event->GetEventPC() != 0) != started) {
            continue;
        }
        QuestInfo quest;
        quest.eventId = event->GetEventID();
        quest.row = quest.rowAgain = event->GetEventPC();
        quest.name = event->GetNameText();
        quest.title = event->GetTitleText();
        event->SumMoney(quest.gold, quest.cash);
        event->GetRewardItemList(quest.items);
        m_quests.push_back(std::move(quest));
    }
}

// The list was given plain pointers while m_newEntries owns the cards, so the list must let go of
// them before they are released and destroyed.
void cFreeCompany::DeleteNewEntries()
{
    m_newList.RemoveAllItems();
    for (auto& entry : m_newEntries) {
        entry->Release();
    }
    m_newEntries.clear();
    m_newEntryTexts.clear();
}

// As with the new cards, the list drops its pointers before the buttons behind them go. The
// recorded lines go too, so that they start again at index 0.
void cFreeCompany::DeleteStartedEntries()
{
    m_startedList.RemoveAllItems();
    for (auto& entry : m_startedEntries) {
        entry->Release();
    }
    m_startedEntries.clear();
    m_startedLines.clear();
}

// Also run on each opening of the reward window, so that the rows of the quest shown before do not
// stay in the list.
void cFreeCompany::DeleteRewardEntries()
{
    m_rewardList.RemoveAllItems();
    for (auto& entry : m_rewardEntries) {
        entry->Release();
    }
    m_rewardEntries.clear();
    m_rewardLines.clear();
}

// Builds one card for each element of m_quests, which CollectQuests must have filled with the new
// quests beforehand. If a card fails, the ones already built stay until the next delete.
bool cFreeCompany::BuildNewList()
{
    DeleteNewEntries();
    SayText(u"");
    cSoundFactory* sounds = Manager().Sounds();
    for (std::size_t i = 0; i < m_quests.size(); ++i) {
        auto entry = std::make_unique<cRadioBox>();
        if (!m_newList.SetupItem(entry.get())) {
            return false;
        }
        entry->SetSound(kControlPressed, UiLook::kSelect03, sounds);
        // Only the first card starts a group, so all cards belong to one radio group and picking
        // one unpicks the others.
        entry->SetGroupStart(i == 0);
        entry->SetTextStyle(kTextPlain);
        // The card is still owned by the local pointer here, so it is destroyed on this return.
        if (m_newList.AddItem(entry.get()) == 0) {
            return false;
        }
        // The card has to be stored before it is drawn: DrawNewEntry looks it up by index and
        // returns at once for an index past the end.
        m_newEntries.push_back(std::move(entry));
        DrawNewEntry(i, false);
    }
    m_newList.PageBox().SetCurrentPage(0);
    m_newList.SetEnable(true);
    m_newList.ArrangeItems();
    m_newList.SetVisible(true);
    // Taken from the cards themselves, so the count matches what the list shows.
    m_newCount = std::int32_t(m_newEntries.size());
    return true;
}

// Draws a card in one of its two wordings and can be called again at any time to switch between
// them. An index without both a card and a quest is ignored.
void cFreeCompany::DrawNewEntry(std::size_t index, bool picked)
{
    if (index >= m_newEntries.size() || index >= m_quests.size()) {
        return;
    }
    cRadioBox& entry = *m_newEntries[index];
    const std::u16string text = picked ? FilledText(kTextPickedQuest, m_quests[index].name) : m_quests[index].name;
    // An earlier pick may have left a smaller size behind, so the size is set back before the text
    // is measured.
    entry.SetFontSize(kNewEntryFontSize);
    if (picked) {
        // Clear of the card's frame and rounded ends, as its name is.
        FitTextToPlate(entry, text, kNewEntryFontSize, std::int32_t(entry.GetWidth()) - 2 * kNewEntryInset,
                       std::int32_t(entry.GetHeight()), kMinLabelFontSize, 1);
    }
    // Measured after the fitting, since the size may have changed. On a card 300 wide, a text of
    // 180 starts at (300 - 180) / 2 = 60.
    const std::int32_t width = entry.MeasureText(text);
    entry.DrawTextW((std::int32_t(entry.GetWidth()) - width) / 2,
                    (std::int32_t(entry.GetHeight()) - entry.GetLineHeight()) / 2, text, kCompanyInk, true, true);
    // While the list is being built this grows by one with each card; on later redraws the size
    // stays the same and only this card's text changes.
    m_newEntryTexts.resize(m_newEntries.size());
    m_newEntryTexts[index] = text;
}

// Builds one row for each element of m_quests, which must hold the started quests by now. A row
// has a plate, a label with name and goal, and a button that carries the quest further.
bool cFreeCompany::BuildStartedList()
{
    m_startedList.RemoveAllItems();
    SayText(u"");
    DeleteStartedEntries();
    cClientEventManager* events = Manager().ClientEvents();
    if (events != nullptr) {
        // The goals' flags as the quest journal judges them.
        cQuestBoard board;
        // The board lives only for this block. It must run before the rows are filled, because
        // FillStartedEntry asks the event manager whether each goal is met.
        board.SetSources(events, &Manager().Player());
        // If the board cannot be created, the rows are built all the same, from the flags as they
        // stand.
        if (board.Create(m_renderer, 32, 32)) {
            board.UpdateProgress(false);
        }
        board.Release();
    }
    cSoundFactory* sounds = Manager().Sounds();
    const bool english = Game().m_languageId == kCompanyLanguageEnglish;
    for (const QuestInfo& quest : m_quests) {
        auto entry = std::make_unique<cInstallButton>();
        if (!m_startedList.SetupItem(entry.get())) {
            return false;
        }
        cStaticText& label = entry->Label();
        label.LoadFont(m_font, 12);
        if (english) {
            label.SetCharScale(49, 64);
        }
        entry->SetFontSize(14);
        entry->SetTextStyle(kTextOutline);
        entry->SetOutlineColor(kCompanyEntryOutline);
        entry->Frame().SetPlate(true);
        if (entry->Frame().AddImageFile(kCheckButton)) {
            // The list's set-up has already decided whether this row is visible, and the plate
            // follows it.
            entry->Frame().SetVisible(entry->IsVisible());
        }
        // The row's plate is a picture, not a control: drawn at full colour.
        entry->Frame().SetEnable(true);
        entry->SetSound(kControlPressed, UiLook::kSelect04, sounds);
        // The size must be set before FillStartedEntry, which centres and fits its texts by the
        // label's width and height.
        label.SetSize(kStartedLabelWidth, kStartedLabelHeight);
        // The hidden icon keeps the label on the sheet of the row's plate.
        entry->Icon().SetSize(kStartedIconWidth, kStartedIconWidth);
        entry->SetIconOffset(kStartedIconX, kStartedIconY);
        entry->SetFaceOffset(kStartedFaceOffset, 0);
        cProgressBox& gauge = entry->ProgressBar();
        gauge.SetBgMiddleImage(kGaugeBgMiddle, kCompanyGaugeMiddleWidth);
        gauge.SetMainMiddleImage(kGaugeMainMiddle, kCompanyGaugeMiddleWidth);
        gauge.SetBgLeftImage(kGaugeBgLeft);
        gauge.SetBgRightImage(kGaugeBgRight);
        gauge.MainLeft().AddImageFile(kGaugeMainLeft);
        gauge.SetMainRightImage(kGaugeMainRight);
        // Filling hides the icon and the gauge and writes the texts, and it comes before the
        // layout is worked out and the row joins the list.
        FillStartedEntry(quest, *entry);
        entry->UpdateLayout();
        if (m_startedList.AddItem(entry.get()) == 0) {
            return false;
        }
        m_startedEntries.push_back(std::move(entry));
    }
    m_startedList.PageBox().SetCurrentPage(0);
    m_startedList.ArrangeItems();
    Show(m_startedList, true);
    // Replaces the stored count with the number of rows actually built.
    m_startedCount = std::int32_t(m_startedEntries.size());
    return true;
}

// Writes a row's three texts: the state on the button's face, and the name and goal on the label.
// It depends on the sizes and the font that BuildStartedList has set.
bool cFreeCompany::FillStartedEntry(const QuestInfo& quest, cInstallButton& entry)
{
    const cClientEventManager* events = Manager().ClientEvents();
    // Without an event manager the goal counts as not met, so the row reads as under way and its
    // button stays disabled.
    const bool met = events != nullptr && events->IsConditionMet(quest.eventId);

    const std::u16string state = TextOf(met ? kTextTakeFurther : kTextUnderWay);
    const std::int32_t stateWidth = entry.MeasureText(state);
    entry.DrawTextW(std::int32_t(entry.GetFaceWidth()) / 2 - stateWidth / 2,
                    std::int32_t(entry.GetFaceHeight()) / 2 - entry.GetLineHeight() / 2, state, kWhite, true, true);

    cProgressBox& gauge = entry.ProgressBar();
    gauge.SetValue(0.0f, true);
    gauge.SetVisible(false);
    Show(entry.Icon(), false);
    // Only a quest whose goal is met gets an enabled button. This is the one place where the goal
    // is checked: neither UpdateMode nor RequestEventStart asks again.
    entry.SetEnable(met);
    // Its state ("Under Way") is read on the faded face as on the bright one.
    entry.SetTextDims(false);

    cStaticText& label = entry.Label();
    // The quest's name and goal are read while the row waits, greyed or not.
    label.SetTextDims(false);
    std::u16string first = u"~ " + quest.name + u" ~";
    label.SetFontSize(kStartedFontSize);
    label.SetTextStyle(kTextOutline);
    // The name needs 3 pixels to spare. In a label 240 wide, a name measuring 237 stays whole,
    // while one of 238 gives 241 and is shortened.
    if (std::int32_t(label.GetWidth()) < label.MeasureText(first) + 3) {
        EllipsizeText(first, Game().m_languageId == kCompanyLanguageEnglish ? 17 : 13);
    }
    label.SetOutlineColor(kCompanyNameOutline);
    // Measured before the name is fitted, so a name that has to shrink does not pull the goal line
    // up with it. A line height of 16 puts the goal at 22 and leaves it 84 - 22 = 62 pixels.
    const std::int32_t goalY = label.GetLineHeight() + 6;
    // The name stands in the middle of its dark band, whole: a taller line
    // (Japanese) would cross the band's lower rim from the English line's place.
    FitTextToPlate(label, first, kStartedFontSize, std::int32_t(label.GetWidth()), kStartedBandHeight,
                   kMinLabelFontSize, 1);
    const std::int32_t firstWidth = label.MeasureText(first);
    label.DrawTextW((std::int32_t(label.GetWidth()) - firstWidth) / 2,
                    kStartedBandTop + (kStartedBandHeight - label.GetLineHeight()) / 2, first, kCompanyNameColour, true,
                    true);
    label.SetTextStyle(kTextPlain);
    // The goal line starts inside the row's request sheet, below the name's band;
    // a long one steps down rather than losing its "(Adventure)".
    FitTextToPlate(label, quest.title, kStartedFontSize, std::int32_t(label.GetWidth()) - kStartedGoalMargin,
                   std::int32_t(label.GetHeight()) - goalY, kMinLabelFontSize, 1);
    label.DrawTextW(3, goalY, quest.title, kCompanyInk, false, true);
    // Keeps what the row says for StartedLines, with the name as shortened rather than the quest's
    // full name.
    m_startedLines.push_back(first + u"\n" + quest.title + u"\n" + state);
    return true;
}

// The window is three separate controls, so they are shown and hidden together here.
void cFreeCompany::ShowRewardWindow(bool show)
{
    Show(m_rewardTop, show);
    Show(m_rewardBottom, show);
    Show(m_rewardList, show);
}

// Adds one row with an icon, a name and an amount. OpenRewardWindow does not look at the result,
// so a row that fails is left out and the others still appear.
bool cFreeCompany::AddRewardEntry(const std::u16string& icon, const std::u16string& name, const std::u16string& amount)
{
    auto entry = std::make_unique<cInstallButton>();
    if (!m_rewardList.SetupItem(entry.get())) {
        return false;
    }
    entry->Frame().SetPlate(true);
    entry->Frame().AddImageFile(kRewardButton);
    Show(entry->Frame(), true);
    entry->SetFaceDrawn(false);
    cStaticText& label = entry->Label();
    label.LoadFont(m_font, 14);
    label.SetSize(kRewardLabelWidth, kRewardLabelHeight);
    entry->ProgressBar().SetVisible(false);
    // An empty path is not tried at all. Without a picture the icon is hidden, yet it still gets
    // its full size below.
    const bool iconShown = !icon.empty() && entry->Icon().AddImageFile(icon);
    // The label keeps its place beside the icon's well whether or not the icon loads.
    entry->Icon().SetSize(kRewardIconSize, kRewardIconSize);
    entry->Icon().SetVisible(iconShown);
    entry->SetIconOffset(kRewardIconX, kRewardIconY);
    // The captions' black on the row's mid-tone wood: cream or white in a
    // thin black rim sank into the tan around the rim.
    label.SetTextStyle(kTextPlain);
    // Name over amount, each on one line within the row, the pair centred
    // between the row's rims.
    const std::int32_t plateWidth = kRewardLabelWidth - 2 * kRewardTextX;
    // The size the name settles on is where the amount starts, so a long name makes the amount
    // smaller as well. Both lines are then drawn at the size the second fitting leaves.
    const std::int32_t size =
        FitTextToPlate(label, name, kRewardFontSize, plateWidth, kRewardLabelHeight / 2, kMinLabelFontSize, 1);
    FitTextToPlate(label, amount, size, plateWidth, kRewardLabelHeight / 2, kMinLabelFontSize, 1);
    // Read after both fittings, so it holds for both lines. With a line height of 18 the pair
    // starts at (72 - 36) / 2 = 18, and the amount follows at 36.
    const std::int32_t lineHeight = label.GetLineHeight();
    const std::int32_t top = (kRewardLabelHeight - 2 * lineHeight) / 2;
    label.DrawTextW(kRewardTextX, top, name, UiLook::kButtonInk, true, true);
    label.DrawTextW(kRewardTextX, top + lineHeight, amount, UiLook::kButtonInk, false, true);
    // Reward rows are only looked at; accepting is done with the bar button.
    entry->SetEnable(false);
    entry->UpdateLayout();
    if (m_rewardList.AddItem(entry.get()) == 0) {
        return false;
    }
    m_rewardEntries.push_back(std::move(entry));
    m_rewardLines.push_back(name + u"\n" + amount);
    return true;
}

// Shows the rewards of the quest at m_selected, which UpdateMode sets just before it asks for this
// mode. An index past the end is refused before anything is shown.
bool cFreeCompany::OpenRewardWindow()
{
    if (m_selected >= m_quests.size()) {
        return false;
    }
    const QuestInfo& quest = m_quests[m_selected];
    ShowRewardWindow(true);

    const std::u16string heading = TextOf(kTextRewardHeading);
    m_rewardTop.SetFontSize(18);
    m_rewardTop.SetTextStyle(kTextShadow);
    m_rewardTop.SetOutlineColor(kBlack);
    const std::int32_t headingWidth = m_rewardTop.MeasureText(heading);
    m_rewardTop.DrawTextW((std::int32_t(m_rewardTop.GetWidth()) - headingWidth) / 2,
                          16 - m_rewardTop.GetLineHeight() / 2, heading, kWhite, true, true);
    m_rewardTop.SetTextStyle(kTextPlain);
    // The name over its title, each on one line, the pair centred in the band.
    const std::int32_t bandWidth = std::int32_t(m_rewardTop.GetWidth()) - 2 * kRewardBandMargin;
    // The title is fitted first although it stands below, because its height decides how much of
    // the band is left for the name. A title line of 14 leaves 58 - 14 = 44.
    FitTextToPlate(m_rewardTop, quest.title, kRewardTitleSize, bandWidth, kRewardBandHeight / 2, kMinLabelFontSize, 1);
    const std::int32_t titleHeight = m_rewardTop.GetLineHeight();
    // Kept because fitting the name changes the box's font size; it is set again before the title
    // is drawn.
    const std::int32_t titleSize = m_rewardTop.GetFontSize();
    FitTextToPlate(m_rewardTop, quest.name, kRewardNameSize, bandWidth, kRewardBandHeight - titleHeight,
                   kMinLabelFontSize, 1);
    const std::int32_t nameHeight = m_rewardTop.GetLineHeight();
    // With a name 20 high and a title 14 high, the name starts at 32 + (58 - 34) / 2 = 44 and the
    // title at 64.
    const std::int32_t nameY = kRewardBandTop + (kRewardBandHeight - nameHeight - titleHeight) / 2;
    m_rewardTop.DrawTextW(kRewardBandMargin, nameY, quest.name, kRewardNameColour, false, true);
    m_rewardTop.SetFontSize(titleSize);
    m_rewardTop.DrawTextW(kRewardBandMargin, nameY + nameHeight, quest.title, kWhite, false, true);

    DeleteRewardEntries();
    for (const ItemPair& item : quest.items) {
        const char16_t* icon = Game().GetItemIconFile(item.item_id);
        const char16_t* name = Game().GetItemName(item.item_id);
        // The lookups may return null, which a string cannot be built from, so each result is
        // tested first.
        AddRewardEntry(icon != nullptr ? icon : u"", name != nullptr ? name : u"",
                       WithValue(kTextItemCount, ToU16(item.count)));
    }
    // Gold and cash share this one icon.
    const char16_t* coin = Game().GetDefaultItemIconFile();
    const std::u16string coinIcon = coin != nullptr ? coin : u"";
    // Only an amount above 0 gets a row, so a quest that pays no money shows just its items.
    if (quest.gold > 0) {
        AddRewardEntry(coinIcon, TextOf(kCompanyTextGold), WithValue(kTextGoldAmount, FormatThousands(quest.gold)));
    }
    if (quest.cash > 0) {
        AddRewardEntry(coinIcon, TextOf(kCompanyTextCash), WithValue(kTextCashAmount, FormatThousands(quest.cash)));
    }
    m_rewardList.PageBox().SetCurrentPage(0);
    m_rewardList.ArrangeItems();
    return Manager().SwitchBarGroup(kGroupReward);
}

// Serves both accepting and advancing, as m_quests holds whichever list was entered last and
// m_selected points into it.
bool cFreeCompany::RequestEventStart()
{
    if (m_selected >= m_quests.size()) {
        return false;
    }
    cClientEventManager* events = Manager().ClientEvents();
    if (events == nullptr) {
        return false;
    }
    // The hold starts only once the request has gone out. If sending fails the screen is not held,
    // and SetMode keeps the mode it was in.
    if (!events->SendMessage(Msg::EventStartReq{m_quests[m_selected].eventId})) {
        return false;
    }
    // The event's packets release the screen again, or its refusal does.
    events->HoldForRequest();
    return true;
}

// The steps build on each other: the quests are collected, the entries are built from them, and
// the clerk's line depends on whether there are any entries.
bool cFreeCompany::EnterQuestList(bool started)
{
    CollectQuests(started);
    if (!(started ? BuildStartedList() : BuildNewList())) {
        return false;
    }
    if (started) {
        SayLine(kTextStarted);
    } else {
        // Nothing to pick: the clerk says why instead of asking for a pick.
        SayLine(m_newEntries.empty() ? kTextNoNewQuests : kTextNew);
    }
    return Manager().SwitchBarGroup(started ? kGroupStarted : kGroupNew);
}

// True also means that nothing was clicked, so callers can return the result directly as their
// own.
bool cFreeCompany::LeaveListOnBack(cPageList& list, std::int32_t group)
{
    if (!Manager().IsBarButtonClicked(group, kKeyBack)) {
        return true;
    }
    Show(list, false);
    return SetMode(kModeMain);
}

// Each case does its work before m_mode changes, so a failed step leaves the old mode in charge
// and UpdateMode goes on reading that mode's buttons.
bool cFreeCompany::SetMode(std::int32_t mode)
{
    cGameStateManager& manager = Manager();
    switch (mode) {
    case kModeMain: {
        SayLine(kTextMain);
        // Quests may have been accepted or finished since the menu last showed, so the counts are
        // taken anew before the buttons are labelled.
        CountQuests();
        RefreshBarAlarms();
        m_eventsSeen = ListedEvents();
        if (!manager.SwitchBarGroup(kGroupMain)) {
            return false;
        }
        break;
    }
    case kModeStarted:
        // Noted at each entry, as UpdateMode re-enters this mode whenever the ids differ from
        // these. With the old ids kept, the list would be rebuilt on each frame.
        m_eventsSeen = ListedEvents();
        if (!EnterQuestList(true)) {
            return false;
        }
        break;
    // The two modes send the same request and differ in what follows: UpdateMode goes back to the
    // started list after one and to the new list after the other.
    case kModeAdvance:
    case kModeAccept:
        if (!RequestEventStart()) {
            return false;
        }
        break;
    case kModeNew:
        if (!EnterQuestList(false)) {
            return false;
        }
        break;
    case kModeReward:
        if (!OpenRewardWindow()) {
            return false;
        }
        break;
    default:
        break;
    }
    m_mode = mode;
    return true;
}

void cFreeCompany::SayText(const std::u16string& text)
{
    // The portraits keep the bubble empty while the talk bar speaks.
    Manager().Player().SetCharacterLine(m_npcIndex, text);
}

bool cFreeCompany::Update()
{
    if (IsWaiting()) {
        return false;
    }
    // While a talk line shows the screen is the portraits' alone.
    if (IsTalkShowing()) {
        return true;
    }
    cGameStateManager& manager = Manager();
    const UIInputEvent* events = manager.FrameEvents();
    const int count = manager.FrameEventCount();
    // Input comes before UpdateMode, which reads the states that the controls take on here. The
    // first control to report false ends the frame, and no clicks are read.
    if (!m_background.ProcessInput(events, count) || !m_newList.ProcessInput() || !m_startedList.ProcessInput() ||
        !m_rewardList.ProcessInput() || !m_rewardTop.ProcessInput(events, count) ||
        !m_rewardBottom.ProcessInput(events, count)) {
        return false;
    }
    // The result is dropped, so a mode change that fails does not make the frame fail.
    UpdateMode();
    return true;
}

// Gives the ids of all events, quests or not, in the manager's order and with repeats. Comparing
// two such lists therefore shows an event that came, went or changed places.
std::vector<std::uint32_t> cFreeCompany::ListedEvents() const
{
    std::vector<std::uint32_t> ids;
    if (const cClientEventManager* events = Manager().ClientEvents()) {
        for (std::size_t i = 0; i < events->GetEventCount(); ++i) {
            ids.push_back(events->EventAt(i)->GetEventID());
        }
    }
    return ids;
}

// Reads the clicks that belong to the current mode and starts at most one mode change in each
// call.
bool cFreeCompany::UpdateMode()
{
    cGameStateManager& manager = Manager();
    switch (m_mode) {
    case kModeMain:
        if (manager.IsBarButtonClicked(kGroupMain, kKeyStarted)) {
            return SetMode(kModeStarted);
        }
        if (manager.IsBarButtonClicked(kGroupMain, kKeyNew)) {
            return SetMode(kModeNew);
        }
        if (manager.IsBarButtonClicked(kGroupMain, kKeyBack)) {
            return manager.PopState(false);
        }
        // Keeps the numbers on the buttons right while the menu stands open, without relabelling
        // them on frames where nothing changed.
        if (ListedEvents() != m_eventsSeen) {
            CountQuests();
            RefreshBarAlarms();
            m_eventsSeen = ListedEvents();
        }
        return true;
    case kModeStarted:
        // A quest finished or opened meanwhile: the list shows the events as
        // they are. A report that opens the next quest keeps the count, so
        // the events are compared, not their number.
        if (ListedEvents() != m_eventsSeen) {
            return SetMode(kModeStarted);
        }
        for (std::size_t i = 0; i < m_startedEntries.size(); ++i) {
            if (m_startedEntries[i]->GetState() == kControlClicked) {
                // Rows and m_quests have the same order, so the row's index is the quest's index.
                // It must be stored before SetMode, whose request reads it.
                m_selected = i;
                return SetMode(kModeAdvance);
            }
        }
        return LeaveListOnBack(m_startedList, kGroupStarted);
    // This mode lasts until the next call, which collects the quests again and shows the started
    // list anew.
    case kModeAdvance:
        return SetMode(kModeStarted);
    case kModeNew:
        for (std::size_t i = 0; i < m_newEntries.size(); ++i) {
            const std::int32_t state = m_newEntries[i]->GetState();
            if (state == kControlSelected && i < m_quests.size()) {
                SayText(m_quests[i].title);
                // The picked card says that the next click opens it.
                for (std::size_t other = 0; other < m_newEntries.size(); ++other) {
                    DrawNewEntry(other, other == i);
                }
            } else if (state == kControlClicked) {
                // The card list makes way for the reward window, and m_selected is set first
                // because OpenRewardWindow reads it.
                Show(m_newList, false);
                m_selected = i;
                return SetMode(kModeReward);
            }
        }
        return LeaveListOnBack(m_newList, kGroupNew);
    case kModeReward:
        if (manager.IsBarButtonClicked(kGroupReward, kKeyAccept)) {
            return SetMode(kModeAccept);
        }
        if (manager.IsBarButtonClicked(kGroupReward, kKeyBack)) {
            // SetMode shows the card list again but does not hide the window, so that is done
            // here.
            ShowRewardWindow(false);
            return SetMode(kModeNew);
        }
        return true;
    case kModeAccept:
        ShowRewardWindow(false);
        // Moves one quest across without waiting for the events: 2 started and 3 new become 3 and
        // 2. BuildNewList then sets the new count from its cards, while the started count keeps
        // this step until it is next counted.
        ++m_startedCount;
        --m_newCount;
        // The quick dialog's alarms are refreshed as well; without such a dialog the step is
        // passed over.
        if (cQuickDialog* quick = manager.QuickDialog(); quick != nullptr && !quick->RefreshAlarms(true)) {
            return false;
        }
        return SetMode(kModeNew);
    default:
        return true;
    }
}

bool cFreeCompany::UpdateDuringEvent()
{
    // The quest's own scene holds the screen from the start request on: the
    // counts still move at once, as the player accepted.
    if (m_mode == kModeAccept || m_mode == kModeAdvance) {
        return UpdateMode();
    }
    // In the other modes nothing moves while the scene runs, and their buttons are not read.
    return true;
}

// Draws from back to front: the background, the portraits, then the lists and the reward window.
// While a talk line shows it stops after the portraits.
bool cFreeCompany::Render()
{
    if (!m_background.Render() || !Manager().Player().Render()) {
        return false;
    }
    if (IsTalkShowing()) {
        return true;
    }
    // All parts are asked to draw in each mode; which of them appear is settled by the visibility
    // that the modes set.
    return m_newList.Render() && m_startedList.Render() && m_rewardTop.Render() && m_rewardBottom.Render() &&
           m_rewardList.Render();
}

// The entries go before the lists, because deleting them first takes them out of lists that must
// still exist. A part that fails to release ends the work there with false.
bool cFreeCompany::Release()
{
    if (!m_background.Release()) {
        return false;
    }
    DeleteRewardEntries();
    DeleteStartedEntries();
    DeleteNewEntries();
    Manager().Player().DeleteCharacter(m_npcIndex);
    return m_newList.Release() && m_startedList.Release() && m_rewardList.Release() && m_rewardTop.Release() &&
           m_rewardBottom.Release();
}

// Hands the factory a function that makes a fresh screen on each call, so no quests or counts
// carry over from an earlier visit.
void RegisterFreeCompany(cGameStateFactory& factory)
{
    factory.Register(kStateFreeCompany, []() -> cGameState* { return new cFreeCompany; });
}

} // namespace Lumra
