/*
 * Shows a pop-up that presents a list of dragons one page at a time: title, info card, gene marks
 * with a completion figure, element mark, gauges, grade stars and the posed model. Init creates
 * and places the controls that persist from page to page and must succeed first; Show takes the
 * list and builds page one, and Open makes the dialog visible and active. BuildPetInfo fills the
 * controls for the dragon at pageIndex and makes its marks and model anew, then LayoutMainFrame
 * and FitModel place what depends on their sizes. Update passes input on, turns the page or closes
 * on OK, and flips the light effect; Render draws from back to front.
 */
#include "client/pets/PetDirectingDlg.h"

#include "client/core/ScreenKit.h"
#include "client/core/ClientHost.h"
#include "client/core/AchievementsForSteam.h"
#include "client/core/CentredCaption.h"
#include "client/core/GameStateManager.h"
#include "client/pets/GeneMark.h"
#include "client/pets/Pet.h"
#include "client/pets/PetPanelKit.h"
#include "client/pets/PetSelectView.h"
#include "client/pets/PetViewArt.h"
#include "framework/GameClock.h"
#include "framework/GameRandom.h"
#include "framework/SingleTone.h"
#include "gamedata/DragonGenes.h"
#include "gamedata/GameManager.h"
#include "gamedata/InjectionEntry.h"
#include "graphics/SkelAnimBone.h"
#include "graphics/SkelAnimSkin.h"
#include "sound/Sound.h"
#include "ui/ButtonBar.h"
#include "ui/ScreenBox.h"

#include <algorithm>
#include <cmath>

namespace Lumra {

namespace {

constexpr char16_t kPopupLayout[] = u"ResourceFiles/PetMenu/pet_popup_v2.xml";
constexpr char16_t kEffectImage[] = u"ResourceFiles/PetMenu/effect01.lsf";
// A plain button: a caption over an arrow picture reads as neither.
constexpr char16_t kOkImage[] = u"ResourceFiles/Common/PopupOkBtn.lsf";
constexpr char16_t kEntrySound[] = u"ResourceFiles/Sounds/pet_appears.wav";
constexpr char16_t kOkSound[] = u"ResourceFiles/Sounds/select03.wav";
constexpr std::uint32_t kFrameColour = 0xC8FFFFFFu;
constexpr std::uint32_t kTextTitle = 1551;
constexpr std::uint32_t kTextCompletion = 1552;
constexpr std::uint32_t kTextStar = 1647;
constexpr std::uint32_t kTextOk = 15600;
// Marks made for each page. BuildPetInfo lays them out in three columns and two rows, so a larger
// count would put mark 6 in a third row that the plate's height is not divided for.
constexpr std::size_t kMarks = 6;
// The title and main frames; the empty foot frame is left undrawn.
constexpr std::size_t kShownFrames = 2;
// Room kept between the dragon and the main frame's edges.
constexpr float kModelMargin = 10.0f;

// Indexed by petType - 1, so the order is part of the data: inserting or moving a name changes the
// achievement of each species after it.
constexpr const char* kAchievements[25] = {
    "ACHIEVEMENT_1_0_GURI",          "ACHIEVEMENT_1_1_IMP",         "ACHIEVEMENT_1_2_FAIRY",
    "ACHIEVEMENT_1_3_MINOTAUR",      "ACHIEVEMENT_1_4_FOX",         "ACHIEVEMENT_1_5_HARPY",
    "ACHIEVEMENT_1_6_MERMAID",       "ACHIEVEMENT_1_7_PANDA",       "ACHIEVEMENT_1_8_SUCCUBUS",
    "ACHIEVEMENT_1_9_UNICORN",       "ACHIEVEMENT_1_10_CLUCKY",     "ACHIEVEMENT_1_11_GOBLIN",
    "ACHIEVEMENT_1_12_HAMSTER",      "ACHIEVEMENT_1_13_CENTAUR",    "ACHIEVEMENT_1_14_LAMIA",
    "ACHIEVEMENT_1_15_PIXIE",        "ACHIEVEMENT_1_16_NINE_TAILS", "ACHIEVEMENT_1_17_SHEEP",
    "ACHIEVEMENT_1_18_TROLL",        "ACHIEVEMENT_1_19_ZOMBIE",     "ACHIEVEMENT_1_20_DEATHKNIGHT",
    "ACHIEVEMENT_1_21_INCUBUS",      "ACHIEVEMENT_1_22_NINJA_CAT",  "ACHIEVEMENT_1_23_NEREID",
    "ACHIEVEMENT_1_24_SNAIL_MAIDEN",
};

std::string Font(std::int32_t style)
{
    return Game().GetFontFile(style, 0);
}

// std::to_string yields only ASCII digits and a minus sign, so widening char by char gives correct
// UTF-16.
std::u16string DirectingNumber(long long value)
{
    std::u16string out;
    for (const char c : std::to_string(value)) {
        out.push_back(char16_t(c));
    }
    return out;
}

// Prefers the host's factory and falls back to the game state manager's. A null result is a valid
// answer, which Init takes to mean a silent game.
cSoundFactory* Sounds(cClientHost* app)
{
    if (app != nullptr && app->SoundFactory() != nullptr) {
        return app->SoundFactory();
    }
    cGameStateManager* manager = &Manager();
    return manager != nullptr ? manager->Sounds() : nullptr;
}

// A gauge is as large as the largest of its parts.
std::int32_t GaugeWidth(const cProgressBox& gauge)
{
    return std::int32_t(gauge.GetWidth());
}
std::int32_t GaugeHeight(const cProgressBox& gauge)
{
    return std::int32_t(gauge.GetHeight());
}

} // namespace

// Sums, over the species' described traits, the factor of the genotype the dragon has (matched)
// and the highest factor that trait could give (best), then makes a whole percentage of the two.
// `out` is written only on success, so after a false return it still holds its earlier values.
bool ComputeGeneCompletion(const DnaRecord& genome, std::uint16_t petType, GeneCompletion& out)
{
    std::vector<GeneHelpEntry> help;
    std::vector<InjectionEntry> injections;
    cDragonGenes genes;
    if (!Game().GetGeneHelp(petType, help) || !Game().GetInjectionInfo(petType, injections) ||
        !UnpackGenome(genome, genes)) {
        return false;
    }
    // True when either of the two strands carries a 1 at this place, so a single copy is enough
    // for an injection to count as having cleared its trait.
    const auto has = [&](std::int32_t c, std::uint32_t l) {
        return genes.GetGene(c, 0, l) == 1 || genes.GetGene(c, 1, l) == 1;
    };
    float matched = 0.0f;
    float best = 0.0f;
    for (const GeneHelpEntry& entry : help) {
        const auto injection = std::find_if(injections.begin(), injections.end(), [&](const InjectionEntry& e) {
            return e.target_chromosome == entry.chromosome && e.target_locus == entry.locus;
        });
        // A trait an injection has cleared counts neither way.
        if (injection != injections.end() &&
            has(injection->cleared_chromosome, std::uint32_t(injection->cleared_locus))) {
            continue;
        }
        // Number of strands carrying a 1, from 0 to 2. Which strand carries a single copy makes no
        // difference: both cases are looked up as the genotype {1, 0}.
        const int dominant = int(genes.GetGene(entry.chromosome, 0, entry.locus) == 1) +
                             int(genes.GetGene(entry.chromosome, 1, entry.locus) == 1);
        constexpr std::uint8_t kGenotypes[3][2] = {{1, 1}, {1, 0}, {0, 0}};
        // Runs parallel to kGenotypes: entry g is the number of ones in row g. The two tables must
        // be changed together, or matched would take the factor of the wrong genotype.
        constexpr int kDominant[3] = {2, 1, 0};
        float top = 0.0f;
        for (int g = 0; g < 3; ++g) {
            std::uint8_t mark = 0;
            float factor = 0.0f;
            Game().GetGeneFactor(petType, entry.chromosome, entry.locus, kGenotypes[g][0], kGenotypes[g][1], mark,
                                 factor);
            if (kDominant[g] == dominant) {
                matched += factor;
            }
            // The first factor replaces the starting zero instead of being compared with it, so a
            // trait whose three factors are all negative still yields its true maximum. Factors
            // -0.3, -0.1 and -0.2 give -0.1, not 0.
            top = g == 0 ? factor : std::max(top, factor);
        }
        best += top;
    }
    out.matched = matched;
    out.best = best;
    // Rounds to the nearest whole number: matched 2 of best 3 gives 66.67 + 0.5, floored to 67. A
    // best of practically zero means there is nothing to gain, which counts as complete and also
    // avoids the division.
    out.percent = best <= 0.00001f ? 100.0f : std::floor(matched / best * 100.0f + 0.5f);
    return true;
}

const char* SpeciesAchievement(std::uint16_t petType)
{
    // Types start at 1: type 1 reads entry 0 and type 25 entry 24. Type 0 and types above 25 have
    // no achievement and give null, which the caller has to check.
    return petType >= 1 && petType <= 25 ? kAchievements[petType - 1] : nullptr;
}

cPetDirectingDlg::cPetDirectingDlg() = default;

cPetDirectingDlg::~cPetDirectingDlg()
{
    // The qualified call names this class's own Release, as virtual dispatch inside a destructor
    // goes no further down anyway. It runs again after an explicit Release, so anything added
    // there must stand being called twice.
    cPetDirectingDlg::Release();
}

// Creates the lasting controls and fixes their positions. Sizes taken from pictures are read only
// after SizeToImage, because the main frame, the centring and the OK button are all derived from
// them. A false return can leave some controls created; Release covers them.
bool cPetDirectingDlg::Init(cClientHost* app, cRenderer* target)
{
    if (app == nullptr || target == nullptr) {
        return false;
    }
    application = app;
    renderer = target;
    const LogicalSize& screen = LogicalScreenSize();
    for (cResizingBox& frame : frames) {
        if (!frame.LoadXML(renderer, kPopupLayout, 16, 16)) {
            return false;
        }
        frame.SetColor(kFrameColour);
    }
    if (!frames[0].Resize(600, 48) || !frames[0].LoadFont(Font(2), 15) || !frames[2].Resize(600, 32)) {
        return false;
    }
    const struct {
        const char16_t* file;
        std::int32_t style, size;
    } backs[2] = {{kWindowBackImages[0], 1, 15}, {kWindowBackImages[1], 2, 13}};
    for (std::size_t i = 0; i < windowBacks.size(); ++i) {
        cStaticText& back = windowBacks[i];
        back.SetPlate(true);
        if (!back.Create(renderer, 1, 1) || !back.SetImageFile(0, backs[i].file) ||
            !back.LoadFont(Font(backs[i].style), backs[i].size)) {
            return false;
        }
        back.SizeToImage();
        back.SetWordWrap(false);
    }
    const auto back1W = std::int32_t(windowBacks[0].GetWidth());
    const auto back1H = std::int32_t(windowBacks[0].GetHeight());
    const auto back2H = std::int32_t(windowBacks[1].GetHeight());
    // The main frame fills what the first plate and a gap of 4 leave of the 600 width, and is as
    // tall as both plates with the gap between them. With plates 200 wide and 180 and 150 high it
    // becomes 396 by 334.
    if (!frames[1].Resize(600 - back1W - 4, back1H + back2H + 4)) {
        return false;
    }
    if (!MakePetGauges(hpGauge, mpGauge, renderer, Font(2))) {
        return false;
    }
    hpGauge.SetValue(-1.0f, true);
    mpGauge.SetValue(-1.0f, true);
    if (!attributeIcon.Create(renderer, 1, 1)) {
        return false;
    }
    // Image i belongs to element i + 1; BuildPetInfo relies on this order when it picks the frame.
    for (std::size_t i = 0; i < kElementImages.size(); ++i) {
        if (!attributeIcon.SetImageFile(std::int32_t(i), kElementImages[i])) {
            return false;
        }
    }
    attributeIcon.SizeToImage();
    Lumra::Show(attributeIcon, false);

    // Centred between the top panel of the menu bar and the button bar.
    cGameStateManager* manager = &Manager();
    const std::int32_t bandTop = manager != nullptr ? std::int32_t(manager->GetQuickBarHeight()) : 0;
    std::int32_t bandBottom = std::int32_t(screen.height);
    // The button bar limits the band only when it lies below the band's top; otherwise the band
    // reaches down to the screen's lower edge.
    if (manager != nullptr && manager->ButtonBar() != nullptr && manager->ButtonBar()->GetY() > bandTop) {
        bandBottom = manager->ButtonBar()->GetY();
    }
    // The foot frame holds nothing to read: it is not drawn, and the
    // dialog is centred without it.
    const std::int32_t total = frames[0].GetHeight() + back1H + back2H + 4;
    const std::int32_t left = (std::int32_t(screen.width) - 600) / 2;
    // Centres the dialog within the band, not the screen. A band from 40 to 700 and a total of 400
    // give 40 + (660 - 400) / 2 = 170.
    const std::int32_t top = bandTop + (bandBottom - bandTop - total) / 2;
    frames[0].SetPosition(left, top);
    windowBacks[0].SetPosition(left, top + frames[0].GetHeight() + 4);
    frames[1].SetPosition(left + back1W + 4, windowBacks[0].GetY());
    windowBacks[1].SetPosition(left, windowBacks[0].GetY() + back1H + 4);
    frames[2].SetPosition(left, windowBacks[1].GetY() + back2H + 4);

    if (!effectImage.Create(renderer, 1, 1) || !effectImage.SetImageFile(0, kEffectImage)) {
        return false;
    }
    // Both the drawn size and the control's own size are set to the screen, so the light covers it
    // from corner to corner whatever the picture measures.
    effectImage.SetDrawSize(screen.width, screen.height);
    effectImage.SetSize(screen.width, screen.height);
    effectImage.SetPosition(0, 0);
    if (!gradeText.Create(renderer, 192, 32) || !gradeText.LoadFont(Font(1), 18)) {
        return false;
    }
    // Gold stars on the cream panel and white on the green button read only
    // with a dark outline of their own; a shadow leaves their other side open.
    gradeText.SetTextStyle(kTextOutline);
    gradeText.SetOutlineColor(kPetCreamInk);
    gradeText.SetTextOnly(true);
    gradeText.SetWordWrap(false);
    if (!okButton.Create(renderer, 1, 1) || !okButton.SetImageFile(0, kOkImage) || !okButton.LoadFont(Font(2), 18)) {
        return false;
    }
    okButton.SizeToImage();
    okButton.SetTextStyle(kTextOutline);
    okButton.SetOutlineColor(kPetCreamInk);
    DrawCentredCaption(okButton, TextOf(kTextOk), 0xFFFFFFFFu);
    // The second plate ends level with the main frame, so the button sits 10 inside the frame's
    // lower right corner. FitModel later takes the button's top as the floor of the model's room.
    okButton.SetPosition(frames[1].GetX() + frames[1].GetWidth() - 10 - std::int32_t(okButton.GetWidth()),
                         windowBacks[1].GetY() + back2H - 10 - std::int32_t(okButton.GetHeight()));
    cSoundFactory* sounds = Sounds(application);
    if (sounds == nullptr) {
        // A silent game has nothing to play.
        entrySound.reset();
        return true;
    }
    okButton.SetSound(kControlPressed, kOkSound, sounds);
    // entrySound exists only when there is a factory, so its users test it for null. With a
    // factory present, a sound that fails to load makes Init fail.
    entrySound = std::make_unique<cSound>();
    return entrySound->Load(sounds, kEntrySound, 0);
}

// Drops what belongs to the current list of dragons and keeps the controls Init made, so Show can
// be called again without another Init.
void cPetDirectingDlg::Reset()
{
    geneMarks.clear();
    pages.clear();
    petModel.reset();
}

// Starts at the first dragon with a private copy of the list. An empty list, or a first page that
// cannot be built, leaves the dialog empty and m_closed as it was; the return value is true in
// either case.
bool cPetDirectingDlg::Show(const std::vector<DragonInfo>& dragons)
{
    Reset();
    pageIndex = 0;
    pages = dragons;
    if (!BuildPetInfo()) {
        Reset();
        return true;
    }
    m_closed = false;
    return true;
}

bool cPetDirectingDlg::Open()
{
    m_shown = m_active = true;
    return true;
}

// Builds the page at pageIndex. A false return may leave it half filled, so both callers follow it
// with Reset.
bool cPetDirectingDlg::BuildPetInfo()
{
    if (pageIndex < 0 || std::size_t(pageIndex) >= pages.size()) {
        return false;
    }
    // A reference into pages, so the list must not be cleared or resized until this method is done
    // with it.
    const DragonInfo& dragon = pages[std::size_t(pageIndex)];
    // Marks are made anew for each page and start hidden, so a species with fewer traits than the
    // last one shows no leftovers.
    geneMarks.clear();
    for (std::size_t i = 0; i < kMarks; ++i) {
        auto mark = std::make_unique<cStaticText>();
        if (!mark->Create(renderer, 1, 1) || !mark->LoadFont(Font(2), 14)) {
            return false;
        }
        mark->SetPlate(true);
        for (std::size_t j = 0; j < kGeneMarkImages.size(); ++j) {
            if (!mark->SetImageFile(std::int32_t(j), kGeneMarkImages[j])) {
                return false;
            }
        }
        mark->SizeToImage();
        Lumra::Show(*mark, false);
        geneMarks.push_back(std::move(mark));
    }
    std::vector<GeneHelpEntry> help;
    std::vector<InjectionEntry> injections;
    std::vector<MutationEntry> mutations;
    if (!Game().GetGeneHelp(dragon.type, help) || !Game().GetInjectionInfo(dragon.type, injections) ||
        !Game().GetMutationInfo(dragon.type, mutations)) {
        return false;
    }

    {
        cTextStream title;
        FormatText(title, TextOf(kTextTitle), std::u16string_view(dragon.name));
        // Size and style are set before measuring, since the centring below needs the width and
        // line height of the font the title is drawn with.
        frames[0].SetFontSize(18);
        frames[0].Label().SetTextStyle(kTextOutline);
        frames[0].Label().SetOutlineColor(0xFF000000u);
        const std::int32_t w = frames[0].MeasureText(title.str());
        frames[0].DrawTextW((frames[0].GetWidth() - w) / 2, (frames[0].GetHeight() - frames[0].GetLineHeight()) / 2,
                            title.str(), 0xFFFFFFFFu, true, true);
    }

    cStaticText& genesBack = windowBacks[1];
    const auto backW = std::int32_t(genesBack.GetWidth());
    const auto backH = std::int32_t(genesBack.GetHeight());
    // Leaves a margin of 8 at each side, and keeps 70 of the height free for the completion text
    // at the foot. A plate 316 by 190 gives columns of 100 and rows of 60.
    const std::int32_t column = (backW - 16) / 3;
    const std::int32_t row = (backH - 70) / 2;
    // Six marks: a species describing more traits shows its first six.
    const std::size_t shown = std::min(help.size(), geneMarks.size());
    for (std::size_t i = 0; i < shown; ++i) {
        cStaticText& mark = *geneMarks[i];
        FillGeneMark(dragon.genome, dragon.type, help[i], injections, mutations, mark, false, 0);
        // Centres the mark in its cell. With columns of 100, rows of 60 and a mark 40 by 40, mark
        // 4 falls in column 1, row 1, at x = 100 + 50 - 20 + 8 = 138 and y = 60 + 30 - 20 + 8 = 78
        // from the plate's corner.
        mark.SetPosition(
            genesBack.GetX() + column * std::int32_t(i % 3) + column / 2 - std::int32_t(mark.GetWidth()) / 2 + 8,
            genesBack.GetY() + row * std::int32_t(i / 3) + row / 2 - std::int32_t(mark.GetHeight()) / 2 + 8);
        Lumra::Show(mark, true);
    }

    if (!ComputeGeneCompletion(dragon.genome, dragon.type, completion)) {
        return false;
    }
    {
        cTextStream text;
        FormatText(text, TextOf(kTextCompletion), completion.matched * 100.0f, completion.percent);
        genesBack.SetTextStyle(kTextOutline);
        genesBack.SetOutlineColor(0xFF146400u);
        genesBack.DrawTextW(14, backH - 2 * genesBack.GetLineHeight() - 5, text.str(), 0xFF31F700u, true, true);
    }

    cClientHost* app = application;
    // Unlocking waits until the stats have arrived. The percentage is already rounded to a whole
    // number, so a dragon at 99.6 reads as 100 and unlocks too; the tolerance only stands in for a
    // float equality test.
    if (app != nullptr && app->Achievements() != nullptr && app->Achievements()->IsStatsReceived() &&
        std::fabs(100.0f - completion.percent) < 0.00001f) {
        if (const char* name = SpeciesAchievement(dragon.type)) {
            app->Achievements()->Unlock(name);
        }
    }

    // A new model for each page, so the scale and root position FitModel gave the previous one do
    // not carry over. On failure it is dropped at once, as Update and Render take any non-null
    // model as ready.
    petModel = std::make_unique<cPet>();
    if (!petModel->Init(renderer, dragon.id, false, &dragon.genome, dragon.type) || !petModel->CreateModel(0)) {
        petModel.reset();
        return false;
    }
    const LogicalSize& screen = LogicalScreenSize();
    cSkelAnimSkin& skin = petModel->Skin();
    skin.SetPartsDepth(frames[1].GetDepth());
    // Bone positions count from the screen's centre while controls count from its top left corner,
    // hence the half screen taken off. A frame at x 600 on a screen 1280 wide gives 600 - 640 +
    // 134 = 94. FitModel repeats the offsets 134 and 328, and they must be changed in both places.
    skin.SetBonePosition(float(frames[1].GetX()) - float(screen.width) * 0.5f + 134.0f,
                         float(frames[1].GetY()) - float(screen.height) * 0.5f + 328.0f, u"root");
    skin.UpdatePose(true);
    if (cSkelAnimBone* main = skin.MainSkeleton()) {
        main->UpdateWorldTransforms();
    }

    PetInfo info;
    if (!Game().GetPetInfo(dragon.type, info)) {
        return false;
    }
    cPetSelectView::DrawPetInfoCard(dragon, windowBacks[0], info, false);
    std::u16string stars;
    for (std::uint32_t i = 0; i < info.level; ++i) {
        stars += TextOf(kTextStar);
    }
    // Right-aligned in the label: in one 192 wide, stars measuring 60 start at 131.
    gradeText.DrawTextW(std::int32_t(gradeText.GetWidth()) - 1 - gradeText.MeasureText(stars), 0, stars, 0xFFFFD400u,
                        true, true);
    std::uint32_t attribute = 0;
    // Elements 1 to 3 select images 0 to 2. The else branch is needed because the icon outlives
    // the page: without it a dragon with no valid element would keep the mark of the one before.
    if (Game().GetPetAttribute(dragon.type, attribute) && attribute >= 1 && attribute <= 3) {
        attributeIcon.SetImageFrame(std::int32_t(attribute) - 1, true);
        Lumra::Show(attributeIcon, true);
    } else {
        Lumra::Show(attributeIcon, false);
    }
    const DragonStatus& s = dragon.status;
    const struct {
        cProgressBox* gauge;
        std::int32_t current, maximum;
    } gauges[] = {{&hpGauge, s.current_hp, s.max_hp}, {&mpGauge, s.current_mp, s.max_mp}};
    for (const auto& g : gauges) {
        // An empty maximum shows an empty gauge rather than a division by zero.
        g.gauge->SetValue(g.maximum > 0 ? std::clamp(float(g.current) / float(g.maximum), 0.0f, 1.0f) : 0.0f, true);
        // The label shows the raw numbers while the bar is clamped: 50 of 200 fills a quarter, and
        // 250 of 200 fills the bar but still reads "250/200".
        g.gauge->SetText(DirectingNumber(g.current) + u"/" + DirectingNumber(g.maximum), 0xFFFFFFFFu);
    }
    // Layout comes first, because FitModel reads the position of the grade text as the ceiling of
    // the model's room.
    LayoutMainFrame();
    FitModel();
    if (entrySound != nullptr) {
        // Stopped first so that turning pages quickly starts the sound from its beginning again.
        entrySound->Stop();
        entrySound->Play();
    }
    return true;
}

// Centres the icon and the HP gauge as one row, with the MP gauge under the HP gauge and the grade
// text below at the right. The gauge overlaps the icon by 6, so the row is 6 narrower than its
// parts: an icon of 40 and a gauge of 160 make 194, with the gauge starting 34 after the icon. The
// two gauges overlap by 1.
void cPetDirectingDlg::LayoutMainFrame()
{
    const cResizingBox& main = frames[1];
    const auto iconW = std::int32_t(attributeIcon.GetWidth());
    const std::int32_t rowWidth = iconW + GaugeWidth(hpGauge) - 6;
    const std::int32_t x = main.GetX() + (main.GetWidth() - rowWidth) / 2;
    const std::int32_t y = main.GetY() + 10;
    attributeIcon.SetPosition(x, y);
    hpGauge.SetPosition(x + iconW - 6, y);
    mpGauge.SetPosition(hpGauge.GetX(), hpGauge.GetY() + GaugeHeight(hpGauge) - 1);
    gradeText.SetPosition(main.GetX() + main.GetWidth() - 10 - std::int32_t(gradeText.GetWidth()),
                          mpGauge.GetY() + GaugeHeight(mpGauge) + 2);
}

// Shrinks the model if needed and moves it to the middle of the free room. It assumes the pose and
// root BuildPetInfo has just set; a second call on the same model would measure a pose whose root
// has already moved. With no extent to measure, the model stays where it was.
void cPetDirectingDlg::FitModel()
{
    float left = 0, top = 0, right = 0, bottom = 0;
    if (petModel == nullptr || !petModel->Skin().GetExtent(left, top, right, bottom)) {
        return;
    }
    cSkelAnimSkin& skin = petModel->Skin();
    const LogicalSize& screen = LogicalScreenSize();
    const float cx = float(screen.width) * 0.5f, cy = float(screen.height) * 0.5f;
    const cResizingBox& main = frames[1];
    // The room under the grade marks and beside the OK button's row, in
    // the model's centre-origin coordinates.
    const float roomLeft = float(main.GetX()) + kModelMargin - cx;
    const float roomRight = float(main.GetX() + main.GetWidth()) - kModelMargin - cx;
    const float roomTop = float(gradeText.GetY() + std::int32_t(gradeText.GetHeight())) - cy;
    const float roomBottom = float(okButton.GetY()) - kModelMargin - cy;
    // The tighter direction decides, and the 1.0 keeps small models from being enlarged. A room of
    // 380 by 240 and a model of 400 by 300 give ratios 0.95 and 0.8, so the scale is 0.8.
    const float scale =
        std::min({1.0f, (roomRight - roomLeft) / (right - left), (roomBottom - roomTop) / (bottom - top)});
    // The root the pose was made at; the parts scale about it.
    const float rootX = float(main.GetX()) - cx + 134.0f, rootY = float(main.GetY()) - cy + 328.0f;
    // Scaling shrinks the distance from the root to the model's centre as well, so the root is set
    // back from the room's centre by the scaled distance. With the room's centre at 100, the
    // model's at 90, the root at 80 and scale 0.5, the root goes to 100 - 10 * 0.5 = 95, which
    // puts the model's centre at 100.
    const float x = (roomLeft + roomRight) * 0.5f - ((left + right) * 0.5f - rootX) * scale;
    const float y = (roomTop + roomBottom) * 0.5f - ((top + bottom) * 0.5f - rootY) * scale;
    skin.SetRootScale(scale, scale);
    skin.SetBonePosition(x, y, u"root");
    skin.UpdatePose(true);
    if (cSkelAnimBone* bones = skin.MainSkeleton()) {
        bones->UpdateWorldTransforms();
    }
}

bool cPetDirectingDlg::Update(const UIInputEvent* events, int count)
{
    if (!m_active) {
        return true;
    }
    bool ok = true;
    for (cResizingBox& frame : frames) {
        // ProcessInput stands before `ok` so that it still runs after an earlier frame has failed;
        // the other way round, one failure would cut the rest off from input.
        ok = frame.ProcessInput(events, count) && ok;
    }
    for (cStaticText& back : windowBacks) {
        ok = back.ProcessInput(events, count) && ok;
    }
    ok = hpGauge.ProcessInput(events, count) && mpGauge.ProcessInput(events, count) && ok;
    if (entrySound != nullptr && !entrySound->Update()) {
        return false;
    }
    ok = attributeIcon.ProcessInput(events, count) && ok;
    for (const auto& mark : geneMarks) {
        ok = mark->ProcessInput(events, count) && ok;
    }
    ok = effectImage.ProcessInput(events, count) && okButton.ProcessInput(events, count) &&
         gradeText.ProcessInput(events, count) && ok;
    if (petModel != nullptr) {
        petModel->Update();
    }
    // Once closed, the controls and the model are still updated, but OK is no longer acted on and
    // the light stops flipping.
    if (m_closed) {
        return ok;
    }
    if (okButton.GetState() == kControlClicked) {
        // Clears the click once it is taken, so one press turns one page.
        okButton.Reset();
        // With three dragons, OK goes from page 0 to 1 to 2, and the third press closes. The page
        // is not torn down on closing; Reset does that at the next Show or at Release.
        if (std::size_t(pageIndex) + 1 < pages.size()) {
            ++pageIndex;
            if (!BuildPetInfo()) {
                Reset();
                return false;
            }
        } else {
            pageIndex = 0;
            m_closed = true;
        }
        return ok;
    }
    const std::uint32_t now = timeGetTime();
    // The signed difference keeps working when the millisecond counter wraps round: now 5 against
    // a flipTime of 0xFFFFFFF0 gives 21, which counts as past. A plain `now > flipTime` would hold
    // the flipping up until the counter caught up.
    if (std::int32_t(now - flipTime) > 0) {
        if (GameRand() % 2 == 0) {
            effectImage.FlipHorizontal();
        } else {
            effectImage.FlipVertical();
        }
        // Counted from now and not from the old flipTime, so a long pause is followed by one flip
        // and not by a burst of them.
        flipTime = now + 100;
    }
    return ok;
}

bool cPetDirectingDlg::Render()
{
    if (!m_shown) {
        return true;
    }
    // The light and the windows lie over the whole screen, whatever the
    // depths of the labels beneath them.
    UiManager().BeginLayer();
    // Order of calls is order of drawing: the light first, then the frames and plates, the marks
    // and the model on top of them, and the gauges, texts and OK button last.
    bool ok = effectImage.Render();
    for (std::size_t i = 0; i < kShownFrames; ++i) {
        ok = frames[i].Render() && ok;
    }
    for (cStaticText& back : windowBacks) {
        ok = back.Render() && ok;
    }
    for (const auto& mark : geneMarks) {
        ok = mark->Render() && ok;
    }
    if (petModel != nullptr) {
        ok = petModel->Render() && ok;
    }
    return hpGauge.Render() && mpGauge.Render() && attributeIcon.Render() && gradeText.Render() && okButton.Render() &&
           ok;
}

bool cPetDirectingDlg::Release()
{
    // Lets go of the marks and the model before the lasting controls. After this the dialog needs
    // Init again before it can show a page.
    Reset();
    hpGauge.Release();
    mpGauge.Release();
    for (cResizingBox& frame : frames) {
        frame.Release();
    }
    for (cStaticText& back : windowBacks) {
        back.Release();
    }
    attributeIcon.Release();
    effectImage.Release();
    okButton.Release();
    gradeText.Release();
    entrySound.reset();
    return true;
}

} // namespace Lumra
