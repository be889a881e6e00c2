#pragma once

#include "gamedata/DnaRecord.h"

#include <array>
#include <cstddef>
#include <cstdint>
#include <vector>

namespace Lumra {

// Records of one character's data. Those with kWireSize travel whole in
// packets; their byte forms are in CharacterWire.h. Text fields are fixed
// UTF-16 arrays, always terminated.

struct UserInfo {
    static constexpr std::size_t kLoginNameSize = 18;

    std::uint32_t id = 0; // account id
    std::int32_t cash = 0;
    char16_t login_name[kLoginNameSize] = {};

    bool operator==(const UserInfo&) const = default;
};

// The dyeing colour of an item that was never dyed.
inline constexpr std::uint32_t kUndyedColor = 0xFFFFFFFFu;

struct InvenSlot {
    static constexpr std::size_t kWireSize = 20;

    std::uint32_t item_id = 0; // 0: a listed but empty position
    std::uint16_t current_lev = 0;
    std::uint16_t count = 0;
    std::uint32_t dyeing_color = 0;
    std::uint32_t slot_idx = 0;  // page
    std::uint32_t inven_idx = 0; // position on the page

    bool operator==(const InvenSlot&) const = default;
};

// Where GetInventoryItemIndex puts some of a grant.
struct InvenPlacement {
    std::uint32_t slot_idx = 0;
    std::uint32_t inven_idx = 0;
    std::uint16_t count = 0;

    bool operator==(const InvenPlacement&) const = default;
};

struct ItemCount {
    std::uint32_t item_id = 0;
    std::uint16_t count = 0;

    bool operator==(const ItemCount&) const = default;
};

struct PlayerInfo {
    static constexpr std::size_t kNameSize = 17;
    static constexpr std::size_t kIntroductionSize = 31;
    static constexpr std::uint16_t kPositionsPerPage = 16;

    char16_t char_name[kNameSize] = {};
    std::uint16_t char_slot_num = 0;
    std::uint16_t server_num = 0;
    std::vector<InvenSlot> inventory;
    std::uint16_t inven_space_cnt = 0; // positions, 16 per page
    std::uint8_t inven_slot_cnt = 0;   // pages
    std::uint8_t attendance_available = 0;
    std::int32_t gold = 0;
    char16_t self_introduction[kIntroductionSize] = {};
    std::int32_t token = 0;
    std::uint16_t sel_deck_id = 0;
    std::uint16_t attendance = 0;

    bool operator==(const PlayerInfo&) const = default;
};

struct DragonSkill {
    static constexpr std::size_t kWireSize = 16;

    float value = 0.0f; // carried along; the database reader leaves it 0
    std::uint32_t skill_id = 0;
    std::uint32_t start_clock = 0; // training start, game clock
    std::uint8_t is_learn = 0;
    std::uint8_t is_training = 0;
    std::uint8_t end_training = 0;
    std::uint8_t current_level = 0;

    bool operator==(const DragonSkill&) const = default;
};

// The dragon's and the assistant's stats; the pure_ values are without equipment.
struct DragonStatus {
    static constexpr std::size_t kWireSize = 64;

    std::int32_t current_hp = 0;
    std::int32_t max_hp = 0;
    std::int32_t current_mp = 0;
    std::int32_t max_mp = 0;
    std::uint32_t level = 0;
    std::uint32_t total_exp = 0;
    std::uint32_t current_exp = 0; // experience within the level
    std::uint32_t striking_power = 0;
    std::uint32_t defensive_power = 0;
    std::uint32_t agility = 0;
    std::int32_t pure_max_hp = 0;
    std::int32_t pure_max_mp = 0;
    std::uint32_t pure_striking_power = 0;
    std::uint32_t pure_defensive_power = 0;
    std::uint32_t pure_agility = 0;
    std::int32_t ability_point = 0;

    bool operator==(const DragonStatus&) const = default;
};
using AssistantStatus = DragonStatus;

// A dragon's care values; the *_elapsed fields are seconds since the last update.
struct NurturingElements {
    static constexpr std::size_t kWireSize = 28;

    std::int16_t hunger = 0;
    std::int16_t stress = 0;
    std::int16_t cleanliness = 0;
    std::int16_t loyalty = 0;
    std::uint32_t hunger_elapsed = 0;
    std::uint32_t stress_elapsed = 0;
    std::uint32_t cleanliness_elapsed = 0;
    std::uint32_t loyalty_elapsed = 0;
    std::int16_t hunger_score = 0;
    std::int16_t cleanliness_score = 0;

    bool operator==(const NurturingElements&) const = default;
};

struct DragonInfo {
    static constexpr std::size_t kNameSize = 17;

    char16_t name[kNameSize] = {};
    std::uint32_t id = 0;
    std::vector<DragonSkill> skills;
    std::uint32_t health = 0;   // bit set of conditions; 0 = healthy
    std::uint32_t exp_time = 0; // seconds since exp_time as read; a clock value once hatched
    std::int32_t arena_point = 0;
    DragonStatus status;
    NurturingElements nurturing;
    DnaRecord genome;
    std::uint32_t user_habitat_id = 0;
    std::int16_t habitat_idx = 0;
    std::uint16_t type = 0; // pet type
    std::int16_t mating_count = 0;
    std::uint8_t is_wait_state = 0;
    std::uint8_t is_hatching = 0;
    std::uint8_t situation = 0; // 0: owned

    bool operator==(const DragonInfo&) const = default;
};

struct AssistantInfo {
    std::uint32_t char_id = 0;
    std::uint32_t health = 0;
    std::int32_t arena_point = 0;
    AssistantStatus status;
    std::uint32_t hair_color = 0;
    std::vector<DragonSkill> skills;
    std::uint16_t hair_id = 0;
    std::uint8_t id = 0;
    std::uint8_t is_wait_state = 0;
    std::uint16_t maximum_cost = 0; // deck cost the assistant can lead
    std::uint16_t current_stamina = 0;
    std::uint16_t max_stamina = 0;
    std::uint32_t stamina_clock = 0;

    bool operator==(const AssistantInfo&) const = default;
};

// New assistant status and stamina. In a reply the stamina clock field carries
// the milliseconds elapsed since the clock instead; the receiver turns it back.
struct AssistantUpdate {
    static constexpr std::size_t kWireSize = 76;

    AssistantStatus status;
    std::uint32_t stamina_clock = 0;
    std::uint16_t maximum_cost = 0;
    std::uint16_t current_stamina = 0;
    std::uint16_t max_stamina = 0;

    bool operator==(const AssistantUpdate&) const = default;
};

// One costume layer the assistant wears.
struct CostumeSlot {
    static constexpr std::size_t kWireSize = 24;

    std::uint32_t item_id = 0;
    std::uint32_t pc_slot_idx = 0;
    std::uint32_t pc_inven_idx = 0;
    std::int32_t offset_x = 0;
    std::int32_t offset_y = 0;
    std::uint16_t layer = 0;
    std::uint8_t is_equip = 0;

    bool operator==(const CostumeSlot&) const = default;
};

// One relation of the friend or stranger list with the other character's profile.
struct FriendInfo {
    static constexpr std::size_t kWireSize = 696;
    static constexpr std::size_t kNameSize = 17;
    static constexpr std::size_t kIntroductionSize = 31;
    static constexpr std::size_t kCostumes = 9;
    static constexpr std::size_t kLeaderSkills = 3;

    std::uint32_t user_id = 0;
    std::uint16_t pc_server_num = 0;
    std::uint16_t pc_char_slot_num = 0;
    std::uint32_t friend_user_id = 0;
    std::uint16_t friend_pc_server_num = 0;
    std::uint16_t friend_pc_char_slot_num = 0;
    std::uint32_t update_clock = 0; // last adventure join, game clock
    char16_t char_name[kNameSize] = {};
    char16_t self_introduction[kIntroductionSize] = {};
    std::uint8_t state = 0; // 1 friends, 2 invited, 3 invited by them, 4 stranger
    std::uint32_t dragon_count = 0;
    AssistantStatus assistant_status;
    std::uint32_t assistant_char_id = 0;
    std::uint32_t assistant_hair_color = 0;
    std::array<CostumeSlot, kCostumes> costumes{};
    std::uint16_t assistant_hair_id = 0;
    DnaRecord leader_genome;
    std::uint32_t leader_dragon_id = 0;
    std::array<DragonSkill, kLeaderSkills> leader_skills{};
    DragonStatus leader_status;
    std::uint16_t leader_type = 0;
    std::uint8_t has_leader = 0; // the leader_ fields mean something only when 1

    // Zeroes the costume block (every other field keeps its value).
    FriendInfo& Clear();

    bool operator==(const FriendInfo&) const = default;
};

// Same owner key, friend key and state.
bool IsSameFriend(const FriendInfo& a, const FriendInfo& b);

struct DeckSlot {
    std::uint32_t pet_id = 0; // 0 when empty
    std::int16_t deck_id = 0;
    std::uint8_t deck_index = 0; // position in the deck (eDeckPosition)
    std::uint8_t is_empty = 0;
    std::uint8_t leader = 0;

    bool operator==(const DeckSlot&) const = default;
};

// The four positions of a deck, a diamond: the front nearest the other side,
// two flanks a column behind it (above and below), the back.
enum eDeckPosition : std::uint8_t {
    kDeckFront = 0,
    kDeckUpperFlank = 1,
    kDeckLowerFlank = 2,
    kDeckBack = 3,
};

struct DragonHabitat {
    static constexpr std::size_t kWireSize = 16;

    std::uint32_t habitat_id = 0;     // kind: row of the static habitat table
    std::uint32_t id = 0;             // the character's own number for it
    std::uint32_t slot_size = 0;      // slots 0 .. slot_size - 1
    std::uint32_t mating_elapsed = 0; // seconds since the last mating in it

    bool operator==(const DragonHabitat&) const = default;
};

// One free habitat position.
struct HabitatSlot {
    std::uint32_t habitat_id = 0; // the character's habitat id
    std::uint16_t slot_idx = 0;

    bool operator==(const HabitatSlot&) const = default;
};

// One hospital stay of the assistant or a dragon.
struct CureState {
    static constexpr std::size_t kWireSize = 20;

    std::uint32_t id = 0; // assistant id or dragon id
    std::uint32_t start_clock = 0;
    std::uint32_t duration = 0; // milliseconds
    float progress = 0.0f;      // elapsed over duration
    std::uint8_t is_full_recovery = 0;

    bool operator==(const CureState&) const = default;
};

struct MakingIngredient {
    std::uint32_t ingredient_item_id = 0;
    std::uint32_t number_of_required = 0;

    bool operator==(const MakingIngredient&) const = default;
};

// One entry of a shop's order sheet.
struct MakingItemInfo {
    std::uint32_t item_id = 0;
    std::int32_t price = 0;
    std::uint32_t making_time = 0;
    std::uint32_t level_min = 0; // minimum assistant level
    std::vector<MakingIngredient> ingredients;

    bool operator==(const MakingItemInfo&) const = default;
};

struct ItemMakingState {
    std::uint32_t local_id = 0; // shop where the order was placed
    std::uint32_t item_id = 0;
    std::uint32_t start_clock = 0;
    std::int32_t item_cnt = 0;
    float progress = 0.0f; // 0.0 .. 1.0
    std::uint32_t making_id = 0;
    std::uint8_t is_complete = 0;

    bool operator==(const ItemMakingState&) const = default;
};

struct GatherState {
    std::uint32_t dragon_id = 0;
    std::uint32_t start_clock = 0;
    float progress = 0.0f;
    std::uint16_t task_period = 0;
    std::uint16_t region_id = 0;
    std::uint8_t assistant_id = 0;
    std::uint8_t is_done = 0;

    bool operator==(const GatherState&) const = default;
};

struct FreeActivitiesState {
    std::uint32_t dragon_id = 0;
    std::uint32_t start_clock = 0;
    float progress = 0.0f;
    std::uint16_t task_period = 0;
    std::uint16_t region_id = 0;
    std::uint8_t is_done = 0;

    bool operator==(const FreeActivitiesState&) const = default;
};

// One jewel set into an equipped item at (page, position).
struct JewelPlacement {
    static constexpr std::size_t kWireSize = 20;

    std::uint32_t jewel_item_id = 0;
    std::uint32_t equip_item_id = 0;
    std::uint32_t pc_equip_slot_idx = 0;
    std::uint32_t pc_equip_inven_idx = 0;
    std::int8_t jewel_slot_idx = 0;

    bool operator==(const JewelPlacement&) const = default;
};

// The price of one egg kind at the egg shop.
struct EggSellInfo {
    std::int32_t gold = 0;
    std::int32_t cash = 0;
    std::uint16_t type = 0;
    std::uint16_t extra = 0; // copied along, not interpreted

    bool operator==(const EggSellInfo&) const = default;
};

} // namespace Lumra
