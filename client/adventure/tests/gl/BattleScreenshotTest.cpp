// The battlefield drawn by the GL renderer off-screen in English and
// Japanese: both parties on the Outskirts with the start text, then a
// critical blow with its banner, numbers and a fallen monster, written to PNG
// beside the game directory for looking at.

#include "client/adventure/AdventureShared.h"
#include "client/adventure/tests/BattleFixture.h"
#include "client/adventure/tests/gl/BattleShotFixture.h"
#include "client/testkit/ReferenceThumbnail.h"
#include "client/pets/Pet.h"
#include "framework/SingleTone.h"
#include "framework/Text.h"
#include "gamedata/GameManager.h"
#include "ui/testkit/ShotColours.h"
#include "client/testkit/gl/LanguageName.h"

#include <algorithm>
#include <array>
#include <cstdlib>
#include <initializer_list>
#include <set>
#include <string>

namespace Lumra::BattleTest {
namespace {

constexpr std::uint32_t kWidth = 1280;
constexpr std::uint32_t kHeight = 960;

class BattleScreenshotTest : public BattleShotTest<BattleFixture> {
protected:
    bool DrawScreen() override { return mode.RenderField(); }

    void Frame(std::uint32_t ms = 20)
    {
        clock.now += ms;
        ASSERT_TRUE(mode.UpdateField(nullptr, 0));
    }

    // Ember, Ripple and Moss (and Cinder in a party of four, on the outer
    // place) face the Sprig, the Drakelet and the Salamander.
    void MeetOnTheOutskirts(std::uint8_t partySize = 3)
    {
        ASSERT_TRUE(mode.LayoutBackground(0));
        std::vector<BattleMonsterEntry> a, b;
        std::vector<BattleUnitLook> looks;
        const std::uint32_t refers[] = {0, 3, 5, 1};
        const char16_t* names[] = {u"Ember", u"Ripple", u"Moss", u"Cinder"};
        for (std::uint8_t i = 0; i < partySize; ++i) {
            ASSERT_NO_FATAL_FAILURE(AddFriend(a, looks, refers[i], i, names[i], 60 - 15 * i, 60, 30));
        }
        for (std::uint8_t i = 0; i < 3; ++i) {
            b.push_back(BattleEntry(kBattleMonster, std::uint32_t(1 + i), i));
        }
        ASSERT_TRUE(mode.CreateUnits(kBattleSideA, a, looks, false));
        ASSERT_TRUE(mode.CreateUnits(kBattleSideB, b, {}, false));
    }

    // Pixels of the last shot inside a box that pass a test of their colour.
    template <class Test> int CountIn(const cAnimationBox& box, Test test) const
    {
        int count = 0;
        for (std::int32_t y = std::max(0, box.GetY());
             y < std::min<std::int32_t>(kHeight, box.GetY() + box.GetHeight()); ++y) {
            for (std::int32_t x = std::max(0, box.GetX());
                 x < std::min<std::int32_t>(kWidth, box.GetX() + box.GetWidth()); ++x) {
                count += test(Pixel(x, y)) ? 1 : 0;
            }
        }
        return count;
    }
};

TEST_P(BattleScreenshotTest, BothPartiesOnTheOutskirtsThenACriticalBlow)
{
    std::filesystem::create_directories(WYRM_GAME_DIR "/../screens");
    MeetOnTheOutskirts();
    if (HasFatalFailure()) {
        return;
    }
    ASSERT_TRUE(mode.FillPartyPanels(0));
    mode.SkipBar().SetVisible(true);
    mode.BeginSlideIn(0);
    ASSERT_TRUE(mode.ShowStartText());
    for (int i = 0; i < 25; ++i) {
        Frame();
    }
    ASSERT_FALSE(mode.IsSlideInActive());
    Shoot("battle_start");
    TestKit::ExpectLikeReference(lastShot, kWidth, kHeight,
                                 std::string("client/adventure/tests/reference/battle_start_") +
                                     (GetParam() == 3 ? "ja" : "en") + ".txt");
    // The field is drawn: its middle is not the clear colour.
    EXPECT_NE(Pixel(640, 480) & 0x00ffffffu, 0u);
    // Every dragon on the seen field: its bars (over its head) below the
    // menu bar, its feet above the skip bar.
    const std::int32_t top = std::int32_t(cGameStateManager::Get()->GetQuickBarHeight());
    for (const auto& unit : mode.Units()) {
        float x = 0, y = 0;
        ASSERT_TRUE(unit->GetRootPosition(x, y));
        EXPECT_GE(unit->HpBar().GetY(), top) << ToUtf8(unit->GetName());
        EXPECT_GE(unit->Icon().GetY(), top) << ToUtf8(unit->GetName());
        EXPECT_LT(std::int32_t(kHeight) / 2 - std::int32_t(y), mode.SkipBar().GetY()) << ToUtf8(unit->GetName());
    }

    // The playback's first blow lands two steps of 470 ms after the 400 ms
    // entrance at the earliest: the start text has played out by then.
    for (int i = 0; i < 42; ++i) {
        Frame();
    }
    EXPECT_TRUE(mode.EffectText().Entries().empty());

    // Ember strikes the Sprig critically; the Drakelet falls; Moss is healed.
    cBattleStateBar& ember = *mode.SideUnits(kBattleSideA)[0];
    cBattleStateBar& sprig = *mode.SideUnits(kBattleSideB)[0];
    cBattleStateBar& pebble = *mode.SideUnits(kBattleSideB)[1];
    cBattleStateBar& moss = *mode.SideUnits(kBattleSideA)[2];
    float at[2] = {0, 0};
    ASSERT_TRUE(sprig.GetRootPosition(at[0], at[1]));
    ASSERT_TRUE(ember.PlayAction(kBattleCast, at, 1, false));
    sprig.AddHP(-18);
    ASSERT_TRUE(sprig.PlayAction(kBattleHit, nullptr, 18, true));
    ASSERT_TRUE(mode.ScreenEffect(0, false));
    pebble.SetHP(0);
    ASSERT_TRUE(pebble.PlayAction(kBattleFall, nullptr, 55, false));
    moss.AddHP(12);
    ASSERT_TRUE(moss.PlayAction(kBattleGain, nullptr, 12, false));
    for (int i = 0; i < 12; ++i) {
        Frame();
    }
    Shoot("battle_blow");
    TestKit::ExpectLikeReference(lastShot, kWidth, kHeight,
                                 std::string("client/adventure/tests/reference/battle_blow_") +
                                     (GetParam() == 3 ? "ja" : "en") + ".txt");

    // Later, the Drakelet lies fallen under its mark.
    // The fall is the slump played at half speed.
    for (int i = 0; i < 600 && pebble.IsBusy(); ++i) {
        Frame();
    }
    EXPECT_TRUE(pebble.RetireMark().IsVisible());
    Shoot("battle_fallen");

    // Every dragon falls as its own kind: greyed and lying down in the
    // picture drawn from its element's puppet, not one shared picture.
    cGameManager& game = *cSingleTone<cGameManager>::GetInstance();
    std::set<std::u16string> kinds;
    for (std::int32_t side : {kBattleSideA, kBattleSideB}) {
        for (const auto& unit : mode.SideUnits(side)) {
            unit->SetHP(0);
            ASSERT_TRUE(unit->PlayAction(kBattleFall, nullptr, 0, false));
        }
    }
    for (int i = 0; i < 600; ++i) {
        Frame();
    }
    Shoot("battle_all_fallen");
    for (std::int32_t side : {kBattleSideA, kBattleSideB}) {
        for (const auto& unit : mode.SideUnits(side)) {
            EXPECT_TRUE(unit->RetireMark().IsVisible()) << ToUtf8(unit->GetName());
            std::uint32_t attribute = 0;
            ASSERT_TRUE(game.GetPetAttribute(unit->Model()->GetPetType(), attribute));
            ASSERT_NE(Adventure::FallenImage(attribute), nullptr) << ToUtf8(unit->GetName());
            EXPECT_EQ(std::u16string(unit->FallenPicture()), std::u16string(Adventure::FallenImage(attribute)))
                << ToUtf8(unit->GetName());
            kinds.insert(unit->FallenPicture());
        }
    }
    EXPECT_GE(kinds.size(), 2u) << "a fire dragon and a wood one lie as different kinds";
}

// A skill's banner over the leftmost dragon of a party of four, and every
// line of every species said over the leftmost and the rightmost unit, are
// read whole: their letters start inside the screen's left edge and end
// inside its right one.
TEST_P(BattleScreenshotTest, LinesOverTheLeftmostDragonStayOnScreen)
{
    MeetOnTheOutskirts(4);
    if (HasFatalFailure()) {
        return;
    }
    ASSERT_TRUE(mode.FillPartyPanels(0));
    for (int i = 0; i < 60; ++i) {
        Frame();
    }
    cBattleStateBar* leftmost = nullptr;
    cBattleStateBar* rightmost = nullptr;
    for (const auto& unit : mode.Units()) {
        leftmost = leftmost == nullptr || unit->GetX() < leftmost->GetX() ? unit.get() : leftmost;
        rightmost = rightmost == nullptr || unit->GetX() > rightmost->GetX() ? unit.get() : rightmost;
    }
    ASSERT_NE(leftmost, nullptr);
    ASSERT_NE(rightmost, leftmost);
    // Past its start and its burst, at its own size; shot with the lines,
    // then without them. The letters and their rims are white or dark; a
    // banner's burst behind them may run on. Returns the ink's first and last columns and
    // how much of it lies in the screen's left and right halves.
    // With a name, also the texts read on the shot and the white ink's
    // bounds in each half, each grown by the outline's reach.
    struct Ink {
        std::int32_t left = std::int32_t(kWidth), right = -1;
        std::size_t leftHalf = 0, rightHalf = 0;
        std::vector<TestKit::TextReading> texts;
        UIBounds halves[2] = {{std::int32_t(kWidth), std::int32_t(kHeight), -1, -1},
                              {std::int32_t(kWidth), std::int32_t(kHeight), -1, -1}};
    };
    // `name`: the shot's, written for looking at; empty, only read back.
    const auto shootInk = [this](const std::string& name, std::initializer_list<cAnimatedImageBox*> boxes) {
        for (int i = 0; i < 30 && std::any_of(boxes.begin(), boxes.end(),
                                              [](cAnimatedImageBox* box) {
                                                  return box->Entries().empty() || !box->Entries().back().started;
                                              });
             ++i) {
            Frame();
        }
        for (int i = 0; i < 8; ++i) {
            Frame();
        }
        Ink ink;
        for (cAnimatedImageBox* box : boxes) {
            EXPECT_FALSE(box->Entries().empty()) << name;
        }
        const std::vector<std::uint32_t> with = name.empty() ? Peek() : Shoot(name);
        if (!name.empty()) {
            ink.texts = lastTexts;
        }
        for (cAnimatedImageBox* box : boxes) {
            box->ClearAnimations();
        }
        const std::vector<std::uint32_t> without = name.empty() ? Peek() : Shoot(name + "_bare");
        for (std::size_t at = 0; at < with.size(); ++at) {
            const std::uint32_t p = with[at];
            const std::uint32_t low = std::min({(p >> 16) & 0xFFu, (p >> 8) & 0xFFu, p & 0xFFu});
            const std::uint32_t high = std::max({(p >> 16) & 0xFFu, (p >> 8) & 0xFFu, p & 0xFFu});
            if (p != without[at] && (low > 225u || high < 40u)) {
                const std::int32_t x = std::int32_t(at % kWidth);
                ink.left = std::min(ink.left, x);
                ink.right = std::max(ink.right, x);
                (x < std::int32_t(kWidth) / 2 ? ink.leftHalf : ink.rightHalf) += 1;
                const std::int32_t y = std::int32_t(at / kWidth);
                UIBounds& half = ink.halves[x < std::int32_t(kWidth) / 2 ? 0 : 1];
                half = {std::min(half.left, x - 4), std::min(half.top, y - 4), std::max(half.right, x + 4),
                        std::max(half.bottom, y + 4)};
            }
        }
        return ink;
    };

    ASSERT_TRUE(leftmost->PlayAction(kBattleSkillText, nullptr, 15, false));
    const Ink banner = shootInk("battle_line_left_skill banner", {&leftmost->TextPop()});
    EXPECT_GT(banner.leftHalf, 200u);
    EXPECT_GT(banner.left, 0);

    // Every species' victory, fall and evade lines.
    cGameManager& game = *cSingleTone<cGameManager>::GetInstance();
    std::vector<std::u16string> said;
    for (std::uint16_t type = 1; type < 64; ++type) {
        const std::size_t before = said.size();
        for (std::int32_t situation = 0; situation < 3; ++situation) {
            std::vector<std::u16string> lines;
            ASSERT_TRUE(game.GetPetSpeech(type, situation, lines));
            said.insert(said.end(), lines.begin(), lines.end());
        }
        if (said.size() == before) {
            break;
        }
    }
    ASSERT_GE(said.size(), 20u) << "the species' lines are read";
    // The longest is written for looking at.
    const std::u16string longest = *std::max_element(
        said.begin(), said.end(), [](const std::u16string& a, const std::u16string& b) { return a.size() < b.size(); });
    for (const std::u16string& line : said) {
        ASSERT_TRUE(leftmost->Say(line, 0));
        ASSERT_TRUE(rightmost->Say(line, 0));
        const Ink ink =
            shootInk(line == longest ? "battle_line_sides" : "", {&leftmost->Speech(), &rightmost->Speech()});
        EXPECT_GT(ink.leftHalf, 100u) << ToUtf8(line);
        EXPECT_GT(ink.rightHalf, 100u) << ToUtf8(line);
        EXPECT_GT(ink.left, 0) << ToUtf8(line);
        EXPECT_LT(ink.right, std::int32_t(kWidth) - 1) << ToUtf8(line);
        // White over the arena's sand, each side's line reads by its rim.
        if (line == longest) {
            for (const UIBounds& half : ink.halves) {
                EXPECT_GE(TestKit::LowestContrastWithin(ink.texts, half), 4.5)
                    << ToUtf8(line) << " at " << half.left << "," << half.top;
            }
        }
    }
}

// A number popped over a unit fades out as its keys say: half way through
// its fade it changes the screen far less than at its own size just after
// it popped. Shot as it fades, it is read at its ink's full strength.
TEST_P(BattleScreenshotTest, APoppedNumberFadesOutOnItsWay)
{
    MeetOnTheOutskirts();
    if (HasFatalFailure()) {
        return;
    }
    for (int i = 0; i < 60; ++i) {
        Frame();
    }
    cBattleStateBar& unit = *mode.SideUnits(kBattleSideB).front();
    ASSERT_TRUE(unit.PlayAction(kBattleLoss, nullptr, 128, false));
    ASSERT_FALSE(unit.TextPop().Entries().empty());
    const std::uint32_t start = unit.TextPop().Entries().back().startTime;
    // How far the screen with the number lies from the screen without it.
    const auto shown = [&](std::uint32_t after, const std::string& name) {
        while (clock.now - start < after) {
            Frame();
        }
        EXPECT_FALSE(unit.TextPop().Entries().empty()) << name;
        const std::vector<std::uint32_t> with = Shoot(name);
        unit.TextPop().SetVisible(false);
        const std::vector<std::uint32_t> without = Peek();
        unit.TextPop().SetVisible(true);
        std::uint64_t apart = 0;
        for (std::size_t at = 0; at < with.size(); ++at) {
            for (int shift : {0, 8, 16}) {
                apart += std::uint64_t(
                    std::abs(std::int32_t((with[at] >> shift) & 0xFFu) - std::int32_t((without[at] >> shift) & 0xFFu)));
            }
        }
        return apart;
    };
    // At its own size from the sixth of its frames (30 a second); fading
    // from the eleventh to the fifteenth.
    const std::uint64_t whole = shown(220, "battle_pop_whole");
    const std::uint64_t fading = shown(434, "battle_pop_fading");
    EXPECT_GT(whole, 20000u) << "the number is drawn";
    EXPECT_LT(fading, whole * 7 / 10) << "half way out it shows about half";
    EXPECT_GT(fading, whole / 5) << "half way out it still shows";
}

// Every kind of dragon on the party's outer place, where a party of four
// puts its fourth, stands whole inside the screen's left edge as it moves:
// its tail's tip too.
TEST_P(BattleScreenshotTest, EveryKindOnTheOuterPlaceStandsInsideTheScreen)
{
    // The field is laid out alike in every language.
    if (GetParam() == 3) {
        return;
    }
    ASSERT_TRUE(mode.LayoutBackground(0));
    // The first reference dragon of each kind.
    std::set<std::uint16_t> types;
    std::vector<std::uint32_t> kinds;
    for (std::uint32_t refer = 0; refer < 64; ++refer) {
        ReferencePetInfo info;
        if (game->GetReferencePet(refer, info) && types.insert(info.type).second) {
            kinds.push_back(refer);
        }
    }
    ASSERT_GE(kinds.size(), 3u);
    for (const std::uint32_t kind : kinds) {
        mode.ClearUnits();
        std::vector<BattleMonsterEntry> a;
        std::vector<BattleUnitLook> looks;
        const std::uint32_t refers[] = {0, 3, 5, kind};
        for (std::uint8_t i = 0; i < 4; ++i) {
            ASSERT_NO_FATAL_FAILURE(AddFriend(a, looks, refers[i], i, u"Friend", 60, 60, 30));
        }
        ASSERT_TRUE(mode.CreateUnits(kBattleSideA, a, looks, false));
        cBattleStateBar* outer = nullptr;
        for (cBattleStateBar* unit : mode.SideUnits(kBattleSideA)) {
            outer = outer == nullptr || unit->GetX() < outer->GetX() ? unit : outer;
        }
        ASSERT_NE(outer, nullptr);
        for (int moment = 0; moment < 3; ++moment) {
            for (int i = 0; i < 16; ++i) {
                Frame();
            }
            const std::vector<std::uint32_t> with = moment == 0 ? Shoot("battle_outer_place") : Peek();
            outer->SetVisible(false);
            const std::vector<std::uint32_t> without = Peek();
            outer->SetVisible(true);
            std::int32_t left = std::int32_t(kWidth);
            for (std::size_t at = 0; at < with.size(); ++at) {
                if (!TestKit::NearColour(with[at], without[at], 8)) {
                    left = std::min(left, std::int32_t(at % kWidth));
                }
            }
            EXPECT_GT(left, 0) << "reference dragon " << kind << " at moment " << moment;
            EXPECT_LT(left, std::int32_t(kWidth) / 2) << "reference dragon " << kind << " is drawn";
        }
    }
}

// Pixels of a shot within a few steps of a colour, in the room a unit's
// dragon stands in: around its root.
std::size_t BattleShotNear(const std::vector<std::uint32_t>& shot, const cBattleStateBar& unit, std::uint32_t rgb)
{
    float rootX = 0, rootY = 0;
    if (!unit.GetRootPosition(rootX, rootY)) {
        return 0;
    }
    const std::int32_t atX = std::int32_t(kWidth) / 2 + std::int32_t(rootX);
    const std::int32_t atY = std::int32_t(kHeight) / 2 - std::int32_t(rootY);
    std::size_t near = 0;
    for (std::int32_t y = std::max(0, atY - 220); y < std::min<std::int32_t>(kHeight, atY + 120); ++y) {
        for (std::int32_t x = std::max(0, atX - 170); x < std::min<std::int32_t>(kWidth, atX + 170); ++x) {
            const std::uint32_t p = shot[std::size_t(y) * kWidth + std::size_t(x)];
            bool close = true;
            for (int shift : {0, 8, 16}) {
                close =
                    close && std::abs(std::int32_t((p >> shift) & 0xFFu) - std::int32_t((rgb >> shift) & 0xFFu)) <= 8;
            }
            near += close ? 1 : 0;
        }
    }
    return near;
}

// Every monster wears a hide of its own: none is drawn in the colours of the
// keeper's species whose puppet it borrows, which that species' dragon on the
// other side shows all over.
TEST_P(BattleScreenshotTest, EveryMonsterWearsAHideOfItsOwn)
{
    ASSERT_TRUE(mode.LayoutBackground(2));
    std::vector<BattleMonsterEntry> party, monsters;
    std::vector<BattleUnitLook> looks;
    // The keeper's Hearthling, Brookfin and Mossback.
    const std::uint32_t refers[] = {0, 3, 5};
    for (std::uint8_t i = 0; i < 3; ++i) {
        ASSERT_NO_FATAL_FAILURE(AddFriend(party, looks, refers[i], i, u"Keeper's", 60, 60, 30));
    }
    // The Sprig, the Drakelet, the Salamander and the Serpent.
    for (std::uint8_t i = 0; i < 4; ++i) {
        monsters.push_back(BattleEntry(kBattleMonster, std::uint32_t(1 + i), i));
    }
    ASSERT_TRUE(mode.CreateUnits(kBattleSideA, party, looks, false));
    ASSERT_TRUE(mode.CreateUnits(kBattleSideB, monsters, {}, false));
    for (int i = 0; i < 10; ++i) {
        Frame();
    }
    Shoot("battle_monster_hides");
    // Each keeper species' hide as the palette draws it.
    const struct {
        std::size_t monster, keeper;
        std::uint32_t hide;
    } kinds[] = {{0, 2, 0x7EA95Au}, {1, 2, 0x7EA95Au}, {2, 0, 0xD96A3Cu}, {3, 1, 0x51A6C9u}};
    for (const auto& kind : kinds) {
        const cBattleStateBar& monster = *mode.SideUnits(kBattleSideB)[kind.monster];
        const cBattleStateBar& keeper = *mode.SideUnits(kBattleSideA)[kind.keeper];
        const std::size_t worn = BattleShotNear(lastShot, monster, kind.hide);
        const std::size_t shown = BattleShotNear(lastShot, keeper, kind.hide);
        EXPECT_GT(shown, 2000u) << ToUtf8(keeper.GetName());
        EXPECT_LT(worn, shown / 10) << ToUtf8(monster.GetName());
    }
}

// The ground shadows of a shot: dark flat ellipses on the field between rows
// `top` and `bottom`, ground all round them (darker than their row's middle
// brightness by a step, touching neither the band's nor the screen's edge,
// at least three times as wide as tall). Each as its box {left, top, right,
// bottom}.
std::vector<std::array<std::int32_t, 4>> BattleShotGroundShadows(const std::vector<std::uint32_t>& shot,
                                                                 std::int32_t top, std::int32_t bottom)
{
    const auto brightness = [](std::uint32_t c) {
        return std::int32_t((c >> 16) & 0xFF) + std::int32_t((c >> 8) & 0xFF) + std::int32_t(c & 0xFF);
    };
    top = std::max(top, 0);
    bottom = std::min(bottom, std::int32_t(kHeight));
    const std::int32_t w = std::int32_t(kWidth), h = bottom - top;
    if (h <= 0) {
        return {};
    }
    std::vector<std::uint8_t> dark(std::size_t(w) * std::size_t(h), 0);
    for (std::int32_t y = top; y < bottom; ++y) {
        std::vector<std::int32_t> row(kWidth, 0);
        for (std::int32_t x = 0; x < w; ++x) {
            row[std::size_t(x)] = brightness(shot[std::size_t(y) * kWidth + std::size_t(x)]);
        }
        std::vector<std::int32_t> sorted = row;
        std::nth_element(sorted.begin(), sorted.begin() + w / 2, sorted.end());
        const std::int32_t middle = sorted[std::size_t(w / 2)];
        for (std::int32_t x = 0; x < w; ++x) {
            dark[std::size_t(y - top) * std::size_t(w) + std::size_t(x)] = row[std::size_t(x)] < middle - 36 ? 1 : 0;
        }
    }
    std::vector<std::array<std::int32_t, 4>> blobs;
    std::vector<std::size_t> stack;
    for (std::size_t start = 0; start < dark.size(); ++start) {
        if (dark[start] != 1) {
            continue;
        }
        std::array<std::int32_t, 4> box = {w, h, -1, -1};
        std::size_t area = 0;
        dark[start] = 2;
        stack.assign(1, start);
        while (!stack.empty()) {
            const std::size_t at = stack.back();
            stack.pop_back();
            const std::int32_t x = std::int32_t(at % std::size_t(w)), y = std::int32_t(at / std::size_t(w));
            ++area;
            box = {std::min(box[0], x), std::min(box[1], y), std::max(box[2], x + 1), std::max(box[3], y + 1)};
            const std::int32_t next[4][2] = {{x - 1, y}, {x + 1, y}, {x, y - 1}, {x, y + 1}};
            for (const auto& n : next) {
                if (n[0] >= 0 && n[0] < w && n[1] >= 0 && n[1] < h) {
                    const std::size_t to = std::size_t(n[1]) * std::size_t(w) + std::size_t(n[0]);
                    if (dark[to] == 1) {
                        dark[to] = 2;
                        stack.push_back(to);
                    }
                }
            }
        }
        const std::int32_t bw = box[2] - box[0], bh = box[3] - box[1];
        // An ellipse fills some four fifths of its box; a rock's triangle,
        // a rim's crescent or a trunk is no shadow.
        const bool flat = bw >= 3 * bh && bw <= 300;
        const bool filled = 10 * area >= 7 * std::size_t(bw) * std::size_t(bh);
        if (area >= 600 && flat && filled && box[0] > 0 && box[2] < w && box[1] > 0 && box[3] < h) {
            blobs.push_back({box[0], box[1] + top, box[2], box[3] + top});
        }
    }
    return blobs;
}

// Every ground shadow on the field is a unit's own: the backgrounds paint
// none where a unit may stand, so a battle with a place left empty (two
// monsters, as in Mossglen's groups) shows no shadow there.
TEST_P(BattleScreenshotTest, EveryGroundShadowIsAUnitsOwn)
{
    // The field is laid out alike in every language.
    if (GetParam() == 3) {
        return;
    }
    for (const std::uint16_t region : {0, 1, 2, 3, 20000}) {
        mode.ClearUnits();
        ASSERT_TRUE(mode.LayoutBackground(region)) << region;
        // A full party and a full group: every place a unit may stand on.
        std::vector<BattleMonsterEntry> party, monsters;
        std::vector<BattleUnitLook> looks;
        const std::uint32_t refers[] = {0, 3, 5, 1};
        for (std::uint8_t i = 0; i < 4; ++i) {
            ASSERT_NO_FATAL_FAILURE(AddFriend(party, looks, refers[i], i, u"Friend", 60, 60, 30));
            monsters.push_back(BattleEntry(kBattleMonster, std::uint32_t(1 + i), i));
        }
        ASSERT_TRUE(mode.CreateUnits(kBattleSideA, party, looks, false));
        ASSERT_TRUE(mode.CreateUnits(kBattleSideB, monsters, {}, false));
        for (int i = 0; i < 10; ++i) {
            Frame();
        }
        // The band the units' feet stand in.
        std::int32_t top = std::int32_t(kHeight), bottom = 0;
        for (const auto& unit : mode.Units()) {
            float rootX = 0, rootY = 0;
            ASSERT_TRUE(unit->GetRootPosition(rootX, rootY));
            const std::int32_t foot = std::int32_t(kHeight) / 2 - std::int32_t(rootY);
            top = std::min(top, foot - 60);
            bottom = std::max(bottom, foot + 60);
        }
        Shoot("battle_shadows_" + std::to_string(region));
        // The field with every place empty.
        for (const auto& unit : mode.Units()) {
            unit->SetVisible(false);
        }
        const std::vector<std::uint32_t> field = Shoot("battle_shadows_" + std::to_string(region) + "_field");
        for (const auto& shadow : BattleShotGroundShadows(field, top, bottom)) {
            ADD_FAILURE() << "region " << region << ": the field paints a shadow at " << shadow[0] << ".." << shadow[2]
                          << ", " << shadow[1] << ".." << shadow[3];
        }
    }
}

// Mid-effect: Flame Breath burns over the Sprig it hits (an effect on its
// target, mirrored on the monsters' side) while Soothing Hum glows behind
// Moss (an effect drawn behind its dragon).
TEST_P(BattleScreenshotTest, ASkillEffectOverItsTargetAndOneBehindItsDragon)
{
    std::filesystem::create_directories(WYRM_GAME_DIR "/../screens");
    MeetOnTheOutskirts();
    if (HasFatalFailure()) {
        return;
    }
    for (int i = 0; i < 60; ++i) {
        Frame();
    }
    cBattleStateBar& sprig = *mode.SideUnits(kBattleSideB)[0];
    cBattleStateBar& moss = *mode.SideUnits(kBattleSideA)[2];
    ASSERT_TRUE(sprig.PlaySkillEffect(1));
    ASSERT_TRUE(moss.PlaySkillEffect(7));
    cAnimationBox& flame = *sprig.SkillEffects().front().box;
    cAnimationBox& glow = *moss.SkillEffects().front().box;
    const auto fiery = [](std::uint32_t c) {
        const std::uint32_t r = (c >> 16) & 0xFF, g = (c >> 8) & 0xFF, b = c & 0xFF;
        return r > 200 && g > 80 && g < 210 && b < 90;
    };
    const auto brightness = [](std::uint32_t c) {
        return int((c >> 16) & 0xFF) + int((c >> 8) & 0xFF) + int(c & 0xFF);
    };
    for (int i = 0; i < 10; ++i) {
        Frame();
    }
    ASSERT_EQ(flame.GetCurrentFrameIndex(), 2u) << "the full cone";
    // The same frame without them, to compare.
    flame.SetVisible(false);
    glow.SetVisible(false);
    Shoot("battle_effect_before");
    const int fieryBefore = CountIn(flame, fiery);
    const std::vector<std::uint32_t> before = lastShot;
    flame.SetVisible(true);
    glow.SetVisible(true);
    Shoot("battle_effects");
    EXPECT_GT(CountIn(flame, fiery), fieryBefore + 8000) << "the flame is drawn over the Sprig";
    int brighter = 0;
    for (std::int32_t y = std::max(0, glow.GetY()); y < std::min<std::int32_t>(kHeight, glow.GetY() + glow.GetHeight());
         ++y) {
        for (std::int32_t x = std::max(0, glow.GetX());
             x < std::min<std::int32_t>(kWidth, glow.GetX() + glow.GetWidth()); ++x) {
            const std::size_t at = std::size_t(y) * kWidth + std::size_t(x);
            brighter += brightness(lastShot[at]) > brightness(before[at]) + 30 ? 1 : 0;
        }
    }
    EXPECT_GT(brighter, 2000) << "the glow and its sparkles around Moss";
    for (int i = 0; i < 30; ++i) {
        Frame();
    }
    EXPECT_FALSE(flame.IsVisible());
    EXPECT_FALSE(glow.IsVisible());
}

INSTANTIATE_TEST_SUITE_P(Languages, BattleScreenshotTest, ::testing::Values(2, 3), TestKit::LanguageName{});

} // namespace
} // namespace Lumra::BattleTest
