#pragma once

#include "client/core/PetIdleMotion.h"

#include <cstddef>
#include <cstdint>

namespace Lumra {

class cPet;
class cPlayer;

// The animation sets the dragon model script loads, in order.
enum ePetAnimationSet : std::size_t {
    kPetSetIdle = 0,
    kPetSetWalk = 1,
    kPetSetHop = 2,
    kPetSetFlap = 3,
    kPetSetRoar = 4,
    kPetSetUnwell = 5,
};

// From this level on a dragon has the extra reaction (it roars).
constexpr std::uint32_t kPetRoarLevel = 5;

// One animation set of a dragon model, played once from its first frame.
struct PetAnimationClip final : cPetMotionHandle {
    explicit PetAnimationClip(std::size_t s) : set(s) {}
    std::size_t set;
};

// Plays a dragon model's animation sets for its idle motion. The model
// must outlive the player (detach the motion before deleting the pet).
class cPetAnimationPlayer final : public cPetMotionPlayer {
public:
    explicit cPetAnimationPlayer(cPet& pet) : m_pet(pet) {}
    bool Play(const cPetMotionHandle& handle) override;
    bool IsEnded() const override;
    // The set played last; none before the first.
    std::size_t CurrentSet() const { return m_set; }
    std::int32_t Plays() const { return m_plays; }

private:
    cPet& m_pet;
    std::size_t m_set = std::size_t(-1);
    std::int32_t m_plays = 0;
};

// Sets a shown player's dragon moving on its own: makes its idle motion
// (eggs get a record that plays nothing), adds it to the player's list and
// starts it idling. A second call for the same dragon replaces its record.
PetIdleMotion* AttachIdleMotion(cPlayer& player, cPet& pet);
// Takes the dragon's record off the player's list; false when it had none.
bool DetachIdleMotion(cPlayer& player, std::uint32_t petKey);

} // namespace Lumra
