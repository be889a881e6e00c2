// The making dialog's controls: building them, feeding them and drawing
// them. The pages and the replies live in MakingPages.cpp.
#include "client/town/MakingDialog.h"

#include "client/core/UiLook.h"
#include "client/core/ScreenInput.h"
#include "client/core/ScreenKit.h"

#include "client/core/GameStateManager.h"
#include "client/social/ScrollDS.h"
#include "client/town/MakingModel.h"
#include "framework/SingleTone.h"
#include "gamedata/GameManager.h"
#include "platform/Window.h"
#include "ui/ButtonBar.h"
#include "ui/ScreenBox.h"
#include "ui/TextFit.h"

namespace Lumra {

namespace {

constexpr char16_t kMakeImage[] = u"ResourceFiles/Inventory/inventory_back_bot_button5.lsf";
constexpr char16_t kConfirmImage[] = u"ResourceFiles/Shop/MakingDlg/trade_wnd.lsf";
constexpr char16_t kProgressFrame[] = u"ResourceFiles/Shop/MakingDlg/making_dlg.lsf";
constexpr char16_t kProgressItem[] = u"ResourceFiles/Shop/MakingDlg/making_btn.lsf";

constexpr std::uint32_t kBackOutline = 0xFF46385Au;
constexpr std::uint32_t kConfirmOutline = 0xFF461C0Fu;
// The straight part of the quantity window's title ribbon, less its outline.
constexpr std::int32_t kConfirmRibbonLeft = 94;
constexpr std::int32_t kConfirmRibbonWidth = 252;
constexpr std::int32_t kConfirmRibbonHeight = 26;
constexpr std::int32_t kConfirmRibbonMiddle = 16;

// Ids handed to TextOf, so changing a number changes the words a control shows. The window titles,
// button captions and the empty-list line in this file all go through them.
enum : std::uint32_t {
    kMakingTextBack = 91,
    kMakingTextCancel = 98,
    kMakingTextConfirm = 140,
    kTextRecipeTitle = 246,
    kTextIngredientTitle = 247,
    kTextMake = 248,
    kTextRecipesButton = 249,
    kTextProgressButton = 250,
    kTextHowMany = 1656,
    kTextNoOrders = 2052,
};

// One bar button as plain data. The two pointers are borrowed, so they must point at strings that
// outlive the table, as the literals and UiLook constants below do.
struct MakingBarButton {
    std::int32_t group, key;
    std::uint32_t text;
    const char16_t* image;
    const char16_t* sound;
};

// CreateBarButtons walks this table from top to bottom. The group and key together identify a
// button on the bar, so every row needs its own pair; a repeated pair would leave just the later
// row's button.
constexpr MakingBarButton kMakingBarButtons[] = {
    {cMakingDialog::kGroupMain, cMakingDialog::kKeyRecipes, kTextRecipesButton, u"ResourceFiles/Buttons/5_2.lsf",
     UiLook::kSelect03},
    {cMakingDialog::kGroupMain, cMakingDialog::kKeyProgress, kTextProgressButton, u"ResourceFiles/Buttons/5_3.lsf",
     UiLook::kSelect03},
    {cMakingDialog::kGroupMain, cMakingDialog::kKeyClose, kMakingTextBack, u"ResourceFiles/Buttons/0_3.lsf",
     UiLook::kBackSound},
    {cMakingDialog::kGroupConfirm, cMakingDialog::kKeyConfirm, kMakingTextConfirm, u"ResourceFiles/Buttons/0_5.lsf",
     UiLook::kSelect03},
    {cMakingDialog::kGroupConfirm, cMakingDialog::kKeyCancel, kMakingTextCancel, u"ResourceFiles/Buttons/0_6.lsf",
     UiLook::kBackSound},
};

} // namespace

cMakingDialog::cMakingDialog() = default;

// Release also runs here for a dialog that was never initialised or was already released, so it
// has to cope with both.
cMakingDialog::~cMakingDialog()
{
    Release();
}

// The order of the steps matters: CreateLists and CreateProgressList place their windows by the
// height of m_back, and CreateLists captions and moves m_make, so CreateButtons has to come first.
// The chain stops at the first failure and returns false, leaving the controls already built for
// Release to free. m_closed is set only once everything exists.
bool cMakingDialog::Init(cClientHost* app, cRenderer* root, std::uint32_t kind, const std::string& fontFile)
{
    m_app = app;
    m_root = root;
    m_kind = kind;
    m_fontFile = fontFile;
    if (!CreateButtons(fontFile) || !CreateLists() || !CreateBarButtons() || !CreateConfirm(fontFile) ||
        !CreateProgressList(fontFile)) {
        return false;
    }
    m_closed = true;
    return true;
}

bool cMakingDialog::CreateButtons(const std::string& fontFile)
{
    const LogicalSize screen = LogicalScreenSize();
    cSoundFactory* sounds = Manager().Sounds();
    cButton* buttons[2] = {&m_make, &m_back};
    const char16_t* images[2] = {kMakeImage, UiLook::kBagBackButton};
    const char16_t* soundFiles[2] = {UiLook::kSelect03, UiLook::kBackSound};
    for (int i = 0; i < 2; ++i) {
        cButton& button = *buttons[i];
        if (!button.Create(m_root, 1, 1) || !button.LoadFont(fontFile, 18) || !button.AddImageFile(images[i])) {
            return false;
        }
        // Both buttons sit 16 from the right edge, the make button one row above the return
        // button. With a height of 100 on a screen 768 high, the make button gets y = 768 - 200 -
        // 8 = 560 and the return button 660. The size is read after the image has been added. The
        // make button's place is provisional, as CreateLists moves it under the ingredient list.
        button.SetPosition(std::int32_t(screen.width) - std::int32_t(button.GetWidth()) - 16,
                           std::int32_t(screen.height) - std::int32_t(button.GetHeight()) * (2 - i) - 8);
        Show(button, false);
        // A sound that does not load leaves the button silent.
        button.SetSound(kControlPressed, soundFiles[i], sounds);
    }
    // The caption sits right-aligned on the plank beside the return badge,
    // as on the other shop dialogs' back button.
    m_back.SetTextStyle(kTextOutline);
    m_back.SetOutlineColor(kBackOutline);
    const std::u16string_view back = TextOf(kMakingTextBack);
    // The x is worked out back from the right edge: on a button 200 wide, a caption measuring 80
    // starts at 108 and ends 12 short of the edge. A longer translation grows to the left.
    m_back.DrawTextW(std::int32_t(m_back.GetWidth()) - 12 - m_back.MeasureText(back), 40, back, UiLook::kWhite, true,
                     true);
    return true;
}

bool cMakingDialog::CreateLists()
{
    m_recipes = std::make_unique<cScrollDS>();
    m_ingredients = std::make_unique<cScrollDS>();
    struct ListSpec {
        cScrollDS* list;
        const char16_t* frame;
        std::int32_t height;
        std::uint32_t title;
    };
    // The two lists differ here only in frame, height and title; the loop gives them the same
    // remaining setup. The specs borrow raw pointers for the length of this call, while the
    // members keep ownership.
    const ListSpec specs[2] = {{m_recipes.get(), UiLook::kWideBagWindow, 430, kTextRecipeTitle},
                               {m_ingredients.get(), UiLook::kBagWindow, 361, kTextIngredientTitle}};
    for (const ListSpec& spec : specs) {
        cScrollDS& list = *spec.list;
        if (!list.Init(m_app, m_root, 4, 4, 4, 4, 66, 66, spec.frame)) {
            return false;
        }
        list.SetListHeight(spec.height);
        list.SetIconX(2);
        list.SetIconWidth(83);
        list.SetGoldBarOffset(119, -32);
        list.SetPageButtonOffset(0, 12);
        list.DrawFrameText(10, 4, TextOf(spec.title), UiLook::kWhite, true);
        list.SetVisible(false);
        list.SetActive(false);
    }
    m_recipes->SetSlotSelectSound();
    m_recipes->ExpandButton().SetEnable(false);
    // Both lists show every row: no category tabs (the make button stands
    // where the ingredient list's tabs would).
    for (cScrollDS* list : {m_recipes.get(), m_ingredients.get()}) {
        list->SetTabsEnabled(false);
        list->SetTabsVisible(false);
    }
    m_ingredients->SetGold(0);
    // Each ingredient row shows what one item needs at its bottom right.
    m_ingredients->SetCountView(true);

    const LogicalSize screen = LogicalScreenSize();
    const std::int32_t recipeWidth = m_recipes->GetWidth(), ingredientWidth = m_ingredients->GetWidth();
    // The free width is split into three equal gaps: left of the recipes, between the lists and
    // right of the ingredients. With a screen of 1024 and lists 400 and 324 wide, the gap is 100,
    // the recipes span 100 to 500 and the ingredients start at 600. Any remainder of the division
    // lands in the middle gap.
    const std::int32_t gap = (std::int32_t(screen.width) - recipeWidth - ingredientWidth) / 3;
    // Both lists share this y, so their tops line up. It comes from the recipe list's height,
    // which puts that list's bottom edge 16 plus the return button's height above the screen's
    // bottom.
    const std::int32_t y = std::int32_t(screen.height) - m_recipes->GetHeight() - std::int32_t(m_back.GetHeight()) - 16;
    m_recipes->SetPosition(gap, y);
    m_ingredients->SetPosition(std::int32_t(screen.width) - gap - ingredientWidth, y);

    // The font was loaded at 18 in CreateButtons; the size is raised before the caption is drawn.
    m_make.SetFontSize(24);
    m_make.DrawTextW(134, 11, TextOf(kTextMake), UiLook::kWhite, true, true);
    // This reads the ingredient list's final position, so it must stay after the SetPosition calls
    // above.
    m_make.SetPosition(m_ingredients->GetX(), m_ingredients->GetY() + m_ingredients->GetHeight());
    return true;
}

// The bar comes from the state manager and is not owned by the dialog. A failure part way through
// leaves the earlier rows' buttons on it.
bool cMakingDialog::CreateBarButtons()
{
    cGameStateManager* manager = &Manager();
    cButtonBar* bar = manager->ButtonBar();
    if (bar == nullptr) {
        return false;
    }
    cGameManager* game = &Game();
    const std::string font = game->GetFontFile(1, 0);
    const auto fontSize = std::int32_t(manager->GetUiFontSize());
    for (const MakingBarButton& spec : kMakingBarButtons) {
        // An existing button of the same group and key is replaced.
        if (!bar->AddButton(spec.group, spec.key, spec.image, font, fontSize, 64, 64)) {
            return false;
        }
        bar->SetButtonTextOutline(spec.group, spec.key, UiLook::kBlack);
        bar->SetButtonText(spec.group, spec.key, TextOf(spec.text), 0.5f, 0.794f, UiLook::kWhite);
        bar->SetButtonSound(spec.group, spec.key, spec.sound, manager->Sounds());
    }
    return true;
}

// Builds the quantity window in layers: the dimming sheet over the whole screen, the window
// itself, the number spinner and the item label. Each is hidden once built. The label gets no
// position here.
bool cMakingDialog::CreateConfirm(const std::string& fontFile)
{
    const LogicalSize screen = LogicalScreenSize();
    cGameStateManager* manager = &Manager();
    if (!m_dim.Create(m_root, screen.width, screen.height)) {
        return false;
    }
    m_dim.SetColor(UiLook::kDim);
    m_dim.SetCovering(true);
    Show(m_dim, false);

    m_confirm.SetPlate(true);
    if (!m_confirm.Create(m_root, 1, 1) || !m_confirm.AddImageFile(kConfirmImage) ||
        !m_confirm.LoadFont(fontFile, 19)) {
        return false;
    }
    m_confirm.SetTextStyle(kTextOutline);
    m_confirm.SetOutlineColor(kConfirmOutline);
    {
        // The question stands on the window's title ribbon, inside its
        // straight part, stepped down where a language's words are longer.
        const std::u16string_view question = TextOf(kTextHowMany);
        // Fitting may lower the font size, so it has to precede MeasureText and GetLineHeight,
        // which centre the text at the size chosen. A question 200 wide and 20 high starts at x =
        // 94 + (252 - 200) / 2 = 120 and y = 16 - 10 = 6.
        FitTextToPlate(m_confirm, question, 19, kConfirmRibbonWidth, kConfirmRibbonHeight, kMinLabelFontSize, 1);
        const std::int32_t x = kConfirmRibbonLeft + (kConfirmRibbonWidth - m_confirm.MeasureText(question)) / 2;
        m_confirm.DrawTextW(x, kConfirmRibbonMiddle - m_confirm.GetLineHeight() / 2, question, UiLook::kWhite, true,
                            true);
    }
    m_confirm.SetPosition((std::int32_t(screen.width) - std::int32_t(m_confirm.GetWidth())) / 2,
                          (std::int32_t(screen.height) - std::int32_t(m_confirm.GetHeight())) / 2);
    Show(m_confirm, false);

    cAPI* window = manager->Window();
    if (!m_quantity.Create(window, m_root, 10, 10, fontFile, 18, 8, 0, UiLook::kBlack) ||
        !m_quantity.DecreaseButton().AddImageFile(UiLook::kSpinDown) ||
        !m_quantity.IncreaseButton().AddImageFile(UiLook::kSpinUp) ||
        !m_quantity.NumberText().AddImageFile(UiLook::kSpinField)) {
        return false;
    }
    m_quantity.SetVertical(false);
    m_quantity.SetGap(12);
    // The spinner is placed relative to the window's top, so the window must already be centred.
    // Moving the window later does not move the spinner by itself.
    m_quantity.SetPosition(std::int32_t(screen.width) / 2, m_confirm.GetY() + 270);
    // The lower bound is 1, so the spinner's range leaves out an order for zero items.
    m_quantity.SetRange(1, 99);
    m_quantity.IncreaseButton().SetSound(kControlPressed, UiLook::kSelect04, manager->Sounds());
    m_quantity.DecreaseButton().SetSound(kControlPressed, UiLook::kSelect03, manager->Sounds());
    m_quantity.Layout();
    Show(m_quantity, false);

    if (!m_itemLabel.Create(window, m_root, 320, fontFile, 18)) {
        return false;
    }
    Show(m_itemLabel, false);
    return true;
}

bool cMakingDialog::CreateProgressList(const std::string& fontFile)
{
    const LogicalSize screen = LogicalScreenSize();
    cGameStateManager* manager = &Manager();
    // The list asks for four fifths of the screen each way. The width is rounded to the nearest
    // whole number and the height is cut down: 1366 by 768 gives 1092.8, so 1093, and 614.4, so
    // 614.
    const auto width = std::int32_t(float(screen.width) * 0.8f + 0.5f);
    const auto height = std::int32_t(float(screen.height) * 0.8f);
    if (!m_progress.Create(manager->Window(), m_root, width, height, fontFile, 12, fontFile, 14) ||
        !m_progress.SetPrevButtonImage(UiLook::kPagePrev) || !m_progress.SetNextButtonImage(UiLook::kPageNext) ||
        !m_progress.SetFrameImage(kProgressFrame) || !m_progress.SetItemImage(kProgressItem)) {
        return false;
    }
    m_progress.SetPrevButtonSound(kControlPressed, UiLook::kSelect01, manager->Sounds());
    m_progress.SetNextButtonSound(kControlPressed, UiLook::kSelect01, manager->Sounds());
    m_progress.SetItemOrigin(0, 0);
    if (!m_progress.SetEmptyText(TextOf(kTextNoOrders))) {
        return false;
    }
    // Right-aligned with a margin of 10, its bottom edge 16 plus the return button's height above
    // the screen's bottom. For a list 614 high and a button of 100 on a screen of 768, y is 38.
    m_progress.SetPosition(std::int32_t(screen.width) - std::int32_t(m_progress.GetWidth()) - 10,
                           std::int32_t(screen.height) - std::int32_t(m_progress.GetHeight()) -
                               std::int32_t(m_back.GetHeight()) - 16);
    m_progress.SetRowCount(5);
    m_progress.PageBox().SetCurrentPage(0);
    Show(m_progress, false);
    return true;
}

// Feeds one frame of input to the controls and then lets StepPage act, so the page logic runs
// after the controls have seen this frame's events. The first control to fail ends the chain and
// StepPage is skipped. Unlike Render, this does not test m_shown.
bool cMakingDialog::UpdateInput(const UIInputEvent* events, int count)
{
    const FrameInput input{events, count};
    if (!m_recipes->Update() || !m_ingredients->Update() || !FeedInput(input, m_dim) || !m_quantity.ProcessInput() ||
        !m_itemLabel.ProcessInput() || !FeedInput(input, m_confirm) || !m_progress.ProcessInput() ||
        !FeedInput(input, m_make, m_back)) {
        return false;
    }
    return StepPage();
}

bool cMakingDialog::Render()
{
    if (!m_shown) {
        return true;
    }
    // The order is back to front: the dimming sheet comes after the lists and the two buttons, so
    // it covers them, and before the quantity window, which stays bright. A control that fails to
    // draw stops those after it.
    return m_recipes->Render() && m_ingredients->Render() && m_make.Render() && m_back.Render() && m_dim.Render() &&
           m_confirm.Render() && m_quantity.Render() && m_itemLabel.Render() && m_progress.Render();
}

bool cMakingDialog::Release()
{
    // A reply must never reach a dialog that is gone.
    if (m_repliesTaken) {
        // Dropped only when the replies were taken, and before any control is released. Clearing
        // the flag afterwards keeps a second Release from dropping them again.
        m_replies.Drop();
    }
    m_repliesTaken = false;
    // The lists are null until CreateLists has run, as when Init failed earlier or was never
    // called.
    if (m_recipes != nullptr) {
        m_recipes->Release();
    }
    if (m_ingredients != nullptr) {
        m_ingredients->Release();
    }
    m_dim.Release();
    m_confirm.Release();
    m_quantity.Release();
    m_itemLabel.Release();
    // The entries are cleared while the progress list still exists, so this stays ahead of its
    // Release.
    ClearProgressEntries();
    m_progress.Release();
    m_make.Release();
    m_back.Release();
    return true;
}

} // namespace Lumra
