// Seeded hunts decided by the server half, played back on the GL renderer
// off-screen in English and Japanese, frame by frame as a player follows
// them: the acting dragon drawn whole, quips over everything on the field,
// the banners centred on the field, the foot line describing the skill whose
// name shows, "Battle Start!" clear of the dragons, every unit inside the
// screen's edges, and the acting dragon drawn over the units it lunges at.

#include "client/adventure/tests/PlaybackFixture.h"
#include "client/adventure/tests/gl/BattleShotFixture.h"
#include "client/adventure/BattleStateBar.h"
#include "client/pets/Pet.h"
#include "client/testkit/gl/LanguageName.h"
#include "framework/SingleTone.h"
#include "framework/Text.h"
#include "gamedata/GameManager.h"
#include "graphics/SkelAnimSkin.h"
#include "ui/PuppetQuadLayer.h"
#include "ui/UIManager.h"

#include <algorithm>
#include <map>
#include <set>
#include <string>
#include <utility>
#include <vector>

namespace Lumra::BattleTest {
namespace {

class FollowBattleScreenshotTest : public BattleShotTest<PlaybackFixture> {
protected:
    // The field's boxes in the order the frame draws them, kept as queued.
    bool DrawScreen() override
    {
        const bool ok = mode.Render();
        m_followOrder = cSingleTone<cUIManager>::GetInstance()->DrawOrder();
        return ok;
    }
    bool Frame()
    {
        clock.now += 20;
        return mode.Update(nullptr, 0);
    }
    void ShowUnits(bool on)
    {
        for (const auto& unit : mode.Units()) {
            unit->SetVisible(on);
        }
    }

    // "Battle Start!" over its whole life: where it is drawn, no dragon is,
    // and at rest it reads as drawn (the shot's text checks).
    void FollowTheStartText()
    {
        bool rested = false;
        for (int frame = 0; frame < 80 && !mode.EffectText().Entries().empty(); ++frame) {
            ASSERT_TRUE(Frame());
            if (frame % 5 != 4) {
                continue;
            }
            const std::vector<std::uint32_t> all = Peek();
            mode.EffectText().SetVisible(false);
            const std::vector<std::uint32_t> noText = Peek();
            ShowUnits(false);
            const std::vector<std::uint32_t> field = Peek();
            mode.EffectText().SetVisible(true);
            ShowUnits(true);
            std::size_t text = 0, crossed = 0;
            for (std::size_t at = 0; at < all.size(); ++at) {
                if (all[at] != noText[at]) {
                    ++text;
                    crossed += noText[at] != field[at] ? 1 : 0;
                }
            }
            EXPECT_LE(crossed, 20u) << "frame " << frame << ": of " << text << " pixels of the start text";
            // Once in place, no unit runs past the screen's side: nothing
            // of theirs on its first or last column.
            if (!mode.IsSlideInActive()) {
                EXPECT_EQ(UnitsOnTheSides(noText, field), 0u) << "frame " << frame;
            }
            // Shot once the units stand where they fight: until then they
            // run in from beyond the sides.
            if (!rested && frame >= 14 && !mode.IsSlideInActive()) {
                rested = true;
                Shoot("battle_follow_start");
            }
        }
        EXPECT_TRUE(rested) << "the start text played out at once";
    }

    // The pixels on the screen's first and last columns, over the field,
    // where the frame with its units differs from the frame without.
    std::size_t UnitsOnTheSides(const std::vector<std::uint32_t>& with, const std::vector<std::uint32_t>& without)
    {
        const std::int32_t top = std::max(mode.BackBackground()->GetY(), 0);
        const std::int32_t bottom = std::min(mode.SkipBar().GetY(), std::int32_t(TestKit::kShotHeight));
        std::size_t on = 0;
        for (std::int32_t y = top; y < bottom; ++y) {
            for (const std::uint32_t x : {0u, TestKit::kShotWidth - 1}) {
                const std::size_t at = std::size_t(y) * TestKit::kShotWidth + x;
                on += with[at] != without[at] ? 1 : 0;
            }
        }
        return on;
    }

    // At the height of its lunge, an acting dragon that reaches a unit
    // standing lower (drawn later by the field's order) is drawn over it:
    // where both dragons draw, the actor's pixels show. Counts the lunges
    // measured.
    std::size_t FollowTheLunge(const std::string& tag, int frame, cBattleStateBar& actor)
    {
        std::int32_t from = 0, to = 0;
        float x = 0, y = 0;
        if (!actor.GetDrawnSpan(from, to) || !actor.GetRootPosition(x, y)) {
            return 0;
        }
        std::vector<cPet*> others;
        for (const auto& unit : mode.Units()) {
            std::int32_t otherFrom = 0, otherTo = 0;
            float otherX = 0, otherY = 0;
            if (unit.get() != &actor && unit->Model() != nullptr && unit->Model()->IsVisible() &&
                unit->GetDrawnSpan(otherFrom, otherTo) && unit->GetRootPosition(otherX, otherY) && otherY < y &&
                otherFrom < to && from < otherTo) {
                others.push_back(unit->Model());
            }
        }
        if (others.empty()) {
            return 0;
        }
        const auto showOthers = [&](bool on) {
            for (cPet* other : others) {
                other->SetVisible(on);
            }
        };
        const std::vector<std::uint32_t> all = Peek();
        actor.Model()->SetVisible(false);
        const std::vector<std::uint32_t> othersOnly = Peek();
        showOthers(false);
        const std::vector<std::uint32_t> none = Peek();
        actor.Model()->SetVisible(true);
        const std::vector<std::uint32_t> alone = Peek();
        showOthers(true);
        // Where both draw, the frame shows the other's pixel, not the
        // actor's (a translucent rim or shadow over the other is neither).
        std::size_t drawn = 0, covered = 0;
        for (std::size_t at = 0; at < all.size(); ++at) {
            if (alone[at] != none[at]) {
                ++drawn;
                covered += othersOnly[at] != none[at] && all[at] == othersOnly[at] && all[at] != alone[at] ? 1 : 0;
            }
        }
        EXPECT_LE(covered, 8u) << tag << ", frame " << frame << ": " << ToUtf8(actor.GetName()) << " lunges behind "
                               << others.size() << " unit(s), " << covered << " of its " << drawn << " px covered";
        if (covered <= 8u && m_shot.insert("lunge").second) {
            Shoot("battle_follow_lunge");
        }
        return 1;
    }

    // Plays the hunt on to its result, checking each frame.
    void FollowTheHunt(std::uint32_t seed)
    {
        const SkillTable& skills = cSingleTone<cGameManager>::GetInstance()->Skills();
        const std::string tag = "seed " + std::to_string(seed);
        std::set<std::pair<const void*, std::uint32_t>> seenNames, seenQuips;
        // The names that came up in the last frame any did (two units may
        // name theirs at once).
        std::vector<std::u16string> shownNames;
        std::map<const cBattleStateBar*, std::int32_t> lastFrames;
        for (int frame = 0; frame < 30000 && mode.GetState() < kBattleResult; ++frame) {
            ASSERT_TRUE(Frame());
            bool quip = false;
            std::vector<std::u16string> newNames;
            for (const auto& unit : mode.Units()) {
                // The acting dragon is drawn whole: every part at full alpha.
                if (unit->IsBusy() && unit->GetAction() == kBattleCast && unit->Model() != nullptr &&
                    unit->Model()->IsVisible()) {
                    std::vector<PuppetQuad> quads;
                    ASSERT_TRUE(unit->Model()->Skin().Render(quads));
                    const std::size_t faint = std::size_t(std::count_if(
                        quads.begin(), quads.end(), [](const PuppetQuad& q) { return (q.colour >> 24) != 0xFF; }));
                    EXPECT_EQ(faint, 0u) << tag << ", frame " << frame << ": " << ToUtf8(unit->GetName())
                                         << " acts with parts drawn faint";
                    const cSkelAnimBone* main = unit->Model()->Skin().MainSkeleton();
                    if (main != nullptr && main->Clock().currentFrame == 6 && m_shot.insert("act").second) {
                        Shoot("battle_follow_act");
                    }
                    const std::int32_t lungeFrame = main != nullptr ? main->Clock().currentFrame : -1;
                    const auto last = lastFrames.find(unit.get());
                    if (lungeFrame >= kLungeHeight && last != lastFrames.end() && last->second < kLungeHeight &&
                        m_lunges < kLungesMeasured) {
                        m_lunges += FollowTheLunge(tag, frame, *unit);
                    }
                    lastFrames[unit.get()] = lungeFrame;
                }
                // Each quip is checked as it comes up.
                for (const cAnimatedImageBox::Entry& entry : unit->Speech().Entries()) {
                    quip = (entry.started && !entry.text.empty() &&
                            seenQuips.insert({entry.skin.get(), entry.startTime}).second) ||
                           quip;
                }
                for (const cAnimatedImageBox::Entry& entry : unit->TextPop().Entries()) {
                    if (entry.started && !entry.text.empty() && entry.text.back() == u'!' &&
                        seenNames.insert({entry.skin.get(), entry.startTime}).second) {
                        newNames.push_back(entry.text);
                    }
                }
            }
            if (!newNames.empty()) {
                shownNames = newNames;
            }
            // The foot line describes the skill whose name came up last.
            const auto& foot = mode.FootLine().Entries();
            if (!foot.empty() && foot.back().started && !shownNames.empty()) {
                const bool describes = std::any_of(skills.begin(), skills.end(), [&](const SkillInfo& s) {
                    return s.skill_desc == foot.back().text &&
                           std::find(shownNames.begin(), shownNames.end(), s.skill_name + u"!") != shownNames.end();
                });
                EXPECT_TRUE(describes) << tag << ", frame " << frame << ": \"" << ToUtf8(shownNames.back())
                                       << "\" shows while the foot line says \"" << ToUtf8(foot.back().text) << "\"";
            }
            if (quip) {
                FollowTheQuip(tag, frame);
            }
            FollowTheBanner(tag);
        }
        ASSERT_GE(mode.GetState(), kBattleResult) << tag;
    }

    // A quip stands over everything the field draws: its layer after every
    // unit's boxes, its letters read as drawn (the shot's text checks).
    void FollowTheQuip(const std::string& tag, int frame)
    {
        Peek();
        std::size_t lastOther = 0, firstQuip = m_followOrder.size();
        for (std::size_t i = 0; i < m_followOrder.size(); ++i) {
            const auto* layer = dynamic_cast<const cPuppetQuadLayer*>(m_followOrder[i].box);
            if (layer != nullptr && layer->GetDepth() == kBattleQuipDepth) {
                firstQuip = std::min(firstQuip, i);
            } else {
                lastOther = i;
            }
        }
        ASSERT_LT(firstQuip, m_followOrder.size()) << tag << ", frame " << frame << ": no quip drawn";
        EXPECT_GT(firstQuip, lastOther) << tag << ", frame " << frame << ": a box of the field is drawn over a quip";
        if (m_shot.insert("quip").second) {
            Shoot("battle_follow_quip");
        }
    }

    // A banner shown is centred on the field; each kind is shot once.
    void FollowTheBanner(const std::string& tag)
    {
        const cImageBox& banner = mode.Banner();
        if (!banner.IsVisible()) {
            return;
        }
        const cImageBox& back = *mode.BackBackground();
        const std::int32_t fieldTop = std::max(back.GetY(), 0);
        const std::int32_t fieldBottom = std::min(back.GetY() + std::int32_t(back.GetHeight()), mode.SkipBar().GetY());
        const std::int32_t x = banner.GetX() + std::int32_t(banner.GetWidth()) / 2;
        const std::int32_t y = banner.GetY() + std::int32_t(banner.GetHeight()) / 2;
        EXPECT_NEAR(x, std::int32_t(TestKit::kShotWidth) / 2, 8) << tag;
        EXPECT_GT(y, fieldTop + (fieldBottom - fieldTop) / 4) << tag;
        EXPECT_LT(y, fieldBottom - (fieldBottom - fieldTop) / 4) << tag;
        if (m_shot.insert("banner_" + std::to_string(banner.GetImageFrame())).second) {
            Shoot("battle_follow_banner_" + std::to_string(banner.GetImageFrame()));
        }
    }

    void SetUp() override
    {
        BattleShotTest<PlaybackFixture>::SetUp();
        if (gl == nullptr || HasFatalFailure()) {
            return;
        }
        // A long life: the fight lasts long enough for its skills to act.
        m_followParty = TeachSkilledParty(2000, kActingSkills);
    }

    // The first frame of the lunge at its target.
    static constexpr std::int32_t kLungeHeight = 14;
    // Four frames drawn for each: a few lunges tell.
    static constexpr std::size_t kLungesMeasured = 2;

    std::vector<std::uint32_t> m_followParty;
    std::size_t m_lunges = 0;
    std::vector<cUIManager::QueueEntry> m_followOrder;
    // What was shot for looking at.
    std::set<std::string> m_shot;
};

// Two seeded hunts against the Salamander bring casts, counters and boosts,
// quips and both banners.
TEST_P(FollowBattleScreenshotTest, ASeededHuntCanBeFollowedToItsEnd)
{
    for (std::uint32_t seed = 1; seed <= 2; ++seed) {
        SCOPED_TRACE("seed " + std::to_string(seed));
        ASSERT_TRUE(StartRestedHunt(m_followParty, seed, kSalamanderRegion).read);
        if (seed == 1) {
            FollowTheStartText();
        }
        FollowTheHunt(seed);
        if (HasFatalFailure()) {
            return;
        }
    }
    EXPECT_GT(m_lunges, 0u) << "no dragon lunged at a unit standing lower";
    for (const char* what : {"act", "quip", "banner_0", "banner_1", "lunge"}) {
        EXPECT_TRUE(m_shot.contains(what)) << "the hunts had no " << what;
    }
}

INSTANTIATE_TEST_SUITE_P(Languages, FollowBattleScreenshotTest, ::testing::Values(2, 3), TestKit::LanguageName{});

} // namespace
} // namespace Lumra::BattleTest
