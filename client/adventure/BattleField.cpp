/*
 * Sets up a battle's picture, moves it frame by frame and draws it. Init builds the controls that
 * do not depend on the place, LayoutBackground then loads a region's two field pictures and
 * computes the layout, and CreateUnits, once per side, fills that layout with units. The layout
 * and the back picture's position are shared state: units, captions, party panels and the shake
 * take their places from them, so they must be set first. After that UpdateField feeds input and
 * advances the slide-in and the shake, and RenderField draws from back to front. The units are
 * owned by one list, while the side, draw and slide lists only point into it.
 */
#include "client/adventure/BattleFonts.h"

#include "client/core/AnimatedTextKeys.h"
#include "client/core/ScreenKit.h"
#include "client/core/CentredCaption.h"
#include "client/adventure/AdventureShared.h"
#include "client/adventure/BattleMode.h"
#include "ui/PuppetQuadLayer.h"
#include "client/adventure/BattleStateBar.h"
#include "client/core/GameStateManager.h"
#include "client/core/Player.h"
#include "client/pets/Pet.h"
#include "client/pets/PetSelectView.h"
#include "framework/FileUtil.h"
#include "framework/GameClock.h"
#include "framework/LoadFailure.h"
#include "framework/SingleTone.h"
#include "gamedata/GameManager.h"
#include "sound/Sound.h"
#include "sound/SoundCore.h"
#include "ui/ScreenBox.h"

#include <pugixml.hpp>

#include <algorithm>
#include <memory>
#include <iterator>
#include <utility>

namespace Lumra {

namespace {

constexpr char16_t kResultImage[] = u"ResourceFiles/Battle/battle_result_wnd.lsf";
constexpr char16_t kCriticalBanner[] = u"ResourceFiles/Battle/battle_critical_bg.lsf";
constexpr char16_t kSkillBanner[] = u"ResourceFiles/Battle/battle_skill_bg.lsf";
constexpr char16_t kUpperLine[] = u"ResourceFiles/Battle/bg_line_t.lsf";
constexpr char16_t kLowerLine[] = u"ResourceFiles/Battle/bg_line.lsf";
constexpr char16_t kOkImage[] = u"ResourceFiles/Common/PopupOkBtn.lsf";
constexpr char16_t kSkipImage[] = u"ResourceFiles/Battle/skip_bar.lsf";
constexpr char16_t kStartSound[] = u"ResourceFiles/Sounds/battle_start.wav";
// Indexed with the same kBattleSound values that ScreenEffect uses on m_sounds, so the order here
// decides which sound an event plays. MakeControls runs over m_sounds and reads this table at the
// same index, so the table must have at least as many entries.
constexpr const char16_t* kSoundFiles[6] = {
    u"ResourceFiles/Sounds/jingle_positive.wav", u"ResourceFiles/Sounds/jingle_negative.wav",
    u"ResourceFiles/Sounds/shot04.wav",          u"ResourceFiles/Sounds/select07.wav",
    u"ResourceFiles/Sounds/pet_appears.wav",     u"ResourceFiles/Sounds/hit02.wav",
};
// CreateUnits hands the three pictures to the state bar in this order, and picks this set or the
// one below once for a whole side, not unit by unit.
constexpr const char16_t* kPartyHpBars[3] = {u"ResourceFiles/Battle/battle_hp_bar_v2.lsf",
                                             u"ResourceFiles/Battle/battle_hp_bar_v2_p.lsf",
                                             u"ResourceFiles/Battle/battle_hp_bar_v2_n.lsf"};
constexpr const char16_t* kOtherHpBars[3] = {u"ResourceFiles/Battle/battle_hp_bar_v1.lsf",
                                             u"ResourceFiles/Battle/battle_hp_bar_v1_p.lsf",
                                             u"ResourceFiles/Battle/battle_hp_bar_v1_n.lsf"};
constexpr std::uint32_t kResultWidth = 496;
constexpr std::int32_t kRewardListWidth = 289;
constexpr std::int32_t kRewardListHeight = 242;
constexpr char16_t kRewardFrame[] = u"ResourceFiles/Battle/battle_reward_wnd.xml";
// The table's 190 is the name window's hint; 128 is the confirm label.
constexpr std::uint32_t kOkText = 128;
constexpr std::uint32_t kStartText = 211;
constexpr std::uint32_t kSkipText = 329;
constexpr std::uint32_t kNamelessText = 332;
constexpr std::uint32_t kStartColour = 0xFFFFB840u;
// The start text's size; a skill's description pops smaller.
constexpr std::int32_t kStartTextSize = 46;
// Half the start text's height at its largest, and a margin; the room kept
// between it and the bars below.
constexpr std::int32_t kStartTextRoom = 48;
constexpr std::int32_t kStartTextGap = 8;
// Room the foot line keeps from the screen's sides.
constexpr std::int32_t kFootLineMargin = 16;
constexpr std::int32_t kDescriptionSize = 18;
// Light on the dark bar, edged in black: the bar is read while the field moves.
constexpr std::uint32_t kSkipColour = 0xFFF5EBD2u;
// The top byte is the opacity: 0x8C is 140 of 255, so the field still shows through at a little
// under half strength.
constexpr std::uint32_t kDimColour = 0x8C000000u;
constexpr std::int32_t kEffectDepth = 1000;
// Compared with a skill's whole type, not tested as a bit: only a type of exactly this value goes
// without a foot line.
constexpr std::uint32_t kNoDescription = 0x2000;

// One set of keys serves both the start text and the foot line. The text grows from 0.4 to 1.48 of
// its size by key 7, settles at 1.0 by key 10, holds until key 26, then shrinks to 0.6 while its
// colour's alpha falls to zero at key 30. At size 46 the peak is about 68, which is what the start
// text's room has to allow for.
const std::vector<AnimatedTextKey>& EffectTextKeys()
{
    constexpr std::uint8_t kAll = 0x01 | 0x04 | 0x10;
    constexpr std::uint8_t kLook = 0x04 | 0x10;
    // Built on the first call and kept for the program's life, so the returned reference stays
    // valid.
    static const std::vector<AnimatedTextKey> keys = {
        MakeTextKey(0, kAll, 0, 0, 0.4f, 0.4f, 0xFFFFFFFFu),   MakeTextKey(7, kLook, 0, 0, 1.48f, 1.48f, 0xFFFFFFFFu),
        MakeTextKey(10, kAll, 0, 0, 1.0f, 1.0f, 0xFFFFFFFFu),  MakeTextKey(26, kAll, 0, 0, 1.0f, 1.0f, 0xFFFFFFFFu),
        MakeTextKey(30, kLook, 0, 0, 0.6f, 0.6f, 0x00FFFFFFu),
    };
    return keys;
}

// Reads a fixed-size name field that may be full to its last element with no terminator: the
// search stops at `size`, so nothing beyond the field is read.
std::u16string FixedName(const char16_t* name, std::size_t size)
{
    return std::u16string(name, std::find(name, name + size, u'\0'));
}

// `out` is written only after a successful load, so on false it keeps its old content.
// kMaxTextFileBytes is passed as the limit on the size.
bool ReadWhole(const std::u16string& path, std::string& out)
{
    std::unique_ptr<char[]> bytes;
    std::size_t length = 0;
    if (!LoadFileToMemory(path, bytes, &length, kMaxTextFileBytes)) {
        return false;
    }
    out.assign(bytes.get(), length);
    return true;
}

// Widens byte by byte without decoding UTF-8, so it suits plain ASCII paths. The text must not be
// null; pugixml's as_string gives an empty string for a missing attribute, so its result can be
// passed straight in.
std::u16string Utf16(const char* text)
{
    std::u16string out;
    for (const char* p = text; *p != '\0'; ++p) {
        // The cast through unsigned char keeps a byte above 0x7F from being sign-extended: 0xE9
        // becomes 0x00E9, not 0xFFE9.
        out += char16_t(static_cast<unsigned char>(*p));
    }
    return out;
}

} // namespace

cBattleMode::cBattleMode() = default;

cBattleMode::~cBattleMode()
{
    Release();
}

// May be called again on a live object, since what an earlier call built is released first. When
// it returns false, the controls made up to that point remain until the next Init or Release.
bool cBattleMode::Init(cClientHost* context, cRenderer* renderer)
{
    Release();
    if (context == nullptr || renderer == nullptr) {
        return false;
    }
    m_context = context;
    m_renderer = renderer;
    return MakeControls();
}

// Stops at the first control that cannot be made. The skip bar built here has to exist before
// LayoutBackground runs, which uses its height and top edge to place the field and the foot line.
bool cBattleMode::MakeControls()
{
    cSoundFactory* sounds = Manager().Sounds();
    const LogicalSize& screen = LogicalScreenSize();
    const std::string font = BattleFontFile();
    const std::string uiFont = UiFontFile();

    m_result.SetPlate(true);
    if (!m_result.Create(m_renderer, kResultWidth, 1) || !m_result.SetImageFile(0, kResultImage) ||
        !m_result.LoadFont(uiFont, 20)) {
        return false;
    }
    // The window is as tall as its picture, and 496 wide whatever the picture.
    m_result.SizeToImage();
    m_result.SetSize(kResultWidth, m_result.GetHeight());
    m_result.ResizeText(kResultWidth, m_result.GetHeight());
    // Centres the window by halves: on a screen 1024 wide its left edge is 512 - 248 = 264. The
    // height must be final by now, as it decides the top edge.
    m_result.SetPosition(std::int32_t(screen.width / 2) - std::int32_t(kResultWidth / 2),
                         std::int32_t(screen.height / 2) - std::int32_t(m_result.GetHeight() / 2));
    m_result.SetVisible(false);

    // The banner stands at its pictures' own size (both one size), centred
    // on the field.
    if (!m_banner.Create(m_renderer, 1, 1) || !m_banner.AddImageFile(kCriticalBanner) ||
        !m_banner.AddImageFile(kSkillBanner) || !m_banner.SizeToImage()) {
        return false;
    }
    m_banner.SetVisible(false);
    for (auto [line, file] : {std::pair{&m_upperLine, kUpperLine}, std::pair{&m_lowerLine, kLowerLine}}) {
        if (!line->Create(m_renderer, 1, 1) || !line->SetImageFile(0, file) || !line->SizeToImage()) {
            return false;
        }
        // Only the width is stretched to the screen; the height stays the picture's, and
        // FollowBackground relies on it to set the line against the field's edge.
        line->SetSize(screen.width, line->GetHeight());
    }

    if (!m_ok.Create(m_renderer, 1, 1) || !m_ok.SetImageFile(0, kOkImage) || !m_ok.SizeToImage() ||
        !m_ok.LoadFont(uiFont, 16)) {
        return false;
    }
    m_ok.SetTextStyle(kTextShadow);
    m_ok.SetOutlineColor(0xFF000000u);
    DrawCentredCaption(m_ok, TextOf(kOkText), 0xFF000000u);
    m_ok.SetSound(kControlClicked, UiLook::kSelect06, sounds);
    m_ok.SetPosition(std::int32_t(screen.width / 2) - std::int32_t(m_ok.GetWidth() / 2),
                     std::int32_t(screen.height / 2) + 32);
    m_ok.SetVisible(false);

    // The victory's rewards: a paged list, two rows a page.
    cAPI* window = Manager().Window();
    if (!m_rewardList.Create(window, m_renderer, kRewardListWidth, kRewardListHeight, uiFont, 15, uiFont, 18) ||
        !m_rewardList.LoadFrame(kRewardFrame, kRewardListWidth, kRewardListHeight) ||
        !m_rewardList.SetPrevButtonImage(UiLook::kPagePrev) || !m_rewardList.SetNextButtonImage(UiLook::kPageNext)) {
        return false;
    }
    m_rewardList.SetRowCount(2);
    m_rewardList.SetColumnCount(1);
    m_rewardList.SetPageTextColor(0xFF000000u);
    m_rewardList.SetItemOrigin(16, 18);
    m_rewardList.SetRowGap(8);
    m_rewardList.SetVisible(false);

    if (!m_dim.Create(m_renderer, screen.width, screen.height)) {
        return false;
    }
    m_dim.SetColor(kDimColour);
    m_dim.SetVisible(false);

    if (!m_skip.Create(m_renderer, 1, 1) || !m_skip.SetImageFile(0, kSkipImage) || !m_skip.SizeToImage() ||
        !m_skip.LoadFont(uiFont, 22)) {
        return false;
    }
    // One pixel wider than the screen and placed at x = -1 below, so the bar still reaches the
    // right edge.
    m_skip.SetSize(screen.width + 1, m_skip.GetHeight());
    m_skip.ResizeText(screen.width + 1, m_skip.GetHeight());
    m_skip.SetTextStyle(kTextOutline);
    m_skip.SetOutlineColor(0xFF000000u);
    {
        const std::u16string_view label = TextOf(kSkipText);
        const std::int32_t w = std::int32_t(m_skip.GetWidth());
        // Centres the label on about three quarters of the bar's width, not on its middle. With a
        // bar 804 wide and a label of 100, x is 200 + 400 - 50 + 4 = 554, which puts the label's
        // centre at 604.
        const std::int32_t x = (w - 4) / 4 + (w - 4) / 2 - m_skip.MeasureText(label) / 2 + 4;
        const std::int32_t y = std::int32_t(m_skip.GetHeight()) / 2 - m_skip.GetLineHeight() / 2;
        m_skip.DrawTextW(x, y, label, kSkipColour, true, true);
    }
    m_skip.SetSound(kControlClicked, UiLook::kSelect07, sounds);
    m_skip.SetPosition(-1, std::int32_t(screen.height) - std::int32_t(m_skip.GetHeight()));
    m_skip.SetVisible(false);

    if (!m_effectText.Create(m_renderer)) {
        return false;
    }
    m_effectText.SetAnimation(EffectTextKeys(), nullptr, font.c_str(), kStartTextSize, 0, 0xFF000000u, false);
    if (!m_footLine.Create(m_renderer)) {
        return false;
    }
    m_footLine.SetAnimation(EffectTextKeys(), nullptr, font.c_str(), kDescriptionSize, 0, 0xFF000000u, false);
    m_textLayer = cPuppetQuadLayer::Make(m_renderer, kEffectDepth);
    if (m_textLayer == nullptr) {
        return false;
    }

    // Without sound (no device, no factory) the battle plays silently.
    for (std::size_t i = 0; i < m_sounds.size(); ++i) {
        m_sounds[i] = std::make_unique<cSound>();
        m_sounds[i]->Load(sounds, kSoundFiles[i], kSoundEffect);
    }
    m_startSound = std::make_unique<cSound>();
    m_startSound->Load(sounds, kStartSound, kSoundEffect);

    for (auto& panel : m_panels) {
        panel = std::make_unique<cPetSelectView>();
        if (!panel->Init(m_context, m_renderer, kPetViewParty)) {
            return false;
        }
        // A side's party: the battle's records, looked at but never chosen.
        PetViewOptions options = panel->Options();
        options.modalDetail = true;
        options.trackSelection = false;
        options.fillFromPlayer = false;
        options.statusBars = false;
        panel->SetOptions(options);
        panel->SetActive(false);
        panel->SetVisible(false);
    }
    return true;
}

// Safe to repeat, as Init and the destructor both come through here. The units go first, together
// with the lists that point at them, then the pictures, texts and controls. The shake and slide
// flags are dropped so that no later update moves something already gone.
bool cBattleMode::Release()
{
    ClearUnits();
    ClearRewards();
    Adventure::ReleaseOwned(m_back);
    Adventure::ReleaseOwned(m_front);
    m_effectText.Release();
    m_footLine.Release();
    Adventure::ReleaseOwned(m_textLayer);
    m_banner.Release();
    m_upperLine.Release();
    m_lowerLine.Release();
    m_dim.Release();
    for (auto& panel : m_panels) {
        Adventure::ReleaseOwned(panel);
    }
    for (auto& sound : m_sounds) {
        Adventure::ReleaseOwned(sound);
    }
    Adventure::ReleaseOwned(m_startSound);
    m_ok.Release();
    m_rewardList.RemoveAllItems();
    m_rewardList.Release();
    m_result.Release();
    m_skip.Release();
    m_shake = false;
    m_slideIn = false;
    return true;
}

// The slide, draw and side lists hold plain pointers into m_units, so they are emptied before the
// units themselves are destroyed. Call it before filling the sides for a new battle, because
// CreateUnits only appends.
void cBattleMode::ClearUnits()
{
    m_slideIn = false;
    m_slideUnits.clear();
    m_slideTargets.clear();
    m_slideStarts.clear();
    m_drawList.clear();
    m_sides[0].clear();
    m_sides[1].clear();
    m_units.clear();
}

// The old pictures are replaced before the new files are tried, so after a failure the former
// field is gone and the boxes may stand without an image. The sizes set here are the base ones;
// LayoutBackground scales both boxes to the screen.
bool cBattleMode::LoadBackgrounds(const std::u16string& backFile, const std::u16string& frontFile)
{
    m_back = std::make_unique<cImageBox>();
    m_front = std::make_unique<cImageBox>();
    // The field, far and near, is the ground the battle's captions stand on.
    m_back->SetPlate(true);
    m_front->SetPlate(true);
    if (!m_back->Create(m_renderer, kBattleBackWidth, kBattleBackHeight) || !m_back->SetImageFile(0, backFile)) {
        return false;
    }
    if (!m_front->Create(m_renderer, kBattleBackWidth, kBattleBackHeight) || !m_front->SetImageFile(0, frontFile)) {
        return false;
    }
    m_back->SetSize(kBattleBackWidth, kBattleBackHeight);
    m_front->SetSize(m_back->GetWidth(), m_back->GetHeight());
    return true;
}

// Needs a successful Init. The region id is stored before anything can fail, so it is kept even
// when false is returned. Both field boxes exist once this succeeds, and CreateUnits then uses the
// layout's scale and the back picture's top edge.
bool cBattleMode::LayoutBackground(std::uint16_t regionId)
{
    m_regionId = regionId;
    RegionInfo region;
    if (!Game().GetRegionInfo(regionId, region)) {
        return false;
    }
    std::string xml;
    if (!ReadWhole(region.battle_info_filename, xml)) {
        ReportLoadFailure(u"cBattleMode::LayoutBackground", region.battle_info_filename, u"cannot be read");
        return false;
    }
    pugi::xml_document document;
    if (!document.load_buffer(xml.data(), xml.size())) {
        ReportLoadFailure(u"cBattleMode::LayoutBackground", region.battle_info_filename, u"is not XML");
        return false;
    }
    // A missing Region node is not an error to pugixml: its attributes read as empty text, so it
    // is the loading of the pictures that decides the outcome.
    const pugi::xml_node node = document.child("Region");
    if (!LoadBackgrounds(Utf16(node.attribute("bg_back").as_string()), Utf16(node.attribute("bg_front").as_string()))) {
        return false;
    }
    const LogicalSize& screen = LogicalScreenSize();
    m_layout = ComputeBattleLayout(screen.width);
    m_back->SetSize(m_layout.backWidth, m_layout.backHeight);
    m_front->SetSize(m_layout.backWidth, m_layout.backHeight);
    const std::int32_t quickBar = std::int32_t(Manager().GetQuickBarHeight());
    const std::int32_t backY = BattleBackgroundY(std::int32_t(screen.height), quickBar,
                                                 std::int32_t(m_skip.GetHeight()), std::int32_t(m_layout.backHeight));
    m_back->SetPosition(0, backY);
    // Comes after the back picture has its final size and place, since the lines, the front
    // picture and the banner are all derived from those.
    FollowBackground();
    m_effectText.SetPosition(std::int32_t(screen.width) / 2, backY + std::int32_t(m_back->GetHeight()) / 2);
    m_skip.SetPosition(-1, std::int32_t(screen.height) - std::int32_t(m_skip.GetHeight()));
    // The foot line stands 32 pixels above the field's bottom edge: the back
    // picture's, or the skip bar's top where the bar covers it (the picture
    // runs on under the bar, and past the screen's edge under the menu bar).
    const std::int32_t fieldBottom = std::min(backY + std::int32_t(m_back->GetHeight()), m_skip.GetY());
    m_footLine.SetPosition(std::int32_t(screen.width) / 2, fieldBottom - 32);
    // The resting place that AdvanceShake adds its offsets to.
    m_shakeBase = {m_back->GetX(), m_back->GetY()};
    return true;
}

// Places what hangs on the back picture, on layout and again at each shake step. The front picture
// shares its bottom edge, not its top: with the back at y 100 and 400 tall, a front 300 tall goes
// to y 200, the lower line to 500, and a banner 120 tall to 240.
void cBattleMode::FollowBackground()
{
    const std::int32_t x = m_back->GetX(), y = m_back->GetY();
    const std::int32_t h = std::int32_t(m_back->GetHeight());
    m_upperLine.SetPosition(0, y - std::int32_t(m_upperLine.GetHeight()));
    m_lowerLine.SetPosition(0, y + h);
    m_front->SetPosition(x, y + h - std::int32_t(m_front->GetHeight()));
    m_banner.SetPosition(x + std::int32_t(m_back->GetWidth() / 2) - std::int32_t(m_banner.GetWidth() / 2),
                         y + h / 2 - std::int32_t(m_banner.GetHeight() / 2));
}

// Finds a unit's status and name by the kind its flags give, testing own units first, then other
// players', then monsters. `look` is the entry of the same index in `looks`, or null when that
// list is shorter. An own unit without a look still succeeds with the status as passed in, another
// player's unit fails, and flags of no known kind fail too.
bool cBattleMode::StatusOf(const BattleMonsterEntry& entry, std::size_t index, const std::vector<BattleUnitLook>& looks,
                           bool sideHoldsParty, bool keepEnemies, DragonStatus& status, std::u16string& name,
                           const BattleUnitLook*& look) const
{
    cGameManager& game = Game();
    cPlayer& player = ClientPlayer();
    look = index < looks.size() ? &looks[index] : nullptr;
    if ((entry.flags & (kBattleOwnAssistant | kBattleOwnDragon)) != 0) {
        if (look != nullptr) {
            status = look->status;
        }
        if ((entry.flags & kBattleOwnAssistant) != 0) {
            name = FixedName(player.GetPlayerInfo().char_name, PlayerInfo::kNameSize);
        } else if (const DragonInfo* dragon = player.FindDragonInfo(entry.id)) {
            // A dragon the player does not have leaves the name empty, and CreateUnits then puts
            // the nameless text in its place.
            name = FixedName(dragon->name, DragonInfo::kNameSize);
        }
        return true;
    }
    if ((entry.flags & (kBattleOtherAssistant | kBattleOtherDragon)) != 0) {
        if (look == nullptr) {
            return false;
        }
        status = look->status;
        name = look->name;
        return true;
    }
    if ((entry.flags & kBattleMonster) != 0) {
        // Wounds carry over only on a side without party members, and only where a look exists at
        // this index; otherwise the monster starts with full HP and MP from the game's data.
        if (!sideHoldsParty && keepEnemies && look != nullptr) {
            // A monster keeps its wounds between the battles of a stage.
            status.current_hp = look->status.current_hp;
            status.max_hp = look->status.max_hp;
            status.current_mp = look->status.current_mp;
            status.max_mp = look->status.max_mp;
        } else {
            DragonStatus stats;
            if (!game.GetMonsterStats(entry.id, stats)) {
                return false;
            }
            status.current_hp = status.max_hp = stats.max_hp;
            status.current_mp = status.max_mp = stats.max_mp;
        }
        if (!game.GetMonsterName(entry.id, name)) {
            name = TextOf(kNamelessText);
        }
        return true;
    }
    return false;
}

// Adds one side's units; `looks` must run parallel to `entries`. A single party member among the
// entries makes the whole side a party side, which affects its bars, placing and monster status.
// On false the units added so far stay in the lists, but the draw list is not rebuilt.
bool cBattleMode::CreateUnits(std::int32_t side, const std::vector<BattleMonsterEntry>& entries,
                              const std::vector<BattleUnitLook>& looks, bool keepEnemies)
{
    const std::size_t s = std::size_t(side & 1);
    bool holdsParty = false;
    for (const BattleMonsterEntry& entry : entries) {
        holdsParty = holdsParty || (entry.flags & kBattlePartyFlags) != 0;
    }
    m_partySide[s] = holdsParty;
    const auto& bars = holdsParty ? kPartyHpBars : kOtherHpBars;
    for (std::size_t i = 0; i < entries.size(); ++i) {
        const BattleMonsterEntry& entry = entries[i];
        DragonStatus status;
        std::u16string name;
        const BattleUnitLook* look = nullptr;
        if (!StatusOf(entry, i, looks, holdsParty, keepEnemies, status, name, look)) {
            return false;
        }
        if (name.empty()) {
            name = TextOf(kNamelessText);
        }
        auto unit = std::make_unique<cBattleStateBar>();
        // Only another player's unit takes its genome and type from the look; for the rest null
        // and 0 are passed.
        const bool other = (entry.flags & (kBattleOtherAssistant | kBattleOtherDragon)) != 0;
        if (!unit->Init(m_context, m_renderer, name, bars[0], bars[1], bars[2], status.max_hp, status.max_mp,
                        entry.flags, entry.id, holdsParty, m_layout.scale,
                        other && look != nullptr ? &look->genome : nullptr,
                        other && look != nullptr ? look->type : std::uint16_t(0))) {
            return false;
        }
        cBattleStateBar* raw = unit.get();
        // Ownership moves to m_units before the unit is placed. The plain pointer stays good when
        // the vector grows, because only the unique_ptr moves, not the unit.
        m_units.push_back(std::move(unit));
        m_sides[s].push_back(raw);
        if (!PlaceUnit(*raw, entry.position, holdsParty, status)) {
            return false;
        }
    }
    // Rebuilt from both sides each time, so the sides can be created in either order and no unit
    // is listed twice.
    m_drawList.assign(m_sides[0].begin(), m_sides[0].end());
    m_drawList.insert(m_drawList.end(), m_sides[1].begin(), m_sides[1].end());
    return true;
}

bool cBattleMode::PlaceUnit(cBattleStateBar& unit, std::uint8_t position, bool partySide, const DragonStatus& status)
{
    const LogicalSize& screen = LogicalScreenSize();
    const std::int32_t backY = m_back != nullptr ? m_back->GetY() : 0;
    // Set first: a unit with no HP is not moved with its dragon.
    unit.SetHP(status.current_hp);
    unit.SetMP(status.current_mp);
    const BattlePoint at = PlaceBattleUnit(m_layout, position, partySide, std::int32_t(unit.GetWidth()),
                                           std::int32_t(screen.width), backY);
    if (!unit.SetPosition(at.x, at.y)) {
        return false;
    }
    unit.HpBar().SetAnimate(true);
    unit.MpBar().SetAnimate(true);
    return unit.ApplyRetireState(true);
}

// Turns each side's units into dragon records for its panel, so it must follow CreateUnits, and it
// shows the HP and MP the units have at this moment. The panels are made active but left hidden.
bool cBattleMode::FillPartyPanels(std::uint16_t regionId)
{
    const LogicalSize& screen = LogicalScreenSize();
    for (std::size_t s = 0; s < 2; ++s) {
        cPetSelectView* panel = m_panels[s].get();
        if (panel == nullptr) {
            return false;
        }
        panel->ClearPetButtons();
        std::vector<DragonInfo> records;
        for (const cBattleStateBar* unit : m_sides[s]) {
            DragonInfo record;
            const std::u16string& name = unit->GetName();
            // A long name is cut to one element less than the field holds, keeping the last one
            // out of the copy for the terminator.
            std::copy_n(name.begin(), std::min(name.size(), DragonInfo::kNameSize - 1), record.name);
            // Ids count from 1 in the side's order; they are not the ids of the battle entries.
            record.id = std::uint32_t(records.size()) + 1;
            if (const cPet* model = unit->Model()) {
                record.type = model->GetPetType();
                model->Genes().GetDragonGenome(record.genome);
            }
            record.is_hatching = 1;
            record.status.current_hp = unit->GetHP();
            record.status.max_hp = unit->GetMaxHP();
            record.status.current_mp = unit->GetMP();
            record.status.max_mp = unit->GetMaxMP();
            records.push_back(record);
        }
        if (!panel->SetPetRecords(records, regionId, 0) || !panel->SetMode(kPetViewModeBrowse, true)) {
            return false;
        }
        panel->SetActive(true);
        panel->SetVisible(false);
    }
    const std::int32_t backY = m_back != nullptr ? m_back->GetY() : 0;
    const std::int32_t backH = m_back != nullptr ? std::int32_t(m_back->GetHeight()) : 0;
    m_panels[0]->SetPosition(-9, backY + backH - 21);
    // The span is asked for after the records are set, as the panel is aligned by its right end.
    m_panels[1]->SetPosition(std::int32_t(screen.width) - m_panels[1]->GetButtonsSpan() - 23, backY - 178);
    return true;
}

// Group 0 slides both sides in, 1 the first side, and any other value the second. The units'
// present positions become the targets, so they must already stand in their places when this is
// called.
void cBattleMode::BeginSlideIn(std::int32_t group)
{
    const LogicalSize& screen = LogicalScreenSize();
    const std::int32_t half = std::int32_t(screen.width) / 2;
    m_slideGroup = group;
    m_slideUnits.clear();
    m_slideTargets.clear();
    m_slideStarts.clear();
    const auto add = [&](cBattleStateBar* unit) {
        const bool sideA = std::find(m_sides[0].begin(), m_sides[0].end(), unit) != m_sides[0].end();
        const BattlePoint target = {unit->GetX(), unit->GetY()};
        // Each side comes from its own edge, half a screen away. On a screen 1024 wide, a
        // first-side unit bound for x 200 starts at -312, and a second-side unit bound for 800
        // starts at 1312.
        const BattlePoint start = {target.x + (sideA ? -half : half), target.y};
        // Fallen units are listed as well, so the three lists keep the same length and one index
        // serves them all.
        m_slideUnits.push_back(unit);
        m_slideTargets.push_back(target);
        m_slideStarts.push_back(start);
        // A fallen unit stays where it lies.
        if (unit->GetHP() > 0) {
            unit->SetPosition(start.x, start.y);
        }
    };
    if (group == 0) {
        for (const auto& unit : m_units) {
            add(unit.get());
        }
    } else {
        for (cBattleStateBar* unit : m_sides[group == 1 ? 0 : 1]) {
            add(unit);
        }
    }
    m_slideStart = timeGetTime();
    m_slideIn = true;
}

void cBattleMode::AdvanceSlideIn()
{
    if (!m_slideIn) {
        return;
    }
    // Unsigned subtraction gives the right time even when the millisecond clock wraps round to
    // zero.
    const std::uint32_t elapsed = timeGetTime() - m_slideStart;
    for (std::size_t i = 0; i < m_slideUnits.size(); ++i) {
        cBattleStateBar* unit = m_slideUnits[i];
        if (unit->GetHP() <= 0) {
            continue;
        }
        const BattlePoint at = BattleSlidePoint(m_slideStarts[i], m_slideTargets[i], elapsed);
        unit->SetPosition(at.x, at.y);
    }
    // Checked after the units have moved, so the frame that reaches the end still places them once
    // with the full time.
    if (elapsed >= kBattleSlideMs) {
        m_slideIn = false;
    }
}

// Keeps the x that LayoutBackground set and chooses only the height.
bool cBattleMode::ShowStartText()
{
    // Over the sky between the field's top and the highest standing unit's
    // bars, clear of the dragons and on a ground it reads on.
    const std::int32_t top = std::max(m_back != nullptr ? m_back->GetY() : 0, 0);
    // No standing unit: the field's middle.
    std::int32_t highest = m_back != nullptr ? m_back->GetY() + std::int32_t(m_back->GetHeight()) : top;
    for (const auto& unit : m_units) {
        if (unit->GetHP() > 0) {
            // Its bars stand over its root, which stands at its box's centre.
            const std::int32_t bars = unit->GetY() + std::int32_t(unit->GetHeight()) / 2 + unit->GetBarOffset();
            highest = std::min(highest, bars - kStartTextGap);
        }
    }
    // Halfway between the field's top and the highest bars, but never nearer the top than the
    // text's room. With the top at 100 and bars at 300, `highest` is 292 and y is 196; with bars
    // at 180 the halfway point would be 136, so 148 is used.
    m_effectText.SetPosition(m_effectText.GetX(), std::max(top + kStartTextRoom, (top + highest) / 2));
    return m_effectText.AddAnimation(TextOf(kStartText), kStartColour, 0, kEffectDepth, false, kStartSound,
                                     Manager().Sounds());
}

// Mode 0 is a critical hit, 1 a skill and -1 a plain blow, which shakes the field without a
// banner. An evaded blow only plays its sound and leaves the banner and any running shake alone.
// With animations off nothing happens, not even a sound, and the result is still true.
bool cBattleMode::ScreenEffect(std::int32_t mode, bool evade)
{
    if (!m_animations) {
        return true;
    }
    const auto restart = [this](std::int32_t index) {
        if (cSound* sound = m_sounds[std::size_t(index)].get()) {
            // Stopped first so that a quick second blow starts the sound from its beginning.
            sound->Stop();
            sound->Play();
        }
    };
    if (!evade) {
        if (mode != -1) {
            m_banner.SetVisible(true);
            m_banner.SetImageFrame(mode == 0 ? 0 : 1, true);
        } else {
            m_banner.SetVisible(false);
        }
        m_bannerMode = mode;
        m_shake = true;
        m_shakeStep = 0;
        m_shakeTime = timeGetTime();
        if (m_back != nullptr) {
            m_shakeBase = {m_back->GetX(), m_back->GetY()};
        }
        restart(mode == 1 ? kBattleSoundSkill : mode == 0 ? kBattleSoundCritical : kBattleSoundBlow);
    } else {
        restart(kBattleSoundEvade);
    }
    return true;
}

// An unknown skill, one without a description, or animations turned off counts as success and
// leaves the line now showing as it is.
bool cBattleMode::DescribeSkill(std::uint32_t skill)
{
    const auto& skills = Game().Skills();
    if (!m_animations || skill >= skills.size() || skills[skill].type == kNoDescription) {
        return true;
    }
    // One description at a time: the one of the name showing.
    m_footLine.ClearAnimations();
    const std::u16string& text = skills[skill].skill_desc;
    if (!m_footLine.AddAnimation(text, 0xFFFFFFFFu, 0, kEffectDepth, false, nullptr, nullptr)) {
        return false;
    }
    // A description wider than the screen goes on two lines, broken at the
    // space nearest its middle (or at its middle, where it has none).
    const std::int32_t room = std::int32_t(LogicalScreenSize().width) - 2 * kFootLineMargin;
    // The text has to be added before its width can be known, so a line that is too wide is
    // cleared again below and added in two parts. A text shorter than two characters cannot be
    // split and stays.
    if (2 * m_footLine.Entries().back().halfWidth <= room || text.size() < 2) {
        return true;
    }
    std::size_t at = text.size() / 2;
    // Searches outward from the middle, and at equal distance the space on the left wins. In "Hits
    // all foes" the middle is index 6 and the spaces at 4 and 8 are both two away, so it breaks
    // after "Hits". Neither index can leave the text, as `d` stays below half its length.
    for (std::size_t d = 0; d < text.size() / 2; ++d) {
        if (text[text.size() / 2 - d] == u' ' || text[text.size() / 2 + d] == u' ') {
            at = text[text.size() / 2 - d] == u' ' ? text.size() / 2 - d : text.size() / 2 + d;
            break;
        }
    }
    const bool space = text[at] == u' ';
    m_footLine.ClearAnimations();
    // The space at the break is dropped, or the second line would begin with it; a break inside a
    // word loses no character.
    return m_footLine.AddAnimation(text.substr(0, at) + u"\n" + text.substr(space ? at + 1 : at), 0xFFFFFFFFu, 0,
                                   kEffectDepth, false, nullptr, nullptr);
}

// Makes at most one step per call, and only when more than kBattleShakeStepMs has passed since the
// last. There are five steps: the banner is mirrored at each, hidden after the third, and the
// shake ends after the fifth.
void cBattleMode::AdvanceShake()
{
    if (!m_shake || m_back == nullptr) {
        return;
    }
    const std::uint32_t now = timeGetTime();
    if (std::int32_t(now - m_shakeTime) <= std::int32_t(kBattleShakeStepMs)) {
        return;
    }
    const auto& table = BattleShakeTable(m_bannerMode);
    const BattlePoint entry = table[std::size_t(std::clamp(m_shakeStep, 0, 4))];
    // The background is set from its fixed base, while the units below add the same entry to
    // wherever they stand now.
    m_back->SetPosition(m_shakeBase.x + entry.x, m_shakeBase.y + entry.y);
    FollowBackground();
    for (const auto& unit : m_units) {
        unit->SetPosition(unit->GetX() + entry.x, unit->GetY() + entry.y);
    }
    m_banner.FlipHorizontal();
    ++m_shakeStep;
    if (m_shakeStep == 3) {
        m_banner.SetVisible(false);
    }
    if (m_shakeStep >= 5) {
        m_shake = false;
    } else {
        m_shakeTime = now;
    }
}

// Run before each drawing, because slides, shakes and lunges change where the units stand.
void cBattleMode::SortDrawList()
{
    for (cBattleStateBar* unit : m_drawList) {
        float x = 0, y = 0;
        unit->GetRootPosition(x, y);
        unit->SetSortKey(x, -y);
    }
    // World y grows upward: the unit highest on the screen goes first; a
    // unit acting goes over the rest, or its lunge ran behind a target
    // standing lower than it.
    const auto acting = [](const cBattleStateBar* unit) { return unit->IsBusy() && unit->GetAction() == kBattleCast; };
    std::sort(m_drawList.begin(), m_drawList.end(), [&](const cBattleStateBar* a, const cBattleStateBar* b) {
        // False sorts before true, so units not acting come first, then the lower key. Roots at y
        // 300 and 100 get keys -300 and -100, so the one at 300 is drawn first and the other over
        // it.
        return std::pair(acting(a), a->GetSortKeyY()) < std::pair(acting(b), b->GetSortKeyY());
    });
}

// The first control or unit that fails ends the frame's update with false, and what comes after it
// is not advanced.
bool cBattleMode::UpdateField(const UIInputEvent* events, int count)
{
    if (m_back != nullptr && !m_back->ProcessInput(events, count)) {
        return false;
    }
    for (auto& sound : m_sounds) {
        if (sound != nullptr) {
            sound->Update();
        }
    }
    if (!m_effectText.ProcessInput(events, count) || !m_footLine.ProcessInput(events, count) ||
        !m_banner.ProcessInput(events, count)) {
        return false;
    }
    if (m_front != nullptr && !m_front->ProcessInput(events, count)) {
        return false;
    }
    if (!m_upperLine.ProcessInput(events, count) || !m_lowerLine.ProcessInput(events, count) ||
        !m_result.ProcessInput(events, count) || !m_ok.ProcessInput(events, count) ||
        !m_dim.ProcessInput(events, count) || !m_skip.ProcessInput(events, count)) {
        return false;
    }
    const std::uint32_t now = timeGetTime();
    bool named = false;
    std::uint32_t described = 0;
    for (const auto& unit : m_units) {
        if (!unit->Update(events, count)) {
            return false;
        }
        // The call stands left of the `||` so that it is made for each unit, even once a name has
        // been found.
        named = unit->TakeNameShown(now, described) || named;
    }
    // The foot line describes the skill whose name has just come up.
    if (named && !DescribeSkill(described)) {
        return false;
    }
    // The slide sets absolute positions and the shake then shifts them, so this order keeps the
    // shake's step from being overwritten in the same frame.
    AdvanceSlideIn();
    AdvanceShake();
    return true;
}

// Needs a successful Init, since the text layer is used without a check. The front picture covers
// the units and panels; the dimming covers the field and the skip bar, but not the result window
// and its button, which are drawn after it.
bool cBattleMode::RenderField()
{
    if (m_back != nullptr && !m_back->Render()) {
        return false;
    }
    // The banner's rays stand on the field behind the units: a dragon
    // under them looked faint.
    if (!m_upperLine.Render() || !m_lowerLine.Render() || !m_banner.Render()) {
        return false;
    }
    SortDrawList();
    for (cBattleStateBar* unit : m_drawList) {
        if (!unit->Render()) {
            return false;
        }
    }
    for (const auto& panel : m_panels) {
        if (panel != nullptr && panel->IsVisible() && !panel->Render()) {
            return false;
        }
    }
    if (m_front != nullptr && !m_front->Render()) {
        return false;
    }
    if (!m_skip.Render() || !m_dim.Render() || !m_result.Render() || !m_ok.Render()) {
        return false;
    }
    // The captions are gathered as quads and queued on their own layer, both in one call; if the
    // first fails to give its quads, the second is not asked.
    return m_textLayer->Queue(
        [this](std::vector<PuppetQuad>& quads) { return m_effectText.Render(quads) && m_footLine.Render(quads); });
}

} // namespace Lumra
