// Lookups over the loaded tables: linear searches from the first row, the
// first row with the key wins. Every index, level and position is checked.

#include "gamedata/GameManager.h"
#include "gamedata/PetAttribute.h"

#include "framework/Text.h"

#include <algorithm>
#include <limits>

namespace Lumra {

namespace {
// The key is a predicate over a row, not a value. A miss gives table.end(), so a caller must
// compare with that before it dereferences the result.
template <typename Table, typename Key> auto FindRow(const Table& table, Key key)
{
    return std::find_if(table.begin(), table.end(), [&](const auto& row) { return key(row); });
}
} // namespace

// The order of the tests is the rule. An item with health bits is judged by the conditions alone:
// health 6 works against mask 2 and fails against mask 8 or 0. Other items are refused while a
// condition is present, and only then do the HP, MP and mating limits count.
bool IsItemEffective(const ItemInfo& item, const DragonVitals& v, std::int16_t matingCount, std::int16_t matingLimit,
                     std::uint32_t conditionMask)
{
    if (item.health != 0) {
        return (item.health & conditionMask) != 0;
    }
    if (conditionMask != 0) {
        return false;
    }
    const bool hpFull = v.current_hp == v.max_hp;
    const bool mpFull = v.current_mp == v.max_mp;
    // An item that restores both is refused only when both are full, so one missing point of
    // either is enough to use it.
    if (item.hp_up != 0 && item.mp_up != 0 && hpFull && mpFull) {
        return false;
    }
    if (item.hp_up != 0 && item.mp_up == 0 && hpFull) {
        return false;
    }
    if (item.mp_up != 0 && item.hp_up == 0 && mpFull) {
        return false;
    }
    // This test also reaches items that restore HP or MP: at the mating limit such a tonic is
    // refused even if HP is low.
    if (item.mating_count_up != 0 && matingCount >= matingLimit) {
        return false;
    }
    // An item with none of the effects tested above ends here and counts as effective.
    return true;
}

// Copies the row into out, so the price change for a sale never touches the table. On an unknown
// id out keeps its old contents.
bool cGameManager::GetItemInfo(std::uint32_t itemId, ItemInfo& out, bool sell) const
{
    auto it = FindRow(m_items, [&](const ItemInfo& r) { return r.id == itemId; });
    if (it == m_items.end()) {
        return false;
    }
    out = *it;
    // The selling price is a tenth of the full price, paid in gold alone. With cash 2 and gold 500
    // the sum is 20500 and the price 2050.
    if (sell) {
        // One cash counts as 10000 gold; computed wide so large prices cannot wrap.
        const std::int64_t price = (static_cast<std::int64_t>(out.cash) * 10000 + out.gold) / 10;
        // The wide result has to fit the 32-bit gold field again: 3000000 cash would give
        // 3000000000 and is held at 2147483647.
        const std::int64_t clamped = std::clamp<std::int64_t>(price, std::numeric_limits<std::int32_t>::min(),
                                                              std::numeric_limits<std::int32_t>::max());
        out.cash = 0;
        // A price that rounds down to zero still pays one: gold 5 without cash gives 5 / 10 = 0,
        // which becomes 1.
        out.gold = clamped > 1 ? static_cast<std::int32_t>(clamped) : 1;
    }
    return true;
}

// An unknown id gives a printable literal instead of null, unlike the file name lookups below.
const char16_t* cGameManager::GetItemName(std::uint32_t itemId) const
{
    auto it = FindRow(m_items, [&](const ItemInfo& r) { return r.id == itemId; });
    return it == m_items.end() ? u"Unknown" : it->name;
}

// Zero stands both for an item marked unavailable and for an id without a row.
std::uint8_t cGameManager::IsAvailableItem(std::uint32_t itemId) const
{
    auto it = FindRow(m_items, [&](const ItemInfo& r) { return r.id == itemId; });
    return it == m_items.end() ? 0 : static_cast<std::uint8_t>(it->is_available_item);
}

bool cGameManager::HasItemAttribute80() const
{
    return std::any_of(m_items.begin(), m_items.end(),
                       [](const ItemInfo& r) { return (r.attribute & kItemAttrDragonConsumable) != 0; });
}

// Copies the matching rows in table order. The result is true even when nothing matched, so a
// caller has to look at the vector itself.
bool cGameManager::GetItemsWithAttribute80(std::vector<ItemInfo>& out) const
{
    out.clear();
    for (const ItemInfo& r : m_items) {
        if (r.attribute & kItemAttrDragonConsumable) {
            out.push_back(r);
        }
    }
    return true;
}

// The default icon is the row whose main attribute is 0. The pointer leads into that row's string
// and holds only as long as the table stays unchanged.
const char16_t* cGameManager::GetDefaultItemIconFile() const
{
    auto it = FindRow(m_itemIcons, [](const ItemIconInfo& r) { return r.main_attribute == 0; });
    return it == m_itemIcons.end() ? nullptr : it->filename.c_str();
}

// Tries the item's own picture first, then walks the icon rows in table order and lets the kind of
// item decide how sub_attribute is read. Null means that the item is unknown or that no row fits.
const char16_t* cGameManager::GetItemIconFile(std::uint32_t itemId) const
{
    auto item = FindRow(m_items, [&](const ItemInfo& r) { return r.id == itemId; });
    if (item == m_items.end()) {
        return nullptr;
    }
    // An item drawn on its own shows that picture; the rest share the icon of their kind.
    auto own = FindRow(m_itemIconFiles, [&](const ItemIconFile& r) { return r.item_id == itemId; });
    // A row with an empty file name counts as no picture of its own, and the search goes on to the
    // shared icons.
    if (own != m_itemIconFiles.end() && !own->filename.empty()) {
        return own->filename.c_str();
    }
    for (const ItemIconInfo& icon : m_itemIcons) {
        // The whole attribute value is compared, not single bits, so an item with two bits set
        // needs an icon row with the same combination.
        if (icon.main_attribute != item->attribute) {
            continue;
        }
        switch (icon.main_attribute) {
        case kItemAttrCostume: {
            auto costume = FindRow(m_costumes, [&](const CostumeItemInfo& c) { return c.item_id == itemId; });
            // Without a costume row there is nothing to compare sub_attribute with, and later icon
            // rows could not match either.
            if (costume == m_costumes.end()) {
                return nullptr;
            }
            // For costumes sub_attribute is a bit mask: one shared bit is enough, so 6 fits a
            // costume attribute of 2.
            if (icon.sub_attribute & costume->costume_attribute) {
                return icon.filename.c_str();
            }
            break;
        }
        case kItemAttrDragonConsumable: {
            // A cure matches only row 4; otherwise each effect the item has
            // matches its own row, so a tonic that also raises the mating
            // count takes the first of its rows.
            const std::uint32_t sub = icon.sub_attribute;
            const bool hp = item->hp_up != 0;
            const bool mp = item->mp_up != 0;
            // For example, hp_up 50 alone takes row 0, mp_up 30 alone takes row 1, and both
            // together take row 2.
            const bool matches = item->health != 0
                                     ? sub == 4
                                     : (sub == 0 && hp && !mp) || (sub == 2 && hp && mp) || (sub == 1 && mp && !hp) ||
                                           (sub == 3 && item->mating_count_up != 0);
            if (matches) {
                return icon.filename.c_str();
            }
            break;
        }
        case kItemAttrFood: {
            const std::int32_t s = item->satiety;
            // Satiety 0 accepts whichever of the rows 1 to 3 comes first in the table; satiety 2
            // accepts row 2 alone. A satiety outside 0 to 3 matches no row and ends in null.
            if ((s == 0 && icon.sub_attribute >= 1 && icon.sub_attribute <= 3) ||
                (s >= 1 && s <= 3 && icon.sub_attribute == static_cast<std::uint32_t>(s))) {
                return icon.filename.c_str();
            }
            break;
        }
        default:
            return icon.filename.c_str();
        }
    }
    return nullptr;
}

// Both outputs are required and are written only on success. With max_level 5, level 4 gives next
// level 5, while level 5 is refused.
bool cGameManager::GetEnhancementInfo(std::uint32_t itemId, std::uint16_t level, std::uint32_t* materialId,
                                      std::uint16_t* nextLevel) const
{
    if (!materialId || !nextLevel) {
        return false;
    }
    auto item = FindRow(m_items, [&](const ItemInfo& r) { return r.id == itemId; });
    if (item == m_items.end() || level >= item->max_level) {
        return false;
    }
    // The material does not depend on the item: it is the first row in the table that carries the
    // material bit.
    auto material =
        FindRow(m_items, [](const ItemInfo& r) { return (r.attribute & kItemAttrEnhancementMaterial) != 0; });
    if (material == m_items.end()) {
        return false;
    }
    *materialId = material->id;
    *nextLevel = static_cast<std::uint16_t>(level + 1);
    return true;
}

// Zero also means that the item has no making row, so it does not prove that the item can be made
// at once.
std::uint32_t cGameManager::GetMakingTime(std::uint32_t itemId) const
{
    auto it = FindRow(m_makingItems, [&](const MakingItemInfo& r) { return r.item_id == itemId; });
    return it == m_makingItems.end() ? 0 : it->making_time;
}

// One order sheet can own several rows; they are returned in table order. An unknown sheet gives
// true with an empty list.
bool cGameManager::GetOrderItemSet(std::uint32_t orderSheetId, std::vector<OrderItemSet>& out) const
{
    out.clear();
    for (const OrderItemSet& r : m_orderItemSets) {
        if (r.order_sheet_id == orderSheetId) {
            out.push_back(r);
        }
    }
    return true;
}

bool cGameManager::IsCostumeItem(std::uint32_t itemId) const
{
    return FindRow(m_costumes, [&](const CostumeItemInfo& r) { return r.item_id == itemId; }) != m_costumes.end();
}

bool cGameManager::GetCostumeItemInfo(std::uint32_t itemId, CostumeItemInfo& out) const
{
    auto it = FindRow(m_costumes, [&](const CostumeItemInfo& r) { return r.item_id == itemId; });
    if (it == m_costumes.end()) {
        return false;
    }
    out = *it;
    return true;
}

const char16_t* cGameManager::GetCostumeIconFile(std::uint32_t itemId) const
{
    auto it = FindRow(m_costumes, [&](const CostumeItemInfo& r) { return r.item_id == itemId; });
    return it == m_costumes.end() ? nullptr : it->icon_file_name;
}

const char16_t* cGameManager::GetCostumeDyeFile(std::uint32_t itemId) const
{
    auto it = FindRow(m_costumes, [&](const CostumeItemInfo& r) { return r.item_id == itemId; });
    return it == m_costumes.end() ? nullptr : it->dye_file_name;
}

// The list receives exactly one file name. It is cleared after the row is found, so an unknown
// item leaves the caller's list as it was.
bool cGameManager::GetCostumeImageFiles(std::uint32_t itemId, std::vector<std::u16string>& out) const
{
    auto it = FindRow(m_costumes, [&](const CostumeItemInfo& r) { return r.item_id == itemId; });
    if (it == m_costumes.end()) {
        return false;
    }
    out.clear();
    out.emplace_back(it->img_file_name);
    return true;
}

// The other pet getters below, except GetPetStat, search through this method. The manager keeps
// ownership of the returned row; index is optional and is written only when the type is found.
const PetInfo* cGameManager::FindPetInfo(std::uint16_t type, std::size_t* index) const
{
    for (std::size_t i = 0; i < m_pets.size(); ++i) {
        if (m_pets[i]->type == type) {
            if (index) {
                *index = i;
            }
            return m_pets[i].get();
        }
    }
    return nullptr;
}

// Hands out a copy, which stays usable when the table changes, unlike the pointer from
// FindPetInfo.
bool cGameManager::GetPetInfo(std::uint16_t type, PetInfo& out) const
{
    const PetInfo* pet = FindPetInfo(type);
    if (!pet) {
        return false;
    }
    out = *pet;
    return true;
}

bool cGameManager::GetPetCost(std::uint16_t type, std::uint16_t& out) const
{
    const PetInfo* pet = FindPetInfo(type);
    if (!pet) {
        return false;
    }
    out = pet->cost;
    return true;
}

bool cGameManager::GetPetAttribute(std::uint16_t type, std::uint32_t& out) const
{
    // Zeroed before the search, so a miss leaves 0 here, whereas GetPetCost and GetPetName leave
    // out untouched.
    out = 0;
    const PetInfo* pet = FindPetInfo(type);
    if (!pet) {
        return false;
    }
    out = static_cast<std::uint32_t>(pet->attribute);
    return true;
}

bool cGameManager::GetPetName(std::uint16_t type, std::u16string& out) const
{
    const PetInfo* pet = FindPetInfo(type);
    if (!pet) {
        return false;
    }
    out = pet->name;
    return true;
}

// Stats live in a table of their own, so finding a type with FindPetInfo does not promise that it
// has stats.
bool cGameManager::GetPetStat(std::uint16_t type, PetStatInfo& out) const
{
    auto it = FindRow(m_petStats, [&](const PetStatInfo& r) { return r.type == type; });
    if (it == m_petStats.end()) {
        return false;
    }
    out = *it;
    return true;
}

// The number at the end of each file name does not follow the order of the cases, so it cannot be
// computed from kind. Another kind returns false with an empty out.
bool cGameManager::GetSeekElementalFile(int kind, std::u16string& out) const
{
    // The element pictures the game ships (one set, also the adventure's);
    // a second set in another sprite format was never drawn.
    out.clear();
    switch (kind) {
    case kAttributeWater:
        out = u"ResourceFiles/Adventure/seek_elemental2_2.lsf";
        return true;
    case kAttributeRock:
        out = u"ResourceFiles/Adventure/seek_elemental2_3.lsf";
        return true;
    case kAttributeFire:
        out = u"ResourceFiles/Adventure/seek_elemental2_1.lsf";
        return true;
    default:
        return false;
    }
}

bool cGameManager::CheckRegionID(std::uint16_t regionId) const
{
    return FindRow(m_regions, [&](const RegionInfo& r) { return r.id == regionId; }) != m_regions.end();
}

bool cGameManager::GetRegionInfo(std::uint16_t regionId, RegionInfo& out) const
{
    auto it = FindRow(m_regions, [&](const RegionInfo& r) { return r.id == regionId; });
    if (it == m_regions.end()) {
        return false;
    }
    out = *it;
    return true;
}

bool cGameManager::GetDragonHabitat(std::uint32_t habitatId, HabitatInfo& out) const
{
    auto it = FindRow(m_habitats, [&](const HabitatInfo& r) { return r.id == habitatId; });
    if (it == m_habitats.end()) {
        return false;
    }
    out = *it;
    return true;
}

const char16_t* cGameManager::GetHabitatName(std::uint32_t habitatId) const
{
    auto it = FindRow(m_habitats, [&](const HabitatInfo& r) { return r.id == habitatId; });
    return it == m_habitats.end() ? nullptr : it->habitat_name.c_str();
}

const char16_t* cGameManager::GetCharacterName(std::uint32_t characterId) const
{
    auto it = FindRow(m_characters, [&](const CharacterInfo& r) { return r.id == characterId; });
    return it == m_characters.end() ? u"Unknown" : it->name.c_str();
}

// Takes a row position, not the character id that GetCharacterName expects. A position past the
// end gives null.
const char16_t* cGameManager::GetCharacterFileName(std::size_t index) const
{
    return index < m_characters.size() ? m_characters[index].file_name.c_str() : nullptr;
}

bool cGameManager::GetCashShopItem(std::uint32_t id, CashShopInfo& out) const
{
    auto it = FindRow(m_cashShop, [&](const CashShopInfo& r) { return r.id == id; });
    if (it == m_cashShop.end()) {
        return false;
    }
    out = *it;
    return true;
}

bool cGameManager::GetGoldShopItem(std::uint32_t id, GoldShopInfo& out) const
{
    auto it = FindRow(m_goldShop, [&](const GoldShopInfo& r) { return r.id == id; });
    if (it == m_goldShop.end()) {
        return false;
    }
    out = *it;
    return true;
}

bool cGameManager::GetLotteryMachineInfo(std::uint32_t id, LotteryMachineInfo& out) const
{
    auto it = FindRow(m_lotteryMachines, [&](const LotteryMachineInfo& r) { return r.id == id; });
    if (it == m_lotteryMachines.end()) {
        return false;
    }
    out = *it;
    return true;
}

bool cGameManager::GetCultivationList(std::uint32_t id, CultivationInfo& out) const
{
    auto it = FindRow(m_cultivation, [&](const CultivationInfo& r) { return r.id == id; });
    if (it == m_cultivation.end()) {
        return false;
    }
    out = *it;
    return true;
}

bool cGameManager::GetDeckInfoByID(std::uint16_t deckId, DeckInfo& out) const
{
    auto it = FindRow(m_decks, [&](const DeckInfo& r) { return r.id == deckId; });
    if (it == m_decks.end()) {
        return false;
    }
    out = *it;
    return true;
}

// index receives the deck's position in m_decks, not its id. It may be null when only the
// existence matters, and it is left alone on a miss.
bool cGameManager::CheckDeckID(std::uint16_t deckId, std::size_t* index) const
{
    auto it = FindRow(m_decks, [&](const DeckInfo& r) { return r.id == deckId; });
    if (it == m_decks.end()) {
        return false;
    }
    if (index) {
        *index = static_cast<std::size_t>(it - m_decks.begin());
    }
    return true;
}

// Erases in place and keeps the order of the rest: what remains are the filled slots of this deck.
void cGameManager::FilterDeckEntries(std::uint16_t deckId, std::vector<DeckSlot>& entries) const
{
    std::erase_if(
        entries, [&](const DeckSlot& s) { return static_cast<std::uint16_t>(s.deck_id) != deckId || s.is_empty != 0; });
}

const char16_t* cGameManager::GetSkillName(std::size_t index) const
{
    return index < m_skills.size() ? m_skills[index].skill_name.c_str() : nullptr;
}

// A position past the end gives 0, the same answer as a skill without a cool time.
std::uint32_t cGameManager::GetSkillCoolTime(std::size_t index) const
{
    return index < m_skills.size() ? m_skills[index].cool_time : 0;
}

// Takes the first or the last row without comparing values, so it is a lower or upper bound only
// while the table is sorted by cleanliness. GetLoyaltyBound relies on the order in the same way.
std::int16_t cGameManager::GetCleanlinessBound(int last) const
{
    if (m_nurturing.empty()) {
        return 0;
    }
    return last ? m_nurturing.back().cleanliness : m_nurturing.front().cleanliness;
}

std::int16_t cGameManager::GetLoyaltyBound(int last) const
{
    if (m_nurturing.empty()) {
        return 0;
    }
    return last ? m_nurturing.back().loyalty : m_nurturing.front().loyalty;
}

// Joins the names of the conditions whose bits are in mask, in table order. With rows for bits 1
// and 4, mask 5 gives both names separated by a comma.
bool cGameManager::GetHealthNames(std::uint32_t mask, std::u16string& out) const
{
    out.clear();
    bool any = false;
    for (const HealthInfo& h : m_health) {
        if (h.attr & mask) {
            if (any) {
                out += u", ";
            }
            out += h.name;
            any = true;
        }
    }
    // A row with attr 0 can never pass the bit test above, so the name for the healthy state is
    // looked up separately. This also covers mask 0.
    if (!any) {
        auto healthy = FindRow(m_health, [](const HealthInfo& h) { return h.attr == 0; });
        if (healthy != m_health.end()) {
            out += healthy->name;
        }
    }
    return true;
}

// Cure times add up: mask 5 over rows with bit 1 taking 30 and bit 4 taking 60 gives 90. Mask 0
// gives 0.
std::uint32_t cGameManager::GetCureTime(std::uint32_t mask) const
{
    std::uint32_t total = 0;
    for (const HealthInfo& h : m_health) {
        if (h.attr & mask) {
            total += h.cure_time;
        }
    }
    return total;
}

std::uint32_t cGameManager::GetRequiredExp(std::uint8_t assistant, std::uint32_t level) const
{
    // Assistants may go up to the number of loaded level rows; otherwise level 1 is the last one
    // with a requirement, and level 2 already gives 0.
    const std::uint64_t limit = assistant ? m_assistantLevels.size() : 1;
    if (level > limit) {
        return 0;
    }
    if (!assistant) {
        return 86400;
    }
    const std::int64_t l = level;
    const std::int64_t sq = (l - 1) * (l - 1);
    // For level 5, sq is 16 and the bracket 16 - 105 + 178 = 89, so the result is 89 * 16 / 10 =
    // 142 after rounding down. Level 1 gives 0.
    return static_cast<std::uint32_t>(static_cast<std::int32_t>((sq - 21 * l + 178) * sq / 10));
}

bool cGameManager::GetAssistantLevelStat(std::uint32_t level, AssistantLevelStat& out) const
{
    // Levels count from 1 and rows from 0. Level 0 has to be refused here because level - 1 would
    // wrap around.
    if (level == 0 || level > m_assistantLevels.size()) {
        return false;
    }
    out = m_assistantLevels[level - 1];
    return true;
}

// Levels below 2 share the minimum of 1000; from there the price grows by 1000 a level, so level 3
// costs 3000.
std::int32_t cGameManager::GetClearJewelGold(const ItemInfo& item)
{
    return item.limited_level < 2 ? 1000 : item.limited_level * 1000;
}

// The result is empty both when the query fails and when it finds no font.
std::string cGameManager::GetFontFile(int /*fontStyle*/, int fontType)
{
    std::string file;
    if (!QueryFontFile(static_cast<std::int32_t>(m_languageId), fontType, file)) {
        return {};
    }
    return file;
}

// Builds the name without looking whether the file exists: event 12 gives Events/event_12.pest.
std::u16string cGameManager::GetEventFilePath(std::uint32_t eventId)
{
    return u"Events/event_" + ToU16(eventId) + u".pest";
}

} // namespace Lumra
