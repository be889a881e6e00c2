/*
 * Runs the bar along the top of the screen, the nine-icon menu panel it opens and the one window
 * that can stand over both. Init builds the controls, Update feeds them input and Render draws
 * them; a null m_panel tells the other methods that nothing is built. m_mode picks the input path:
 * 0 for bar and icons, 1 while m_dialog is open. m_panelShown remembers whether closing that
 * window leads back to the icons or to the bare bar, and m_lock limits what may be pressed. A
 * stamina refill runs across frames: the reply callback stores the answer and the next Update
 * applies it.
 */
#include "client/core/QuickDialog.h"

#include "client/core/ScreenKit.h"
#include "client/core/ClientEvent.h"
#include "client/core/ClientEventManager.h"
#include "client/core/GameStateManager.h"
#include "client/core/LevelUpText.h"
#include "client/core/OptionDialog.h"
#include "client/core/PlayerReplies.h"
#include "client/core/QuestPopupInfo.h"
#include "client/core/ReadReply.h"
#include "client/core/RefusalTexts.h"
#include "client/core/ReplyNotices.h"
#include "client/core/SendRequest.h"
#include "framework/SingleTone.h"
#include "framework/StringUtil.h"
#include "framework/Text.h"
#include "gamedata/Event.h"
#include "gamedata/GameManager.h"
#include "platform/Language.h"
#include "gamedata/messages/ServiceMessages.h"
#include "ui/AlarmButton.h"
#include "ui/Button.h"
#include "ui/ImageBox.h"
#include "ui/MessageBox.h"
#include "ui/ProgressBox.h"
#include "ui/ResizingBox.h"
#include "ui/ScreenBox.h"
#include "ui/StaticText.h"
#include "ui/TextFit.h"
#include "ui/UIManager.h"

#include <algorithm>
#include <cmath>
#include <string>

namespace Lumra {

namespace {

constexpr char16_t kTopStrip[] = u"ResourceFiles/QuickDialog/main_bar1.lsf";
constexpr char16_t kPanelLayout[] = u"ResourceFiles/QuickDialog/main_menu_back.xml";
constexpr char16_t kCharBarLayout[] = u"ResourceFiles/QuickDialog/main_char_bar.xml";
constexpr char16_t kStatusBarLayout[] = u"ResourceFiles/QuickDialog/main_bar2.xml";
constexpr char16_t kIconBalloon[] = u"ResourceFiles/Common/alarm_bar.xml";
constexpr std::int32_t kTopButtonFontSize = 12;
// The quest button's scroll icon ends here; its caption takes the rest.
constexpr std::int32_t kQuestIconRight = 34;
// A menu tile's caption keeps clear of the tile's rounded border.
constexpr std::int32_t kIconCaptionMargin = 8;
constexpr char16_t kBarBalloon[] = u"ResourceFiles/Common/alarm_bar_v2.xml";
constexpr char16_t kClickSound[] = u"ResourceFiles/Sounds/select03.wav";
constexpr const char16_t* kTopButtons[3] = {u"ResourceFiles/QuickDialog/main_bar1_gold.lsf",
                                            u"ResourceFiles/QuickDialog/main_bar1_quest.lsf",
                                            u"ResourceFiles/QuickDialog/main_bar1_menu.lsf"};

// One menu tile: its picture, the text id of its caption and where a click leads. ClickIcon
// handles the kStateNone rows by their index.
struct IconSpec {
    const char16_t* image;
    std::uint32_t label;
    std::int32_t state; // the screen it leads to, or kStateNone
};
// A row's position is the icon's index everywhere: in m_icons, in the grid of Layout and in the
// kIcon constants. Moving a row means changing those constants too.
constexpr IconSpec kIconSpecs[cQuickDialog::kIcons] = {
    {u"ResourceFiles/QuickDialog/main_menu_icon2.lsf", 180, kStatePetMenu},
    {u"ResourceFiles/QuickDialog/main_menu_icon4.lsf", 114, kStateDeckMenu},
    {u"ResourceFiles/QuickDialog/main_menu_icon3.lsf", 308, kStatePropertyRoom},
    {u"ResourceFiles/QuickDialog/main_menu_icon5.lsf", 309, kStateNone},
    {u"ResourceFiles/QuickDialog/main_menu_icon6.lsf", 84, kStateNone},
    {u"ResourceFiles/QuickDialog/main_menu_icon7.lsf", 85, kStateNone},
    {u"ResourceFiles/QuickDialog/main_menu_icon13.lsf", 115, kStatePetBook},
    {u"ResourceFiles/QuickDialog/main_menu_icon1.lsf", 256, kStateNone},
    {u"ResourceFiles/QuickDialog/main_menu_icon12.lsf", 310, kStateNone},
};
// These four index rows of the table above that lead to no screen, so ClickIcon has a branch for
// each.
constexpr int kIconQuests = 3;
constexpr int kIconInventory = 4;
constexpr int kIconMail = 5;
constexpr int kIconLogOut = 7;

constexpr std::uint32_t kTextCorner = 336;
// The same text as the caption of the quest icon in the panel, so the button and the tile read
// alike.
constexpr std::uint32_t kTextQuest = 309;
constexpr std::uint32_t kTextPanelTitle = 311;
constexpr std::uint32_t kTextMenu = 337;
constexpr std::uint32_t kTextLogOut = 259;
constexpr std::uint32_t kTextLevel = 1570;
constexpr std::uint32_t kTextAdventure = 1571;
constexpr std::uint32_t kTextTopLevel = 1654;
constexpr std::uint32_t kTextStaminaQuestion = 2330;
constexpr std::uint32_t kTextStaminaFull = 2331;
constexpr std::uint32_t kTextStaminaDone = 2332;

constexpr char16_t kStaminaButton[] = u"ResourceFiles/QuickDialog/main_bar1_stamina.lsf";
// Refusal codes with a text of their own; FinishStaminaRecovery falls back to kTextFailed for
// other codes.
constexpr RefusalText kStaminaRefusals[] = {
    {eBRPE_NOTHING_TO_DO, kTextStaminaFull},
    kNoticeNeedMoreGold,
};
// The level-up popup's heading colour.
constexpr std::uint32_t kLevelUpColour = 0xFFEDFFADu;

constexpr std::int32_t kPanelWidth = 448;
constexpr std::int32_t kPanelHeight = 510;
// Height kept free at the top of the panel for its title; Layout starts the icon grid below it.
constexpr std::int32_t kPanelTitleRoom = 52;
constexpr std::int32_t kMargin = 4;
// The corner's "NEW": the sun's pale gold in a dark outline, tall enough to
// read in the smallest window; the palette's gold stays too dark on the
// bar's wood around its outline.
constexpr std::int32_t kCornerFontSize = 20;
constexpr std::uint32_t kCornerInk = 0xFFFFF4D6u;
// The gauges' texts, outline included, inside the gauges' 14 pixels.
constexpr std::int32_t kGaugeFontSize = 9;
// The experience gauge shows only figures: the Latin face draws them crisp at
// its small size, where the CJK face's soft edges blur into the outline.
constexpr std::int32_t kLatinLanguage = 2;
// The top buttons' balloons: "0/2" in its outline, the slash's foot inside.
constexpr std::int32_t kBalloonFontSize = 11;
// The screens' boxes share the bar's depth; the bar draws after them, so it
// lies on top. A guided panel goes above everything else.
constexpr std::int32_t kBarDepth = 1000;
// Bar, backdrop and panel share one depth, so the order of the calls in Render decides between
// them: the backdrop comes after the bar and dims it, the panel and the icons come after the
// backdrop and stay bright.
constexpr std::int32_t kBackdropDepth = 1000;
constexpr std::int32_t kPanelDepth = 1000;
constexpr std::int32_t kGuidedDepth = 1002;

// Draws the text with its middle on the given point, using the box's current font size, so a size
// change has to come first. A text 60 wide centred on 50 starts at 20; one 120 wide would start at
// -10 and is moved to 0, which keeps its beginning readable.
bool CentreText(cStaticText& box, std::u16string_view text, std::uint32_t colour, std::int32_t centreX,
                std::int32_t centreY)
{
    const std::int32_t x = centreX - box.MeasureText(text) / 2;
    return box.DrawTextW(x < 0 ? 0 : x, centreY - box.GetLineHeight() / 2, text, colour, true, true);
}

// Tells whether an icon may be pressed under the given lock. ApplyLock turns the answer into the
// icon's enabled state.
bool IconAllowed(std::int32_t lock, int icon)
{
    using Q = cQuickDialog;
    // Tested before the lock, so the options stay reachable under each of them, the lesson lock
    // included.
    if (icon == Q::kIconOptions) {
        return true;
    }
    switch (lock) {
    case Q::kLockScreens:
        return icon == kIconQuests || icon == kIconInventory || icon == kIconMail || icon == kIconLogOut;
    case Q::kLockPetMenu:
        return icon == Q::kIconPetMenu;
    case Q::kLockDeckMenu:
        return icon == Q::kIconDeckMenu;
    case Q::kLockLesson:
        return false;
    default:
        return true;
    }
}

// Looks at the raw events rather than a control's state: true when at least one left press of this
// batch fell inside the box. Used for the boxes that act as areas, the panel and the character
// bar.
bool Pressed(const UIInputEvent* events, int count, const cResizingBox& box)
{
    for (int i = 0; i < count; ++i) {
        if (events[i].code == kMouseLeftPressed && box.HitTest(events[i].x, events[i].y)) {
            return true;
        }
    }
    return false;
}

} // namespace

cQuickDialog::cQuickDialog() = default;

// The controls would free themselves, but a refill still waiting for its answer has to hand the
// reply receivers back, and Release does that.
cQuickDialog::~cQuickDialog()
{
    Release();
}

// Experience needed to leave the given level. At the last level, or past it, the result is 0,
// which RefreshStatusParts shows as a full gauge. Level 10 of 20 gives (100 - 231 + 178) * 100 /
// 10 = 470; the division drops the fraction, so level 1 gives 137 / 10 = 13.
std::int32_t cQuickDialog::ExpNeeded(std::int32_t level, std::int32_t levels)
{
    if (level + 1 > levels) {
        return 0;
    }
    // 64-bit on the way, as the table's levels stay far below any overflow.
    const std::int64_t l = level;
    return std::int32_t(((l * l - 21 * (l + 1) + 178) * l * l) / 10);
}

// Rounds to the nearest whole percent: 0.256 becomes 25.6, then 26.1 with the half added, and
// floor leaves 26. The rate is not limited here, so a rate above 1 reads as more than 100.
std::int32_t cQuickDialog::AdventurePercent(float rate)
{
    return std::int32_t(std::floor(rate * 100.0f + 0.5f));
}

// Builds the controls and ends with the panel closed and the figures filled in. A control that
// cannot be created or loaded stops it with false. m_lock is not reset, so a lock set earlier
// still holds after a rebuild.
bool cQuickDialog::Init(cClientHost* app, cRenderer* renderer)
{
    if (!Attach(app, renderer)) {
        return false;
    }
    // A second Init starts from nothing: the old window and controls go, and a waiting refill
    // gives the reply receivers back before its button is replaced.
    Release();
    cGameStateManager* manager = &Manager();
    cSoundFactory* sounds = manager->Sounds();
    const std::string font = UiFontFile();
    const LogicalSize screen = LogicalScreenSize();
    const std::int32_t width = std::int32_t(screen.width);
    const bool english = Game().m_languageId == kLanguageEnglish;

    for (int i = 0; i < kIcons; ++i) {
        auto icon = std::make_unique<cAlarmButton>();
        const IconSpec& spec = kIconSpecs[i];
        // The 16 by 16 size is only a start; SizeToImage gives the tile its real size, on which
        // the caption and balloon positions below depend. The options caption is set one size
        // smaller in English.
        if (!icon->Create(renderer, 16, 16) || !icon->AddImageFile(spec.image) || !icon->SizeToImage() ||
            !icon->LoadFont(font, i == kIconOptions && english ? 14 : 15) ||
            !icon->CreateAlarm(kIconBalloon, 28, 26, font, 16)) {
            return false;
        }
        icon->SetSound(kControlPressed, kClickSound, sounds);
        icon->SetTextStyle(2);
        icon->SetOutlineColor(kWhite);
        // A long caption ("Dragon Book") steps down to stay inside its tile.
        const std::int32_t tileWidth = std::int32_t(icon->GetWidth());
        FitTextToPlate(*icon, TextOf(spec.label), icon->GetFontSize(), tileWidth - 2 * kIconCaptionMargin,
                       std::int32_t(icon->GetHeight()), kMinLabelFontSize, 1);
        // Drawn after the fit, because the centring measures with the font size the fit has left.
        // The caption sits low on the tile, below the picture: on a tile 100 high its middle is at
        // 72.
        CentreText(*icon, TextOf(spec.label), kBlack, tileWidth / 2, std::int32_t(float(icon->GetHeight()) * 0.72f));
        icon->SetAlarmTextStyle(kTextOutline, kBlack);
        icon->SetAlarmOffset(std::int32_t(icon->GetWidth()) / 2, 6);
        // Icons start hidden and disabled; ApplyLock shows them when the panel opens.
        icon->SetEnable(false);
        icon->SetVisible(false);
        icon->SetDepth(kPanelDepth);
        m_icons[std::size_t(i)] = std::move(icon);
    }

    m_backdrop = std::make_unique<cButton>();
    // Two pixels larger than the screen each way and placed at -1, -1 by Layout, so it reaches one
    // pixel past each edge.
    if (!m_backdrop->Create(renderer, screen.width + 2, screen.height + 2)) {
        return false;
    }
    m_backdrop->SetColor(0xbe000000u);
    m_backdrop->SetCovering(true);
    m_backdrop->SetDepth(kBackdropDepth);

    m_panel = std::make_unique<cResizingBox>();
    if (!m_panel->LoadXML(renderer, kPanelLayout, kPanelWidth, kPanelHeight) || !m_panel->LoadFont(font, 19)) {
        return false;
    }
    const std::u16string title = TextOf(kTextPanelTitle);
    m_panel->DrawTextW((kPanelWidth - m_panel->MeasureText(title)) / 2, 16, title, 0xff5c5c5cu, true, true);
    m_panel->SetDepth(kPanelDepth);

    m_topStrip = std::make_unique<cImageBox>();
    m_topStrip->SetPlate(true);
    // The strip is stretched to the screen's width but keeps its picture's height. That height,
    // read back below, centres everything else on the bar.
    if (!m_topStrip->Create(renderer, screen.width, 56) || !m_topStrip->AddImageFile(kTopStrip) ||
        !m_topStrip->SizeToImage() || !m_topStrip->SetSize(screen.width, m_topStrip->GetHeight())) {
        return false;
    }
    m_topStrip->SetPosition(0, 0);
    m_topStrip->SetDepth(kBarDepth);
    const std::int32_t stripHeight = std::int32_t(m_topStrip->GetHeight());

    m_corner = std::make_unique<cStaticText>();
    if (!m_corner->Create(renderer, 32, 32) || !m_corner->LoadFont(font, kCornerFontSize)) {
        return false;
    }
    m_corner->SetTextOnly(true);
    m_corner->SetTextStyle(kTextOutline);
    m_corner->SetOutlineColor(kBlack);
    // Whole inside its box, a pixel clear of each side: a letter cut at the
    // box's edge shows, once the screen is drawn scaled into a window of
    // another size, as a smear into the name plate. The ink runs past the
    // measured width by the outline on either side and a W's overhang. The
    // letters stand tall and narrow: drawn at their size in the corner's
    // width they would be too small to read in a small window.
    constexpr std::int32_t kCornerGlyphOverhang = 1;
    const std::int32_t outline = m_corner->GetOutlineWidth();
    const std::u16string corner = TextOf(kTextCorner);
    const std::int32_t cornerRoom = std::int32_t(m_corner->GetWidth()) - 2 - 2 * outline - kCornerGlyphOverhang;
    // Measured before the character scale is set, since the scale is worked out from the unscaled
    // width. The lower bound of 1 keeps the division below valid for a text without width.
    const std::int32_t natural = std::max(1, m_corner->MeasureText(corner));
    // Squeezes the letters sideways only. With an outline of 1 the room is 32 - 2 - 2 - 1 = 27, so
    // a text 54 wide gets 64 * 27 / 54 = 32, half its width at full height. It is never widened
    // past 64 nor squeezed below 24; what is still too wide then is left to the font fit that
    // follows.
    m_corner->SetCharScale(std::clamp(64 * cornerRoom / natural, 24, 64), 64);
    FitTextToPlate(*m_corner, corner, kCornerFontSize, cornerRoom, std::int32_t(m_corner->GetHeight()),
                   kMinLabelFontSize, 1);
    // Half of the room left over goes before the text, after the clear pixel and the outline. A
    // text that fills the room starts right after those two.
    const std::int32_t cornerX = 1 + outline + std::max(0, (cornerRoom - m_corner->MeasureText(corner)) / 2);
    m_corner->DrawTextW(cornerX, 16 - m_corner->GetLineHeight() / 2, corner, kCornerInk, true, true);
    m_corner->SetPosition(3, 3);
    m_corner->SetDepth(kBarDepth);

    // Top buttons, right-aligned: gold, quests, menu.
    std::unique_ptr<cAlarmButton>* top[3] = {&m_goldButton, &m_questButton, &m_menuButton};
    // Right edge of the next button, moved left as each one is placed. With a screen 1000 wide and
    // buttons 100 wide, the menu lands at 896, quests at 792 and gold at 688, leaving 684 as the
    // right edge for the stamina button.
    std::int32_t right = width - kMargin;
    // Runs backwards because the row is built from the right edge, so the menu button is placed
    // first.
    for (int i = 2; i >= 0; --i) {
        auto button = std::make_unique<cAlarmButton>();
        if (!button->Create(renderer, 16, 16) || !button->AddImageFile(kTopButtons[i]) || !button->SizeToImage() ||
            !button->LoadFont(font, kTopButtonFontSize) ||
            !button->CreateAlarm(kBarBalloon, 20, 19, font, kBalloonFontSize)) {
            return false;
        }
        button->SetTextStyle(2);
        button->SetOutlineColor(kBlack);
        button->SetAlarmTextStyle(kTextOutline, kBlack);
        // On the top-right corner, low enough that the screen's edge keeps it whole.
        button->SetAlarmOffset(std::int32_t(button->GetWidth()) - 12, 8);
        // The gold button alone gets no click sound here.
        if (i > 0) {
            button->SetSound(kControlPressed, kClickSound, sounds);
        }
        right -= std::int32_t(button->GetWidth());
        button->SetPosition(right, (stripHeight - std::int32_t(button->GetHeight())) / 2);
        right -= kMargin;
        button->SetDepth(i == 2 ? kPanelDepth : kBarDepth);
        *top[i] = std::move(button);
    }
    // Has to wait until the loop has stored the quest button, which it reads through
    // m_questButton.
    LabelQuestButton();

    m_staminaButton = std::make_unique<cButton>();
    // Its face is the stamina icon, a picture.
    m_staminaButton->SetPlate(false);
    if (!m_staminaButton->Create(renderer, 16, 16) || !m_staminaButton->SetImageFile(0, kStaminaButton)) {
        return false;
    }
    m_staminaButton->SizeToImage();
    m_staminaButton->SetSound(kControlPressed, kClickSound, sounds);
    // Continues the row: right still holds the edge to the left of the gold button, margin
    // included.
    m_staminaButton->SetPosition(right - std::int32_t(m_staminaButton->GetWidth()),
                                 (stripHeight - std::int32_t(m_staminaButton->GetHeight())) / 2);
    m_staminaButton->SetDepth(kBarDepth);

    m_charBar = std::make_unique<cResizingBox>();
    m_statusBar = std::make_unique<cResizingBox>();
    if (!m_charBar->LoadXML(renderer, kCharBarLayout, 180, 50) || !m_charBar->LoadFont(font, 12) ||
        !m_statusBar->LoadXML(renderer, kStatusBarLayout, 280, 50) || !m_statusBar->LoadFont(font, 12)) {
        return false;
    }
    // Centres the 50-pixel bars on the strip: a strip 56 high gives 3.
    const std::int32_t barY = (stripHeight - 50) / 2;
    m_charBar->SetPosition(kMargin + 32, barY);
    // To the right of the character bar: 4 + 32 + 180 + 4 puts it at 220.
    m_statusBar->SetPosition(kMargin + 32 + 180 + kMargin, barY);
    m_charBar->SetDepth(kBarDepth);
    m_statusBar->SetDepth(kBarDepth);

    // Experience on the upper line of the status bar, the adventure below it.
    m_expGauge = std::make_unique<cProgressBox>();
    m_adventureGauge = std::make_unique<cProgressBox>();
    const std::uint32_t gaugeWidth = 240;
    std::string figures;
    // Without a Latin font file the experience gauge uses the interface font, so a missing one
    // does not stop the bar.
    if (!Game().QueryFontFile(kLatinLanguage, 0, figures) || figures.empty()) {
        figures = font;
    }
    if (!m_expGauge->Create(renderer, gaugeWidth, 14, figures.c_str(), kGaugeFontSize) ||
        !m_expGauge->MainLeft().AddImageFile(u"ResourceFiles/QuickDialog/main_bar1_exp2_l.lsf") ||
        !m_expGauge->SetMainMiddleImage(u"ResourceFiles/QuickDialog/main_bar1_exp2_m.lsf", gaugeWidth) ||
        !m_expGauge->SetMainRightImage(u"ResourceFiles/QuickDialog/main_bar1_exp2_r.lsf") ||
        !m_expGauge->SetBgLeftImage(u"ResourceFiles/QuickDialog/main_bar1_exp1_l.lsf") ||
        !m_expGauge->SetBgMiddleImage(u"ResourceFiles/QuickDialog/main_bar1_exp1_m.lsf", gaugeWidth) ||
        !m_expGauge->SetBgRightImage(u"ResourceFiles/QuickDialog/main_bar1_exp1_r.lsf")) {
        return false;
    }
    if (!m_adventureGauge->Create(renderer, gaugeWidth, 14, font.c_str(), kGaugeFontSize) ||
        !m_adventureGauge->MainLeft().AddImageFile(u"ResourceFiles/QuickDialog/main_bar1_status_energy3_l.lsf") ||
        !m_adventureGauge->SetMainMiddleImage(u"ResourceFiles/QuickDialog/main_bar1_status_energy3_m.lsf",
                                              gaugeWidth) ||
        !m_adventureGauge->SetMainRightImage(u"ResourceFiles/QuickDialog/main_bar1_status_energy3_r.lsf")) {
        return false;
    }
    // This gauge is given no background pictures, unlike the experience gauge, so its background
    // is switched off.
    m_adventureGauge->HideBackground();
    m_adventureGauge->DisableBackground();
    m_expGauge->SetBackgroundFirst(true);
    // The bar is 280 wide and the gauges 240, so 20 pixels stay free at either end. Their rows, 8
    // to 22 and 28 to 42, both fit its 50 pixels.
    const std::int32_t gaugeX = m_statusBar->GetX() + 20;
    m_expGauge->SetPosition(gaugeX, barY + 8);
    m_adventureGauge->SetPosition(gaugeX, barY + 28);
    m_expGauge->SetDepth(kBarDepth);
    m_adventureGauge->SetDepth(kBarDepth);
    // White in a dark outline: the gauges' grey and their fill both lie under it.
    for (cProgressBox* gauge : {m_expGauge.get(), m_adventureGauge.get()}) {
        gauge->Label().SetTextStyle(kTextOutline);
        gauge->Label().SetOutlineColor(kBlack);
    }

    // Set before the calls below, which work from this state: ShowMenuPanel closes the panel, and
    // the refreshes write into controls that now all exist.
    m_mode = 0;
    m_selected = kNoIcon;
    m_panelShown = false;
    m_visible = true;
    m_enabled = true;
    if (!Layout()) {
        return false;
    }
    RefreshStatusParts(kAllParts);
    ShowMenuPanel(false);
    RefreshAlarms(true);
    return true;
}

// Centres the panel and spreads the icons over it in three columns, with equal gaps between them
// and at the borders. The size of the first icon stands for all of them.
bool cQuickDialog::Layout()
{
    if (m_panel == nullptr) {
        return false;
    }
    const LogicalSize screen = LogicalScreenSize();
    const std::int32_t px = (std::int32_t(screen.width) - kPanelWidth) / 2;
    const std::int32_t py = (std::int32_t(screen.height) - kPanelHeight) / 2;
    m_panel->SetPosition(px, py);
    m_backdrop->SetPosition(-1, -1);
    const std::int32_t w = std::int32_t(m_icons[0]->GetWidth());
    const std::int32_t h = std::int32_t(m_icons[0]->GetHeight());
    // Three icons leave four gaps. Icons 100 wide leave (448 - 300) / 4 = 37, so the columns start
    // 37, 174 and 311 pixels into the panel.
    const std::int32_t gapX = (kPanelWidth - 3 * w) / 4;
    // The title's room is taken off first. Icons 110 high leave (510 - 330 - 52) / 4 = 32, so the
    // rows start at 84, 226 and 368, with 32 left below the last.
    const std::int32_t gapY = (kPanelHeight - 3 * h - kPanelTitleRoom) / 4;
    for (int i = 0; i < kIcons; ++i) {
        const int column = i % 3, row = i / 3;
        m_icons[std::size_t(i)]->SetPosition(px + gapX + column * (w + gapX),
                                             py + kPanelTitleRoom + gapY + row * (h + gapY));
    }
    return true;
}

// Height the bar takes from the top of the screen; 0 before Init and after Release.
std::uint32_t cQuickDialog::GetTopStripHeight() const
{
    return m_topStrip != nullptr ? m_topStrip->GetHeight() : 0;
}

// The bar keeps ownership. Null for an index outside the table, and for each index while the bar
// is not built.
cAlarmButton* cQuickDialog::Icon(int index) const
{
    return index >= 0 && index < kIcons ? m_icons[std::size_t(index)].get() : nullptr;
}

// Asks the backdrop, not m_panelShown: it is also true while a window is open, even one opened
// straight from the bar, when m_panelShown is false.
bool cQuickDialog::IsPanelShown() const
{
    return m_backdrop != nullptr && m_backdrop->IsVisible();
}

// The result tells failure, not use: false means a control or window failed to process input, true
// covers everything else, including a bar that takes no input.
bool cQuickDialog::Update(const UIInputEvent* events, int count)
{
    // Comes before the tests below, so an answer is applied even while the bar is disabled.
    // Release clears the flag, so the button that gets enabled again still exists here.
    if (m_staminaAnswered) {
        FinishStaminaRecovery();
    }
    if (!m_enabled || m_panel == nullptr || m_staminaWaiting) {
        return true;
    }
    return m_mode == 0 ? BarInput(events, count) : PanelInput(events, count);
}

// Input while no window is open. All controls see the events first and only then are their states
// read, so one batch triggers at most one action: icons come first, then the quest button, the
// panel, the character bar, gold and stamina. The menu button is looked at on its own at the end.
bool cQuickDialog::BarInput(const UIInputEvent* events, int count)
{
    if (!m_topStrip->ProcessInput(events, count) || !m_corner->ProcessInput(events, count) ||
        !m_goldButton->ProcessInput(events, count) || !m_questButton->ProcessInput(events, count) ||
        !m_menuButton->ProcessInput(events, count) || !m_staminaButton->ProcessInput(events, count) ||
        !m_charBar->ProcessInput(events, count) || !m_statusBar->ProcessInput(events, count) ||
        !m_adventureGauge->ProcessInput(events, count) || !m_expGauge->ProcessInput(events, count)) {
        return false;
    }
    for (auto& icon : m_icons) {
        if (!icon->ProcessInput(events, count)) {
            return false;
        }
    }
    if (!m_panel->ProcessInput(events, count) || !m_backdrop->ProcessInput(events, count)) {
        return false;
    }
    bool consumed = false;
    for (int i = 0; i < kIcons; ++i) {
        // The first clicked icon ends the search, because ClickIcon may open a window and hide the
        // icons.
        if (m_icons[std::size_t(i)]->GetState() == kControlClicked) {
            consumed = true;
            ClickIcon(i);
            break;
        }
    }
    if (!consumed && m_questButton->GetState() == kControlClicked) {
        consumed = true;
        ClickIcon(kIconQuests);
    }
    // A press on the panel between its icons is used up here; otherwise it could count as a press
    // on the backdrop and close the panel.
    if (!consumed && m_panelShown && Pressed(events, count, *m_panel)) {
        consumed = true;
    }
    // Locks from 2 upwards guide the player to one place, so the friend list and the refill are
    // kept shut under them. The character bar is a plain box without a click state, hence the look
    // at the raw press.
    if (!consumed && !m_panelShown && m_lock < 2 && m_charBar->IsEnable() && Pressed(events, count, *m_charBar)) {
        consumed = OpenFriendDialog();
    }
    // No lock test here: ShowMenuPanel and SetMode disable the gold button under a guided lock, so
    // it does not report a click.
    if (!consumed && !m_panelShown && m_goldButton->GetState() == kControlClicked) {
        consumed = OpenCashShop();
    }
    if (!consumed && !m_panelShown && m_lock < 2 && m_staminaButton->GetState() == kControlClicked) {
        consumed = AskStaminaRecovery();
    }
    // Guided locks other than kLockLesson do not let the panel be closed this way. The consumed
    // test matters because an icon that has just opened a window leaves the backdrop visible, and
    // the same batch must not close it again.
    if (m_menuButton->GetState() == kControlClicked) {
        ShowMenuPanel(true);
    } else if (!consumed && (m_lock < 2 || m_lock == kLockLesson) && m_backdrop->IsVisible() &&
               (m_backdrop->GetState() == kControlPressed || Manager().IsEscapePressed())) {
        // Escape closes the panel as a press on the dimmed screen does.
        ShowMenuPanel(false);
    }
    return true;
}

// Carries out an icon, whether pressed in the panel or asked for by the quest button or
// OpenFromBar. True means the request was dealt with, which includes a declined log-out; false
// means no window opened and the selection is cleared. Opening a window always ends with
// HideForDialog and m_mode = 1, which sends later input to PanelInput.
bool cQuickDialog::ClickIcon(int index)
{
    // Kept while the window is open, so OpenFromBar can tell that the same one is asked for again.
    m_selected = index;
    cGameStateManager* manager = &Manager();
    const std::int32_t target = kIconSpecs[index].state;
    if (target != kStateNone) {
        // A screen that this build does not have is never asked for.
        if (manager->Factory().IsRegistered(target)) {
            manager->RequestState(target);
        }
        return true;
    }
    if (index == kIconLogOut) {
        // Answer 0 confirms; any other answer leaves the session as it is.
        if (manager->ShowMessageBox(TextOf(kTextLogOut), 1) == 0) {
            manager->RequestRestart();
            Game().ClearSavedLogin();
        }
        return true;
    }
    if (index == kIconQuests) {
        if (QuickPanelMaker make = manager->QuestJournalMaker()) {
            SetDialog(make(m_app, m_renderer));
        }
        // A null window, or no maker at all, falls through to the end, where the selection is
        // cleared.
        if (m_dialog != nullptr) {
            HideForDialog();
            m_mode = 1;
            return true;
        }
    }
    if (index == kIconMail || index == kIconInventory) {
        if (QuickPanelMaker make = index == kIconMail ? manager->MailBoxMaker() : manager->InventoryMaker()) {
            // One window at a time: the old one goes before the new opens.
            SetDialog(nullptr);
            SetDialog(make(m_app, m_renderer));
        }
        if (m_dialog != nullptr) {
            HideForDialog();
            m_mode = 1;
            return true;
        }
    }
    if (index == kIconOptions && OpenOptions()) {
        return true;
    }
    // A dialog that cannot be made (or one this build has none of) is not
    // shown: the bar stays as it is.
    m_selected = kNoIcon;
    return false;
}

// Built in a local first, so a failed Init leaves the bar and its current window untouched. The
// window is centred by halves: 400 wide on a screen of 1280 gives 640 - 200 = 440.
bool cQuickDialog::OpenOptions()
{
    auto options = std::make_unique<cOptionDialog>();
    if (!options->Init(m_app, m_renderer)) {
        return false;
    }
    const LogicalSize screen = LogicalScreenSize();
    options->SetPosition(std::int32_t(screen.width) / 2 - std::int32_t(options->Window().GetWidth()) / 2,
                         std::int32_t(screen.height) / 2 - std::int32_t(options->Window().GetHeight()) / 2);
    options->Open();
    SetDialog(std::move(options));
    HideForDialog();
    m_mode = 1;
    return true;
}

// m_dialog is the sole owner, so storing a new window destroys the one before it, and passing null
// closes the current one. Pointers from Options do not outlive this call.
void cQuickDialog::SetDialog(std::unique_ptr<cDialog> dialog)
{
    m_dialog = std::move(dialog);
}

// Null when no window is open or the open one is of another kind.
cOptionDialog* cQuickDialog::Options() const
{
    return dynamic_cast<cOptionDialog*>(m_dialog.get());
}

// First half of the refill: checks the gauge, asks, sends the request and returns. The reply comes
// through OnStaminaReply and takes effect in FinishStaminaRecovery. Each path returns true, so the
// click counts as used whatever the outcome.
bool cQuickDialog::AskStaminaRecovery()
{
    cGameStateManager* manager = &Manager();
    // The bar shows no stamina: the question says it, and a full one is told
    // rather than offered for gold.
    cPlayer& player = manager->Player();
    const std::uint16_t stamina = player.GetStamina(0), maximum = player.GetMaxStamina();
    if (stamina >= maximum) {
        manager->ShowText(int(kTextStaminaFull));
        return true;
    }
    cTextStream question;
    FormatText(question, TextOf(kTextStaminaQuestion), stamina, maximum);
    // Anything but answer 0 means no, and nothing is sent.
    if (manager->ShowMessageBox(question.str(), 1) != 0) {
        return true;
    }
    // The bar holds the replies until the refill's answer is in.
    m_staminaReplies.Take();
    // The receivers are taken before sending, so the reply finds the bar in place. If the send
    // fails no answer will come, and they have to go back at once.
    if (!SendRequest(Msg::StaminaRecoveryReq{})) {
        m_staminaReplies.Restore();
        manager->ShowText(kTextFailed);
        return true;
    }
    // From here on OnStaminaReply accepts packets and Update ignores input, so neither a second
    // refill nor another window can be started from the bar by a click.
    m_staminaWaiting = true;
    m_staminaButton->SetEnable(false);
    return true;
}

// Receives packets while a refill is waiting; user is the bar itself. The refill's answer is only
// stored here, and the player and the message text are left to the next Update. Packets that
// arrive when nothing is waiting are dropped.
void cQuickDialog::OnStaminaReply(cStdPacket& packet, void* user)
{
    auto* bar = static_cast<cQuickDialog*>(user);
    if (bar == nullptr || !bar->m_staminaWaiting) {
        return;
    }
    if (packet.GetId() != kPacketStaminaRecoveryAns) {
        // The screen's own replies still reach the screen meanwhile.
        bar->m_staminaReplies.Restore();
        // Read after Restore: now it is the screen's own receiver, while before it would have been
        // the bar's, and the call would have come straight back here.
        const ReceiverPair screen = Manager().GetReceiver();
        if (screen.callback != nullptr) {
            screen.callback(packet, screen.user);
        }
        // Whatever the screen installed meanwhile comes back after the refill.
        bar->m_staminaReplies.Take();
        return;
    }
    Msg::StaminaRecoveryAns answer;
    // Code 0 is success; other codes are turned into a text later.
    bar->m_staminaCode = ReadReply(packet, answer);
    bar->m_staminaGold = answer.gold;
    bar->m_staminaAnswered = true;
    bar->m_staminaWaiting = false;
    // The answer is in, so the screen gets its replies back for good.
    bar->m_staminaReplies.Restore();
}

// Second half of the refill, called from Update. The flag is cleared first, so one answer is
// applied once.
void cQuickDialog::FinishStaminaRecovery()
{
    m_staminaAnswered = false;
    // The same conditions as in ShowMenuPanel, plus m_enabled: an answer that arrives while the
    // bar is disabled or guided must not switch the button on.
    m_staminaButton->SetEnable(m_enabled && !m_panelShown && m_lock < 2);
    cGameStateManager* manager = &Manager();
    if (m_staminaCode == 0) {
        ApplyStaminaRecovery(manager->Player(), m_staminaGold);
        manager->ShowText(int(kTextStaminaDone));
        return;
    }
    manager->ShowText(int(RefusalTextOf(m_staminaCode, kStaminaRefusals, kTextFailed)));
}

bool cQuickDialog::OpenFriendDialog()
{
    return OpenPanel(Manager().FriendDialogMaker());
}

bool cQuickDialog::OpenCashShop()
{
    return OpenPanel(Manager().CashShopMaker());
}

// Shared by the friend list and the cash shop. Without a maker nothing changes; if the maker
// returns null, the earlier window is already gone. The result tells BarInput whether the press
// was used.
bool cQuickDialog::OpenPanel(QuickPanelMaker make)
{
    if (make == nullptr) {
        return false;
    }
    // The friend list or the cash shop takes the open panel's place while it
    // is shown; the old one goes first, handing back what it holds.
    SetDialog(nullptr);
    SetDialog(make(m_app, m_renderer));
    if (m_dialog == nullptr) {
        return false;
    }
    HideForDialog();
    m_mode = 1;
    return true;
}

// Input while a window is open. The window is served first, then come the reasons to close: it
// closed itself, Escape, or a press beside it. Each ends in CloseAll, which destroys the window,
// so nothing may touch m_dialog afterwards.
bool cQuickDialog::PanelInput(const UIInputEvent* events, int count)
{
    if (m_dialog != nullptr && !m_dialog->Update(events, count)) {
        return false;
    }
    // The options window may have quit the game or sent it back to the title.
    if (m_panel == nullptr) {
        return true;
    }
    if (!m_panel->ProcessInput(events, count) || !m_backdrop->ProcessInput(events, count)) {
        return false;
    }
    if (m_dialog != nullptr && m_dialog->Closed()) {
        CloseAll();
        return true;
    }
    // Escape does what a press beside the window does, unless the options
    // window's licences took it.
    const cOptionDialog* options = Options();
    // With a window other than the options, options is null and Escape always closes it.
    if (Manager().IsEscapePressed() && (options == nullptr || !options->EscapeTaken())) {
        CloseAll();
        return true;
    }
    bool consumed = Pressed(events, count, *m_panel);
    for (int i = 0; i < count; ++i) {
        const bool press = events[i].code == kMouseLeftPressed;
        consumed = consumed || (press && m_dialog != nullptr && m_dialog->Contains(events[i].x, events[i].y));
    }
    // The backdrop covers the whole screen, so its pressed state alone would also close the window
    // for a press inside it; the tests above rule that out.
    if (!consumed && m_backdrop->GetState() == kControlPressed) {
        CloseAll();
    }
    return true;
}

bool cQuickDialog::OpenMailBox()
{
    return OpenFromBar(kIconMail);
}

bool cQuickDialog::OpenInventory()
{
    return OpenFromBar(kIconInventory);
}

bool cQuickDialog::OpenOptionsFromBar()
{
    return OpenFromBar(kIconOptions);
}

// Opens one of the windows directly, without the player going through the icons. It opens the
// panel, clicks the icon and then sets m_panelShown back, so CloseAll later returns to the bare
// bar. If the panel was already open, m_panelShown stays true and closing leads back to the icons.
bool cQuickDialog::OpenFromBar(int index)
{
    if (m_panel == nullptr) {
        return false;
    }
    // Asked again while it is open, the window closes instead.
    if (m_mode == 1 && m_selected == index) {
        CloseAll();
        return true;
    }
    const bool panelWasShown = m_panelShown;
    if (!panelWasShown) {
        ShowMenuPanel(true);
    }
    const bool opened = ClickIcon(index);
    if (!panelWasShown) {
        // Closing it returns to the bar, not to the icons.
        if (opened) {
            m_panelShown = false;
        } else {
            // No window came up, so the panel opened only for this call goes away again.
            ShowMenuPanel(false);
        }
    }
    return opened;
}

// Closes the window and returns to where it was opened from. The icons and the panel are shown
// first; if m_panelShown is false, ShowMenuPanel then hides them again with the backdrop and frees
// the bar's buttons.
void cQuickDialog::CloseAll()
{
    SetDialog(nullptr);
    ApplyLock(true);
    m_panel->SetVisible(true);
    m_selected = kNoIcon;
    m_mode = 0;
    if (!m_panelShown) {
        ShowMenuPanel(false);
    }
}

// Clears the view for a window: icons and panel vanish, the backdrop stays as the dim behind it,
// and the bar's buttons are switched off. m_panelShown is left alone on purpose, since CloseAll
// needs it to find the way back.
void cQuickDialog::HideForDialog()
{
    for (auto& icon : m_icons) {
        icon->SetEnable(false);
        icon->SetVisible(false);
    }
    m_panel->SetVisible(false);
    m_backdrop->SetVisible(true);
    m_backdrop->SetEnable(true);
    m_goldButton->SetEnable(false);
    m_questButton->SetEnable(false);
    m_menuButton->SetEnable(false);
    m_staminaButton->SetEnable(false);
    m_charBar->SetEnable(false);
    m_statusBar->SetEnable(false);
    m_adventureGauge->SetEnable(false);
}

// Sets each icon's visibility, enabled state and depth from m_lock. A guided lock lifts the panel
// and icons to 1002, above the backdrop and bar at 1000.
void cQuickDialog::ApplyLock(bool iconsShown)
{
    const bool guided = m_lock >= 2;
    for (int i = 0; i < kIcons; ++i) {
        cAlarmButton& icon = *m_icons[std::size_t(i)];
        icon.SetVisible(iconsShown);
        icon.SetEnable(iconsShown && IconAllowed(m_lock, i));
        icon.SetDepth(guided ? kGuidedDepth : kPanelDepth);
    }
    m_panel->SetDepth(guided ? kGuidedDepth : kPanelDepth);
    if (guided) {
        // With the panel lifted, the menu button drops back to the common depth. SetMode wants it
        // raised and therefore sets its depth again after calling this.
        m_menuButton->SetDepth(kPanelDepth);
    }
}

// Opens or closes the panel and gives the bar's buttons the opposite state. Closing also destroys
// an open window and returns to bar input; opening leaves a window as it is.
bool cQuickDialog::ShowMenuPanel(bool show)
{
    if (m_panel == nullptr) {
        return false;
    }
    m_panelShown = show;
    m_backdrop->SetVisible(show);
    m_backdrop->SetEnable(show);
    m_panel->SetVisible(show);
    m_panel->SetEnable(show);
    const bool guided = m_lock >= 2;
    m_goldButton->SetEnable(!show && !guided);
    m_questButton->SetEnable(!show && !guided);
    m_staminaButton->SetEnable(!show && !guided && !m_staminaWaiting);
    // Not tied to the lock, unlike the buttons above: under a guided lock this button is the way
    // to the panel.
    m_menuButton->SetEnable(!show);
    m_charBar->SetEnable(!show);
    m_statusBar->SetEnable(!show);
    m_adventureGauge->SetEnable(!show);
    ApplyLock(show);
    if (!show) {
        SetDialog(nullptr);
        m_selected = kNoIcon;
        m_mode = 0;
    }
    return true;
}

// Changes the lock without opening or closing the panel. A value out of range is refused and the
// old lock stays.
bool cQuickDialog::SetMode(std::int32_t lock)
{
    if (lock < kLockNone || lock > kLockLesson || m_panel == nullptr) {
        return false;
    }
    m_lock = lock;
    const bool guided = lock >= kLockPetMenu;
    const bool barFree = !m_panelShown;
    // Gold, quests and stamina need both a closed panel and no guided lock, as in ShowMenuPanel.
    m_goldButton->SetEnable(barFree && !guided);
    m_questButton->SetEnable(barFree && !guided);
    m_staminaButton->SetEnable(barFree && !guided && !m_staminaWaiting);
    m_menuButton->SetDepth(guided ? kGuidedDepth : kPanelDepth);
    ApplyLock(m_panelShown);
    if (guided) {
        // Repeated because ApplyLock has just lowered the button under a guided lock.
        m_menuButton->SetDepth(kGuidedDepth);
    }
    return true;
}

// Either way the panel and any open window are closed first. Disabling then only sets the flag
// that Update reads.
bool cQuickDialog::SetEnable(bool enable)
{
    if (m_panel == nullptr) {
        return false;
    }
    ShowMenuPanel(false);
    m_enabled = enable;
    // Locked, it takes no input (Update); a screen's dialog dims it with the
    // screen, and greyed under that dim as well it would all but vanish.
    if (!enable) {
        return true;
    }
    m_goldButton->SetEnable(enable);
    m_questButton->SetEnable(enable);
    m_menuButton->SetEnable(enable);
    m_staminaButton->SetEnable(enable && m_lock < 2 && !m_staminaWaiting);
    m_charBar->SetEnable(enable);
    m_statusBar->SetEnable(enable);
    m_adventureGauge->SetEnable(enable);
    // These three are not touched by ShowMenuPanel, so they are enabled here.
    m_topStrip->SetEnable(enable);
    m_corner->SetEnable(enable);
    m_expGauge->SetEnable(enable);
    return true;
}

// Redraws the parts whose bits are set in the mask, reading the player's current data, so a caller
// that changed only the gold can ask for that alone. With the status switched off or the bar not
// built it does nothing and still reports success.
bool cQuickDialog::RefreshStatusParts(unsigned parts)
{
    if (!m_statusEnabled || m_panel == nullptr) {
        return true;
    }
    cGameStateManager* manager = &Manager();
    cPlayer& player = manager->Player();
    const cGameManager* game = &Game();
    const AssistantStatus& status = player.GetAssistantInfo().status;
    const std::int32_t level = std::int32_t(status.level);

    if ((parts & kPartLevelName) != 0) {
        FormatText(m_levelText, TextOf(kTextLevel), std::uint32_t(level), 0);
        const PlayerInfo& info = player.GetPlayerInfo();
        // Copies up to the first zero or, if there is none, the whole array, so a name that fills
        // its field is not read past the end.
        m_nameText.assign(info.char_name, std::find(std::begin(info.char_name), std::end(info.char_name), u'\0'));
        // The level ends one pixel above the middle and the name starts one below. The font size
        // is set before each line, because the line height used for placing depends on it.
        const std::int32_t middle = m_charBar->GetHeight() / 2;
        m_charBar->SetFontSize(11);
        m_charBar->DrawTextW(7, middle - 1 - m_charBar->GetLineHeight(), m_levelText, 0xffffe495u, true, true);
        m_charBar->SetFontSize(12);
        m_charBar->DrawTextW(7, middle + 1, m_nameText, kWhite, false, true);
    }
    if ((parts & kPartGold) != 0) {
        m_goldText = FormatThousands(player.GetPlayerInfo().gold);
        // The coin sits on the left of the button; the amount fills the rest.
        CentreText(*m_goldButton, m_goldText, 0xffbfbdbeu, (std::int32_t(m_goldButton->GetWidth()) + 28) / 2,
                   std::int32_t(m_goldButton->GetHeight()) / 2);
    }
    if ((parts & kPartExp) != 0) {
        const std::int32_t levels = std::int32_t(game->AssistantLevels().size());
        const std::int32_t need = ExpNeeded(level, levels);
        if (level < levels) {
            m_expText = ToU16(status.current_exp) + u"/" + ToU16(need);
        } else {
            m_expText = TextOf(kTextTopLevel);
        }
        // At the top level the gauge stays full.
        m_expValue = need > 0 ? float(status.current_exp) / float(need) : 1.0f;
        m_expGauge->SetValue(std::min(m_expValue, 1.0f), true);
        m_expGauge->SetText(m_expText, kWhite);
    }
    if ((parts & kPartMenuLabel) != 0) {
        m_menuButton->SetFontSize(12);
        m_menuButton->SetTextStyle(2);
        m_menuButton->SetOutlineColor(0xff152f48u);
        CentreText(*m_menuButton, TextOf(kTextMenu), 0xffd5e7fbu, 68, std::int32_t(m_menuButton->GetHeight()) / 2);
    }
    if ((parts & kPartAdventure) != 0) {
        const float rate = player.GetAdventureProgressRate();
        // The text shows the rate unlimited, while the gauge below is held between 0 and 1.
        FormatText(m_adventureText, TextOf(kTextAdventure), AdventurePercent(rate), 0, 0);
        m_adventureGauge->SetValue(std::clamp(rate, 0.0f, 1.0f), true);
        m_adventureGauge->SetText(m_adventureText, kWhite);
    }
    return true;
}

// Shows the level-up through the quest popup with an empty reward list. noRewardsText keeps its
// default of 0, so nothing is said in place of the rewards.
void cQuickDialog::ShowLevelUp(std::uint32_t oldLevel, std::uint32_t newLevel)
{
    cGameStateManager* manager = &Manager();
    const LevelUpText text = BuildLevelUpText(Game(), oldLevel, newLevel);
    QuestPopupInfo info;
    info.text = text.body;
    info.textFontSize = manager->GetUiFontSize();
    manager->ShowRewards(text.heading, info, kLevelUpColour);
}

// Writes a balloon's text and, for the quest and menu buttons, moves the balloon to suit its new
// width. Other buttons keep the offset given in Init.
bool cQuickDialog::SetBalloon(cAlarmButton& button, const std::u16string& text)
{
    if (!button.SetAlarmText(text.c_str(), kWhite)) {
        return false;
    }
    if (&button != m_questButton.get() && &button != m_menuButton.get()) {
        return true;
    }
    // A longer count grows the top buttons' balloon leftwards, off the screen's edge.
    const std::int32_t half = std::int32_t(button.GetAlarm()->GetWidth()) / 2;
    // The offset is the balloon's middle. On a button 120 wide, a balloon 40 wide gets 120 - 22 =
    // 98 and ends at 118, two pixels inside the edge; a small one keeps the 12 used in Init.
    button.SetAlarmOffset(std::int32_t(button.GetWidth()) - std::max(12, half + 2), 8);
    // A wider or moved balloon changes the room for the quest caption, so that is drawn again.
    return &button == m_questButton.get() ? LabelQuestButton() : true;
}

// Fits the caption between the scroll icon and the balloon, or the button's right edge when no
// balloon shows. On a button 120 wide the caption is centred on (34 + 120) / 2 = 77; with a
// balloon 40 wide at offset 98 the room ends at 98 - 20 - 3 = 75 and the centre moves to 54.
bool cQuickDialog::LabelQuestButton()
{
    cAlarmButton& button = *m_questButton;
    const std::int32_t height = std::int32_t(button.GetHeight());
    std::int32_t right = std::int32_t(button.GetWidth());
    const cResizingBox* balloon = button.GetAlarm();
    if (balloon != nullptr && balloon->IsVisible()) {
        right = button.GetAlarmOffsetX() - std::int32_t(balloon->GetWidth()) / 2 - 3; // a gap and the shadow
    }
    const std::u16string_view label = TextOf(kTextQuest);
    FitTextToPlate(button, label, kTopButtonFontSize, right - kQuestIconRight, height);
    return CentreText(button, label, kWhite, (kQuestIconRight + right) / 2, height / 2);
}

// Counts quests and mails and writes them into the four balloons. The recount of quest goals runs
// only when asked for, and before the counting, so its results are included.
bool cQuickDialog::RefreshAlarms(bool recount)
{
    if (m_panel == nullptr) {
        return false;
    }
    cGameStateManager* manager = &Manager();
    // A quest whose goal was reached since the last count shows as completable.
    if (QuestRecount recounter = manager->QuestRecounter(); recount && recounter != nullptr) {
        recounter();
    }
    std::uint32_t inProgress = 0, completable = 0;
    if (const cClientEventManager* events = manager->ClientEvents()) {
        for (std::size_t i = 0; i < events->GetEventCount(); ++i) {
            const cClientEvent* event = events->EventAt(i);
            if (event == nullptr || event->GetEventKind() != cEvent::kEventQuest) {
                continue;
            }
            // The two counts are independent: a quest may add to one, both or neither.
            if (event->GetEventPC() > 0) {
                ++inProgress;
            }
            if (event->IsConditionMet()) {
                ++completable;
            }
        }
    }
    const std::uint32_t mails = manager->Player().GetMailCount();
    // Two quests under way with none completable give "0/2". With none under way there is no text,
    // whatever the other count says.
    m_alarmTexts[0] = inProgress != 0 ? ToU16(completable) + u"/" + ToU16(inProgress) : std::u16string();
    m_alarmTexts[1] = mails != 0 ? ToU16(mails) : std::u16string();
    // The menu button sums what waits behind it: 2 quests and 3 mails show 5.
    const std::uint32_t total = inProgress + mails;
    m_alarmTexts[2] = total != 0 ? ToU16(total) : std::u16string();
    return SetBalloon(*m_questButton, m_alarmTexts[0]) && SetBalloon(*m_icons[kIconQuests], m_alarmTexts[0]) &&
           SetBalloon(*m_icons[kIconMail], m_alarmTexts[1]) && SetBalloon(*m_menuButton, m_alarmTexts[2]);
}

// Draws from back to front: bar, backdrop, panel, icons, and last the open window. A hidden or
// unbuilt bar counts as drawn.
bool cQuickDialog::Render()
{
    if (!m_visible || m_panel == nullptr) {
        return true;
    }
    // The bar is drawn after the screen, yet a dialog of the screen dims it
    // as it dims the screen. (So does the button bar below, unless it holds
    // the dialog's answers.)
    cUIManager& ui = UiManager();
    ui.SetQueueUnderCovers(true);
    const bool bar = m_topStrip->Render() && m_corner->Render() && m_goldButton->Render() && m_questButton->Render() &&
                     m_menuButton->Render() && m_staminaButton->Render() && m_charBar->Render() &&
                     m_statusBar->Render() && m_adventureGauge->Render() && m_expGauge->Render();
    // Switched back before the result is tested, so a failed draw does not leave the setting on
    // for whatever is drawn next.
    ui.SetQueueUnderCovers(false);
    if (!bar || !m_backdrop->Render() || !m_panel->Render()) {
        return false;
    }
    for (auto& icon : m_icons) {
        if (!icon->Render()) {
            return false;
        }
    }
    return m_dialog == nullptr || m_dialog->Render();
}

// Takes everything down and may be called repeatedly, as Init and the destructor both do.
// Afterwards m_panel is null, which turns most other methods into harmless no-ops.
bool cQuickDialog::Release()
{
    if (m_staminaWaiting) {
        // The bar is about to lose its controls, so the screen gets its reply receivers back and a
        // late answer is no longer expected.
        m_staminaReplies.Restore();
        m_staminaWaiting = false;
    }
    m_staminaAnswered = false;
    // The window goes before the bar's own controls.
    SetDialog(nullptr);
    for (auto& icon : m_icons) {
        icon.reset();
    }
    m_backdrop.reset();
    m_panel.reset();
    m_topStrip.reset();
    m_corner.reset();
    m_expGauge.reset();
    m_goldButton.reset();
    m_questButton.reset();
    m_menuButton.reset();
    m_staminaButton.reset();
    m_charBar.reset();
    m_statusBar.reset();
    m_adventureGauge.reset();
    return true;
}

} // namespace Lumra
