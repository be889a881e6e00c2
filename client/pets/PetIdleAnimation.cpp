/*
 * Connects a player's dragons to their idle motions. AttachIdleMotion makes a record with a kind,
 * a table of handles that each name an animation set, and a player bound to the dragon's model,
 * then stores it in the player's list. Play turns a handle back into its set and starts it on the
 * skin's main skeleton, and IsEnded reads that skeleton's playing flag.
 */
#include "client/pets/PetIdleAnimation.h"

#include "client/core/Player.h"
#include "client/pets/Pet.h"
#include "graphics/SkelAnimBone.h"

#include <algorithm>

namespace Lumra {

bool cPetAnimationPlayer::Play(const cPetMotionHandle& handle)
{
    // A handle of another type gives null here and is refused, as is a set the model does not
    // have.
    const auto* clip = dynamic_cast<const PetAnimationClip*>(&handle);
    cSkelAnimSkin& skin = m_pet.Skin();
    if (clip == nullptr || clip->set >= skin.SkeletonCount()) {
        return false;
    }
    skin.ApplyAnimationSet(clip->set);
    cSkelAnimBone* main = skin.MainSkeleton();
    if (main == nullptr) {
        return false;
    }
    // Every clip plays once, the idle one too: its end is when the motion
    // decides what comes next.
    main->SetLoop(false);
    main->SetAnimating(true);
    main->playing = true;
    // Recorded before the start, so a start that fails still counts as a play.
    m_set = clip->set;
    ++m_plays;
    return main->StartAnimation();
}

bool cPetAnimationPlayer::IsEnded() const
{
    const cSkelAnimBone* main = m_pet.Skin().MainSkeleton();
    // Without a main skeleton the clip counts as ended.
    return main == nullptr || !main->playing;
}

PetIdleMotion* AttachIdleMotion(cPlayer& player, cPet& pet)
{
    DetachIdleMotion(player, pet.GetPetKey());
    auto motion = std::make_unique<PetIdleMotion>();
    motion->petKey = pet.GetPetKey();
    std::uint32_t level = 0;
    player.GetDragonLevel(pet.GetPetKey(), level);
    // The unwell set is number 5, so a model needs at least six sets to move.
    if (!pet.IsBuilt() || !pet.GetHatchFlag() || pet.Skin().SkeletonCount() <= kPetSetUnwell) {
        motion->kind = 0; // an egg, or a model without its reactions: it stays still
    } else {
        // Level 4 gives kind 1, level 5 gives kind 2.
        motion->kind = level >= kPetRoarLevel ? 2 : 1;
    }
    // Which set each handle plays; the played sequence is flap, hop, flap
    // three times, roar.
    constexpr std::pair<std::size_t, ePetAnimationSet> kHandles[] = {
        {PetIdleMotion::kHandleIdle, kPetSetIdle},
        {PetIdleMotion::kHandleReactionA, kPetSetHop},
        {PetIdleMotion::kHandleReactionB, kPetSetFlap},
        {PetIdleMotion::kHandleSequenceFirst, kPetSetFlap},
        {PetIdleMotion::kHandleSequenceFirst + 1, kPetSetHop},
        {PetIdleMotion::kHandleSequenceFirst + 2, kPetSetFlap},
        {PetIdleMotion::kHandleSequenceFirst + 3, kPetSetRoar},
        {PetIdleMotion::kHandleUnwellKind1, kPetSetUnwell},
        {PetIdleMotion::kHandleUnwellKind2, kPetSetUnwell},
        {PetIdleMotion::kHandleExtraReaction, kPetSetRoar},
    };
    // Handles not listed above stay null.
    motion->handles.resize(PetIdleMotion::kHandleCount);
    for (const auto& [index, set] : kHandles) {
        motion->handles[index] = std::make_unique<PetAnimationClip>(set);
    }
    motion->model = std::make_unique<cPetAnimationPlayer>(pet);
    motion->SetState(PetIdleMotion::kStateIdle, 0);
    // Taken before the move empties the local pointer; it stays good until the record is detached.
    PetIdleMotion* made = motion.get();
    player.PetMotions().push_back(std::move(motion));
    return made;
}

bool DetachIdleMotion(cPlayer& player, std::uint32_t petKey)
{
    auto& list = player.PetMotions();
    const auto it = std::find_if(list.begin(), list.end(), [petKey](const auto& m) { return m->petKey == petKey; });
    if (it == list.end()) {
        return false;
    }
    (*it)->Release();
    list.erase(it);
    return true;
}

} // namespace Lumra
