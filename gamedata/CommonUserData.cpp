/*
 * Keeps one character's records in memory and gives the default form of the simple operations on
 * them. Setters overwrite a whole record or list with what they are given, without checking or
 * merging, and getters copy out or return what is held. Release empties the lists and is run again
 * by the destructor, while the account, player and assistant records stay as they are.
 * Regeneration of stamina is left to the derived classes, which GetStamina reaches through a
 * virtual call.
 */
#include "gamedata/CommonUserData.h"

#include "framework/GameClock.h"
#include "framework/Text.h"
#include "framework/Utf16.h"

#include <string_view>

namespace Lumra {

cCommonUserData::cCommonUserData(const cGameDataLookup* gameData) : m_gameData(gameData) {}

cCommonUserData::~cCommonUserData()
{
    // Not a virtual call: derived parts are gone by now.
    cCommonUserData::Release();
}

bool cCommonUserData::Release()
{
    DeleteDragonsInfo();
    m_friends.clear();
    m_strangers.clear();
    m_decks.clear();
    m_habitats.clear();
    m_assistantCures.clear();
    m_dragonCures.clear();
    // Only the contents go: the array keeps its entries, so the indices from ShopKindIndex remain
    // valid after a release.
    for (auto& sheet : m_orderSheets) {
        sheet.clear();
    }
    m_making.clear();
    m_gathers.clear();
    m_freeActivities.clear();
    m_jewels.clear();
    m_eggPrices.clear();
    return true;
}

std::uint16_t cCommonUserData::GetMaxStamina()
{
    return m_assistant.max_stamina;
}

// A non-zero `update` regenerates first, so the value read is current; zero returns the stored
// value as it stands.
std::uint16_t cCommonUserData::GetStamina(std::uint8_t update)
{
    if (update != 0) {
        UpdateStamina(); // a failed regeneration still reports what is held
    }
    return m_assistant.current_stamina;
}

void cCommonUserData::SetAdventureProgressRate(float rate)
{
    m_adventureRate = rate;
}

float cCommonUserData::GetAdventureProgressRate()
{
    return m_adventureRate;
}

// The availability mark is cleared but not tested, so two calls count two attendances.
bool cCommonUserData::AddAttendance()
{
    ++m_playerInfo.attendance;
    m_playerInfo.attendance_available = 0;
    return true;
}

bool cCommonUserData::SetUserInfo(const UserInfo& info)
{
    m_userInfo = info;
    return true;
}

// Replaces the whole record, including the selected deck, attendance and self introduction set
// through the other methods.
bool cCommonUserData::SetPlayerInfo(const PlayerInfo& info)
{
    m_playerInfo = info;
    return true;
}

bool cCommonUserData::SetFriendList(const std::vector<FriendInfo>& list)
{
    m_friends = list;
    return true;
}

bool cCommonUserData::SetStrangerList(const std::vector<FriendInfo>& list)
{
    m_strangers = list;
    return true;
}

bool cCommonUserData::SetUserDeckList(const std::vector<DeckSlot>& list)
{
    m_decks = list;
    return true;
}

// The id is not looked up in m_decks. With an id that has no places there, SeatWonDragon finds no
// seat and answers false.
bool cCommonUserData::SetSelDeckID(std::uint16_t deckId)
{
    m_playerInfo.sel_deck_id = deckId;
    return true;
}

bool cCommonUserData::SetDragonHabitatList(const std::vector<DragonHabitat>& list)
{
    m_habitats = list;
    return true;
}

bool cCommonUserData::AddDragonHabitat(const DragonHabitat& habitat)
{
    const DragonHabitat copy = habitat; // the argument may live in the list itself
    m_habitats.push_back(copy);
    return true;
}

void cCommonUserData::SetAssistantStatus(const AssistantStatus& status)
{
    m_assistant.status = status;
}

// Copies only the fields an update carries; the skills keep their values. The status goes through
// the virtual setter so that an override of it also takes part here.
void cCommonUserData::SetAssistantInfo(const AssistantUpdate& update)
{
    SetAssistantStatus(update.status);
    m_assistant.maximum_cost = update.maximum_cost;
    m_assistant.current_stamina = update.current_stamina;
    m_assistant.max_stamina = update.max_stamina;
    m_assistant.stamina_clock = update.stamina_clock;
}

// Any non-zero `dragons` selects the dragons' list, zero the assistant's; the other list is
// untouched.
bool cCommonUserData::SetCureStateList(std::uint8_t dragons, const std::vector<CureState>& list)
{
    (dragons != 0 ? m_dragonCures : m_assistantCures) = list;
    return true;
}

bool cCommonUserData::GetCureStateList(std::uint8_t dragons, std::vector<CureState>& out)
{
    out = dragons != 0 ? m_dragonCures : m_assistantCures;
    return true;
}

// Adds up both lists, one per full recovery: one cured assistant entry and two cured dragons out
// of three give 3.
std::uint32_t cCommonUserData::GetCuredCount()
{
    std::uint32_t n = 0;
    for (const auto* list : {&m_assistantCures, &m_dragonCures}) {
        for (const CureState& c : *list) {
            n += c.is_full_recovery != 0 ? 1u : 0u;
        }
    }
    return n;
}

bool cCommonUserData::SetItemMakingList(const std::vector<ItemMakingState>& list)
{
    m_making = list;
    return true;
}

bool cCommonUserData::SetGatherList(const std::vector<GatherState>& list)
{
    m_gathers = list;
    return true;
}

bool cCommonUserData::SetFreeActivitiesList(const std::vector<FreeActivitiesState>& list)
{
    m_freeActivities = list;
    return true;
}

void cCommonUserData::SetCharacterKey(std::uint16_t serverNum, std::uint16_t slotNum)
{
    m_serverNum = serverNum;
    m_slotNum = slotNum;
}

bool cCommonUserData::SetSelfIntroduction(const char16_t* text)
{
    if (text == nullptr) {
        return false;
    }
    constexpr std::size_t kLimit = PlayerInfo::kIntroductionSize - 1;
    // Counting may go one unit past the limit, so a text that is too long still shows as such to
    // the cut below. With a limit of 30, a pair on units 30 and 31 is dropped whole and 29 units
    // remain.
    std::u16string_view view(text, U16Length(text, kLimit + 1));
    // Never keep half of a surrogate pair at the cut.
    view = view.substr(0, WholeCharacterCut(view, kLimit));
    CopyToField(m_playerInfo.self_introduction, PlayerInfo::kIntroductionSize, view);
    return true;
}

// Copies the first skill with this id; `out` is left untouched when there is none.
bool cCommonUserData::GetAssistantSkill(std::uint32_t skillId, DragonSkill& out) const
{
    for (const DragonSkill& s : m_assistant.skills) {
        if (s.skill_id == skillId) {
            out = s;
            return true;
        }
    }
    return false;
}

} // namespace Lumra
