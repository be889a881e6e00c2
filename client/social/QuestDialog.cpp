/*
 * Builds and drives the quest journal: a paged list of quest buttons beside a page with the chosen
 * quest's title, goal board and rewards. Init creates the widgets and ends in RefreshQuestList,
 * which makes the buttons from the event manager and hands the first one to ShowQuest. From then
 * on Update feeds input to the widgets, and HandleInput turns a clicked button into another
 * ShowQuest call that refills the page. Both lists work with raw pointers to buttons this class
 * owns, so list items are dropped before the buttons are destroyed. m_shown decides what is drawn
 * and m_active whether input is taken, while the enabled state of the board and reward list
 * records whether there is a quest to describe.
 */
#include "client/social/QuestDialog.h"

#include "client/core/ScreenKit.h"
#include "client/core/UiLook.h"
#include "client/core/DialogFrame.h"
#include "client/social/SocialLook.h"
#include "client/core/ClientEvent.h"
#include "client/core/ClientEventManager.h"
#include "client/core/GameStateManager.h"
#include "client/core/TextEllipsis.h"
#include "client/social/QuestBoard.h"
#include "framework/SingleTone.h"
#include "framework/StringUtil.h"
#include "framework/Text.h"
#include "gamedata/GameManager.h"
#include "ui/EmptyNotice.h"
#include "ui/ScreenBox.h"

#include <algorithm>

namespace Lumra {

namespace {

constexpr char16_t kDescLayout[] = u"ResourceFiles/QuestDialog/quest_desc_wnd.xml";
constexpr char16_t kListLayout[] = u"ResourceFiles/QuestDialog/quest_list_wnd.xml";
constexpr char16_t kListButton[] = u"ResourceFiles/QuestDialog/quest_list_btn.lsf";
constexpr char16_t kRewardButton[] = u"ResourceFiles/Common/skill_view_btn.lsf";

constexpr std::uint32_t kTextListTitle = 304;
constexpr std::uint32_t kTextNoQuests = 2051;
constexpr std::uint32_t kTextNoQuestPage = 2053;
constexpr std::int32_t kPageNoticeMargin = 16;
constexpr std::int32_t kQuestNameLeft = 40;
constexpr std::int32_t kQuestNameRight = 8;
constexpr std::int32_t kQuestNameSize = 15;
constexpr std::uint32_t kTextExp = 1569;

constexpr std::int32_t kQuestDialogTitleHeight = 52;
constexpr std::int32_t kBoardWidth = 317;
// The goal board and the rewards under it share the page below the title.
// Three reward rows (62 pixels each, 2 between) stand whole; a fourth is
// scrolled to.
constexpr std::int32_t kBoardAndRewardsHeight = 371;
constexpr std::int32_t kRewardHeight = 3 * 62 + 2 * 2;
// The rewards take 3 * 62 + 2 * 2 = 190, which leaves 371 - 190 = 181 for the board, so changing
// one height moves the other.
constexpr std::int32_t kBoardHeight = kBoardAndRewardsHeight - kRewardHeight;
constexpr std::uint32_t kMarkColour = 0xFFDDB785u;
constexpr std::uint32_t kRewardColour = 0xFFF2E89Au;
// Header cell of an event script: 1 when the quest board lists it.
constexpr std::uint32_t kQuestDialogCellListed = 7;

// Callers treat a null manager as having no events, and the journal then opens empty.
cClientEventManager* Events()
{
    return Manager().ClientEvents();
}

} // namespace

cQuestDialog::cQuestDialog() = default;

cQuestDialog::~cQuestDialog()
{
    // The class is named because virtual dispatch stops here during destruction: an override in a
    // derived class would not run.
    cQuestDialog::Release();
}

// Hands out a dialog only when both Init and Open succeed; a half-built one is released by its
// destructor when the pointer goes out of scope.
std::unique_ptr<cDialog> cQuestDialog::Make(cClientHost* app, cRenderer* renderer)
{
    auto dialog = std::make_unique<cQuestDialog>();
    if (!dialog->Init(app, renderer) || !dialog->Open()) {
        return nullptr;
    }
    return dialog;
}

bool cQuestDialog::Open()
{
    const LogicalSize screen = LogicalScreenSize();
    // Both panels are centred as one block 186 + 332 = 518 wide: on a 1024 by 768 screen x is 512
    // - 259 = 253 and y is 384 - 216 = 168.
    SetPosition(std::int32_t(screen.width) / 2 - (kListWidth + kDescWidth) / 2,
                std::int32_t(screen.height) / 2 - kDescHeight / 2);
    Show(true);
    SetActive(true);
    return true;
}

// Stops at the first widget that fails and leaves the finished ones to Release. The dialog stays
// hidden through all of this, since m_shown is still false until Open calls Show.
bool cQuestDialog::Init(cClientHost* app, cRenderer* renderer)
{
    if (!Attach(app, renderer)) {
        return false;
    }
    const std::string font = UiFontFile();
    cGameStateManager* manager = &Manager();

    if (!m_descWindow.LoadXML(renderer, kDescLayout, kDescWidth, kDescHeight)) {
        return false;
    }
    m_descWindow.SetEnable(false);
    m_descWindow.SetVisible(false);

    if (!m_titleBox.Create(renderer, kDescWidth, kQuestDialogTitleHeight) || !m_titleBox.LoadFont(font, 18)) {
        return false;
    }
    m_titleBox.SetTextStyle(kTextShadow);
    m_titleBox.SetOutlineColor(0xFF000000u);
    m_titleBox.SetTextOnly(true);

    // The list starts at 1 by 1 and gets its real size from LoadFrame below.
    if (!m_questList.Create(manager->Window(), renderer, 1, 1, font, 15, font, 14) ||
        !DressPageArrows(m_questList, manager->Sounds())) {
        return false;
    }
    if (!m_questList.LoadFrame(kListLayout, kListWidth, kListHeight) || !m_questList.SetItemImage(kListButton)) {
        return false;
    }
    // The page figures in white: the default grey is too faint on the list's wood.
    m_questList.SetPageTextColor(kWhite);
    if (!m_listTitle.Create(renderer, 148, 32) || !m_listTitle.LoadFont(font, 15)) {
        return false;
    }
    m_listTitle.SetTextOnly(true);
    m_listTitle.SetTextStyle(kTextShadow);
    m_listTitle.SetOutlineColor(0xFF000000u);
    const std::u16string listTitle = TextOf(kTextListTitle);
    // Centres the text in the 148 by 32 label: half the width is 74, so a text 60 wide starts at
    // 74 - 30 = 44.
    if (!m_listTitle.DrawTextW(74 - m_listTitle.MeasureText(listTitle) / 2, (32 - m_listTitle.GetLineHeight()) / 2,
                               listTitle, kWhite, true, true)) {
        return false;
    }
    m_questList.SetItemOrigin(7, 42);
    m_questList.SetRowGap(8);
    m_questList.SetPageBoxOffset(-2);
    // Five rows in one column make a page of five quests, so twelve quests take three pages.
    m_questList.SetRowCount(5);
    m_questList.SetColumnCount(1);
    if (!m_questList.SetEmptyText(TextOf(kTextNoQuests))) {
        return false;
    }
    m_questList.SetEnable(false);
    m_questList.SetVisible(false);
    // With no quest the description page says where quests come from.
    m_pageNotice = MakeEmptyNotice(renderer, font, kDescWidth - 2 * kPageNoticeMargin, TextOf(kTextNoQuestPage));

    if (!m_rewardList.Create(renderer, kBoardWidth, kRewardHeight)) {
        return false;
    }
    m_rewardList.SetItemOrigin(14, 0);
    m_rewardList.SetSpacing(2);
    m_rewardList.SetEnable(false);
    m_rewardList.SetVisible(false);

    m_board = std::make_unique<cQuestBoard>();
    m_board->ShowMarks(false);
    if (!m_board->Create(renderer, kBoardWidth, kBoardHeight) || !m_board->UpdateProgress(false)) {
        return false;
    }
    m_board->SetColor(0xFFFFFFFFu);

    m_app = app;
    SetPosition(0, 0);
    // The depth has to be set before the quest list is filled, because new quest buttons and
    // reward icons take theirs from the description window: 1001 gives them 1002.
    SetDepth(1001);
    // Comes last because it draws the title, fills the reward list and builds the board's rows, so
    // those widgets must exist by now.
    return RefreshQuestList();
}

// Resets m_board to null, a state that Show, SetDepth, SetPosition, Update and Render allow for
// and in which ShowQuest returns false.
bool cQuestDialog::Release()
{
    m_descWindow.Release();
    m_titleBox.Release();
    m_listTitle.Release();
    m_pageNotice.reset();
    DeleteQuestButtons();
    m_questList.Release();
    m_rewardList.Release();
    DeleteRewardIcons();
    m_board.reset();
    return true;
}

void cQuestDialog::DeleteQuestButtons()
{
    // The list must let go of its items first, as the next line destroys the buttons they point
    // to.
    m_questList.RemoveAllItems();
    m_questButtons.clear();
    m_buttonNames.clear();
    m_buttonMarks.clear();
}

void cQuestDialog::DeleteRewardIcons()
{
    m_rewardList.ClearItems();
    m_rewardIcons.clear();
    m_rewardLabels.clear();
}

// The board and the rewards come back only if they are enabled, so showing the journal without a
// quest does not bring up an empty board over the notice.
void cQuestDialog::Show(bool show)
{
    m_shown = show;
    if (m_board != nullptr) {
        m_board->SetVisible(show && m_board->IsEnable());
    }
    m_rewardList.SetVisible(show && m_rewardList.IsEnable());
    m_descWindow.SetVisible(show);
    m_questList.SetVisible(show);
}

// Panels lie at the given depth and what stands on them one above. Reward icons are not set here;
// ShowQuest gives them their depth each time it makes them.
void cQuestDialog::SetDepth(std::int32_t depth)
{
    m_descWindow.SetDepth(depth);
    m_titleBox.SetDepth(depth + 1);
    m_listTitle.SetDepth(depth + 1);
    if (m_pageNotice != nullptr) {
        m_pageNotice->SetDepth(depth + 1);
    }
    m_questList.Frame().SetDepth(depth);
    m_questList.PageBox().PrevButton().SetDepth(depth + 1);
    m_questList.PageBox().NextButton().SetDepth(depth + 1);
    m_questList.PageBox().Label().SetDepth(depth + 1);
    for (QuestListEntry& entry : m_questButtons) {
        entry.button->SetDepth(depth + 1);
        if (entry.mark != nullptr) {
            entry.mark->SetDepth(depth + 1);
        }
    }
    m_rewardList.SetDepth(depth + 1);
    if (m_board != nullptr) {
        m_board->SetDepth(depth + 1);
    }
}

// The panels, list title and notice are centred across the screen whatever x is; x moves only the
// title box, the board and the rewards. Open passes the same centred value, which lines the two
// groups up.
void cQuestDialog::SetPosition(std::int32_t x, std::int32_t y)
{
    const LogicalSize screen = LogicalScreenSize();
    const std::int32_t c = std::int32_t(screen.width) / 2 - (kListWidth + kDescWidth) / 2;
    m_descWindow.SetPosition(c, y);
    m_questList.SetPosition(c + kDescWidth, y);
    m_listTitle.SetPosition(c + kDescWidth + kListWidth / 2 - 74, y - 2);
    if (m_pageNotice != nullptr) {
        m_pageNotice->SetPosition(c + kPageNoticeMargin, y + kDescHeight / 2 - kEmptyNoticeHeight / 2);
    }
    m_titleBox.SetPosition(x, y);
    if (m_board != nullptr) {
        m_board->SetPosition(x + 8, y + kQuestDialogTitleHeight);
        // Placed from the board's own height: with 181 the rewards start at y + 52 + 181 + 4 = y +
        // 237 and end at y + 427, inside the 432 high page.
        m_rewardList.SetPosition(x + 8, m_board->GetY() + std::int32_t(m_board->GetHeight()) + 4);
    }
}

bool cQuestDialog::Contains(std::int32_t x, std::int32_t y) const
{
    // The const_cast gets at the list's frame from a const method; the frame is only hit-tested,
    // not changed.
    const cResizingBox& list = const_cast<cQuestDialog*>(this)->m_questList.Frame();
    return m_descWindow.HitTest(x, y) || list.HitTest(x, y);
}

// Makes one list row: the button with the quest's name and a separate label for its mark. On
// failure the unfinished entry stays in m_questButtons until the next DeleteQuestButtons.
bool cQuestDialog::AddQuestButton(std::uint32_t eventId, const std::u16string& name)
{
    QuestListEntry& entry = m_questButtons.emplace_back();
    entry.eventId = eventId;
    entry.button = std::make_unique<cButton>();
    cButton& button = *entry.button;
    if (!m_questList.SetupItem(&button) || m_questList.AddItem(&button) == 0) {
        return false;
    }
    std::u16string shown = name;
    const cClientEventManager* events = Events();
    // "!" stands for a quest whose condition is met and "?" for one still open, or for any quest
    // when there is no event manager.
    const std::u16string mark = events != nullptr && events->IsConditionMet(eventId) ? u"!" : u"?";
    const std::int32_t width = std::int32_t(button.GetWidth());
    const std::int32_t height = std::int32_t(button.GetHeight());
    entry.mark = std::make_unique<cStaticText>();
    cStaticText& markLabel = *entry.mark;
    if (!markLabel.Create(button.GetRenderer(), std::uint32_t(kQuestNameLeft), std::uint32_t(height)) ||
        !markLabel.LoadFont(UiFontFile(), 26)) {
        return false;
    }
    markLabel.SetTextOnly(true);
    // The mark's tan is its circle's own shade: an ink outline draws it out.
    markLabel.SetTextStyle(kTextOutline);
    markLabel.SetOutlineColor(UiLook::kInk);
    if (!markLabel.DrawTextW(16, std::int32_t(std::uint32_t(height - markLabel.GetLineHeight()) / 2), mark, kMarkColour,
                             true, true)) {
        return false;
    }
    button.SetTextStyle(kTextOutline);
    button.SetOutlineColor(UiLook::kInk);
    // The name stands whole right of its mark: on one line, or two.
    const std::int32_t room = width - kQuestNameLeft - kQuestNameRight;
    FitLabelToPlate(button, shown, kQuestNameSize, room, height - 6);
    std::int32_t breaks = 0;
    // Measured after the fitting, because size and line breaks may have changed. One break means
    // two lines, so the height is twice the line height.
    const std::int32_t nameWidth = button.MeasureText(shown, &breaks);
    const std::int32_t nameHeight = button.GetLineHeight() * (breaks + 1);
    // The max keeps a name wider than the room from being pushed left into the mark.
    if (!button.DrawTextW(kQuestNameLeft + std::max(0, (room - nameWidth) / 2), (height - nameHeight) / 2, shown,
                          kWhite, true, true)) {
        return false;
    }
    button.SetSound(kControlPressed, SocialLook::kButtonSound, Manager().Sounds());
    button.SetDepth(m_descWindow.GetDepth() + 1);
    markLabel.SetDepth(button.GetDepth());
    // Keeps the text as drawn, which may differ from the name passed in.
    m_buttonNames.push_back(shown);
    m_buttonMarks.push_back(mark);
    return true;
}

// Rebuilds the whole list and selects its first quest, so an earlier selection is lost. Init must
// have made m_board before this runs. A failure returns early with the list partly filled.
bool cQuestDialog::RefreshQuestList()
{
    DeleteQuestButtons();
    if (cClientEventManager* events = Events()) {
        for (std::size_t i = 0; i < events->GetEventCount(); ++i) {
            const cClientEvent* event = events->EventAt(i);
            // The column count is tested before cell 7 is read: a table with 7 columns ends at
            // cell 6 and counts as not listed.
            if (event->GetEventPC() == 0 || event->Table().GetColumnCount() <= kQuestDialogCellListed ||
                event->Table().GetNumber(0, kQuestDialogCellListed) == 0) {
                continue;
            }
            if (!AddQuestButton(event->GetEventID(), event->GetNameText())) {
                return false;
            }
        }
    }
    const bool any = !m_questButtons.empty();
    if (any && !ShowQuest(m_questButtons.front().eventId)) {
        return false;
    }
    // Both panels stay visible without quests, so that the empty page and its notice can be seen;
    // the title, rewards and board are hidden instead.
    m_descWindow.SetVisible(m_shown);
    m_questList.SetVisible(m_shown);
    m_descWindow.SetEnable(any);
    m_questList.SetEnable(any);
    m_titleBox.SetEnable(any);
    // Unlike the others this does not depend on m_shown, as Render draws nothing at all while the
    // journal is hidden.
    m_titleBox.SetVisible(any);
    m_rewardList.SetEnable(any);
    m_rewardList.SetVisible(any && m_shown);
    m_board->SetEnable(any);
    m_board->SetVisible(any && m_shown);
    m_questList.SetRowCount(m_questList.GetRowCount());
    return true;
}

// Adds one row with a 40 by 40 icon and its label. An icon that fails to load fails the row, and
// through ShowQuest the whole refill.
bool cQuestDialog::AddReward(const std::u16string& icon, const std::u16string& label)
{
    auto button = std::make_unique<cIconButton<cButton>>();
    if (!button->Create(m_renderer, 1, 1) || !button->AddImageFile(kRewardButton) ||
        !button->LoadFont(UiFontFile(), 12)) {
        return false;
    }
    if (!button->Icon().AddImageFile(icon) || !button->Icon().SetSize(40, 40) || !button->SetIconOffset(11, 11)) {
        return false;
    }
    button->SetSound(kControlPressed, SocialLook::kButtonSound, Manager().Sounds());
    const std::int32_t width = std::int32_t(button->GetWidth());
    const std::int32_t height = std::int32_t(button->GetHeight());
    const std::int32_t labelWidth = button->MeasureText(label);
    // Clearing the lowest bit rounds the line height down to even, 15 to 14. The label ends 18
    // pixels from the right edge and starts one line above the middle: in a row 62 high, at 31 -
    // 14 = 17.
    const std::int32_t line = button->GetLineHeight() & ~1;
    if (!button->DrawTextW(width - labelWidth - 18, height / 2 - line, label, kRewardColour, true, true)) {
        return false;
    }
    // The list gets the raw pointer before ownership moves into m_rewardIcons; moving the
    // unique_ptr does not move the button, so the pointer stays good.
    m_rewardList.AddItem(button.get());
    m_rewardIcons.push_back(std::move(button));
    m_rewardLabels.push_back(label);
    return true;
}

// Refills the page in a fixed order: experience, gold, cash, then items. An id with no event gives
// an empty title and no rewards, yet the board is still asked to list that id. A failure part way
// leaves the page partly filled.
bool cQuestDialog::ShowQuest(std::uint32_t eventId)
{
    DeleteRewardIcons();
    if (m_board == nullptr) {
        return false;
    }
    cClientEventManager* events = Events();
    cClientEvent* event = events != nullptr ? events->FindEvent(eventId) : nullptr;

    m_title = event != nullptr ? event->GetNameText() : std::u16string();
    const std::int32_t titleWidth = m_titleBox.MeasureText(m_title);
    if (!m_titleBox.DrawTextW(kDescWidth / 2 - titleWidth / 2,
                              kQuestDialogTitleHeight / 2 - m_titleBox.GetLineHeight() / 2, m_title, kWhite, true,
                              true)) {
        return false;
    }

    if (event != nullptr) {
        std::uint32_t exp = 0;
        event->SumCharExp(exp);
        // Sums of zero get no row, and neither do negative amounts of gold or cash.
        if (exp >= 1 && !AddReward(SocialLook::kExpIcon, ToU16(exp) + u" " + TextOf(kTextExp))) {
            return false;
        }
        std::int32_t gold = 0, cash = 0;
        event->SumMoney(gold, cash);
        if (gold >= 1) {
            const char16_t* icon = Game().GetDefaultItemIconFile();
            if (!AddReward(icon != nullptr ? icon : u"",
                           FormatThousands(gold) + u" " + TextOf(SocialLook::kTextGold))) {
                return false;
            }
        }
        if (cash >= 1 &&
            !AddReward(SocialLook::kCashIcon, FormatThousands(cash) + u" " + TextOf(SocialLook::kTextCash))) {
            return false;
        }
        std::vector<ItemPair> items;
        events->GetEventRewards(eventId, items);
        for (const ItemPair& item : items) {
            if (item.count < 1) {
                continue;
            }
            const char16_t* name = Game().GetItemName(item.item_id);
            const char16_t* icon = Game().GetItemIconFile(item.item_id);
            // A missing name becomes empty text, so three of such an item read " x3".
            if (!AddReward(icon != nullptr ? icon : u"",
                           std::u16string(name != nullptr ? name : u"") + u" x" + ToU16(item.count))) {
                return false;
            }
        }
    }
    for (auto& icon : m_rewardIcons) {
        icon->SetDepth(m_descWindow.GetDepth() + 1);
    }

    // The old rows go before the filter changes, and BuildRows then makes rows for this one quest.
    m_board->DeleteRows();
    m_board->ListOnly(eventId);
    return m_board->BuildRows(false, 16, 14) && m_board->UpdateProgress(false);
}

// Acts on the first clicked button and returns at once, so one call changes the page at most once.
// ShowQuest leaves m_questButtons alone, so the loop's entry stays valid.
bool cQuestDialog::HandleInput()
{
    for (QuestListEntry& entry : m_questButtons) {
        if (entry.button->GetState() == kControlClicked) {
            return ShowQuest(entry.eventId);
        }
    }
    return true;
}

bool cQuestDialog::Update(const UIInputEvent* events, int count)
{
    if (!m_active) {
        return true;
    }
    // Input has to reach the widgets before HandleInput, which reads the button states it
    // produces. The first widget to fail stops the rest.
    if (!m_descWindow.ProcessInput(events, count) || !m_titleBox.ProcessInput(events, count) ||
        !m_questList.ProcessInput() || !m_rewardList.ProcessInput(events, count) ||
        (m_board != nullptr && !m_board->ProcessInput(events, count))) {
        return false;
    }
    return HandleInput();
}

bool cQuestDialog::Render()
{
    if (!m_shown) {
        return true;
    }
    cStaticText* notice = ShownPageNotice();
    // The marks follow the list so that they come after the buttons they sit on, and the notice
    // comes last.
    return m_descWindow.Render() && m_questList.Render() && RenderMarks() && m_listTitle.Render() &&
           m_rewardList.Render() && (m_board == nullptr || m_board->Render()) && m_titleBox.Render() &&
           (notice == nullptr || notice->Render());
}

// Each shown button's mark over its circle, following the button as it is
// placed and pressed.
bool cQuestDialog::RenderMarks()
{
    if (!m_questList.IsVisible()) {
        return true;
    }
    // Only the buttons of the current page are walked, so marks of quests on other pages are not
    // drawn. Entries are matched by the button's address.
    for (const cButton* item : m_questList.PageItems()) {
        for (QuestListEntry& entry : m_questButtons) {
            if (entry.button.get() == item && entry.mark != nullptr) {
                entry.mark->SetPosition(item->GetX(), item->GetY());
                if (!entry.mark->Render()) {
                    return false;
                }
            }
        }
    }
    return true;
}

cStaticText* cQuestDialog::ShownPageNotice() const
{
    // Can also be null with an empty list, when the notice was not made or has been released.
    return m_shown && m_questButtons.empty() ? m_pageNotice.get() : nullptr;
}

} // namespace Lumra
