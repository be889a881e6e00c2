// Display texts built from the text table in the shared text stream.

#include "gamedata/GameManager.h"

#include "framework/StringUtil.h"
#include "framework/Text.h"

namespace Lumra {

namespace {
// Keys into the text table. FormatInto fills the chosen text with the arguments that follow it, so
// changing a text's placeholders means changing the matching call below.
enum : std::uint32_t {
    kTextGold = 306,
    kTextCash = 307,
    kTextPrice = 2000, // the sell button's word (316) reads wrong as a buying price
    kTextMakingCaption = 1517,
    kTextSellPrice = 1518,
    kTextItemDetail = 1519,
    kTextEggDesc = 1520,
    kTextHabitatDesc = 1521,
    kTextCashShopDesc = 1522,
    kTextGoldShopDesc = 1523,
};

// Constructing a std::u16string from a null pointer is undefined, so a missing text becomes an
// empty one before it reaches a string.
const char16_t* OrEmpty(const char16_t* text)
{
    return text ? text : u"";
}
} // namespace

bool cGameManager::GetMakingItemCaption(std::uint32_t itemId, std::u16string& out)
{
    // An unknown item reads as "Unknown", as its name does everywhere else.
    return FormatInto(out, kTextMakingCaption, GetItemName(itemId));
}

// The short form gives the same text as GetMakingItemCaption for a known item, but an unknown item
// returns false here instead of reading as a placeholder name.
bool cGameManager::GetItemDescText(std::uint32_t itemId, bool sell, bool detailed, std::u16string& out)
{
    ItemInfo item;
    if (!GetItemInfo(itemId, item, sell)) {
        return false;
    }
    if (!detailed) {
        return FormatInto(out, kTextMakingCaption, item.name);
    }
    std::uint32_t currency = kTextGold;
    std::int32_t price = 0;
    if (item.gold != 0) {
        // Gold 500 and cash 0 shows 500 with the gold word; gold 0 and cash 30 shows 30 with the
        // cash word. A row priced in both, or in neither, shows 0 with the gold word.
        price = item.cash != 0 ? 0 : item.gold;
    } else if (item.cash != 0) {
        currency = kTextCash;
        price = item.cash;
    }
    const std::u16string label = OrEmpty(GetString(sell ? kTextSellPrice : kTextPrice));
    return FormatInto(out, kTextItemDetail, std::u16string(item.name), label, FormatThousands(price),
                      std::u16string(OrEmpty(GetString(currency))));
}

bool cGameManager::GetEggDescText(std::uint16_t petType, std::u16string& out)
{
    std::u16string name;
    GetPetName(petType, name);
    // A type without a name does not end the call: the text is built from whatever GetPetName left
    // in name, which starts empty.
    return FormatInto(out, kTextEggDesc, name);
}

bool cGameManager::GetHabitatDescText(std::uint32_t habitatId, std::u16string& out)
{
    // A null name yields the text with an empty name, not a false result.
    return FormatInto(out, kTextHabitatDesc, OrEmpty(GetHabitatName(habitatId)));
}

bool cGameManager::GetCashShopDescText(std::uint32_t id, std::u16string& out)
{
    CashShopInfo row;
    // The && stops at a missing row, so out keeps its old content and the zeroed row is never
    // formatted.
    return GetCashShopItem(id, row) && FormatInto(out, kTextCashShopDesc, row.money, FormatThousands(row.cash));
}

bool cGameManager::GetGoldShopDescText(std::uint32_t id, std::u16string& out)
{
    GoldShopInfo row;
    return GetGoldShopItem(id, row) && FormatInto(out, kTextGoldShopDesc, row.money, FormatThousands(row.gold));
}

bool cGameManager::GetEnhancementText(std::uint32_t, std::uint16_t, std::u16string& out)
{
    out.clear();
    return true;
}

} // namespace Lumra
