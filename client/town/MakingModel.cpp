/*
 * Works out the numbers and texts the making dialog shows, keeping no state of its own. Two
 * functions weigh a recipe against the player's held ingredients and gold: one gives the largest
 * count to order, the other a plain yes or no for a single item. The rest turn a progress ratio
 * into steps or percent, put a count into a text, and find an order in the player's list.
 */
#include "client/town/MakingModel.h"

#include "framework/StringUtil.h"
#include "gamedata/CommonUserData.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace Lumra {

std::int32_t LargestMakingCount(const MakingItemInfo& recipe, cCommonUserData& user, std::int32_t ceiling)
{
    // The maximum stands for "no bound found yet"; if it survives both checks, the ceiling is
    // returned.
    std::int64_t largest = std::numeric_limits<std::int64_t>::max();
    for (const MakingIngredient& ingredient : recipe.ingredients) {
        std::uint32_t held = 0;
        user.GetItemTotalCnt(ingredient.ingredient_item_id, held);
        // A recipe row never needs 0 of an ingredient; if one did it bounds nothing.
        if (ingredient.number_of_required != 0) {
            // Division rounds down: 7 held at 2 each allow 3, and 1000 gold at a price of 400 then
            // lowers that to 2.
            largest = std::min<std::int64_t>(largest, held / ingredient.number_of_required);
        }
    }
    if (recipe.price > 0) {
        largest = std::min<std::int64_t>(largest, std::max(user.GetPlayerInfo().gold, 0) / recipe.price);
    }
    if (largest == std::numeric_limits<std::int64_t>::max()) {
        return ceiling;
    }
    return std::int32_t(std::min<std::int64_t>(largest, std::numeric_limits<std::int32_t>::max()));
}

bool CanMakeRecipe(const MakingItemInfo& recipe, cCommonUserData& user)
{
    for (const MakingIngredient& ingredient : recipe.ingredients) {
        std::uint32_t held = 0;
        user.GetItemTotalCnt(ingredient.ingredient_item_id, held);
        if (held < ingredient.number_of_required) {
            return false;
        }
    }
    return recipe.price <= 0 || user.GetPlayerInfo().gold >= recipe.price;
}

std::int32_t ProgressStep(float ratio)
{
    // Adding 0.5 before the floor rounds to the nearest step: 0.252 gives 50 and 0.253 gives 51.
    return std::int32_t(std::floor(double(ratio) * 200.0 + 0.5));
}

std::int32_t ProgressPercent(float ratio)
{
    return std::int32_t(std::floor(double(ratio) * 100.0 + 0.5));
}

std::u16string FormatCountText(const char16_t* format, std::int64_t count)
{
    std::u16string text;
    if (format == nullptr) {
        return text;
    }
    bool filled = false;
    for (const char16_t* at = format; *at != u'\0'; ++at) {
        // A lone "%" at the end is copied as it is, so at[1] is never skipped past the terminator.
        if (*at != u'%' || at[1] == u'\0') {
            text += *at;
        } else if (at[1] == u'%') {
            text += u'%';
            ++at;
        } else {
            // As the text formatters do: placeholders past the one value give 0.
            text += filled ? std::u16string(u"0") : FormatThousands(count);
            filled = true;
            ++at;
        }
    }
    return text;
}

int FindMakingOrder(const cCommonUserData& user, std::uint32_t kind, std::uint32_t makingId)
{
    const std::vector<ItemMakingState>& orders = user.GetItemMakingList();
    for (std::size_t i = 0; i < orders.size(); ++i) {
        if (orders[i].local_id == kind && orders[i].making_id == makingId) {
            return int(i);
        }
    }
    return -1;
}

} // namespace Lumra
