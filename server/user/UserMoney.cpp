#include "server/user/BrisaleUser.h"

#include "server/db/DBConventions.h"
#include "server/db/DBInventory.h"
#include "server/user/UserFail.h"

namespace Lumra {

namespace {

enum eCurrency { kGold, kCash, kToken };

const char16_t* const kSaveNames[] = {u"SaveGold", u"SaveCash", u"SaveToken"};
const char16_t* const kSpentNames[] = {u"SpentGold", u"SpentCash", u"SpentToken"};

} // namespace

// Adds a signed change to one currency, database first. The statement keeps
// the stored value within 0..cap; a change it rejected is a failure, so memory
// never moves without the row.
bool cBrisaleUser::AddMoney(int currency, std::int32_t change)
{
    const char16_t* name = change >= 0 ? kSaveNames[currency] : kSpentNames[currency];
    std::int32_t* held = currency == kGold   ? &m_playerInfo.gold
                         : currency == kCash ? &m_userInfo.cash
                                             : &m_playerInfo.token;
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
    if (amount < 0) {
        return UserFail(u"SaveGold", u"negative");
    }
    return amount == 0 || AddMoney(kGold, amount);
}

bool cBrisaleUser::SpentGold(std::int32_t amount)
{
    if (amount < 0) {
        return UserFail(u"SpentGold", u"negative");
    }
    return amount == 0 || AddMoney(kGold, -amount);
}

bool cBrisaleUser::SaveCash(std::int32_t amount)
{
    if (amount < 0) {
        return UserFail(u"SaveCash", u"negative");
    }
    return amount == 0 || AddMoney(kCash, amount);
}

bool cBrisaleUser::SpentCash(std::int32_t amount)
{
    if (amount < 0) {
        return UserFail(u"SpentCash", u"negative");
    }
    return amount == 0 || AddMoney(kCash, -amount);
}

bool cBrisaleUser::SaveToken(std::int32_t amount)
{
    if (amount < 0) {
        return UserFail(u"SaveToken", u"negative");
    }
    return amount == 0 || AddMoney(kToken, amount);
}

bool cBrisaleUser::SpentToken(std::int32_t amount)
{
    if (amount < 0) {
        return UserFail(u"SpentToken", u"negative");
    }
    return amount == 0 || AddMoney(kToken, -amount);
}

} // namespace Lumra
