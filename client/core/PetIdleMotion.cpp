/*
 * Drives one dragon's idle animations as a small state machine. Update acts when the current
 * animation has ended: the idle state picks the next clip from the dragon's health, its level and
 * a random roll, the sequence states walk from start through the repeats to the end, and the
 * unwell state loops. SetState starts a state's clip and resets what that state counts.
 */
#include "client/core/PetIdleMotion.h"

#include "framework/GameRandom.h"
#include "framework/Root.h"
#include "gamedata/CommonUserData.h"

namespace Lumra {

PetIdleMotion::PetIdleMotion() = default;

PetIdleMotion::~PetIdleMotion() = default;

bool PetIdleMotion::Play(std::size_t handle)
{
    if (!Plays() || model == nullptr || handle >= handles.size() || handles[handle] == nullptr) {
        return true;
    }
    return model->Play(*handles[handle]);
}

// The action picks the clip and next becomes the state, even when the clip fails to play or the
// action is unknown.
bool PetIdleMotion::SetState(std::int32_t next, std::int32_t action)
{
    bool ok = true;
    switch (action) {
    case kStateIdle:
        ok = Play(kHandleIdle);
        break;
    case kStateOnce:
        done = 0;
        ok = Play(kHandleSequenceFirst);
        break;
    case kStateSequenceStart:
        done = 0;
        repeatCounter = 0;
        ok = Play(kHandleSequenceFirst + 1);
        break;
    case kStateSequenceRepeat:
        ok = Play(kHandleSequenceFirst + 2);
        break;
    case kStateSequenceEnd:
        ok = Play(kHandleSequenceFirst + 3);
        break;
    case kStateUnwell:
        ok = Play(kind == 1 ? kHandleUnwellKind1 : kHandleUnwellKind2);
        break;
    default:
        break;
    }
    state = next;
    return ok;
}

bool PetIdleMotion::Update(cCommonUserData& user)
{
    if (enabled == 0 || model == nullptr) {
        return true;
    }
    switch (state) {
    case kStateIdle:
        return UpdateIdle(user);
    case kStateOnce:
    case kStateSequenceEnd:
        // The state stays here once done is set; only a SetState call from elsewhere moves it on.
        if (Ended() && done == 0) {
            done = 1;
        }
        return true;
    case kStateSequenceStart:
        return Ended() ? SetState(kStateSequenceRepeat, kStateSequenceRepeat) : true;
    case kStateSequenceRepeat:
        if (!Ended()) {
            return true;
        }
        // With three repeats, SetState plays the first and the counter goes 0, 1, 2; the third
        // ending gives 2 + 1 >= 3 and moves to the end clip.
        if (repeatCounter + 1 >= kSequenceRepeats) {
            return SetState(kStateSequenceEnd, kStateSequenceEnd);
        }
        ++repeatCounter;
        return Play(kHandleSequenceFirst + 2);
    case kStateUnwell:
        // Update never leaves this state, even once health is back to 0.
        return Ended() ? Play(kind == 1 ? kHandleUnwellKind1 : kHandleUnwellKind2) : true;
    default:
        return true;
    }
}

bool PetIdleMotion::UpdateIdle(cCommonUserData& user)
{
    if (!Ended()) {
        return true;
    }
    std::uint32_t health = 0;
    if (!user.GetDragonHealth(petKey, health)) {
        return false;
    }
    if (health != 0) {
        SetState(kStateUnwell, kStateUnwell);
        return true;
    }
    const int roll = GameRand() % 100;
    // Rolls 10 to 99 replay the idle clip; 0 to 9 go on to a reaction.
    if (float(roll) / 100.0f >= kReactionChance) {
        Play(kHandleIdle);
        return true;
    }
    std::uint32_t level = 0;
    if (!user.GetDragonLevel(petKey, level)) {
        return false;
    }
    const int pick = GameRand();
    if (level > 0) {
        // Slots 0 to 4 play A, 5 to 9 play B; 10 and 11 play the extra reaction for kind 2 and
        // start nothing for kind 1, so the next Update rolls again.
        const int slot = pick % 12;
        if (slot <= 4) {
            Play(kHandleReactionA);
        } else if (slot <= 9) {
            Play(kHandleReactionB);
        } else if (kind == 2) {
            Play(kHandleExtraReaction);
        }
    } else {
        Play(pick % 2 == 0 ? kHandleReactionB : kHandleReactionA);
    }
    return true;
}

// With the model gone, a later Update returns true without doing anything.
bool PetIdleMotion::Release()
{
    extra.reset();
    model.reset();
    handles.clear();
    state = kStateIdle;
    repeatCounter = 0;
    for (NamedEntry& entry : namedEntries) {
        entry.text.clear();
    }
    namedEntries.clear();
    return true;
}

} // namespace Lumra
