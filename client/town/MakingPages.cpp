// The making dialog's pages, its two requests and their replies.
#include "client/core/ReadReply.h"
#include "client/core/UiLook.h"
#include "client/core/SendRequest.h"
#include "client/core/ScreenInput.h"
#include "client/core/GameStateManager.h"
#include "client/core/ScreenKit.h"
#include "client/core/Player.h"
#include "client/core/ReplyNotices.h"
#include "client/core/TextEllipsis.h"
#include "client/social/ScrollDS.h"
#include "client/town/MakingDialog.h"
#include "client/town/MakingModel.h"
#include "client/town/ShopDialogs.h"
#include "framework/GameClock.h"
#include "framework/SingleTone.h"
#include "framework/StdPacket.h"
#include "framework/VirtualNetwork.h"
#include "gamedata/GameManager.h"
#include "gamedata/ReplyCodes.h"
#include "gamedata/ItemRecords.h"
#include "gamedata/messages/ItemMakingMessages.h"
#include "ui/ButtonBar.h"

#include <algorithm>
#include <string>

namespace Lumra {

namespace {

constexpr char16_t kEntryBackground[] = u"ResourceFiles/Shop/MakingDlg/making_btn_bg.lsf";

constexpr std::uint32_t kEntryOutline = 0xFF334C0Bu;
constexpr std::uint32_t kNameColour = 0xFFFDD65Au;
constexpr std::uint32_t kNameOutline = 0xFF6A4420u;
constexpr std::uint32_t kLanguageEnglish = 2;
constexpr std::uint32_t kGaugeMiddleWidth = 140;
constexpr std::uint32_t kLabelWidth = 159, kLabelHeight = 58;
// Where the row's plate has its icon well, and the collect button beside the label.
constexpr std::int32_t kIconX = 24, kIconY = 18;
constexpr std::int32_t kFaceOffset = 30;
constexpr std::uint32_t kIconSize = 64;

// Text ids, drawn through TextOf or paired with a reply code for ShowNotice.
enum : int {
    kTextWrongState = 5,
    kTextNotReady = 10,
    kTextBagFull = 31,
    kTextReceived = 39,
    kTextOrdered = 41,
    kTextCollect = 217,
    kTextMaking = 218,
    kTextCountMaking = 1547,
    kTextCountDone = 1548,
};

// A copy of the player's record with the reply's inventory (kept when the
// reply lists none) and gold.
void ApplyInventoryAndGold(const std::vector<InvenSlot>& inventory, std::int32_t gold)
{
    // ApplyPlayerInfo takes a whole record, so the change starts from the current one and the
    // fields the reply does not carry keep their values.
    PlayerInfo info = ClientPlayer().GetPlayerInfo();
    if (!inventory.empty()) {
        info.inventory = inventory;
    }
    info.gold = gold;
    ClientPlayer().ApplyPlayerInfo(info);
}

} // namespace

// The list is fetched anew on each call, and m_selectedRecipe is a position in it. SelectRecipe,
// OpenConfirm and RequestMaking therefore check their index against the size of the list they just
// got before using it.
bool cMakingDialog::GetRecipes(std::vector<MakingItemInfo>& out) const
{
    return ClientPlayer().GetShopMakingList(m_kind, out);
}

// The make button is enabled only if it is also shown, so ShowButtons(false, true, ...) still
// leaves it disabled.
void cMakingDialog::ShowButtons(bool make, bool makeEnabled, bool back)
{
    m_make.SetVisible(make);
    m_make.SetEnable(make && makeEnabled);
    Show(m_back, back);
}

// The main and confirm pages take their answers from the bar. The recipe and progress pages hide
// it and use the dialog's own make and back buttons instead, so a change between the two sorts of
// page has to switch both.
void cMakingDialog::SetBarShown(bool on)
{
    ShowButtonBar(on);
    // Shown, it holds the dialog's answers: over the dialog's dim.
    if (cButtonBar* bar = Manager().ButtonBar()) {
        bar->SetAnswersOverDims(on);
    }
}

// Stops or restores input without hiding the lists, so they stay in view behind the dim while the
// confirm window is open.
void cMakingDialog::SetListsInput(bool on)
{
    m_recipes->SetActive(on);
    m_ingredients->SetActive(on);
}

bool cMakingDialog::Open(std::uint32_t kind)
{
    m_kind = kind;
    m_closed = false;
    m_shown = m_active = true;
    // The replies are taken before the main page is built, so they reach the dialog even when
    // RefreshMainPage fails. In that case m_page keeps its former value.
    m_replies.SetManager(&Manager());
    m_replies.Take();
    m_repliesTaken = true;
    if (!RefreshMainPage()) {
        return false;
    }
    m_page = kPageMain;
    return true;
}

bool cMakingDialog::Open()
{
    Open(m_kind);
    return true;
}

// Runs the step of the current page; a page changes by setting m_page, which takes effect at the
// next call. The two result pages last a single step: they show the notice for m_result and move
// on to a list page.
bool cMakingDialog::StepPage()
{
    switch (m_page) {
    case kPageMain:
        UpdateMainPage();
        break;
    case kPageRecipes:
        UpdateRecipePage();
        break;
    case kPageConfirm:
        UpdateConfirm();
        break;
    case kPageMakingResult:
        ShowMakingResult();
        break;
    case kPageProgress:
        UpdateProgressPage();
        break;
    case kPageReceiveResult:
        ShowReceiveResult();
        break;
    default:
        break;
    }
    return true;
}

bool cMakingDialog::RefreshMainPage()
{
    cGameStateManager* manager = &Manager();
    cButtonBar* bar = manager->ButtonBar();
    std::uint32_t finished = 0;
    std::int32_t items = 0;
    ClientPlayer().GetCompletedMakingCount(m_kind, finished, items);
    // With no finished orders the alarm text is empty rather than "0". The digits are plain ASCII,
    // so they can be widened character by character into m_alarm.
    const std::string digits = finished > 0 ? std::to_string(finished) : std::string();
    m_alarm.assign(digits.begin(), digits.end());
    // The bar group is switched only after the alarm text is set. Without a bar, or if the text is
    // refused, the group stays as it was and the caller learns of it from the return value.
    if (bar == nullptr || !bar->SetButtonAlarmText(kGroupMain, kKeyProgress, m_alarm.c_str(), UiLook::kWhite)) {
        return false;
    }
    manager->SwitchBarGroup(kGroupMain);
    return true;
}

void cMakingDialog::UpdateMainPage()
{
    cButtonBar* bar = Manager().ButtonBar();
    if (bar == nullptr) {
        return;
    }
    if (bar->GetButtonState(kGroupMain, kKeyRecipes) == kControlClicked) {
        EnterRecipePage();
        m_page = kPageRecipes;
    } else if (bar->GetButtonState(kGroupMain, kKeyProgress) == kControlClicked) {
        BuildProgressPage();
        m_page = kPageProgress;
    } else if (bar->GetButtonState(kGroupMain, kKeyClose) == kControlClicked) {
        // The ingredients belong to the recipe last chosen, so they are cleared before closing.
        // m_closed is what tells the owning shop to go back to its menu.
        m_recipes->ResetCellStates();
        m_ingredients->ClearCells();
        m_closed = true;
    }
}

// Rebuilds the recipe page from nothing, both when it is opened from the main page and after a
// making request has been answered. It also lowers the dim, which UpdateConfirm leaves up while
// the request runs.
void cMakingDialog::EnterRecipePage()
{
    Show(m_dim, false);
    m_ingredients->SetActive(true);
    m_ingredients->SetVisible(true);
    m_ingredients->ResetCellStates();
    m_ingredients->ClearCells();
    m_ingredients->SetGold(0);

    std::vector<MakingItemInfo> recipes;
    GetRecipes(recipes);
    m_recipes->ClearCells();
    const std::uint32_t perPage = std::uint32_t(m_recipes->GetColumns() * m_recipes->GetRows());
    for (std::size_t i = 0; i < recipes.size(); ++i) {
        // The running index is split into page and cell: with 20 cells a page, recipe 23 lands on
        // page 1, cell 3. Cells are added in recipe order because SelectRecipe uses a cell's
        // position as the recipe's index.
        const InvenSlot cell{recipes[i].item_id,        0, 1, kUndyedColor, std::uint32_t(i) / perPage,
                             std::uint32_t(i) % perPage};
        m_recipes->AddItem(cell);
    }
    m_recipes->SetActive(true);
    m_recipes->SetVisible(true);
    m_recipes->ResetCellStates();
    m_recipes->ShowPage(m_recipes->GetCurrentPage());

    // Nothing is chosen after a rebuild, so the make button starts disabled until SelectRecipe
    // finds a recipe the player can make.
    m_selectedRecipe = -1;
    ShowButtons(true, false, true);
    cGameStateManager* manager = &Manager();
    manager->SwitchBarGroup(kGroupRecipes);
    SetBarShown(false);
}

// Back is tested first, then the order to make, and SelectRecipe runs only when neither applied. A
// step that leaves the page thus never changes the selection as well.
void cMakingDialog::UpdateRecipePage()
{
    if (m_back.GetState() == kControlClicked) {
        SetListsInput(false);
        m_recipes->SetVisible(false);
        m_ingredients->SetVisible(false);
        m_recipes->ResetCellStates();
        m_ingredients->ResetCellStates();
        ShowButtons(false, false, false);
        SetBarShown(true);
        if (RefreshMainPage()) {
            m_page = kPageMain;
        }
        return;
    }
    // SelectRecipe leaves -1 here for a recipe that cannot be made, so a chosen index already
    // means that its ingredients and gold sufficed.
    if (m_selectedRecipe >= 0) {
        const std::vector<StandCell>& cells = m_recipes->Cells();
        // A click on the recipe already chosen counts as the make button. The index is checked
        // against the cells first, and a cell may have no control.
        const bool again = std::size_t(m_selectedRecipe) < cells.size() &&
                           cells[std::size_t(m_selectedRecipe)].control != nullptr &&
                           cells[std::size_t(m_selectedRecipe)].control->GetState() == kControlClicked;
        if (m_make.GetState() == kControlClicked || (m_make.IsEnable() && again)) {
            ShowButtons(false, false, false);
            SetBarShown(true);
            if (OpenConfirm()) {
                m_page = kPageConfirm;
            } else {
                // Nothing to confirm: the recipe page stays as it was.
                CloseConfirm();
                Show(m_dim, false);
                ShowButtons(true, true, true);
                SetBarShown(false);
            }
            return;
        }
    }
    SelectRecipe();
}

// Takes the first cell in the selected state, lists what its recipe needs, and decides whether it
// can be made. With no cell selected, or no recipe at that index, the page and the former choice
// stay untouched.
void cMakingDialog::SelectRecipe()
{
    const std::vector<StandCell>& cells = m_recipes->Cells();
    std::size_t chosen = cells.size();
    for (std::size_t i = 0; i < cells.size(); ++i) {
        if (cells[i].control != nullptr && cells[i].control->GetState() == kControlSelected) {
            chosen = i;
            break;
        }
    }
    std::vector<MakingItemInfo> recipes;
    if (chosen == cells.size() || !GetRecipes(recipes) || chosen >= recipes.size()) {
        return;
    }
    const MakingItemInfo& recipe = recipes[chosen];
    cPlayer& player = ClientPlayer();

    m_ingredients->ClearCells();
    const std::uint32_t perPage = std::uint32_t(m_ingredients->GetColumns() * m_ingredients->GetRows());
    bool canMake = true;
    std::uint32_t j = 0;
    for (const MakingIngredient& ingredient : recipe.ingredients) {
        // The cell's count is 16 bits wide, so a need of 70000 is shown as 65535. The test against
        // the held count below still uses the full number.
        const auto shown = std::uint16_t(std::min<std::uint32_t>(ingredient.number_of_required, 0xFFFF));
        m_ingredients->AddItem({ingredient.ingredient_item_id, 0, shown, kUndyedColor, j / perPage, j % perPage});
        std::uint32_t held = 0;
        player.GetItemTotalCnt(ingredient.ingredient_item_id, held);
        const bool enough = held >= ingredient.number_of_required;
        const std::vector<StandCell>& rows = m_ingredients->Cells();
        if (!rows.empty() && rows.back().control != nullptr) {
            // The row just added is the last cell; it is disabled when the player holds too
            // little, which marks the missing ingredient.
            rows.back().control->SetEnable(enough);
        }
        canMake = canMake && enough;
        // Counts the rows placed so far, so that after the loop the price row follows the last
        // ingredient: with three ingredients it takes index 3. A free recipe gets no price row.
        ++j;
    }
    if (recipe.price > 0) {
        GoldShopInfo gold;
        gold.money = float(recipe.price);
        gold.gold = recipe.price;
        m_ingredients->AddGoldShopRow(gold, j / perPage, j % perPage);
        const bool enough = player.GetPlayerInfo().gold >= recipe.price;
        const std::vector<StandCell>& rows = m_ingredients->Cells();
        if (!rows.empty() && rows.back().control != nullptr) {
            rows.back().control->SetEnable(enough);
        }
        canMake = canMake && enough;
    }
    // An order sheet whose every item the workshops already list would
    // teach nothing: it is not made.
    std::vector<OrderItemSet> sheet;
    // The check is skipped when the recipe already failed, and an item without an order set keeps
    // the result of the ingredient and gold tests.
    if (canMake && Game().GetOrderItemSet(recipe.item_id, sheet) && !sheet.empty()) {
        bool teaches = false;
        canMake = player.CanOrderItemSet(recipe.item_id, teaches) && teaches;
    }
    if (m_page == kPageRecipes) {
        m_make.SetEnable(canMake);
    }
    // The index is kept only for a recipe that can be made, although the ingredients of one that
    // cannot are still listed. UpdateRecipePage relies on this to refuse the order.
    m_selectedRecipe = canMake ? std::int32_t(chosen) : -1;
    if (caption) {
        SayCaption(recipe.item_id);
    }
}

void cMakingDialog::SayCaption(std::uint32_t itemId)
{
    std::u16string line;
    // An item without a caption gives an empty line, which is still passed on and so replaces what
    // the keeper said about the recipe before. A negative npcIndex means no character is given the
    // line.
    if (!Game().GetMakingItemCaption2(itemId, line)) {
        line.clear();
    }
    // The keeper says it in her upper bubble (held empty while her talk bar
    // speaks); the dialog keeps what it asked her to say.
    m_caption = line;
    if (npcIndex >= 0) {
        ClientPlayer().SetCharacterLine(std::uint32_t(npcIndex), line);
    }
}

// Raises the dim and the confirm controls before it checks the recipe, so a false return leaves
// them up. The caller then has to call CloseConfirm, lower the dim and restore the buttons, as
// UpdateRecipePage does.
bool cMakingDialog::OpenConfirm()
{
    Show(m_dim, true);
    SetListsInput(false);
    Show(m_confirm, true);
    Show(m_quantity, true);
    Show(m_itemLabel, true);

    std::vector<MakingItemInfo> recipes;
    if (!GetRecipes(recipes) || m_selectedRecipe < 0 || std::size_t(m_selectedRecipe) >= recipes.size()) {
        return false;
    }
    const MakingItemInfo& recipe = recipes[std::size_t(m_selectedRecipe)];
    const char16_t* icon = Game().GetItemIconFile(recipe.item_id);
    const char16_t* name = Game().GetItemName(recipe.item_id);
    if (icon == nullptr || name == nullptr) {
        return false;
    }
    const bool iconShown = m_itemLabel.SetIconAndText(icon, name, UiLook::kWhite);
    m_itemLabel.Icon().SetVisible(iconShown);
    if (!iconShown) {
        // An icon that does not load still leaves the name to read.
        cStaticText& label = m_itemLabel.Label();
        label.SetSize(label.GetWidth(), std::uint32_t(label.GetLineHeight() + 8));
        m_itemLabel.UpdateLayout();
        label.DrawTextW(8, 4, name, UiLook::kWhite, true, false);
    }
    // Placed relative to the confirm window, so the label follows wherever that window stands.
    m_itemLabel.SetPosition(m_confirm.GetX() + 32, m_confirm.GetY() + 75);

    const std::int32_t largest = LargestMakingCount(recipe, ClientPlayer());
    // If the player can afford none, the range is pinned to that one value: largest 0 gives 0 to 0
    // and a start of 0. With largest 7 the range is 1 to 7 and the box starts at 1.
    if (largest < 1) {
        m_quantity.SetRange(largest, largest);
    } else {
        m_quantity.SetRange(1, largest);
    }
    m_quantity.SetValue(std::min(largest, 1));
    Manager().SwitchBarGroup(kGroupConfirm);
    return true;
}

void cMakingDialog::UpdateConfirm()
{
    cGameStateManager* manager = &Manager();
    if (manager->IsBarButtonClicked(kGroupConfirm, kKeyConfirm)) {
        // CloseConfirm only hides the quantity box, so RequestMaking can still read its value. The
        // dim stays up until EnterRecipePage lowers it once the result is shown.
        CloseConfirm();
        RequestMaking();
        // Set even when the request could not be sent, because RequestMaking has then put a
        // failure code in m_result for the result page to show.
        m_page = kPageMakingResult;
    } else if (manager->IsBarButtonClicked(kGroupConfirm, kKeyCancel) || manager->IsEscapePressed()) {
        // Cancelling keeps the selection and the listed ingredients, so the recipe page is shown
        // again without a rebuild and with the make button enabled.
        CloseConfirm();
        Show(m_dim, false);
        ShowButtons(true, true, true);
        m_page = kPageRecipes;
        manager->SwitchBarGroup(kGroupRecipes);
        SetBarShown(false);
    }
}

// Undoes OpenConfirm except for the dim and the bar group, which the callers handle because
// confirming and cancelling need them differently.
void cMakingDialog::CloseConfirm()
{
    SetListsInput(true);
    Show(m_confirm, false);
    Show(m_quantity, false);
    Show(m_itemLabel, false);
}

void cMakingDialog::RequestMaking()
{
    std::vector<MakingItemInfo> recipes;
    if (!GetRecipes(recipes) || m_selectedRecipe < 0 || std::size_t(m_selectedRecipe) >= recipes.size()) {
        m_result = eBRPE_INVALID_VALUE;
        return;
    }
    // Recipe and count are kept because OnMakingReply builds the new order from them; from the
    // answer it takes just the making id, the inventory and the gold.
    m_ordered = recipes[std::size_t(m_selectedRecipe)];
    m_orderedCount = m_quantity.GetValue();
    if (!SendRequest(Msg::RequestItemMakingReq{m_kind, m_selectedRecipe, m_ordered.item_id, m_orderedCount})) {
        // Never sent: shown as the server's failure, and nothing waits.
        m_result = eBRPE_PROCESS_ERROR;
        return;
    }
    // Set only once the request is out, as it is the reply handler that clears it. The early
    // returns above leave it alone, since no reply would come to end the wait.
    m_waiting = true;
}

// On success the player's inventory and gold are updated and the new order joins the end of the
// order list with no progress. Any other code leaves the record unchanged and is kept in m_result
// for ShowMakingResult. The wait ends either way.
void cMakingDialog::OnMakingReply(cStdPacket& packet)
{
    Msg::RequestItemMakingAns answer;
    m_result = ReadReply(packet, answer);
    if (m_result == 0) {
        ApplyInventoryAndGold(answer.inventory, answer.gold);
        cPlayer& player = ClientPlayer();
        // The list is copied, extended and set back as a whole, so the player's record is changed
        // through its setter.
        std::vector<ItemMakingState> orders = player.GetItemMakingList();
        ItemMakingState order;
        order.local_id = m_kind;
        order.item_id = m_ordered.item_id;
        order.start_clock = timeGetTime();
        order.item_cnt = m_orderedCount;
        order.progress = 0.0f;
        order.making_id = answer.making_id;
        order.is_complete = 0;
        orders.push_back(order);
        player.SetItemMakingList(orders);
    }
    m_waiting = false;
}

void cMakingDialog::ShowMakingResult()
{
    ShowNotice(m_result, {{0, kTextOrdered}, {eBRPE_WRONG_STATE, kTextWrongState}, kNoticeRefused, kNoticeFailed});
    // Success and failure both return to a rebuilt recipe page. The rebuild drops the old choice,
    // which matters after a success because the ingredients and gold it was judged by have
    // changed.
    EnterRecipePage();
    m_page = kPageRecipes;
}

void cMakingDialog::ClearProgressEntries()
{
    // The page list holds plain pointers to entries owned by m_entries, so it has to let go of
    // them before they are released and destroyed. The index and text vectors run parallel to
    // m_entries and are emptied with it.
    m_progress.RemoveAllItems();
    for (std::unique_ptr<cInstallButton>& entry : m_entries) {
        entry->Release();
    }
    m_entries.clear();
    m_entryIndices.clear();
    m_entryTexts.clear();
    m_progress.PageBox().SetCurrentPage(0);
}

// Builds the row for one order and hands it to the page list. The entry joins m_entries only at
// the end, so any failure before that returns false and destroys it, and BuildProgressPage takes
// back the index it had stored. The texts are left to RefreshProgressEntry.
bool cMakingDialog::AddProgressEntry(const ItemMakingState& order)
{
    auto entry = std::make_unique<cInstallButton>();
    cSoundFactory* sounds = Manager().Sounds();
    if (!m_progress.SetupItem(entry.get())) {
        return false;
    }
    if (Game().m_languageId == kLanguageEnglish) {
        entry->SetCharScale(54, 64);
    }
    entry->SetFontSize(14);
    entry->SetTextStyle(kTextOutline);
    entry->SetOutlineColor(kEntryOutline);
    const std::string labelFont = Game().GetFontFile(2, 0);
    cStaticText& label = entry->Label();
    entry->Frame().SetPlate(true);
    if (!entry->Frame().AddImageFile(kEntryBackground) || !label.LoadFont(labelFont, 13) ||
        !label.SetSize(kLabelWidth, kLabelHeight)) {
        return false;
    }
    // The row's plate is a picture, not a control: drawn at full colour.
    Show(entry->Frame(), true);
    const char16_t* icon = Game().GetItemIconFile(order.item_id);
    const bool iconShown = icon != nullptr && entry->Icon().AddImageFile(icon);
    // The label keeps its place beside the icon's well whether or not the icon loads.
    entry->Icon().SetSize(kIconSize, kIconSize);
    entry->Icon().SetVisible(iconShown);
    entry->SetIconOffset(kIconX, kIconY);
    entry->SetFaceOffset(kFaceOffset, 0);
    entry->SetSound(kControlPressed, UiLook::kSelect04, sounds);

    cProgressBox& gauge = entry->ProgressBar();
    ShopDialog::DressMakingGauge(gauge, kGaugeMiddleWidth);
    gauge.MainLeft().SetVisible(true);
    for (cImageBox* piece : {&gauge.BgLeft(), &gauge.BgMiddle(), &gauge.BgRight()}) {
        piece->SetColor(UiLook::kWhite);
    }
    cStaticText& gaugeText = gauge.Label();
    gaugeText.LoadFont(m_fontFile, 12);
    gaugeText.SetTextStyle(kTextOutline);
    gaugeText.SetOutlineColor(UiLook::kBlack);
    Show(gaugeText, true);
    gauge.UpdateLayout();
    entry->UpdateLayout();
    if (m_progress.AddItem(entry.get()) == 0) {
        return false;
    }
    m_entries.push_back(std::move(entry));
    m_entryTexts.emplace_back();
    return true;
}

void cMakingDialog::BuildProgressPage()
{
    m_progress.SetEnable(true);
    m_progress.SetRowCount(5);
    m_progress.SetVisible(true);
    ClearProgressEntries();
    const std::vector<ItemMakingState> orders = ClientPlayer().GetItemMakingList();
    for (std::size_t i = 0; i < orders.size(); ++i) {
        // The kinds are compared as bits: for a dialog of kind 2, an order with local_id 2 is
        // listed and one with local_id 1 is passed over.
        if ((orders[i].local_id & m_kind) == 0) {
            continue;
        }
        // Stores the position in the player's full list, not in the filtered one. It is pushed
        // first and popped on failure so that entry i and index i always belong together.
        m_entryIndices.push_back(std::uint32_t(i));
        if (!AddProgressEntry(orders[i])) {
            m_entryIndices.pop_back();
        }
    }
    m_progress.ArrangeItems();
    for (std::size_t i = 0; i < m_entries.size(); ++i) {
        // Fresh entries have no texts yet, so the first drawing is forced past the test for a
        // visible change.
        RefreshProgressEntry(i, true);
    }
    ShowButtons(false, false, true);
    Manager().SwitchBarGroup(kGroupProgress);
    SetBarShown(false);
}

void cMakingDialog::RefreshProgressEntry(std::size_t i, bool force)
{
    const std::vector<ItemMakingState>& orders = ClientPlayer().GetItemMakingList();
    // The player's list can be shorter than when the page was built, so a stored position past its
    // end is skipped.
    if (i >= m_entries.size() || m_entryIndices[i] >= orders.size()) {
        return;
    }
    const ItemMakingState& order = orders[m_entryIndices[i]];
    cInstallButton& entry = *m_entries[i];
    cProgressBox& gauge = entry.ProgressBar();
    const bool done = order.is_complete != 0;
    // The gauge's value and the entry's enabled state serve as the record of what was last drawn.
    // A move from 0.401 to 0.402 stays at step 80 and is skipped, while 0.403 reaches step 81 and
    // redraws. Completion redraws even without a new step.
    if (!force && ProgressStep(gauge.GetValue()) == ProgressStep(order.progress) && entry.IsEnable() == done) {
        return;
    }
    EntryTexts& texts = m_entryTexts[i];

    texts.state = TextOf(done ? kTextCollect : kTextMaking);
    const std::int32_t stateWidth = entry.MeasureText(texts.state);
    // Centres the text on the button face: on a face 100 wide, a text of 40 starts at 50 - 20 =
    // 30.
    entry.DrawTextW(std::int32_t(entry.GetFaceWidth()) / 2 - stateWidth / 2,
                    std::int32_t(entry.GetFaceHeight()) / 2 - entry.GetLineHeight() / 2, texts.state, UiLook::kWhite,
                    true, true);

    // The first placeholder takes the percent and "%%" becomes one sign, so a ratio of 0.4 reads
    // "40%".
    texts.gauge = FormatCountText(u"%t%%", ProgressPercent(order.progress));
    gauge.SetText(texts.gauge, UiLook::kWhite);
    gauge.SetValue(order.progress, false);
    entry.SetEnable(done);

    cStaticText& label = entry.Label();
    const char16_t* name = Game().GetItemName(order.item_id);
    texts.name = name != nullptr ? name : u"";
    label.SetFontSize(13);
    // The 5 is the left margin the name is drawn at: in a label 159 wide, a name of 154 still fits
    // and one of 155 is shortened.
    if (label.MeasureText(texts.name) + 5 > std::int32_t(label.GetWidth())) {
        EllipsizeText(texts.name, Game().m_languageId == kLanguageEnglish ? 10 : 8);
    }
    label.SetTextStyle(kTextOutline);
    label.SetOutlineColor(kNameOutline);
    label.DrawTextW(5, 4, texts.name, kNameColour, true, true);

    texts.count = FormatCountText(TextOf(done ? kTextCountDone : kTextCountMaking), order.item_cnt);
    // Measured while the label still has the name's font size, before the smaller one is set, so
    // the count line starts below the name.
    const std::int32_t lineHeight = label.GetLineHeight();
    label.SetFontSize(12);
    label.SetOutlineColor(UiLook::kBlack);
    label.DrawTextW(5, lineHeight + 2, texts.count, UiLook::kWhite, false, true);
}

void cMakingDialog::UpdateProgressPage()
{
    if (m_back.GetState() == kControlClicked) {
        Show(m_progress, false);
        ShowButtons(false, false, false);
        SetBarShown(true);
        if (RefreshMainPage()) {
            m_page = kPageMain;
        }
        return;
    }
    std::int32_t clicked = -1;
    // Every entry is refreshed even after a click is found; the first clicked one wins. The
    // request waits until the loop is over.
    for (std::size_t i = 0; i < m_entries.size(); ++i) {
        RefreshProgressEntry(i, false);
        if (clicked < 0 && m_entries[i]->GetState() == kControlClicked) {
            clicked = std::int32_t(i);
        }
    }
    if (clicked >= 0) {
        m_selectedOrder = clicked;
        RequestReceive();
        m_page = kPageReceiveResult;
    }
}

void cMakingDialog::RequestReceive()
{
    const std::vector<ItemMakingState>& orders = ClientPlayer().GetItemMakingList();
    // m_selectedOrder counts the rows on the page, so it is translated to a position in the
    // player's list before the order is read.
    const std::uint32_t index = m_entryIndices[std::size_t(m_selectedOrder)];
    if (index >= orders.size()) {
        m_result = eBRPE_INVALID_VALUE;
        return;
    }
    // The making id is kept rather than the position, and OnReceiveReply looks the order up again
    // by it when the answer comes.
    m_receivingId = orders[index].making_id;
    if (!SendRequest(Msg::RequestItemReceiveReq{m_kind, m_receivingId})) {
        m_result = eBRPE_PROCESS_ERROR;
        return;
    }
    m_waiting = true;
}

void cMakingDialog::OnReceiveReply(cStdPacket& packet)
{
    cPlayer& player = ClientPlayer();
    const int index = FindMakingOrder(player, m_kind, m_receivingId);
    Msg::RequestItemReceiveAns answer;
    m_result = ReadReply(packet, answer);
    if (m_result == 0) {
        ApplyInventoryAndGold(answer.inventory, answer.gold);
        // An order no longer in the list gives -1 and there is nothing to delete. After a deletion
        // the stored entry positions are out of date until ShowReceiveResult rebuilds the page.
        if (index >= 0) {
            player.DeleteItemMakingProgress(index);
        }
    } else if (m_result == eBRPE_OUT_OF_STEP) {
        // The server's clock rules: the gauge moves to its ratio.
        Msg::RequestItemReceiveNotReady ratio;
        // This refusal carries a ratio in the rest of the packet. It is held to 0 to 1, so 1.2
        // becomes 1.0, and one that cannot be read counts as 0.
        const float share = ratio.Read(packet) ? std::clamp(ratio.progress, 0.0f, 1.0f) : 0.0f;
        if (index >= 0) {
            player.SetItemMakingProgress(index, share);
        }
        if (m_selectedOrder >= 0) {
            // Forced, so the row is redrawn even if the corrected ratio falls in the step already
            // shown.
            RefreshProgressEntry(std::size_t(m_selectedOrder), true);
        }
    }
    m_waiting = false;
}

void cMakingDialog::ShowReceiveResult()
{
    // A code the server never sends for this request shows nothing: back to the list.
    ShowNotice(m_result, {{0, kTextReceived},
                          kNoticeRefused,
                          {eBRPE_OUT_OF_STEP, kTextNotReady},
                          {eBRPE_INVENTORY_FULL, kTextBagFull},
                          kNoticeFailed});
    // Only a received order changes which rows exist; after a refusal the present rows stay and
    // the player remains on the same list.
    if (m_result == 0) {
        BuildProgressPage();
    }
    m_page = kPageProgress;
}

void cMakingDialog::OnPacket(cStdPacket& packet, void* user)
{
    // The cast holds because m_replies registers this function together with the dialog's own
    // pointer. The packet type decides which of the two handlers gets the reply.
    RouteReply(packet, static_cast<cMakingDialog*>(user), kPacketRequestItemMakingAns, &cMakingDialog::OnMakingReply,
               kPacketRequestItemReceiveAns, &cMakingDialog::OnReceiveReply);
}

} // namespace Lumra
