#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace Lumra {

class cCommonUserData;
class cRoot;

// One animation an idle motion can ask its player for.
class cPetMotionHandle {
public:
    virtual ~cPetMotionHandle() = default;
};

// Plays a dragon's animations for its idle motion.
class cPetMotionPlayer {
public:
    virtual ~cPetMotionPlayer() = default;
    virtual bool Play(const cPetMotionHandle& handle) = 0;
    // The animation played last has come to its end.
    virtual bool IsEnded() const = 0;
};

// A player's dragon seen moving on its own: standing idle, now and then
// playing a short reaction, and slumped in a loop while it is unwell. The
// player model runs every record each frame.
class PetIdleMotion {
public:
    // Indices into the handles.
    enum eHandle : std::size_t {
        kHandleIdle = 0,
        kHandleReactionA = 1,
        kHandleReactionB = 2,
        kHandleSequenceFirst = 3, // states 1 to 4 play handles 3 to 6
        kHandleUnwellKind1 = 11,
        kHandleUnwellKind2 = 12,
        kHandleExtraReaction = 14,
        kHandleCount = 15,
    };
    enum eState : std::int32_t {
        kStateIdle = 0,
        kStateOnce = 1,
        kStateSequenceStart = 2,
        kStateSequenceRepeat = 3,
        kStateSequenceEnd = 4,
        kStateUnwell = 6,
    };
    static constexpr std::int32_t kSequenceRepeats = 3;
    // A reaction follows an idle cycle one time in ten.
    static constexpr float kReactionChance = 0.1f;

    struct NamedEntry {
        std::u16string text;
        std::uint32_t value = 0;
    };

    PetIdleMotion();
    virtual ~PetIdleMotion();
    PetIdleMotion(const PetIdleMotion&) = delete;
    PetIdleMotion& operator=(const PetIdleMotion&) = delete;

    // One step; `user` holds the dragon's health and level.
    virtual bool Update(cCommonUserData& user);
    virtual bool SetState(std::int32_t state, std::int32_t action);
    virtual bool Release();
    bool UpdateIdle(cCommonUserData& user);
    // True for a record that plays nothing (another kind, or no such handle).
    bool Play(std::size_t handle);

    std::uint32_t petKey = 0;
    std::vector<NamedEntry> namedEntries;
    std::int32_t kind = 0;
    std::int32_t state = kStateIdle;
    std::uint8_t done = 0;
    std::unique_ptr<cPetMotionPlayer> model;
    std::vector<std::unique_ptr<cPetMotionHandle>> handles;
    std::unique_ptr<cRoot> extra;
    std::int32_t repeatCounter = 0;
    std::uint8_t enabled = 1;

private:
    bool Plays() const { return kind == 1 || kind == 2; }
    bool Ended() const { return model != nullptr && model->IsEnded(); }
};

} // namespace Lumra
