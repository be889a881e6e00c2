/*
 * Runs one plot of the cultivation menu: a herb button with a gauge, an upgrade button and a
 * floating text. Growth is not counted up but computed from growth_clock and the row's delay at
 * each refresh, so restarting or correcting a plant only moves its clock. In idle mode Update
 * reacts to clicks; after a request it returns false until a reply handler has stored the code and
 * set m_replied, and HandleReply then tells the result. Init must succeed before the plot is
 * placed, updated or drawn, because those methods use the controls unchecked.
 */
#include "client/town/CultivationDlg.h"

#include "client/core/AnimatedTextKeys.h"
#include "client/core/ReadReply.h"
#include "client/core/SendRequest.h"
#include "client/core/ReplyNotices.h"
#include "client/core/ScreenInput.h"
#include "client/core/ScreenKit.h"
#include "client/core/TextEllipsis.h"

#include "client/core/GameStateManager.h"
#include "client/core/Player.h"
#include "client/core/PlayerReplies.h"
#include "framework/GameClock.h"
#include "framework/GameRandom.h"
#include "framework/SingleTone.h"
#include "framework/StdPacket.h"
#include "framework/StringUtil.h"
#include "framework/VirtualNetwork.h"
#include "gamedata/GameManager.h"
#include "gamedata/ReplyCodes.h"
#include "gamedata/messages/CultivationMessages.h"
#include "ui/Button.h"
#include "ui/PuppetQuadLayer.h"
#include "ui/LoadingBox.h"
#include "ui/ScreenBox.h"
#include "ui/TextFit.h"
#include "ui/UIBox.h"

#include <algorithm>
#include <cmath>

namespace Lumra {

namespace {

// Allows for rounding when ratios are compared. For a delay of 600000 ms, IsCultivationFinished
// therefore says yes from 599994 ms on.
constexpr double kTolerance = 0.00001;
constexpr std::uint32_t kHerbWidth = 128, kHerbHeight = 96;
constexpr std::uint32_t kUpgradeWidth = 128, kUpgradeHeight = 48;
constexpr std::int32_t kHerbFontSize = 14;
constexpr std::int32_t kPopFontSize = 21;
// The smallest the floating text steps down to: its letters still stand
// taller than the illegible height in the smallest window.
constexpr std::int32_t kPopSmallestSize = 15;
// The floating text's widest key scale and the part its bone adds to the text.
constexpr float kPopWidestScale = 1.6f;
constexpr float kPopBoneWidth = 1.1f;
constexpr std::int32_t kPopMargin = 4;
// The gap the menu leaves between two plots: a floating text's swell may
// pass into it for a moment, never over the next plot.
constexpr std::int32_t kPlotGap = 50;
constexpr std::int32_t kPopDepth = 1000;
constexpr std::uint32_t kPopRipeColour = 0xff60ff8bu;
constexpr std::uint32_t kPopHarvestColour = 0xfffff86fu;
constexpr char16_t kBarBackground[] = u"ResourceFiles/Cultivation/hurb_prograssive_bar_1_1.lsf";
constexpr std::uint32_t kBarInk = 0xff000000u;
constexpr char16_t kUpgradeImage[] = u"ResourceFiles/Cultivation/hurb_upgrade_button.lsf";

enum : int {
    kTextRipe = 231,
    kTextRipePop = 232,
    kTextRipenedMeanwhile = 233,
    kTextTopLevel = 234,
    kTextUpgraded = 235,
    kTextNotRipe = 236,
    kTextFinishQuestion = 1538,
    kTextUpgradeQuestion = 1586,
    kTextHarvested = 1573,
    kTextTimeLeft = 1575,
};

// The name of what the plot grows.
std::u16string CropName(std::uint32_t itemId)
{
    // An item without a name gives an empty string, so the texts built from it never see a null
    // pointer.
    const char16_t* name = Game().GetItemName(itemId);
    return name != nullptr ? name : u"";
}

} // namespace

// The floating texts are puppets: they go into the UI queue as one box at
// their depth, so the screen's boxes drawn later do not cover them.
bool IsCultivationFinished(const CultivationState& record, const CultivationInfo& row, std::uint32_t now)
{
    // A delay of 0 counts as finished, which also keeps the division below from dividing by zero.
    if (record.grown != 0 || row.delay == 0) {
        return true;
    }
    // The unsigned difference stays right when the millisecond clock wraps: from 0xFFFFFF00 to
    // 0x100 it gives 512.
    const double ratio = double(now - record.growth_clock) / double(row.delay);
    return ratio >= 1.0 - kTolerance;
}

const std::vector<AnimatedTextKey>& PopTextKeys()
{
    // Built once and shared by the plots. The 1.6 in the second key is the widest scale;
    // kPopWidestScale must follow it, or the floating text is measured too narrow. The last key's
    // colour has zero alpha, so the text ends faded out.
    static const std::vector<AnimatedTextKey> keys = {
        MakeTextKey(0, 21, 0, 0, 0.8f, 0.8f, 0xffffffffu),   MakeTextKey(4, 20, 0, 0, 1.6f, 1.2f, 0xffffffffu),
        MakeTextKey(8, 5, 0, 0, 1.0f, 1.0f, 0xffffffffu),    MakeTextKey(14, 17, 0, 0, 1.0f, 1.0f, 0xffffffffu),
        MakeTextKey(18, 17, 0, 20, 1.0f, 1.0f, 0x00ffffffu),
    };
    return keys;
}

std::u16string CultivationTimeText(std::uint32_t remainingMs)
{
    // Minutes and seconds in the language's own units; the hour is dropped.
    return FilledText(kTextTimeLeft, int(remainingMs / 60000 % 60), int(remainingMs / 1000 % 60));
}

cCultivationDlg::cCultivationDlg() = default;

cCultivationDlg::~cCultivationDlg()
{
    Release();
    // The null checks are needed because Init may have stopped before these were made.
    if (m_herb != nullptr) {
        m_herb->Release();
    }
    if (m_upgrade != nullptr) {
        m_upgrade->Release();
    }
    m_popText.Release();
    m_popMeasure.Release();
    if (m_popLayer != nullptr) {
        m_popLayer->Release();
    }
}

bool cCultivationDlg::Init(cClientHost* app, cRenderer* renderer, std::uint32_t userCultivationId,
                           const std::vector<CultivationResource>& stages, const char16_t*,
                           const std::u16string& barImage, const std::string& fontFile)
{
    m_app = app;
    m_renderer = renderer;
    m_finishedShown = false;
    cGameStateManager* manager = &Manager();
    cGameManager* game = &Game();
    // Both the player's record and its table row are needed before any control is made: the record
    // names the row, and the row holds the delay, the prices and the yields.
    if (!manager->Player().GetCultivationInfo(userCultivationId, m_record) ||
        !game->GetCultivationList(m_record.cultivation_list_id, m_row)) {
        return false;
    }

    m_herb = std::make_unique<cLoadingBox<cButton>>();
    // The button's face is the herb itself, a picture: no text is written on it.
    m_herb->SetPlate(false);
    if (!m_herb->Create(renderer, kHerbWidth, kHerbHeight, fontFile.c_str(), kHerbFontSize)) {
        return false;
    }
    // Taken before the stage pictures are loaded, since loading them changes the count.
    m_baseFrame = m_herb->GetImageCount();
    m_userCultivationId = userCultivationId;
    m_stages = stages;
    for (std::size_t i = 0; i < m_stages.size(); ++i) {
        bool loaded = false;
        if (i == 0 && m_herb->GetImageCount() > 0) {
            loaded = m_herb->SetImageFile(0, m_stages[i].filename);
        } else {
            loaded = m_herb->AddImageFile(m_stages[i].filename);
        }
        if (!loaded) {
            return false;
        }
    }
    // Loading an image sizes the box to it; the panel keeps its own size.
    m_herb->SetSize(kHerbWidth, kHerbHeight);

    cProgressBox& bar = m_herb->Bar();
    bar.SetBgMiddleImage(kBarBackground, bar.GetWidth());
    bar.BgMiddle().SetColor(0xffffffffu);
    bar.SetMainMiddleImage(barImage, bar.GetWidth());
    bar.UpdateLayout();
    bar.SetValue(bar.GetValue(), true);
    bar.Label().SetSize(bar.MainMiddle().GetWidth(), bar.MainMiddle().GetHeight());
    // Plain black: it reads on the light track and on the leaf and water fills.
    bar.Label().SetTextStyle(kTextPlain);
    bar.Label().SetOutlineColor(0xff000000u);

    m_upgrade = std::make_unique<cButton>();
    if (!m_upgrade->Create(renderer, kUpgradeWidth, kUpgradeHeight) || !m_upgrade->AddImageFile(kUpgradeImage)) {
        return false;
    }
    m_upgrade->SetSize(kUpgradeWidth, kUpgradeHeight);

    if (!m_popText.Create(renderer)) {
        return false;
    }
    m_popText.SetAnimation(PopTextKeys(), nullptr, game->GetFontFile(1, 0).c_str(), kPopFontSize, 0, 0xff000000u,
                           false);
    // This box only measures text. Its font size is changed by StartPopText and read back from
    // there.
    if (!m_popMeasure.Create(renderer, 1, 1) || !m_popMeasure.LoadFont(game->GetFontFile(1, 0), kPopFontSize)) {
        return false;
    }
    m_popLayer = cPuppetQuadLayer::Make(renderer, kPopDepth);
    if (m_popLayer == nullptr) {
        return false;
    }

    // The order matters: placing needs both buttons and the measuring box, and RefreshProgress may
    // start the floating text at once when the plant is already ripe. Entering idle mode sends
    // nothing.
    ShowUpgradeButton();
    SetPosition(0, 0);
    RefreshProgress();
    return SetMode(kModeIdle);
}

void cCultivationDlg::SetSounds(const char16_t* herbSound, const char16_t* upgradeSound)
{
    cSoundFactory* sounds = Manager().Sounds();
    if (sounds == nullptr) {
        return;
    }
    // Both buttons come from Init, so sounds can be set only after it has succeeded.
    m_herb->SetSound(kControlPressed, herbSound, sounds);
    m_upgrade->SetSound(kControlPressed, upgradeSound, sounds);
}

void cCultivationDlg::ShowUpgradeButton()
{
    // The table has one yield per level, so its size is the top level: with three entries the
    // button shows at levels 0 to 2 and hides at 3.
    const bool below = m_record.level < m_row.info.size();
    Show(*m_upgrade, below);
}

std::uint32_t cCultivationDlg::Yield() const
{
    // Levels count from 1 and the table from 0: with yields 2, 3 and 5, level 2 gives 3. Level 0
    // and levels past the table give 0 instead of reading outside it.
    if (m_record.level == 0 || m_record.level > m_row.info.size()) {
        return 0;
    }
    return m_row.info[m_record.level - 1];
}

bool cCultivationDlg::SetPosition(std::int32_t x, std::int32_t y)
{
    const auto herbW = std::int32_t(m_herb->GetWidth()), herbH = std::int32_t(m_herb->GetHeight());
    m_herb->SetPosition(x, y);
    // Centred under the herb with a gap of 4: a herb of 128 by 96 at (100, 50) and a button 128
    // wide put the button at (100, 150).
    m_upgrade->SetPosition(x + herbW / 2 - std::int32_t(m_upgrade->GetWidth()) / 2, y + herbH + 4);
    m_x = x;
    m_y = y;
    // The floating text has its own position, so it is placed again whenever the plot moves.
    PlacePopText(m_popShown);
    return true;
}

std::uint32_t cCultivationDlg::GetWidth() const
{
    return std::max({m_herb->Bar().GetWidth(), m_upgrade->GetWidth(), m_herb->GetWidth()});
}

std::uint32_t cCultivationDlg::GetHeight() const
{
    // Measured from the herb's top to the button's bottom, with the sizes from Init 96 + 4 + 48 =
    // 148. The button counts whether or not it is shown.
    return std::uint32_t(m_upgrade->GetY() + std::int32_t(m_upgrade->GetHeight()) - m_herb->GetY());
}

bool cCultivationDlg::SetMode(std::int32_t mode)
{
    if (mode == kModeUpgrade || mode == kModeHarvest) {
        // The request goes out before any state changes, so a failed send leaves the plot in its
        // old mode. The harvest request also carries whether the plant had ripened here (1) or is
        // to be finished early for gold (0).
        const bool sent =
            mode == kModeUpgrade
                ? SendRequest(Msg::UpgradeCultivationSystemReq{m_userCultivationId})
                : SendRequest(Msg::GetCultivationReq{m_userCultivationId, std::uint8_t(m_finishedShown ? 1 : 0)});
        if (!sent) {
            return false;
        }
        m_replies.Take();
        m_holdsReceiver = true;
        // Update stops at this flag until a reply handler clears it, so no second request can
        // start meanwhile.
        m_waiting = true;
        m_replied = false;
    }
    m_mode = mode;
    return true;
}

void cCultivationDlg::RestoreReceiver()
{
    // HandleReply, Release and the destructor all come through here; the flag makes sure the pair
    // is given back once per request.
    if (!m_holdsReceiver) {
        return;
    }
    m_replies.Restore();
    m_holdsReceiver = false;
}

bool cCultivationDlg::Release()
{
    RestoreReceiver();
    return true;
}

bool cCultivationDlg::Open()
{
    // Only the visibility changes: the record and a request under way are kept.
    m_shown = true;
    return true;
}

void cCultivationDlg::Close()
{
    m_shown = false;
}

void cCultivationDlg::RefreshProgress()
{
    // Once ripe, the gauge and label stay as they are until RestartGrowth clears this flag. This
    // also keeps the ripe text from starting again at each update.
    if (m_finishedShown) {
        return;
    }
    const std::uint32_t elapsed = timeGetTime() - m_record.growth_clock;
    const std::uint32_t duration = m_row.delay;
    double ratio = 1.0;
    std::uint32_t remaining = 0;
    if (m_record.grown == 0 && duration != 0) {
        // For a delay of 600000 ms with 150000 elapsed, the ratio is 0.25 and 450000 ms remain,
        // shown as 7 minutes 30 seconds. Past the end the remainder is 0, not a wrapped unsigned
        // value.
        ratio = std::min(double(elapsed) / double(duration), 1.0);
        remaining = elapsed < duration ? duration - elapsed : 0;
    }
    // Searches from the last stage down for the first one already reached, so the stages must be
    // sorted by rising ratio. With stages at 0, 0.5 and 1, a ratio of 0.6 picks the middle one.
    for (std::size_t n = m_stages.size(); n-- > 0;) {
        const double stageRatio = m_stages[n].ratio;
        if (std::fabs(stageRatio - ratio) <= kTolerance || stageRatio < ratio) {
            const std::int32_t frame = n == 0 ? 0 : m_baseFrame + std::int32_t(n);
            // The frames are set only when the stage changes; RestartGrowth sets the index to -1
            // to force it.
            if (m_shownStage != std::int32_t(n)) {
                // Every press state shows the herb as it stands.
                m_herb->SetFrames(frame, frame, frame, frame);
                m_herb->SetNormalFrame(frame);
                m_shownStage = std::int32_t(n);
            }
            break;
        }
    }
    if (remaining > 0) {
        m_timeLabel = CultivationTimeText(remaining);
    } else {
        m_timeLabel = TextOf(kTextRipe);
        // The random start delay, 0 to 309, keeps plots that ripen in the same update from all
        // popping up together.
        StartPopText(TextOf(kTextRipePop), kPopRipeColour, std::uint32_t(GameRand() % 310));
        m_record.grown = 1;
        m_finishedShown = true;
    }
    // The label stays within its gauge, clear of its dark frame: a long one
    // ("49m 59s", "収穫可！") steps down.
    cStaticText& label = m_herb->Bar().Label();
    FitTextToPlate(label, m_timeLabel, kHerbFontSize, std::int32_t(label.GetWidth()) - 4,
                   std::max(std::int32_t(label.GetHeight()) - 4, 1), kMinLabelFontSize, 1);
    m_herb->Bar().SetText(m_timeLabel, kBarInk);
    m_herb->Bar().SetValue(float(ratio), false);
}

void cCultivationDlg::PlacePopText(std::u16string_view text)
{
    const auto herbW = std::int32_t(m_herb->GetWidth());
    // Half the text's width at its widest swell plus the margin: a measured width of 100 gives 100
    // * 1.1 * 1.6 / 2 + 4 = 92.
    const std::int32_t half =
        std::int32_t(float(m_popMeasure.MeasureText(text)) * kPopBoneWidth * kPopWidestScale / 2.0f) + kPopMargin;
    // The text may be a view of m_popShown itself, as when SetPosition calls, so a full copy is
    // built before the member is replaced.
    m_popShown = std::u16string(text);
    const std::int32_t screenWidth = std::int32_t(LogicalScreenSize().width);
    std::int32_t x = m_x + herbW / 2;
    if (screenWidth > 0) {
        // Keeps the whole swell on the screen: with a half width of 92 on a screen 1280 wide, the
        // middle stays between 92 and 1188. On a screen too narrow for both limits the left one
        // wins, because it is applied last.
        x = std::max(std::min(x, screenWidth - half), half);
    }
    // Over the plant it is written on leaves and flowers as green as it: its
    // middle stands on the herb picture's top edge, above the tallest stage.
    m_popText.SetPosition(x, m_y);
}

void cCultivationDlg::StartPopText(std::u16string_view text, std::uint32_t colour, std::uint32_t startDelay)
{
    const std::string font = Game().GetFontFile(1, 0);
    const float widest = kPopBoneWidth * kPopWidestScale;
    // With a herb 128 wide this is 128 + 100 - 8 = 220. At the widest factor of 1.76, a text may
    // then measure up to 125.
    const std::int32_t room = std::int32_t(m_herb->GetWidth()) + 2 * kPlotGap - 2 * kPopMargin;
    // The largest size, from the floating text's own down to the smallest
    // still read in the smallest window, at which its widest swell stays
    // clear of the next plot.
    const auto fit = [&](std::u16string_view shown) {
        std::int32_t size = kPopFontSize;
        while (size > kPopSmallestSize && m_popMeasure.LoadFont(font, size) &&
               float(m_popMeasure.MeasureText(shown)) * widest > float(room)) {
            --size;
        }
        // Leaves the measuring box at the size found, which the animation and PlacePopText rely on
        // afterwards.
        m_popMeasure.LoadFont(font, size);
        return float(m_popMeasure.MeasureText(shown)) * widest <= float(room);
    };
    // One line ("Ripe!", "実りました！"); a harvest's name one line cannot
    // hold so ("+Meadow Herb x2") goes in two, over the plant just cut back.
    std::u16string shown(text);
    if (!fit(shown)) {
        const auto [first, second] = NameInTwoLines(text);
        shown = first + u"\n" + second;
        // The answer is not needed here: if two lines are still too wide, they are shown at the
        // smallest size.
        fit(shown);
    }
    m_popText.SetAnimation(PopTextKeys(), nullptr, font.c_str(), m_popMeasure.GetFontSize(), 0, 0xff000000u, false);
    PlacePopText(shown);
    m_popText.AddAnimation(shown, colour, startDelay, kPopDepth, true, nullptr, nullptr);
}

bool cCultivationDlg::Update(const UIInputEvent* events, int count)
{
    if (m_waiting) {
        return false;
    }
    // A hidden plot is not refreshed. Nothing is lost by that, since the next refresh computes its
    // growth from the clock.
    if (!m_shown) {
        return true;
    }
    cGameStateManager* manager = &Manager();
    const bool menuOpen = manager->IsQuickMenuShown();
    if (!menuOpen) {
        if (!FeedInput({events, count}, *m_herb, *m_upgrade, m_popText)) {
            return false;
        }
    } else if (!m_popText.ProcessInput(nullptr, 0)) {
        return false;
    }
    // Refreshed before the clicks are handled, so that a click is judged by the ripeness of this
    // moment.
    RefreshProgress();
    if (m_mode == kModeIdle) {
        // The open menu blocks new clicks only; a reply that has come in is still handled below.
        return menuOpen || HandleIdle();
    }
    return HandleReply();
}

void cCultivationDlg::Harvest()
{
    cPlayer& player = ClientPlayer();
    // Space is checked before anything is sent. The yield is capped at 65535 because the parameter
    // has 16 bits: a plain cast would turn 65536 into 0 and ask for no space at all.
    if (player.CheckInventorySpace(m_row.item_id, std::uint16_t(std::min<std::uint32_t>(Yield(), 0xFFFF)))) {
        SetMode(kModeHarvest);
    } else {
        Manager().ShowText(kTextBagIsFull);
    }
}

bool cCultivationDlg::HandleIdle()
{
    cGameStateManager* manager = &Manager();
    if (m_herb->GetState() == kControlClicked) {
        // A ripe plant is harvested without a question; an unripe one can be finished for gold
        // after the player agrees.
        if (m_finishedShown) {
            Harvest();
            return true;
        }
        const std::u16string question =
            FilledText(kTextFinishQuestion, CropName(m_row.item_id), FormatThousands(m_row.complete_gold));
        if (manager->ShowMessageBox(question, 1) != 0) {
            return true;
        }
        // The plant may have ripened while the question was open. Refreshing again lets such a
        // plant skip the gold check and go out as an ordinary harvest.
        RefreshProgress();
        if (m_finishedShown) {
            manager->ShowText(kTextRipenedMeanwhile);
            Harvest();
        } else if (manager->Player().GetPlayerInfo().gold < m_row.complete_gold) {
            manager->ShowText(kTextNeedMoreGold);
        } else {
            Harvest();
        }
        return true;
    }
    if (m_upgrade->GetState() == kControlClicked) {
        const std::u16string question =
            FilledText(kTextUpgradeQuestion, CropName(m_row.item_id), FormatThousands(m_row.upgrade_gold));
        if (manager->ShowMessageBox(question, 1) != 0) {
            return true;
        }
        // Holding exactly the price is enough. The gold is checked before the level, so a player
        // short of gold is told about the gold first.
        if (manager->Player().GetPlayerInfo().gold < m_row.upgrade_gold) {
            manager->ShowText(kTextNeedMoreGold);
        } else if (m_record.level >= m_row.info.size()) {
            manager->ShowText(kTextTopLevel);
        } else {
            SetMode(kModeUpgrade);
        }
    }
    return true;
}

bool cCultivationDlg::HandleReply()
{
    if (!m_replied) {
        return true;
    }
    // The exchange is over, so the pair goes back before any message is shown.
    RestoreReceiver();
    cGameStateManager* manager = &Manager();
    int text = 0;
    if (m_mode == kModeHarvest) {
        switch (m_errorCode) {
        case kNoFailure: {
            std::string count = " x" + std::to_string(Yield());
            std::u16string pop = u"+";
            const char16_t* name = Game().GetItemName(m_row.item_id);
            pop += name != nullptr ? name : u"";
            // The count holds only ASCII characters, so each one widens to UTF-16 unchanged. A
            // yield of 3 gives a plus sign, the name and " x3".
            pop += std::u16string(count.begin(), count.end());
            StartPopText(pop, kPopHarvestColour, 0);
            // What came into the bag and how much: the floating text passes, the notice stays.
            m_mode = kModeIdle;
            // Cleared before the box opens, so that an update running while it is up cannot handle
            // this reply a second time.
            m_replied = false;
            manager->ShowMessageBox(FilledText(kTextHarvested, CropName(m_row.item_id), m_harvested), 0);
            return true;
        }
        default:
            text = NoticeText(m_errorCode, {kNoticeNeedMoreGold,
                                            kNoticeBagIsFull,
                                            kNoticeRefused,
                                            {eBRPE_OUT_OF_STEP, kTextNotRipe},
                                            kNoticeFailed});
            if (text == 0) {
                return true;
            }
        }
    } else {
        // Success is in the table too, as code 0, so an upgrade is announced in the same way as a
        // refusal.
        text = NoticeText(m_errorCode, {{0, kTextUpgraded},
                                        kNoticeNeedMoreGold,
                                        kNoticeRefused,
                                        kNoticeFailed,
                                        {eBRPE_NOTHING_TO_DO, kTextTopLevel}});
        if (text == 0) {
            return true;
        }
        if (m_errorCode == 0) {
            // OnUpgradeReply has already raised the level, so the button disappears here when the
            // top is reached.
            ShowUpgradeButton();
        }
    }
    m_mode = kModeIdle;
    m_replied = false;
    if (text != 0) {
        manager->ShowText(text);
    }
    return true;
}

void cCultivationDlg::Receive(cStdPacket& packet, void* user)
{
    // The handlers only store the outcome and update the model; messages wait for HandleReply in
    // the next update.
    RouteReply(packet, static_cast<cCultivationDlg*>(user), kPacketGetCultivationAns, &cCultivationDlg::OnHarvestReply,
               kPacketUpgradeCultivationSystemAns, &cCultivationDlg::OnUpgradeReply);
}

void cCultivationDlg::OnHarvestReply(cStdPacket& packet)
{
    cGameStateManager* manager = &Manager();
    cPlayer& player = manager->Player();
    Msg::GetCultivationAns answer;
    m_errorCode = ReadReply(packet, answer);
    if (m_errorCode == 0) {
        std::uint32_t before = 0, after = 0;
        // Counting the item before and after the reward is applied gives what really reached the
        // bag: 5 before and 8 after is a harvest of 3. The comparison below keeps a drop from
        // wrapping to a huge number.
        player.GetItemTotalCnt(m_row.item_id, before);
        ApplyEventReward(player, answer.inventory, answer.gold);
        player.GetItemTotalCnt(m_row.item_id, after);
        m_harvested = after > before ? after - before : 0;
        RestartGrowth(timeGetTime());
    } else {
        Msg::GetCultivationNotReady ratio;
        // The share is read only for this code, since the other refusals are not expected to carry
        // it.
        if (m_errorCode == eBRPE_OUT_OF_STEP && ratio.Read(packet)) {
            // Follow the server's clock of this cultivation.
            const float share = std::clamp(ratio.grown_share, 0.0f, 1.0f);
            // Sets the clock back by the part already grown: a share of 0.25 of 600000 ms puts the
            // start 150000 ms before now. The clamp keeps the start between one full delay ago and
            // now.
            RestartGrowth(timeGetTime() - std::uint32_t(std::floor(double(m_row.delay) * share + 0.5)));
        }
    }
    // Done for refusals as well, or Update would keep waiting after a failed harvest.
    m_waiting = false;
    m_replied = true;
}

void cCultivationDlg::RestartGrowth(std::uint32_t clock)
{
    // Without this RefreshProgress would keep returning early and the new plant would look ripe
    // forever.
    m_finishedShown = false;
    m_record.growth_clock = clock;
    m_record.grown = 0;
    m_shownStage = -1;
    // The player model gets the new record too, because Init reads it from there when a dialog is
    // made again.
    Manager().Player().SetCultivationInfo(m_userCultivationId, m_record);
}

void cCultivationDlg::OnUpgradeReply(cStdPacket& packet)
{
    cPlayer& player = ClientPlayer();
    Msg::UpgradeCultivationSystemAns answer;
    m_errorCode = ReadReply(packet, answer);
    if (m_errorCode == 0) {
        // An upgrade brings no items, so the inventory part is empty and only the gold is passed
        // on.
        ApplyEventReward(player, {}, answer.gold);
        // The level rises by one step here, and Yield uses it from the next harvest on.
        ++m_record.level;
        player.SetCultivationInfo(m_userCultivationId, m_record);
    }
    m_waiting = false;
    m_replied = true;
}

bool cCultivationDlg::Render()
{
    if (!m_shown) {
        return true;
    }
    if (!m_herb->Render() || !m_upgrade->Render()) {
        return false;
    }
    // The layer collects the floating text's quads through this callback and queues them at the
    // depth given in Init.
    return m_popLayer->Queue([this](std::vector<PuppetQuad>& quads) { return m_popText.Render(quads); });
}

} // namespace Lumra
