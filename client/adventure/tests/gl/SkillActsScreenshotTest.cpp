// Seeded hunts decided by the server half, played back on the GL renderer
// off-screen in English and Japanese: every skill the battle's commands say
// acted is named over the unit it acted for, as "<name>!" in its burst: a
// cast, a boost that lands, a counter, a reflection, a ward taking a blow,
// sleep or paralysis holding a unit still and silence holding it to its
// plain blow. The first banner of each kind is shot for looking at.

#include "client/adventure/BattleActs.h"
#include "client/adventure/tests/PlaybackFixture.h"
#include "client/adventure/tests/gl/BattleShotFixture.h"
#include "client/adventure/BattleStateBar.h"
#include "client/testkit/gl/LanguageName.h"
#include "framework/SingleTone.h"
#include "framework/Text.h"
#include "gamedata/GameManager.h"
#include "graphics/Texture.h"

#include <algorithm>
#include <deque>
#include <functional>
#include <map>
#include <set>
#include <string>
#include <tuple>
#include <vector>

namespace Lumra::BattleTest {
namespace {

// One skill acting for one unit, and the kind of act it is.
struct SkillAct {
    bool sideA;
    std::uint32_t unit;
    std::uint32_t skill;
    std::string what;
};

std::uint32_t SkillActsKind(const SkillTable& skills, std::uint32_t skill)
{
    return skill < skills.size() ? skills[skill].type : 0;
}

// The acts a command shows, read from the command and the effects its units
// hold before it; the basic attack has no name and is never one.
std::vector<SkillAct> SkillActsOf(const SkillTable& skills, const cBattleHeldEffects& held,
                                  const Msg::BattleCommandFields& c)
{
    const bool a = (c.actor & kActorTeamA) != 0;
    const std::uint32_t actor = c.actor & 0xFFFF;
    const std::uint32_t skill = c.target >> 16;
    const std::uint32_t target = c.target & 0xFFFF;
    const bool evaded = (c.actor & kActorEvaded) != 0;
    const std::uint32_t kind = SkillActsKind(skills, skill);
    std::vector<SkillAct> acts;
    const auto holding = [&](bool side, std::uint32_t unit, std::uint32_t kinds, const char* what) {
        const std::uint32_t s = held.Held(skills, side, unit, kinds);
        if (s != kActNoSkill) {
            acts.push_back({side, unit, s, what});
        }
    };
    const auto cast = [&] {
        if (kind != kSkillType2000 && skill < skills.size()) {
            acts.push_back({a, actor, skill, "cast"});
        }
    };
    switch (c.kind) {
    case kBattleCmdAttack:
        holding(a, actor, kActSilence, "silence");
        if (!evaded) {
            holding(a, actor, kActBoost, "boost lands");
            holding(!a, c.target, kActWard, "ward");
        }
        break;
    case kBattleCmdSkill:
        cast();
        if (kind == 0x2 && !evaded) {
            holding(a, actor, kActBoost, "boost lands");
            holding(!a, target, kActWard, "ward");
        } else if (kind == 0x4) {
            bool any = false;
            for (std::uint32_t i = 0; i < 4; ++i) {
                if ((c.actor & (kActorEvaded >> i)) == 0) {
                    any = true;
                    holding(!a, i, kActWard, "ward");
                }
            }
            if (any) {
                holding(a, actor, kActBoost, "boost lands");
            }
        }
        break;
    case kBattleCmdSelfEffect:
        if (target != 0) {
            cast();
        }
        break;
    case kBattleCmdDrain:
        cast();
        if (!evaded) {
            holding(!a, target, kActWard, "ward");
        }
        break;
    case kBattleCmdHeal:
    case kBattleCmdRevive:
    case kBattleCmdCure:
        cast();
        break;
    case kBattleCmdTargetEffect:
        cast();
        if (!evaded) {
            acts.push_back({!a, target, skill, "lands"});
        }
        break;
    case kBattleCmdCounter:
        if (kind == 0x2) {
            cast();
        }
        acts.push_back({!a, target, FirstSkillOfKind(skills, kActCounter), "counter"});
        holding(!a, target, kActBoost, "boost lands");
        holding(a, actor, kActWard, "ward");
        break;
    case kBattleCmdCannotAct:
        holding(a, actor, kActSleep | kActParalysis, "held still");
        break;
    case kBattleCmdReflected: {
        cast();
        const std::uint32_t reflection = held.Held(skills, !a, target, kActReflection);
        acts.push_back({!a, target, reflection != kActNoSkill ? reflection : FirstSkillOfKind(skills, kActReflection),
                        "reflection"});
        if (c.extra != kBattleCmdTargetEffect && kind != 0x4000000) {
            holding(a, actor, kActWard, "ward");
        }
        break;
    }
    default:
        break;
    }
    return acts;
}

class SkillActsScreenshotTest : public BattleShotTest<PlaybackFixture> {
protected:
    bool DrawScreen() override { return mode.Render(); }

    void SetUp() override
    {
        BattleShotTest<PlaybackFixture>::SetUp();
        if (gl == nullptr || HasFatalFailure()) {
            return;
        }
        // A long life: the fight lasts long enough for its skills to act.
        m_skillActsParty = TeachSkilledParty(2000, kActingSkills);
    }

    // Plays the hunt of `seed` to its end and checks every act its commands
    // say happened was named. Adds the kinds of act it had to `covered`, and
    // those shot to `shot`.
    void PlayHunt(std::uint32_t seed, std::set<std::string>& covered, std::set<std::string>& shot)
    {
        const SkillTable& skills = cSingleTone<cGameManager>::GetInstance()->Skills();
        // Each hunt starts fresh, whatever the last one left.
        const HuntBlock hunt = StartRestedHunt(m_skillActsParty, seed, kSalamanderRegion);
        ASSERT_TRUE(hunt.read);
        // What the commands say acted, unit by unit and name by name, in order.
        std::map<std::tuple<bool, std::uint32_t, std::u16string>, std::deque<std::string>> expected;
        cBattleHeldEffects held;
        held.Reset(hunt.data.sideA.size(), hunt.data.sideB.size());
        for (const Msg::BattleCommandFields& c : hunt.data.commands) {
            for (const SkillAct& act : SkillActsOf(skills, held, c)) {
                expected[{act.sideA, act.unit, skills[act.skill].skill_name + u"!"}].push_back(act.what);
                covered.insert(act.what);
            }
            held.Apply(skills, c);
        }

        std::set<std::pair<const void*, std::uint32_t>> started;
        // A banner newly seen waits a few frames to stand at its own size, then is shot.
        cBattleStateBar* pending = nullptr;
        std::string pendingWhat;
        int wait = 0;
        for (int frame = 0; frame < 30000; ++frame) {
            clock.now += 20;
            ASSERT_TRUE(mode.Update(nullptr, 0));
            bool popping = false;
            for (bool sideA : {true, false}) {
                const auto& units = mode.SideUnits(sideA ? kBattleSideA : kBattleSideB);
                for (std::uint32_t i = 0; i < units.size(); ++i) {
                    for (const cAnimatedImageBox::Entry& entry : units[i]->TextPop().Entries()) {
                        popping = true;
                        if (!entry.started || entry.text.empty() ||
                            !started.insert({entry.skin.get(), entry.startTime}).second) {
                            continue;
                        }
                        // The unit's next act of that name is named.
                        auto& acts = expected[{sideA, i, entry.text}];
                        if (acts.empty()) {
                            continue;
                        }
                        const std::string what = acts.front();
                        acts.pop_front();
                        if (pending == nullptr && what != "cast" && what != "lands" && shot.insert(what).second) {
                            pending = units[i];
                            pendingWhat = what;
                            wait = 9;
                        }
                    }
                }
            }
            if (m_effectsChecked != nullptr) {
                CheckEffectsWhole();
            }
            if (pending != nullptr && --wait == 0) {
                ShootBanner(*pending, pendingWhat);
                pending = nullptr;
            }
            if (mode.GetState() >= kBattleResult && !popping) {
                break;
            }
        }
        ASSERT_GE(mode.GetState(), kBattleResult) << "seed " << seed;
        for (const auto& [act, left] : expected) {
            const auto& [sideA, unit, name] = act;
            for (const std::string& what : left) {
                ADD_FAILURE() << "seed " << seed << ": " << ToUtf8(name) << " (" << what << ") never named over unit "
                              << unit << " of side " << (sideA ? "A" : "B");
            }
        }
    }

    // The banner over `unit` as the screen shows it, and its letters: the
    // shot without the unit's texts differs in many near-white pixels.
    void ShootBanner(cBattleStateBar& unit, const std::string& what)
    {
        std::string file = "battle_act_" + what;
        std::replace(file.begin(), file.end(), ' ', '_');
        const std::vector<std::uint32_t> with = Shoot(file);
        unit.TextPop().SetVisible(false);
        const std::vector<std::uint32_t> without = Shoot(file + "_bare");
        unit.TextPop().SetVisible(true);
        std::size_t letters = 0;
        for (std::size_t at = 0; at < with.size(); ++at) {
            const std::uint32_t p = with[at];
            letters += p != without[at] && std::min({(p >> 16) & 0xFFu, (p >> 8) & 0xFFu, p & 0xFFu}) > 225u ? 1 : 0;
        }
        EXPECT_GT(letters, 150u) << what << ": the name's letters are drawn";
    }

    // Each battle effect picture newly shown, the field's banner and every
    // frame of a skill's effect, is drawn whole: where its quad's edge lies
    // on the screen, the shot with it shows nothing of it along that edge.
    void CheckEffectsWhole()
    {
        struct Shown {
            std::string what;
            std::int32_t x, y, w, h;
            std::function<void(bool)> show;
        };
        std::vector<Shown> shown;
        cImageBox& banner = mode.Banner();
        std::uint32_t bannerWidth = 0, bannerHeight = 0;
        if (banner.IsVisible() && banner.GetImage(banner.GetImageFrame()) != nullptr &&
            banner.GetImage(banner.GetImageFrame())->GetSize(&bannerWidth, &bannerHeight)) {
            // The picture is drawn at its own size from the box's corner.
            shown.push_back({"banner_" + std::to_string(banner.GetImageFrame()), banner.GetX(), banner.GetY(),
                             std::int32_t(std::min(bannerWidth, banner.GetWidth())),
                             std::int32_t(std::min(bannerHeight, banner.GetHeight())),
                             [&banner](bool on) { banner.SetVisible(on); }});
        }
        for (const auto& unit : mode.Units()) {
            for (const cBattleStateBar::SkillEffect& effect : unit->SkillEffects()) {
                cAnimationBox* box = effect.box.get();
                if (box->IsVisible()) {
                    shown.push_back(
                        {"skill_" + std::to_string(effect.skill) + "_" + std::to_string(box->GetCurrentFrameIndex()),
                         box->GetX(), box->GetY(), box->GetWidth(), box->GetHeight(),
                         [box](bool on) { box->SetVisible(on); }});
                }
            }
        }
        for (const Shown& one : shown) {
            if (!m_effectsChecked->insert(one.what).second) {
                continue;
            }
            const std::vector<std::uint32_t> with = Shoot("battle_effect_" + one.what);
            one.show(false);
            const std::vector<std::uint32_t> without = Shoot("battle_effect_bare");
            one.show(true);
            const auto differs = [&](std::int32_t x, std::int32_t y) {
                const std::size_t at = std::size_t(y) * TestKit::kShotWidth + std::size_t(x);
                for (int shift : {0, 8, 16}) {
                    if (std::abs(std::int32_t((with[at] >> shift) & 0xFFu) -
                                 std::int32_t((without[at] >> shift) & 0xFFu)) > 24) {
                        return true;
                    }
                }
                return false;
            };
            const std::int32_t right = one.x + one.w - 1, bottom = one.y + one.h - 1;
            const std::int32_t lastX = std::int32_t(TestKit::kShotWidth) - 1;
            const std::int32_t lastY = std::int32_t(TestKit::kShotHeight) - 1;
            std::size_t cut = 0;
            // An edge on or past the screen's is the screen's, not the quad's.
            for (std::int32_t x = std::max(one.x, 0); x <= std::min(right, lastX); ++x) {
                cut += one.y > 0 && one.y <= lastY && differs(x, one.y) ? 1 : 0;
                cut += bottom < lastY && bottom >= 0 && differs(x, bottom) ? 1 : 0;
            }
            for (std::int32_t y = std::max(one.y, 0); y <= std::min(bottom, lastY); ++y) {
                cut += one.x > 0 && one.x <= lastX && differs(one.x, y) ? 1 : 0;
                cut += right < lastX && right >= 0 && differs(right, y) ? 1 : 0;
            }
            EXPECT_LE(cut, 4u) << one.what << " is cut along its quad's edge in " << cut << " pixels";
        }
    }

    std::vector<std::uint32_t> m_skillActsParty;
    // The effect pictures checked so far, while the test checks them.
    std::set<std::string>* m_effectsChecked = nullptr;
};

TEST_P(SkillActsScreenshotTest, EverySkillThatActsIsNamedOverItsUnit)
{
    // Every kind of act, over as few seeded hunts as bring them all.
    const std::set<std::string> kinds = {"boost lands", "counter", "reflection", "ward", "held still", "silence"};
    std::set<std::string> covered, shot;
    for (std::uint32_t seed = 1;
         seed <= 12 && !std::includes(covered.begin(), covered.end(), kinds.begin(), kinds.end()); ++seed) {
        SCOPED_TRACE("seed " + std::to_string(seed));
        PlayHunt(seed, covered, shot);
        if (HasFatalFailure()) {
            return;
        }
    }
    for (const std::string& kind : kinds) {
        EXPECT_TRUE(covered.contains(kind)) << "no hunt had a " << kind;
        EXPECT_TRUE(shot.contains(kind)) << "no " << kind << " was shot";
    }
}

// Over a seeded battle's frames every effect drawn on the field, the critical
// and skill banners and each frame of each skill's effect, is drawn whole.
TEST_P(SkillActsScreenshotTest, EveryBattleEffectIsDrawnWhole)
{
    std::set<std::string> checked, covered, shot;
    m_effectsChecked = &checked;
    for (std::uint32_t seed = 1; seed <= 2; ++seed) {
        SCOPED_TRACE("seed " + std::to_string(seed));
        PlayHunt(seed, covered, shot);
        if (HasFatalFailure()) {
            return;
        }
    }
    // And every effect of the skill table, those the hunts did not bring
    // too, played through on a standing dragon over the field alone.
    mode.DimLayer().SetVisible(false);
    mode.ResultWindow().SetVisible(false);
    mode.OkButton().SetVisible(false);
    mode.RewardList().SetVisible(false);
    cBattleStateBar* unit = mode.SideUnits(kBattleSideA).front();
    ASSERT_GT(unit->GetHP(), 0);
    const SkillTable& skills = cSingleTone<cGameManager>::GetInstance()->Skills();
    std::set<std::uint32_t> effects;
    for (std::uint32_t skill = 0; skill < skills.size(); ++skill) {
        if (effects.insert(skills[skill].effect_id).second) {
            ASSERT_TRUE(unit->PlaySkillEffect(skill));
            for (int frame = 0; frame < 30; ++frame) {
                clock.now += 20;
                ASSERT_TRUE(unit->Update(nullptr, 0));
                CheckEffectsWhole();
            }
        }
    }
    m_effectsChecked = nullptr;
    std::set<std::string> kinds;
    for (const std::string& what : checked) {
        kinds.insert(what.substr(0, what.rfind('_')));
    }
    EXPECT_TRUE(kinds.contains("banner")) << "no banner was checked";
    // Both banners and each effect's pictures.
    EXPECT_GE(kinds.size(), 1 + effects.size()) << "effects checked: " << checked.size();
}

INSTANTIATE_TEST_SUITE_P(Languages, SkillActsScreenshotTest, ::testing::Values(2, 3), TestKit::LanguageName{});

} // namespace
} // namespace Lumra::BattleTest
