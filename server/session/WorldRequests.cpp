// World map regions, the daily attendance reward and the pet book.
#include "server/session/BrisaleSession.h"

#include "framework/Log.h"
#include "framework/StdPacket.h"
#include "gamedata/ReplyCodes.h"
#include "gamedata/SharedRecords.h"
#include "gamedata/messages/WorldMessages.h"
#include "server/db/DBAccounts.h"
#include "server/db/DBArena.h"
#include "server/db/DBConventions.h"
#include "server/db/DBInventory.h"
#include "server/db/DBMail.h"
#include "server/db/DBPetBook.h"
#include "server/user/BrisaleUser.h"

#include <algorithm>
#include <cstdint>
#include <utility>
#include <vector>

namespace Lumra {

namespace {

// An entry whose kind is neither of these two is passed over without an error.
constexpr std::uint8_t kRewardMoney = 0;
constexpr std::uint8_t kRewardItem = 1;

} // namespace

bool cBrisaleSession::LoadLocalListReq(cStdPacket& request)
{
    cBrisaleUser* user = m_user;
    if (user == nullptr) {
        return Fail(request, eBRPE_INVALID_VALUE);
    }
    std::vector<RegionTimeInfo> regions;
    if (!DB::LoadUserLocalList(user->GetUserId(), user->GetServerNum(), user->GetSlotNum(), regions)) {
        return Fail(request, eBRPE_PROCESS_ERROR);
    }
    return SendAnswer(request, Msg::LoadLocalListAns{std::move(regions)});
}

// Pays the reward of the day reported by CheckCompOfEveryDay as one mail from the character to
// itself. The transaction opens only once the character is known to be due and the reward is
// loaded.
bool cBrisaleSession::GetCompOfEveryDayReq(cStdPacket& request)
{
    cBrisaleUser* user = m_user;
    if (user == nullptr) {
        return Fail(request, eBRPE_INVALID_VALUE);
    }
    const std::uint32_t userId = user->GetUserId();
    const std::uint16_t serverNum = user->GetServerNum();
    const std::uint16_t slotNum = user->GetSlotNum();

    bool due = false;
    std::uint8_t day = 0;
    std::uint32_t elapsedMs = 0;
    if (!DB::CheckCompOfEveryDay(userId, serverNum, slotNum, due, day, elapsedMs)) {
        return Fail(request, eBRPE_PROCESS_ERROR);
    }
    if (!due) {
        return Fail(request, eBRPE_WRONG_STATE);
    }
    CompOfEveryDayInfo reward;
    if (!DB::GetCompOfEveryDay(day, reward)) {
        return Fail(request, eBRPE_PROCESS_ERROR);
    }

    // The created items, the mail and the attendance mark stand or fall together, so a failure
    // cannot leave items without their mail or a paid reward without its mark.
    DB::cTransaction transaction;
    if (!transaction.IsActive()) {
        return Fail(request, eBRPE_PROCESS_ERROR);
    }
    // Money sums: gold, cash, token by the entry's currency id.
    std::int64_t money[3] = {};
    std::vector<std::uint64_t> items;
    for (const CompOfEveryDayReward& entry : reward.rewards) {
        if (entry.kind == kRewardItem) {
            // Only the low 16 bits count: a second_value of 0x10005 creates 5 items.
            const std::uint32_t count = entry.second_value & 0xFFFF;
            if (!DB::CreatePCItem(userId, serverNum, slotNum, entry.first_value, 0, kUndyedColor, count, items)) {
                transaction.Rollback();
                return Fail(request, eBRPE_PROCESS_ERROR);
            }
        } else if (entry.kind == kRewardMoney && entry.first_value < 3) {
            // first_value is the index into money, which the condition above keeps below 3.
            // Entries of one currency add up: 100 and 50 for index 1 give 150.
            money[entry.first_value] += entry.second_value;
        }
    }
    // The sums are kept in 64 bits and capped here to fit 32: 3000000000 becomes 2147483647
    // instead of wrapping to a negative amount.
    auto amount = [](std::int64_t v) { return static_cast<std::int32_t>(std::min<std::int64_t>(v, INT32_MAX)); };
    std::uint32_t mailCount = 0;
    // The order counts: || stops at the first failure, the mail count is read after the mail is
    // added so that it can include it, and Commit runs only when the calls before it succeeded.
    if (!DB::AddMailBox(serverNum, userId, slotNum, userId, slotNum, amount(money[0]), amount(money[1]),
                        amount(money[2]), items) ||
        !DB::GetMailCount(serverNum, userId, slotNum, mailCount, false) ||
        !DB::UpdateAttendanceOfPCInfo(userId, serverNum, slotNum) || !transaction.Commit()) {
        transaction.Rollback();
        return Fail(request, eBRPE_PROCESS_ERROR);
    }
    // Memory follows only after the commit, so a rolled-back reward leaves the user's mail count
    // as it was.
    user->SetMailCount(mailCount);

    return SendAnswer(request, Msg::GetCompOfEveryDayAns{SinceFourToday(elapsedMs), mailCount});
}

bool cBrisaleSession::GetBookInfoReq(cStdPacket& request)
{
    cBrisaleUser* user = m_user;
    if (user == nullptr) {
        return Fail(request, eBRPE_INVALID_VALUE);
    }
    std::vector<std::uint16_t> types;
    if (!DB::GetBookInfoReq(user->GetUserId(), user->GetServerNum(), user->GetSlotNum(), types)) {
        return Fail(request, eBRPE_PROCESS_ERROR);
    }
    return SendAnswer(request, Msg::GetBookInfoAns{std::move(types)});
}

} // namespace Lumra
