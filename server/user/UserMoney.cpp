/*
 * Raises and lowers a user's gold, cash and token. The six public methods pass a currency and a
 * direction to MoveMoney, which checks the amount, writes the change to the database and then
 * updates the value in memory. Amounts are never negative; the direction alone decides the sign.
 */
#include "server/user/BrisaleUser.h"

#include "server/db/DBConventions.h"
#include "server/db/DBInventory.h"
#include "server/user/UserFail.h"

namespace Lumra {

namespace {

// The values index the two name tables below, so all three must keep the same order.
enum eCurrency { kGold, kCash, kToken };

const char16_t* const kSaveNames[] = {u"SaveGold", u"SaveCash", u"SaveToken"};
const char16_t* const kSpentNames[] = {u"SpentGold", u"SpentCash", u"SpentToken"};

} // namespace

// Adds a signed change to one currency, database first. The statement keeps
// the stored value within 0..cap; a change it rejected is a failure, so memory
// never moves without the row.
bool cBrisaleUser::MoveMoney(int currency, std::int32_t amount, bool spend)
{
    const char16_t* name = spend ? kSpentNames[currency] : kSaveNames[currency];
    if (amount < 0) {
        return UserFail(name, u"negative");
    }
    if (amount == 0) {
        return true;
    }
    // Negating is well defined here because negative amounts, including the lowest 32-bit value,
    // were refused above.
    const std::int32_t change = spend ? -amount : amount;
    std::int32_t* held = currency == kGold   ? &m_playerInfo.gold
                         : currency == kCash ? &m_userInfo.cash
                                             : &m_playerInfo.token;
    // Added in 64 bits so that the range check sees the true sum: 2,000,000,000 + 500,000,000
    // would overflow 32 bits.
    const std::int64_t result = static_cast<std::int64_t>(*held) + change;
    if (result < 0 || result > DB::kMoneyCap) {
        return UserFail(name, u"range");
    }
    bool applied = false;
    bool ran = false;
    switch (currency) {
    case kGold:
        ran = DB::SetAddGold(m_userInfo.id, m_serverNum, m_slotNum, change, &applied);
        break;
    case kCash:
        // Cash is stored per user, so unlike gold and token it takes no server or character slot.
        ran = DB::SetAddCash(m_userInfo.id, change, &applied);
        break;
    default:
        ran = DB::SetAddToken(m_userInfo.id, m_serverNum, m_slotNum, change, &applied);
        break;
    }
    if (!ran || !applied) {
        return UserFail(name, u"write");
    }
    *held = static_cast<std::int32_t>(result);
    return true;
}

bool cBrisaleUser::SaveGold(std::int32_t amount)
{
    return MoveMoney(kGold, amount, false);
}

bool cBrisaleUser::SpentGold(std::int32_t amount)
{
    return MoveMoney(kGold, amount, true);
}

bool cBrisaleUser::SaveCash(std::int32_t amount)
{
    return MoveMoney(kCash, amount, false);
}

bool cBrisaleUser::SpentCash(std::int32_t amount)
{
    return MoveMoney(kCash, amount, true);
}

bool cBrisaleUser::SaveToken(std::int32_t amount)
{
    return MoveMoney(kToken, amount, false);
}

bool cBrisaleUser::SpentToken(std::int32_t amount)
{
    return MoveMoney(kToken, amount, true);
}

} // namespace Lumra
