// The playback half of the battle screen: a battle the server has decided,
// played command by command on the field, then its result and rewards.

#include "client/adventure/BattleFonts.h"

#include "client/core/ScreenKit.h"
#include "client/adventure/BattleMode.h"
#include "client/adventure/BattleStateBar.h"
#include "client/core/GameStateManager.h"
#include "client/core/Player.h"
#include "client/core/QuickDialog.h"
#include "client/core/TextEllipsis.h"
#include "client/pets/PetSelectView.h"
#include "client/social/Character.h"
#include "client/social/CharacterPortraits.h"
#include "framework/LoadFailure.h"
#include "framework/GameClock.h"
#include "framework/SingleTone.h"
#include "framework/StringUtil.h"
#include "framework/Text.h"
#include "gamedata/GameManager.h"
#include "gamedata/ItemInfo.h"
#include "graphics/SkelAnimSkin.h"
#include "client/pets/Pet.h"
#include "sound/Sound.h"
#include "ui/UIManager.h"
#include "ui/ScreenBox.h"
#include "ui/TextFit.h"

#include <algorithm>
#include <cmath>

namespace Lumra {

namespace {

// The low 23 bits of a command's actor word are the unit's index within its side. The team,
// critical and evade flags share that word, so it is masked before it reaches UnitAt.
constexpr std::uint32_t kActorIndex = 0x007FFFFFu;
// This value in the target's low half means a whole side instead of one unit; Effect then walks
// the side's units itself.
constexpr std::uint16_t kEveryUnit = 0xFFFF;
// A self effect whose skill type has one of these bits is shown as text over the unit instead of a
// cast, and its picture is played in Effect.
constexpr std::uint32_t kSkillTextTypes = 0x180400;
// Compared with the whole skill type, not tested as a bit: a drain of exactly this type moves HP,
// a drain of another type moves MP.
constexpr std::uint32_t kHpDrainType = 8;
// Attack skills a boost strengthens, and the instant kill.
constexpr std::uint32_t kBoostedSingle = 0x2;
constexpr std::uint32_t kBoostedArea = 0x4;
constexpr std::uint32_t kInstantKillKind = 0x4000000;
constexpr std::int32_t kAttackSet = 1;
// The frame of a cast from which Busy lets the command's effect begin, so the blow lands while the
// lunge is still playing.
constexpr std::int32_t kLungeFrame = 14;
// An area command has room for four amounts, two 16-bit halves in `value` and two in `extra`;
// units past the fourth are not touched by it.
constexpr std::size_t kMaxSlots = 4;

// Text ids for the result window: a small line and a large title, one pair for a win and one for a
// defeat.
constexpr std::uint32_t kWonLine = 212;
constexpr std::uint32_t kLostLine = 213;
constexpr std::uint32_t kWonTitle = 214;
constexpr std::uint32_t kLostTitle = 215;
constexpr std::uint32_t kWonTitleColour = 0xFFA8461Au;
constexpr std::uint32_t kWonTitleShade = 0xFFE8B85Au;
constexpr std::uint32_t kLostTitleColour = 0xFF3F4A5Cu;
constexpr std::uint32_t kLostTitleShade = 0xFFB9C0CCu;
constexpr std::uint32_t kAssistantLine = 216;
constexpr std::uint32_t kCashText = 1529;
constexpr std::uint32_t kGoldText = 1537;
constexpr char16_t kCashIcon[] = u"ResourceFiles/ItemIcon/item_icon_cash.lsf";
constexpr char16_t kRewardImage[] = u"ResourceFiles/Battle/battle_item_btn.lsf";
// Dark ink on the row's cream.
constexpr std::uint32_t kRewardColour = 0xFF3A2412u;
constexpr std::int32_t kRewardLabelSize = 16;
// The label's room runs from 64 pixels right of the row's left edge, clear of the icon, to 10
// pixels before its right edge.
constexpr std::int32_t kRewardTextLeft = 64;
constexpr std::int32_t kRewardTextRight = 10;
// The assistant who speaks over the rewards stands behind the party: her
// figure (its faces 3 over it), then the party's dragons, her line, and the
// rewards over all of them.
constexpr std::int32_t kAssistantDepth = 1005;
// The figure stands at 1005 and its faces reach 1008, so the party goes to 1009, the line to 1010
// and the rewards to 1011. A new layer has to keep this order.
constexpr std::int32_t kPartyOverAssistantDepth = kAssistantDepth + 4;
constexpr std::int32_t kAssistantLineDepth = kAssistantDepth + 5;
constexpr std::int32_t kRewardDepth = kAssistantDepth + 6;
// A unit's depth as the field makes it.
constexpr std::int32_t kUnitDepth = 1000;
constexpr std::int32_t kRewardBarGap = 16;
// Room kept between the assistant, the party and the reward list.
constexpr std::int32_t kAssistantGap = 16;

// Text `id` with its "%s" replaced by the amount, grouped in thousands.
std::u16string AmountText(std::uint32_t id, std::uint32_t amount)
{
    std::u16string text = TextOf(id);
    const std::u16string number = FormatThousands(static_cast<long long>(amount));
    const std::size_t at = text.find(u"%s");
    // A text without the marker still shows the amount: 500 is put in front of it with a space
    // between.
    if (at == std::u16string::npos) {
        return number + u" " + text;
    }
    return text.replace(at, 2, number);
}

const SkillInfo* SkillOf(std::uint32_t index)
{
    const auto& skills = Game().Skills();
    // An index past the table gives null, which callers treat as a skill that costs nothing and
    // has no type.
    return index < skills.size() ? &skills[index] : nullptr;
}

std::uint16_t Target16(const Msg::BattleCommandFields& c)
{
    // Except for a plain attack, whose target word is the index alone, a unit command packs two
    // numbers here: 0x00120001 is unit 1 and skill 18.
    return std::uint16_t(c.target & 0xFFFF);
}
std::uint16_t Skill16(const Msg::BattleCommandFields& c)
{
    return std::uint16_t(c.target >> 16);
}
// Slot k of an area command: slot 0 is the value's upper half, 1 its lower,
// 2 the extra's upper half and 3 its lower.
std::int32_t SlotValue(const Msg::BattleCommandFields& c, std::size_t k)
{
    // A value of 0x00320064 gives 50 for slot 0 and 100 for slot 1. The halves are read unsigned,
    // so an amount is never negative and the caller picks the sign.
    const std::uint32_t word = k < 2 ? c.value : c.extra;
    return std::int32_t((k % 2 == 0) ? (word >> 16) : (word & 0xFFFF));
}
bool SlotCritical(const Msg::BattleCommandFields& c, std::size_t k)
{
    // Slot 0 uses the flag itself and each further slot the next lower bit, so a single-target
    // command and slot 0 read the same bit.
    return (c.actor & (kActorCritical >> k)) != 0;
}
bool SlotEvaded(const Msg::BattleCommandFields& c, std::size_t k)
{
    return (c.actor & (kActorEvaded >> k)) != 0;
}

// The world position of the unit's "root"; null when it has none.
const float* RootOf(const cBattleStateBar* unit, float (&at)[2])
{
    // The pointer returned is the caller's own array, so that array has to live until the action
    // has been started with it.
    return unit != nullptr && unit->GetRootPosition(at[0], at[1]) ? at : nullptr;
}

// HP changed by `delta` and the hit, evade or fall that goes with it.
bool Struck(cBattleStateBar* unit, std::int32_t delta, std::int32_t shown, bool critical, bool evaded,
            std::int32_t plainAction)
{
    // A command may name a slot where nobody stands; having nothing to show is no failure.
    if (unit == nullptr) {
        return true;
    }
    // The HP changes first because the action depends on what is left: a unit at 0 or below falls,
    // even if the blow is marked as evaded. `delta` carries the sign while `shown` is the positive
    // figure, so 30 damage comes in as -30 and 30.
    unit->AddHP(delta);
    const std::int32_t action = unit->GetHP() <= 0 ? kBattleFall : evaded ? kBattleEvade : plainAction;
    return unit->PlayAction(action, nullptr, shown, critical);
}

// A skill whose effect has no picture (a plain strike) shows none; the blow
// itself still lands.
bool SkillEffectOn(cBattleStateBar* unit, std::uint32_t skill)
{
    if (unit != nullptr) {
        unit->PlaySkillEffect(skill);
    }
    return true;
}

void DropReply(cStdPacket&, void*) {}

} // namespace

std::u16string cBattleMode::RewardItemLabel(std::u16string_view name, std::uint32_t count)
{
    // AddReward looks for this " x" from the end of the label to keep the count whole when the
    // name has to be shortened.
    return std::u16string(name) + u" x" + ToU16(count);
}

bool cBattleMode::Start(std::uint16_t regionId, const BattleData& data, const BattleLooks& looks, bool keepEnemies)
{
    // With nothing to play the call succeeds and leaves the screen as it was, the state and the
    // finished flag included.
    if (data.sideA.empty() || data.sideB.empty() || data.commands.empty() || m_context == nullptr) {
        return true;
    }
    cGameStateManager* manager = &Manager();
    cPlayer& player = manager->Player();
    // Remembered before the rewards can move the assistant to another depth; Finish puts it back.
    m_savedDepth = player.GetCharacterDepth(cPlayer::kAssistantPortrait);
    m_won = false;
    ClearUnits();
    ClearRewards();
    // A field that cannot be set up plays nothing and leaves its owner
    // nothing to wait for.
    m_finished = true;
    ClearLoadFailure();
    if (!LayoutBackground(regionId)) {
        return false;
    }
    // The screen keeps its own copy, since the commands are read over many frames and once more by
    // ShowRewards.
    m_data = data;
    if (!CreateUnits(kBattleSideA, m_data.sideA, looks.sideA, keepEnemies) ||
        !CreateUnits(kBattleSideB, m_data.sideB, looks.sideB, keepEnemies) || !FillPartyPanels(regionId)) {
        ClearUnits();
        return false;
    }
    // The held effects are sized by the sides, so this has to follow CreateUnits.
    m_held.Reset(m_sides[0].size(), m_sides[1].size());
    m_keepEnemies = keepEnemies;
    BeginSlideIn(keepEnemies ? 1 : 0);
    if (!ShowStartText()) {
        ClearUnits();
        return false;
    }
    // Set only once all the setup has succeeded. From here Update has to be called with the screen
    // active until Finish sets the flag again.
    m_finished = false;
    // Replies that come while the battle plays are not this screen's.
    cReceiverScope(&DropReply, nullptr).Take();
    m_result.SetVisible(false);
    m_dim.SetVisible(false);
    m_ok.SetVisible(false);
    m_skip.SetVisible(true);
    m_skip.SetEnable(true);
    m_skip.SetState(kControlNormal);
    m_ok.SetState(kControlNormal);
    m_commandIndex = 0;
    m_phase = 0;
    m_nextStep = timeGetTime() + kBattleStepMs;
    m_state = kBattleEntrance;
    return true;
}

// Drives the battle one frame at a time. The entrance lasts until the slide-in ends, the playback
// runs the commands, the result stays for its time, and a win goes on to the rewards while a
// defeat finishes at once. False means that something could not be shown.
bool cBattleMode::Update(const UIInputEvent* events, int count)
{
    if (!m_active) {
        return true;
    }
    if (!UpdateField(events, count)) {
        return false;
    }
    if (!m_rewardList.ProcessInput()) {
        return false;
    }
    const std::uint32_t now = timeGetTime();
    switch (m_state) {
    case kBattleEntrance:
        // Playback waits for the units to reach their places; the index and phase start from zero
        // and the first command comes one step time later.
        if (!IsSlideInActive()) {
            m_skip.SetVisible(true);
            m_commandIndex = 0;
            m_phase = 0;
            m_nextStep = now + kBattleStepMs;
            m_state = kBattlePlayback;
        }
        return true;
    case kBattlePlayback:
        return RunPlayback();
    case kBattleResult:
        // The signed difference keeps the comparison right when the millisecond counter wraps
        // round to zero.
        if (std::int32_t(now - m_resultTime) > 0) {
            m_result.SetVisible(false);
            m_dim.SetVisible(false);
            if (m_won) {
                m_state = kBattleRewards;
                return ShowRewards();
            }
            Finish();
        }
        return true;
    case kBattleRewards:
        // A win without rewards ends here on the next frame, as there is no list to close and the
        // OK button is hidden.
        if (m_rewards.empty() || m_ok.GetState() == kControlClicked) {
            m_dim.SetVisible(false);
            m_ok.SetVisible(false);
            m_rewardList.SetVisible(false);
            Finish();
        }
        return true;
    default:
        return true;
    }
}

bool cBattleMode::Render()
{
    if (!m_visible) {
        return true;
    }
    if (!RenderField()) {
        return false;
    }
    return m_rewardList.Render();
}

// Plays at most one step a frame, and only when the units let it and the step time is over. The
// skip bar is looked at before either wait, so a click also works in the middle of an animation.
bool cBattleMode::RunPlayback()
{
    if (m_skip.GetState() == kControlClicked) {
        // A control keeps its state until it gets events again.
        m_skip.SetState(kControlNormal);
        // Once the last command is played there is nothing left to skip, and the click is simply
        // used up.
        if (m_commandIndex < m_data.commands.size()) {
            return Skip();
        }
    }
    if (Busy()) {
        return true;
    }
    const std::uint32_t now = timeGetTime();
    // Signed, for the counter's wrap: a step due at 454 after the wrap, seen at 0xFFFFFFF8, gives
    // -462 and goes on waiting.
    if (std::int32_t(now - m_nextStep) <= 0) {
        return true;
    }
    if (!Step()) {
        return false;
    }
    SyncPanels();
    // The clock is read again so that time spent inside the step does not shorten the pause after
    // it.
    m_nextStep = timeGetTime() + kBattleStepMs;
    return true;
}

// Tells whether a unit's animation still holds the playback back. Before an opening every unit has
// to be done; before an effect a unit may still be casting, provided its lunge has reached the
// blow.
bool cBattleMode::Busy() const
{
    for (const auto& unit : m_units) {
        if (!unit->IsBusy()) {
            continue;
        }
        // A unit without a skeleton never finishes an action, nor one put
        // away after its fall (its puppet no longer moves): it holds nothing.
        cPet* model = unit->Model();
        const cSkelAnimBone* main = model != nullptr && model->IsEnable() ? model->Skin().MainSkeleton() : nullptr;
        if (main == nullptr || main->IsLoop()) {
            continue;
        }
        // The next command must not start over the tail of the last one, so in phase 0 any running
        // action is enough to wait.
        if (m_phase == 0) {
            return true;
        }
        // The effect may begin once a lunge has reached its blow.
        const SkeletonClock& clock = main->Clock();
        // The frame being blended towards counts unless the weight is clearly above 1. With a
        // lunge frame of 14, a cast at 13 still waits and one at 14 lets the effect begin.
        const std::int32_t frame = clock.blendWeight - 1.0f >= 0.00001f ? clock.currentFrame : clock.nextFrame;
        if (unit->GetAction() != kBattleCast || frame < kLungeFrame) {
            return true;
        }
    }
    return false;
}

cBattleStateBar* cBattleMode::UnitAt(bool sideA, std::uint32_t index) const
{
    const auto& side = m_sides[sideA ? 0 : 1];
    // Indices come from the server's commands, so one outside the side gives null and callers have
    // to test for it.
    return index < side.size() ? side[index] : nullptr;
}

// Plays one half of the current command: phase 0 is its opening, phase 1 its effect, and phase 2
// marks it as complete. An ordinary command therefore takes two calls. The call after the last
// command shows the result.
bool cBattleMode::Step()
{
    if (m_commandIndex >= m_data.commands.size()) {
        return ShowResult();
    }
    const Msg::BattleCommandFields& command = m_data.commands[m_commandIndex];
    bool ok = true;
    if (m_phase == 0) {
        ok = Opening(command);
        // Opening sets phase 2 itself when a command has no effect half; otherwise the phase is
        // still 0 here and the effect comes with the next step.
        if (m_phase == 0) {
            m_phase = 1;
        }
    } else {
        ok = Effect(command);
        m_phase = 2;
    }
    if (m_phase == 2) {
        // Applied only after both halves have been shown, so NameHeld answers from what the units
        // held before this command.
        m_held.Apply(Game().Skills(), command);
        ++m_commandIndex;
        m_phase = 0;
    }
    // A failed half still moves the phase and index on, so the same command is not played again
    // and Skip's loop always comes to an end.
    return ok;
}

// Shows the start of a command: the actor's cast, text or lunge, before any HP or MP changes. For
// kinds that are over at once it sets phase 2, which keeps Step from calling Effect.
bool cBattleMode::Opening(const Msg::BattleCommandFields& c)
{
    const bool sideA = (c.actor & kActorTeamA) != 0;
    cBattleStateBar* actor = UnitAt(sideA, c.actor & kActorIndex);
    float at[2] = {0, 0};
    switch (c.kind) {
    case kBattleCmdAttack: {
        // A silenced unit strikes plainly: its silence is what acts.
        const bool ok = actor == nullptr || actor->PlayAction(kBattleCast, RootOf(UnitAt(!sideA, c.target), at),
                                                              std::int32_t(c.extra), false);
        // The call stands before `&& ok` so that it runs even if the action failed. The same order
        // is used throughout the playback: a failure is reported but does not cut the rest short.
        return NameHeld(sideA, c.actor & kActorIndex, kActSilence) && ok;
    }
    case kBattleCmdSkill: {
        // A skill on a whole side has no single place to lunge at, so the action gets no target
        // point.
        const float* to = Target16(c) == kEveryUnit ? nullptr : RootOf(UnitAt(!sideA, Target16(c)), at);
        const bool ok = actor == nullptr || actor->PlayAction(kBattleCast, to, Skill16(c), false);
        return ScreenEffect(1, false) && ok;
    }
    case kBattleCmdSelfEffect: {
        // Effect makes the same test, so a self effect with a zero target neither shows anything
        // nor costs MP.
        if (Target16(c) == 0 || actor == nullptr) {
            return true;
        }
        const SkillInfo* skill = SkillOf(Skill16(c));
        const bool text = skill != nullptr && (skill->type & kSkillTextTypes) != 0;
        return actor->PlayAction(text ? kBattleSkillTextShort : kBattleCast, RootOf(actor, at), Skill16(c), false);
    }
    case kBattleCmdEnd: {
        const bool bit = sideA;
        // The team bit names the winning side. With the party on side B and the bit clear, side A
        // has lost and the battle is won; when neither side holds the party, side A's view counts.
        // Without such a command m_won stays false from Start.
        m_won = m_partySide[0] ? bit : m_partySide[1] ? !bit : bit;
        bool ok = true;
        for (cBattleStateBar* unit : m_sides[bit ? 0 : 1]) {
            // Only the units still standing on the winning side cheer; the fallen stay down.
            if (unit->GetHP() > 0) {
                ok = unit->PlayAction(kBattleVictory, nullptr, 0, false) && ok;
            }
        }
        m_phase = 2;
        return ok;
    }
    case kBattleCmdCannotAct:
        // The sleep or paralysis that holds the unit still.
        m_phase = 2;
        return NameHeld(sideA, c.actor & kActorIndex, kActSleep | kActParalysis);
    case kBattleCmdItem:
    case kBattleCmdExp:
    case kBattleCmdGold:
    case kBattleCmdCash:
        // Nothing happens on the field for these. ShowRewards reads the item, gold and cash
        // commands again after a win.
        m_phase = 2;
        return true;
    case kBattleCmdCounter:
    case kBattleCmdTargetEffect:
        return actor == nullptr ||
               actor->PlayAction(kBattleCast, RootOf(UnitAt(!sideA, Target16(c)), at), Skill16(c), false);
    case kBattleCmdHeal:
        return actor == nullptr || actor->PlayAction(kBattleSkillText, nullptr, Skill16(c), false);
    case kBattleCmdRevive:
        return actor == nullptr || actor->PlayAction(kBattleCast, RootOf(actor, at), Skill16(c), false);
    case kBattleCmdDrain: {
        const bool ok = actor == nullptr || actor->PlayAction(kBattlePop, nullptr, Skill16(c), false);
        // The skill's picture is shown on the actor now and on the drained unit when the effect
        // comes.
        return SkillEffectOn(actor, Skill16(c)) && ok;
    }
    case kBattleCmdCure:
    case kBattleCmdReflected:
        // The caster's skill is named as it is cast, turned back or not.
        return actor == nullptr || actor->PlayAction(kBattleCast, nullptr, Skill16(c), false);
    default:
        // 1, 4, 5, 15 and kinds this client does not know show nothing.
        return true;
    }
}

// Lands a command: changes HP and MP, plays the reactions of the units it hits, names the held
// effects that took part, and ends most blows with a banner, sound or shake. For most kinds
// `sideA` is the acting side and the target stands opposite; heal, revive and cure look on the
// actor's own side.
bool cBattleMode::Effect(const Msg::BattleCommandFields& c)
{
    const bool sideA = (c.actor & kActorTeamA) != 0;
    cBattleStateBar* actor = UnitAt(sideA, c.actor & kActorIndex);
    const bool critical = (c.actor & kActorCritical) != 0;
    const bool evaded = (c.actor & kActorEvaded) != 0;
    const std::int32_t value = std::int32_t(c.value);
    // A plain attack has no packed skill half, so its skill is read from `extra`.
    const std::uint32_t skillIndex = c.kind == kBattleCmdAttack ? c.extra : Skill16(c);
    const SkillInfo* skill = SkillOf(skillIndex);
    const std::int32_t usage = skill != nullptr ? skill->usage : 0;
    // Takes the skill's MP cost from the actor. An unknown skill costs 0, and the attack, counter
    // and reflected cases do not call this.
    const auto spend = [&] {
        if (actor != nullptr) {
            actor->AddMP(-usage);
        }
    };
    // Mode 0 brings up the critical banner and -1 none; the evade flag goes along so that a miss
    // only sounds.
    const auto blowBanner = [&](bool crit, bool evade) { return ScreenEffect(crit ? 0 : -1, evade); };
    const auto& opposing = m_sides[sideA ? 1 : 0];
    const auto& own = m_sides[sideA ? 0 : 1];
    const std::uint32_t actorIndex = c.actor & kActorIndex;
    const std::uint32_t kind = SkillType(Game().Skills(), skillIndex);
    // A blow that lands: the striker's boost and the struck one's ward act.
    const auto landed = [&](bool boosted, std::uint32_t struck) {
        const bool named = !boosted || NameHeld(sideA, actorIndex, kActBoost);
        return NameHeld(!sideA, struck, kActWard) && named;
    };
    bool ok = true;
    switch (c.kind) {
    case kBattleCmdAttack: {
        cBattleStateBar* target = UnitAt(!sideA, c.target);
        ok = Struck(target, -value, value, critical, evaded, kBattleHit);
        ok = SkillEffectOn(target, skillIndex) && ok;
        // An evaded blow touches neither boost nor ward, so neither is named.
        ok = (evaded || landed(true, c.target)) && ok;
        return blowBanner(critical, evaded) && ok;
    }
    case kBattleCmdSkill: {
        spend();
        // An instant kill fells through a ward, and no boost is in it.
        const bool blow = kind == kBoostedSingle || kind == kBoostedArea;
        if (Target16(c) != kEveryUnit) {
            cBattleStateBar* target = UnitAt(!sideA, Target16(c));
            ok = Struck(target, -value, value, critical, evaded, kBattleHit);
            ok = SkillEffectOn(target, skillIndex) && ok;
            ok = (evaded || !blow || landed(true, Target16(c))) && ok;
            return blowBanner(critical, evaded) && ok;
        }
        bool anyCritical = false;
        // Starts true, so a side with nobody standing counts as evaded and names no boost.
        bool allEvaded = true;
        // The unit's place in its side is also its slot. A fallen unit is passed over but keeps
        // its slot: if unit 0 is down, unit 1 still reads slot 1.
        for (std::size_t i = 0; i < opposing.size() && i < kMaxSlots; ++i) {
            cBattleStateBar* target = opposing[i];
            if (target->GetHP() <= 0) {
                continue;
            }
            const std::int32_t slot = SlotValue(c, i);
            ok = Struck(target, -slot, slot, SlotCritical(c, i), SlotEvaded(c, i), kBattleHit) && ok;
            ok = SkillEffectOn(target, skillIndex) && ok;
            ok = (SlotEvaded(c, i) || !blow || landed(false, std::uint32_t(i))) && ok;
            anyCritical = anyCritical || SlotCritical(c, i);
            allEvaded = allEvaded && SlotEvaded(c, i);
        }
        // The boost once, for the blow on them all.
        ok = (allEvaded || !blow || NameHeld(sideA, actorIndex, kActBoost)) && ok;
        // One banner for the whole side: critical if one hit was, evaded only if all were.
        return blowBanner(anyCritical, allEvaded) && ok;
    }
    case kBattleCmdSelfEffect:
        if (Target16(c) == 0 || actor == nullptr) {
            return true;
        }
        spend();
        if (skill != nullptr && (skill->type & kSkillTextTypes) != 0) {
            ok = SkillEffectOn(actor, skillIndex);
            return ScreenEffect(-1, false) && ok;
        }
        return true;
    case kBattleCmdCounter: {
        // The struck unit's counter turns the blow back: it is named, with
        // the holder's boost, and the attacker's ward if it holds one.
        const std::uint32_t counter = FirstSkillOfKind(Game().Skills(), kActCounter);
        if (cBattleStateBar* other = UnitAt(!sideA, Target16(c))) {
            ok = other->PlayAction(kBattlePopOther, nullptr, std::int32_t(counter), false);
        }
        ok = NameHeld(!sideA, Target16(c), kActBoost) && ok;
        ok = NameHeld(sideA, actorIndex, kActWard) && ok;
        // The roles are turned round here: the actor is the unit that takes the damage, and the
        // target is the one that strikes back.
        ok = Struck(actor, -value, value, critical, evaded, kBattleHit) && ok;
        return ScreenEffect(critical ? 0 : -1, evaded) && ok;
    }
    case kBattleCmdHeal:
    case kBattleCmdRevive: {
        spend();
        const bool revive = c.kind == kBattleCmdRevive;
        // Shared by both kinds. The callers make sure that the unit is not null, since the pointer
        // is used at once.
        const auto heal = [&](cBattleStateBar* unit, std::int32_t amount) {
            unit->AddHP(amount);
            const bool played = unit->PlayAction(kBattleGain, nullptr, amount, false);
            return SkillEffectOn(unit, skillIndex) && played;
        };
        if (Target16(c) != kEveryUnit) {
            cBattleStateBar* target = UnitAt(sideA, Target16(c));
            return target == nullptr || heal(target, value);
        }
        for (std::size_t i = 0; i < own.size() && i < kMaxSlots; ++i) {
            cBattleStateBar* unit = own[i];
            // Over a whole side, a revive picks the fallen and a heal the living, so one never
            // does the other's work.
            if (revive ? unit->GetHP() <= 0 : unit->GetHP() > 0) {
                // Each revived unit gets the full `value`, while a heal has an amount of its own
                // in each slot.
                ok = heal(unit, revive ? value : SlotValue(c, i)) && ok;
            }
        }
        return ok;
    }
    case kBattleCmdDrain: {
        spend();
        cBattleStateBar* target = UnitAt(!sideA, Target16(c));
        // The ward is named before the target is struck, and only if the drain lands.
        ok = (evaded || NameHeld(!sideA, Target16(c), kActWard)) && ok;
        // HP goes through Struck because the target can fall from it. The other branch moves MP,
        // where no fall is possible, so the reaction is chosen directly from the evade flag.
        if (skill != nullptr && skill->type == kHpDrainType) {
            if (!evaded && actor != nullptr) {
                ok = actor->PlayAction(kBattleGain, nullptr, value, false) && ok;
            }
            if (actor != nullptr) {
                actor->AddHP(value);
            }
            ok = Struck(target, -value, value, critical, evaded, kBattleHit) && ok;
        } else {
            if (!evaded && actor != nullptr) {
                ok = actor->PlayAction(kBattleGain, nullptr, value, false) && ok;
            }
            if (target != nullptr) {
                ok = target->PlayAction(evaded ? kBattleEvade : kBattleHit, nullptr, value, critical) && ok;
                target->AddMP(-value);
            }
            if (actor != nullptr) {
                actor->AddMP(value);
            }
        }
        ok = SkillEffectOn(target, skillIndex) && ok;
        return blowBanner(critical, evaded) && ok;
    }
    case kBattleCmdCure: {
        cBattleStateBar* target = UnitAt(sideA, Target16(c));
        if (target != nullptr) {
            // A cure changes no HP, hence the shown amount of 0; its cost is taken below.
            ok = target->PlayAction(kBattleGain, nullptr, 0, false);
        }
        ok = SkillEffectOn(target, skillIndex) && ok;
        spend();
        return ok;
    }
    case kBattleCmdTargetEffect: {
        cBattleStateBar* target = UnitAt(!sideA, Target16(c));
        if (target != nullptr) {
            // The action is given the skill's number where a blow would give its damage.
            ok = target->PlayAction(evaded ? kBattleEvade : kBattlePop, nullptr, std::int32_t(skillIndex), critical);
        }
        spend();
        ok = SkillEffectOn(target, skillIndex) && ok;
        return blowBanner(critical, evaded) && ok;
    }
    case kBattleCmdReflected: {
        // The actor's own skill comes back at it, so the actor is the unit affected and the target
        // is the one holding the reflection.
        cBattleStateBar* affected = actor;
        cBattleStateBar* source = UnitAt(!sideA, Target16(c));
        // The reflection the source holds turned it back: it is named.
        std::uint32_t reflection = m_held.Held(Game().Skills(), !sideA, Target16(c), kActReflection);
        if (reflection == kActNoSkill) {
            // Should no reflection be recorded for that unit, the first skill of the kind in the
            // table is named instead.
            reflection = FirstSkillOfKind(Game().Skills(), kActReflection);
        }
        ok = SkillEffectOn(source, skillIndex);
        // A ward acts against a returned blow or drain, not against an effect or an instant kill.
        if (c.extra != kBattleCmdTargetEffect && kind != kInstantKillKind) {
            ok = NameHeld(sideA, actorIndex, kActWard) && ok;
        }
        // `extra` carries the kind of the command that was turned back, and it decides what the
        // affected unit suffers.
        switch (c.extra) {
        case kBattleCmdSkill:
            ok = Struck(affected, -value, value, critical, evaded, kBattleLoss) && ok;
            if (source != nullptr) {
                ok = source->PlayAction(kBattlePopOther, nullptr, std::int32_t(reflection), false) && ok;
            }
            ok = SkillEffectOn(affected, skillIndex) && ok;
            break;
        case kBattleCmdDrain:
            if (!evaded && source != nullptr) {
                ok = source->PlayAction(kBattleGain, nullptr, value, false) && ok;
            }
            if (source != nullptr) {
                ok = source->NameSkill(reflection) && ok;
            }
            ok = SkillEffectOn(affected, skillIndex) && ok;
            if (skill != nullptr && skill->type == kHpDrainType) {
                // In a returned drain the gain goes to the reflecting unit and the loss to the
                // caster.
                if (source != nullptr) {
                    source->AddHP(value);
                }
                ok = Struck(affected, -value, value, critical, evaded, kBattleLoss) && ok;
            } else {
                if (affected != nullptr) {
                    ok = affected->PlayAction(evaded ? kBattleEvade : kBattleLoss, nullptr, value, critical) && ok;
                    affected->AddMP(-value);
                }
                if (source != nullptr) {
                    source->AddMP(value);
                }
            }
            break;
        case kBattleCmdTargetEffect:
            if (affected != nullptr) {
                ok = affected->PlayAction(evaded ? kBattleEvade : kBattleLoss, nullptr, value, critical) && ok;
            }
            if (source != nullptr) {
                ok = source->PlayAction(kBattlePopOther, nullptr, std::int32_t(reflection), false) && ok;
            }
            ok = SkillEffectOn(affected, skillIndex) && ok;
            break;
        default:
            break;
        }
        return ScreenEffect(critical ? 0 : -1, evaded) && ok;
    }
    default:
        return true;
    }
}

bool cBattleMode::NameHeld(bool sideA, std::uint32_t index, std::uint32_t kinds)
{
    cBattleStateBar* unit = UnitAt(sideA, index);
    const std::uint32_t skill = m_held.Held(Game().Skills(), sideA, index, kinds);
    // A missing unit or no such effect counts as success, so false comes only from a name that
    // could not be shown.
    return unit == nullptr || skill == kActNoSkill || unit->NameSkill(skill);
}

// Plays all the remaining commands in one frame with effects switched off, so HP, MP, held effects
// and the outcome end up as in a battle watched to its end. A command whose opening has already
// been shown goes on with its effect, since the phase is kept.
bool cBattleMode::Skip()
{
    SetAnimationsEnabled(false);
    for (const auto& unit : m_units) {
        unit->SetEffectsEnabled(false);
    }
    bool ok = true;
    // Ends when the commands run out, before Step would show the result; that is left to a later
    // frame of RunPlayback.
    while (m_commandIndex < m_data.commands.size()) {
        ok = Step() && ok;
    }
    SyncPanels();
    for (const auto& unit : m_units) {
        // Brings each unit to rest in its final state before its effects are switched on again.
        ok = unit->Settle() && ok;
        ok = unit->ApplyRetireState(false) && ok;
        unit->SetEffectsEnabled(true);
    }
    SetAnimationsEnabled(true);
    // No further pause: the result follows as soon as the clock has moved on and no unit is busy.
    m_nextStep = timeGetTime();
    return ok;
}

void cBattleMode::SyncPanels()
{
    for (std::size_t s = 0; s < 2; ++s) {
        cPetSelectView* panel = m_panels[s].get();
        if (panel == nullptr) {
            continue;
        }
        const auto& units = m_sides[s];
        // Unit i and panel record i are the same dragon; stopping at the shorter list keeps both
        // indices valid.
        for (std::size_t i = 0; i < units.size() && i < panel->PetRecords().size(); ++i) {
            panel->SetRecordCondition(i, units[i]->GetHP(), units[i]->GetMP());
        }
    }
}

bool cBattleMode::MakeResultWindow()
{
    const std::u16string line = TextOf(m_won ? kWonLine : kLostLine);
    const std::u16string title = TextOf(m_won ? kWonTitle : kLostTitle);
    const std::int32_t width = std::int32_t(m_result.GetWidth());
    m_result.SetTextStyle(0);
    // The size has to be set before the text is measured, as the centring uses the measured width:
    // in a window 400 wide, a text of 120 starts at 140. The same holds for the title below.
    if (!m_result.SetFontSize(20)) {
        return false;
    }
    if (!m_result.DrawTextW(width / 2 - m_result.MeasureText(line) / 2, 21 - m_result.GetLineHeight() / 2, line,
                            m_won ? 0xFFECFEACu : 0xFFCECECEu, true, true)) {
        return false;
    }
    // The title sits on the window's cream: dark ember for a win, slate for
    // a defeat, each with a soft shade of its own below right.
    m_result.SetTextStyle(kTextShadow);
    m_result.SetOutlineColor(m_won ? kWonTitleShade : kLostTitleShade);
    if (!m_result.SetFontSize(46)) {
        return false;
    }
    return m_result.DrawTextW(width / 2 - m_result.MeasureText(title) / 2, 85 - m_result.GetLineHeight() / 2, title,
                              m_won ? kWonTitleColour : kLostTitleColour, false, true);
}

bool cBattleMode::ShowResult()
{
    // The commands are over, so the bar is dead until Start enables it again.
    m_skip.SetEnable(false);
    if (!MakeResultWindow()) {
        return false;
    }
    if (cSound* jingle = m_sounds[m_won ? kBattleSoundWin : kBattleSoundLose].get()) {
        jingle->Stop();
        jingle->Play();
    }
    m_result.SetVisible(true);
    m_dim.SetVisible(true);
    // This is the end of the display time, not its start; Update compares the clock with it.
    m_resultTime = timeGetTime() + kBattleResultMs;
    m_state = kBattleResult;
    return true;
}

// Builds one reward row and adds it to m_rewards, with its text at the same index in
// m_rewardLabels. The label is fitted before it is drawn, and the stored text is the one shown,
// which may be shortened.
bool cBattleMode::AddReward(const std::u16string& icon, const std::u16string& label)
{
    auto button = std::make_unique<cIconButton<cButton>>();
    const std::string font = UiFontFile();
    if (!button->Create(m_renderer, 1, 1) || !button->AddImageFile(kRewardImage) || !button->SizeToImage() ||
        !button->LoadFont(font, 12)) {
        return false;
    }
    if (!button->Icon().AddImageFile(icon) || !button->Icon().SetSize(40, 40)) {
        return false;
    }
    // The icon sits in the picture's square; the label is centred in the
    // room beside it, stepped down to fit that room and, at the smallest
    // size, shortened before its count, so it never runs over the icon.
    const std::int32_t width = std::int32_t(button->GetWidth());
    const std::int32_t height = std::int32_t(button->GetHeight());
    button->SetIconOffset(11, 11);
    button->SetTextStyle(0);
    const std::int32_t room = width - kRewardTextLeft - kRewardTextRight;
    std::u16string shown = label;
    FitTextToPlate(*button, shown, kRewardLabelSize, room, height, kMinLabelFontSize, 1);
    if (!TextFitsPlate(*button, shown, room, height, 1)) {
        // The last " x" is the one before the count, even if the name contains another. A label
        // without one is shortened as a whole.
        const std::size_t countAt = shown.rfind(u" x");
        const std::u16string count = countAt != std::u16string::npos ? shown.substr(countAt) : std::u16string();
        std::u16string name = shown.substr(0, shown.size() - count.size());
        // The name gets what the count leaves over: with a room of 166 and a count 30 wide, it has
        // 136.
        EllipsizeTextToPlate(*button, name, room - button->MeasureText(count), height);
        shown = name + count;
    }
    // A label 120 wide in a room of 166 starts at 64 + 23 = 87; the maximum keeps a label that is
    // too wide from moving left over the icon.
    const std::int32_t x = kRewardTextLeft + std::max(0, (room - button->MeasureText(shown)) / 2);
    if (!button->DrawTextW(x, (height - button->GetLineHeight()) / 2, shown, kRewardColour, true, true)) {
        return false;
    }
    button->SetDepth(kRewardDepth);
    m_rewards.push_back(std::move(button));
    m_rewardLabels.push_back(shown);
    return true;
}

// Makes a row for each item, gold and cash command, then places the list, the OK button and, if
// she has something to say, the assistant. Positions are worked out first, since hers depends on
// the party's drawn edge and the list's on hers.
bool cBattleMode::ShowRewards()
{
    ClearRewards();
    cGameManager& game = Game();
    for (const Msg::BattleCommandFields& c : m_data.commands) {
        bool ok = true;
        if (c.kind == kBattleCmdGold) {
            // Gold and cash carry their amount in the target word; an item carries its id in the
            // actor word and its count in the target.
            ok = AddReward(game.GetDefaultItemIconFile(), AmountText(kGoldText, c.target));
        } else if (c.kind == kBattleCmdCash) {
            ok = AddReward(kCashIcon, AmountText(kCashText, c.target));
        } else if (c.kind == kBattleCmdItem) {
            ItemInfo item;
            std::u16string name;
            if (game.GetItemInfo(c.actor, item, false)) {
                name.assign(item.name, std::find(std::begin(item.name), std::end(item.name), u'\0'));
            }
            const char16_t* icon = game.GetItemIconFile(c.actor);
            ok = AddReward(icon != nullptr ? icon : game.GetDefaultItemIconFile(), RewardItemLabel(name, c.target));
        }
        if (!ok) {
            return false;
        }
    }
    // One page of the list at a time, the list and the OK button below it
    // centred as a group.
    const LogicalSize& screen = LogicalScreenSize();
    m_rewardList.RemoveAllItems();
    // The list gets plain pointers; m_rewards stays the owner.
    for (auto& reward : m_rewards) {
        reward->SetVisible(true);
        m_rewardList.AddItem(reward.get());
    }
    const std::int32_t listHeight = m_rewardList.Frame().GetHeight();
    const std::int32_t group = listHeight + 32 + std::int32_t(m_ok.GetHeight());
    std::int32_t top = (std::int32_t(screen.height) - group) / 2;
    cGameStateManager* manager = &Manager();
    cPlayer& player = manager->Player();
    const auto quickBar = std::int32_t(manager->GetQuickBarHeight());
    const bool assistantSpeaks = !m_rewards.empty() && player.GetAssistantInfo().is_wait_state != 0;
    if (assistantSpeaks) {
        // The assistant's bubble stands above her head: the group goes below
        // it, above the skip bar.
        const std::int32_t head = player.AssistantHomeY(quickBar);
        const std::int32_t lowest = m_skip.GetY() - kRewardBarGap - group;
        // With a group 272 high on a screen of 600, the centred top is 164. A head at 180 asks for
        // 196, and a skip bar at 560 allows 272 at most, so the top becomes 196.
        top = std::max(top, std::min(head + kRewardBarGap, lowest));
    }
    // The list is centred; while the assistant speaks she stands on a place
    // of her own right of the party, where no dragon hides her, and the
    // list moves right of her when the screen has the room.
    std::int32_t listX = (std::int32_t(screen.width) - m_rewardList.Frame().GetWidth()) / 2;
    std::int32_t herX = cPlayer::kAssistantHomeX;
    if (assistantSpeaks) {
        // Shown first: a hidden portrait has no width.
        player.SetCharacterDepth(cPlayer::kAssistantPortrait, kAssistantDepth);
        player.ShowCharacter(cPlayer::kAssistantPortrait);
        const std::int32_t side = PartyRightEdge() + kAssistantGap;
        const std::int32_t after = side + player.GetCharacterWidth(cPlayer::kAssistantPortrait) + kAssistantGap;
        // She moves only if it takes her right of her home and all still fits. With the party's
        // edge at 300, she stands at 316; at 150 wide, the list may start at 482, and 400 more
        // ends at 882, within the 984 that a screen of 1000 leaves.
        if (side > herX && after + m_rewardList.Frame().GetWidth() <= std::int32_t(screen.width) - kAssistantGap) {
            herX = side;
            listX = std::max(listX, after);
        }
    }
    m_rewardList.SetPosition(listX, top);
    m_ok.SetPosition(listX + (m_rewardList.Frame().GetWidth() - std::int32_t(m_ok.GetWidth())) / 2,
                     top + listHeight + 32);
    m_rewardList.ArrangeItems();
    // Without rewards the list, the button and the dimming stay hidden, and Update finishes on its
    // next frame.
    const bool any = !m_rewards.empty();
    m_ok.SetState(kControlNormal);
    m_dim.SetVisible(any);
    m_ok.SetVisible(any);
    m_rewardList.SetVisible(any);
    m_rewardList.Frame().SetDepth(kRewardDepth);
    // The page's figures and arrows over the frame, never under it.
    cPageBox& pages = m_rewardList.PageBox();
    pages.Label().SetDepth(kRewardDepth);
    pages.PrevButton().SetDepth(kRewardDepth);
    pages.NextButton().SetDepth(kRewardDepth);
    m_ok.SetDepth(kRewardDepth);
    if (assistantSpeaks) {
        // Her line's anchor first: placing her places it.
        ShiftAssistantLine(herX - cPlayer::kAssistantHomeX);
        player.PlaceCharacter(cPlayer::kAssistantPortrait, herX, player.AssistantHomeY(quickBar));
        player.SetCharacterLine(cPlayer::kAssistantPortrait, TextOf(kAssistantLine));
        player.SetCharacterLineDepth(cPlayer::kAssistantPortrait, kAssistantLineDepth);
        for (const auto& unit : m_units) {
            // Only the party is lifted over her figure; Finish returns all units to their usual
            // depth.
            if (unit->IsPartySide()) {
                unit->SetDepth(kPartyOverAssistantDepth);
            }
        }
    } else {
        player.HideCharacter(cPlayer::kAssistantPortrait);
        ShiftAssistantLine(0);
    }
    return true;
}

std::int32_t cBattleMode::PartyRightEdge() const
{
    const LogicalSize& screen = LogicalScreenSize();
    // Stays 0 when no party unit is visible, which leaves the assistant at the 16-pixel gap at
    // most.
    std::int32_t edge = 0;
    for (const auto& unit : m_units) {
        if (!unit->IsPartySide() || !unit->IsVisible()) {
            continue;
        }
        // A fallen dragon lies as its picture, longer than it stands; its
        // hidden model tells nothing.
        if (unit->GetHP() == 0) {
            const cStaticText& lying = unit->RetireMark();
            edge = std::max(edge, lying.GetX() + std::int32_t(std::ceil(lying.GetWidthF())));
            continue;
        }
        float left = 0, top = 0, right = 0, bottom = 0;
        if (unit->Model() != nullptr && unit->Model()->Skin().GetExtent(left, top, right, bottom)) {
            // The model's extent is measured from the screen's middle, so half the width is added:
            // 20.3 on a screen of 1000 gives 521.
            edge = std::max(edge, std::int32_t(std::ceil(right)) + std::int32_t(screen.width) / 2);
        }
    }
    return edge;
}

void cBattleMode::ShiftAssistantLine(std::int32_t shift)
{
    // Her line's bubble is anchored apart from her: it goes with her.
    const auto* portraits = dynamic_cast<const cCharacterPortraits*>(ClientPlayer().PortraitHost());
    if (cCharacter* assistant = portraits != nullptr ? portraits->Portrait(cPlayer::kAssistantPortrait) : nullptr) {
        // Only the difference from the last shift is added, so repeated calls do not pile up: 120
        // moves the anchor by 120, another 120 by nothing, and 0 moves it back.
        assistant->SetBubbleAnchorX(assistant->GetBubbleAnchorX() + shift - m_assistantShift);
        m_assistantShift = shift;
    }
}

void cBattleMode::ClearRewards()
{
    // The list holds pointers to the buttons, so it is emptied before they are released and
    // destroyed.
    m_rewardList.RemoveAllItems();
    m_rewardList.SetVisible(false);
    for (auto& reward : m_rewards) {
        reward->Release();
    }
    m_rewards.clear();
    m_rewardLabels.clear();
}

// Ends the battle after a defeat or once the rewards are closed, and undoes what ShowRewards
// changed: the assistant's visibility, line and depth, and the units' depths. The units themselves
// stay.
void cBattleMode::Finish()
{
    cGameStateManager* manager = &Manager();
    cPlayer& player = manager->Player();
    player.HideCharacter(cPlayer::kAssistantPortrait);
    // Harmless after a defeat, when no shift was made: the anchor then moves by 0.
    ShiftAssistantLine(0);
    player.SetCharacterDepth(cPlayer::kAssistantPortrait, m_savedDepth);
    for (const auto& unit : m_units) {
        unit->SetDepth(kUnitDepth);
    }
    m_finished = true;
    if (cQuickDialog* bar = manager->QuickDialog()) {
        bar->SetStatusEnabled(true);
        bar->RefreshStatusParts(cQuickDialog::kAllParts);
    }
    m_state = kBattleDone;
}

} // namespace Lumra
