// Seeded hunts decided by the server half, played back on the GL renderer
// off-screen in English and Japanese, frame by frame as a player follows
// them: the acting dragon drawn whole, quips over everything on the field,
// the banners centred on the field, the foot line describing the skill whose
// name shows, and "Battle Start!" clear of the dragons.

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
            if (!rested && frame >= 14) {
                rested = true;
                Shoot("battle_follow_start");
            }
        }
        EXPECT_TRUE(rested) << "the start text played out at once";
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

    std::vector<std::uint32_t> m_followParty;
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
    for (const char* what : {"act", "quip", "banner_0", "banner_1"}) {
        EXPECT_TRUE(m_shot.contains(what)) << "the hunts had no " << what;
    }
}

INSTANTIATE_TEST_SUITE_P(Languages, FollowBattleScreenshotTest, ::testing::Values(2, 3), TestKit::LanguageName{});

} // namespace
} // namespace Lumra::BattleTest
