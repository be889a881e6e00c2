/*
 * Answers questions about decks, friends, shop order sheets and trips, and changes them in memory.
 * The places of all decks lie in one flat list, m_decks, where a deck id and a position name a
 * place, so deck methods filter that list and sort the copy they hand out. Friends are found by
 * user, server and slot number together. Friend times and trip starts are stamped with
 * timeGetTime, and the rejoin wait is measured against that same clock.
 */
#include "gamedata/CommonUserData.h"

#include "framework/GameClock.h"
#include "gamedata/GameManager.h"
#include "gamedata/messages/FriendMessages.h"
#include "gamedata/messages/ItemMakingMessages.h"

#include <algorithm>

namespace Lumra {

namespace {
constexpr std::uint32_t kRejoinWaitMs = 3600000; // a friend's dragon helps once an hour

// Compares positions only, so the list must already be narrowed to one deck.
bool ByPosition(const DeckSlot& a, const DeckSlot& b)
{
    return a.deck_index < b.deck_index;
}
} // namespace

// ---- Decks.

bool cCommonUserData::GetUserDeckInfo(std::int16_t deckId, std::vector<DeckSlot>& out) const
{
    out.clear();
    std::copy_if(m_decks.begin(), m_decks.end(), std::back_inserter(out),
                 [&](const DeckSlot& s) { return s.deck_id == deckId; });
    std::stable_sort(out.begin(), out.end(), ByPosition);
    return true;
}

bool cCommonUserData::GetSortedBattlePetsInDeck(std::int16_t deckId, std::vector<DeckSlot>& out) const
{
    CheckBattlePetsInDeck(deckId, out);
    std::stable_sort(out.begin(), out.end(), ByPosition);
    return true;
}

bool cCommonUserData::CheckBattlePetsInDeck(std::int16_t deckId, std::vector<DeckSlot>& out) const
{
    out.clear();
    std::copy_if(m_decks.begin(), m_decks.end(), std::back_inserter(out),
                 [&](const DeckSlot& s) { return s.deck_id == deckId && s.is_empty == 0; });
    return true;
}

// Looks through every deck, not just the selected one. The empty mark is tested too, so an id left
// in an empty place does not count.
bool cCommonUserData::IsPetInDeck(std::uint32_t petId) const
{
    return std::any_of(m_decks.begin(), m_decks.end(),
                       [&](const DeckSlot& s) { return s.is_empty == 0 && s.pet_id == petId; });
}

bool cCommonUserData::SetDeckLeader(std::int16_t deckId, std::uint8_t position)
{
    // Old marks are cleared across the deck before the new one is set, so two places never lead
    // together.
    for (DeckSlot& s : m_decks) {
        if (s.deck_id == deckId) {
            s.leader = 0;
        }
    }
    for (DeckSlot& s : m_decks) {
        if (s.deck_id == deckId && s.deck_index == position) {
            if (s.is_empty != 0) {
                return false;
            }
            s.leader = 1;
            return true;
        }
    }
    return true; // no such position: the deck is left without a leader
}

// Works on a sorted copy of the selected deck: one pass finds the first empty place, sums the
// costs of the seated dragons and notes whether one leads. The won dragon's cost is then added and
// the total held against the assistant's limit. Seated costs of 10, 12 and 8 plus a won dragon of
// 5 make 35, which passes a limit of 35 but not 34. m_decks is not changed; `out` has the form
// UpdateUserDeckInfo takes.
bool cCommonUserData::SeatWonDragon(std::uint32_t petId, const cGameManager& game, std::vector<DeckSlot>& out) const
{
    out.clear();
    // Adds to the running total, and fails when the dragon is not held or its type has no pet row.
    const auto costOf = [&](std::uint32_t id, std::uint32_t& cost) {
        const auto dragon = std::find_if(m_dragons.begin(), m_dragons.end(),
                                         [id](const std::unique_ptr<DragonInfo>& d) { return d->id == id; });
        PetInfo pet;
        if (dragon == m_dragons.end() || !game.GetPetInfo((*dragon)->type, pet)) {
            return false;
        }
        cost += pet.cost;
        return true;
    };
    std::vector<DeckSlot> deck;
    GetUserDeckInfo(static_cast<std::int16_t>(m_playerInfo.sel_deck_id), deck);
    std::uint32_t cost = 0;
    bool led = false;
    DeckSlot* place = nullptr;
    for (DeckSlot& slot : deck) {
        if (slot.is_empty != 0) {
            // Keeps the first one found, which is the lowest position because the copy is sorted.
            place = place != nullptr ? place : &slot;
            continue;
        }
        // A dragon already seated is not seated twice, and one without a known cost stops the
        // whole attempt, since the total would come out too low.
        if (slot.pet_id == petId || !costOf(slot.pet_id, cost)) {
            return false;
        }
        led = led || slot.leader != 0;
    }
    // The order matters: costOf adds the won dragon's cost before the total is compared with the
    // limit.
    if (place == nullptr || !costOf(petId, cost) || cost > m_assistant.maximum_cost) {
        return false;
    }
    // `place` points into the local copy, so these writes reach only the deck handed out.
    place->is_empty = 0;
    place->pet_id = petId;
    place->leader = led ? 0 : 1;
    out = std::move(deck);
    return true;
}

// Overwrites only places that already exist: a given place with no match is ignored, and own
// places not in the list stay as they are. If the list names a place twice, the later entry wins.
bool cCommonUserData::UpdateUserDeckInfo(const std::vector<DeckSlot>& list)
{
    for (DeckSlot& own : m_decks) {
        for (const DeckSlot& given : list) {
            if (own.deck_id == given.deck_id && own.deck_index == given.deck_index) {
                own.is_empty = given.is_empty;
                own.pet_id = given.pet_id;
                own.leader = given.leader;
            }
        }
    }
    return true;
}

// Clears the dragon from every deck, so the loop goes on after a hit. True is also the answer when
// it sat in none.
bool cCommonUserData::ErasePetInDeck(std::uint32_t petId)
{
    for (std::size_t i = 0; i < m_decks.size(); ++i) {
        if (m_decks[i].is_empty != 0 || m_decks[i].pet_id != petId) {
            continue;
        }
        if (m_decks[i].leader != 0) {
            const DeckSlot self = m_decks[i];
            // Leadership passes to the first other filled place in stored order, not by position.
            // If the leader at 0 goes, 1 is empty and 2 is filled, then 2 leads; with no heir the
            // deck is left without a leader.
            const auto heir = std::find_if(m_decks.begin(), m_decks.end(), [&](const DeckSlot& s) {
                return s.deck_id == self.deck_id && s.deck_index != self.deck_index && s.is_empty == 0;
            });
            if (heir != m_decks.end() && !SetDeckLeader(self.deck_id, heir->deck_index)) {
                return false;
            }
        }
        m_decks[i].is_empty = 1;
        m_decks[i].pet_id = 0;
        m_decks[i].leader = 0;
    }
    return true;
}

// ---- Friends.

bool cCommonUserData::IsFriend(std::uint32_t userId, std::uint16_t serverNum, std::uint16_t slotNum) const
{
    return std::any_of(m_friends.begin(), m_friends.end(), [&](const FriendInfo& f) {
        return f.friend_user_id == userId && f.friend_pc_server_num == serverNum &&
               f.friend_pc_char_slot_num == slotNum;
    });
}

// Only marks an entry already in the list as a friend; an unknown one is not added and gives
// false.
bool cCommonUserData::SetFriends(const FriendInfo& info)
{
    for (FriendInfo& f : m_friends) {
        if (IsSameFriend(f, info)) {
            f.state = kFriendStateFriends;
            return true;
        }
    }
    return false;
}

bool cCommonUserData::DeleteFriendList(const FriendInfo& info)
{
    const FriendInfo key = info; // the argument may be an element of the list
    const auto it =
        std::find_if(m_friends.begin(), m_friends.end(), [&](const FriendInfo& f) { return IsSameFriend(f, key); });
    // erase must not be given end(), so a missing friend returns here.
    if (it == m_friends.end()) {
        return false;
    }
    m_friends.erase(it);
    return true;
}

// Stamping the clock starts the wait that IsFriendRejoinable checks: stamped at 1000000, the
// friend can help again from 4600000.
bool cCommonUserData::UpdateFriendTime(std::uint32_t userId, std::uint16_t serverNum, std::uint16_t slotNum)
{
    for (FriendInfo& f : m_friends) {
        if (f.friend_user_id == userId && f.friend_pc_server_num == serverNum && f.friend_pc_char_slot_num == slotNum) {
            f.update_clock = timeGetTime();
            return true;
        }
    }
    return false;
}

bool cCommonUserData::IsFriendRejoinable(std::uint32_t userId, std::uint16_t serverNum, std::uint16_t slotNum) const
{
    for (const FriendInfo& f : m_friends) {
        if (f.friend_user_id == userId && f.friend_pc_server_num == serverNum && f.friend_pc_char_slot_num == slotNum) {
            // Unsigned subtraction stays right across the wrap: stamped at 0xFFFFFF00 and read at
            // 0x100, it gives 512 ms.
            const std::uint32_t elapsed = timeGetTime() - f.update_clock; // wraps like the clock
            return elapsed >= kRejoinWaitMs;
        }
    }
    return false;
}

// ---- Making.

int cCommonUserData::ShopKindIndex(std::uint32_t shopKind)
{
    switch (shopKind) {
    case kMakingWeapons:
        return 0;
    case kMakingLooks:
        return 1;
    case kMakingCures:
        return 2;
    default:
        return -1;
    }
}

bool cCommonUserData::SetShopMakingList(std::uint32_t shopKind, const std::vector<MakingItemInfo>& list)
{
    const int k = ShopKindIndex(shopKind);
    if (k < 0) {
        return false;
    }
    m_orderSheets[static_cast<std::size_t>(k)] = list;
    return true;
}

// The sheet is stored whole and filtered by the assistant's level on each read, so a level gained
// shows more orders without setting the list again: level_min 5 is hidden at level 4 and listed at
// 5. An unknown kind leaves `out` untouched.
bool cCommonUserData::GetShopMakingList(std::uint32_t shopKind, std::vector<MakingItemInfo>& out) const
{
    const int k = ShopKindIndex(shopKind);
    if (k < 0) {
        return false;
    }
    out.clear();
    for (const MakingItemInfo& m : m_orderSheets[static_cast<std::size_t>(k)]) {
        if (m.level_min <= m_assistant.status.level) {
            out.push_back(m);
        }
    }
    return true;
}

// `count` is the number of finished jobs and `items` the sum of what they made: finished jobs of 3
// and 2 with an unfinished one of 4 give 2 and 5.
bool cCommonUserData::GetCompletedMakingCount(std::uint32_t localId, std::uint32_t& count, std::int32_t& items) const
{
    count = 0;
    items = 0;
    for (const ItemMakingState& m : m_making) {
        if (m.local_id == localId && m.is_complete != 0) {
            ++count;
            items += m.item_cnt;
        }
    }
    return true;
}

// ---- Trips.

bool cCommonUserData::SetGather(std::uint8_t assistantId, std::uint32_t dragonId, std::uint16_t taskPeriod,
                                std::uint16_t regionId)
{
    GatherState g;
    g.dragon_id = dragonId;
    g.start_clock = timeGetTime();
    g.task_period = taskPeriod;
    g.region_id = regionId;
    g.assistant_id = assistantId;
    m_gathers.push_back(g);
    return true;
}

// `index` is the place in the current list, so it may mean another trip once SetGatherList has
// replaced the list.
bool cCommonUserData::GetGatherState(int index, GatherState& out)
{
    if (index < 0 || static_cast<std::size_t>(index) >= m_gathers.size()) {
        return false;
    }
    out = m_gathers[static_cast<std::size_t>(index)];
    return true;
}

// Recorded like a gather trip, but in its own list and with no assistant.
bool cCommonUserData::SetFreeActivities(std::uint32_t dragonId, std::uint16_t taskPeriod, std::uint16_t regionId)
{
    FreeActivitiesState f;
    f.dragon_id = dragonId;
    f.start_clock = timeGetTime();
    f.task_period = taskPeriod;
    f.region_id = regionId;
    m_freeActivities.push_back(f);
    return true;
}

bool cCommonUserData::GetFreeActivitiesState(int index, FreeActivitiesState& out)
{
    if (index < 0 || static_cast<std::size_t>(index) >= m_freeActivities.size()) {
        return false;
    }
    out = m_freeActivities[static_cast<std::size_t>(index)];
    return true;
}

} // namespace Lumra
