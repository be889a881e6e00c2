// Cultivation plots: harvesting them and raising their level.
#include "server/session/BrisaleSession.h"
#include "gamedata/ReplyCodes.h"

#include "framework/GameClock.h"
#include "framework/SingleTone.h"
#include "framework/StdPacket.h"
#include "gamedata/GameManager.h"
#include "gamedata/messages/CultivationMessages.h"
#include "server/db/DBConventions.h"
#include "server/db/DBCultivation.h"
#include "server/session/PlayerChange.h"
#include "server/user/BrisaleUser.h"

#include <algorithm>
#include <cstdint>
#include <vector>

namespace Lumra {

namespace {

// The character's plot with the id; the plot lookup by id alone answers a
// plot the character lacks with an empty record, so the list decides.
bool FindPlot(const cBrisaleUser& user, std::uint32_t plotId, CultivationState& out)
{
    // Reads the character's whole plot list and searches it by id. A failed read and an id not in
    // the list both give false, and out is then left untouched.
    std::vector<CultivationState> plots;
    if (!DB::GetAllUserCultivationList(user.GetUserId(), user.GetServerNum(), user.GetSlotNum(), plots)) {
        return false;
    }
    auto it = std::find_if(plots.begin(), plots.end(), [&](const CultivationState& p) { return p.id == plotId; });
    if (it == plots.end()) {
        return false;
    }
    out = *it;
    return true;
}

// The character's plot and the kind growing on it: 0, else the refusal code.
std::uint32_t FindPlotAndKind(const cBrisaleUser* user, std::uint32_t plotId, CultivationState& plot,
                              CultivationInfo& kind)
{
    // The plot must be found first, because its cultivation_list_id is the key for the kind. A
    // null user and a plot the character lacks get the same code.
    if (user == nullptr || !FindPlot(*user, plotId, plot)) {
        return eBRPE_INVALID_VALUE;
    }
    if (!cSingleTone<cGameManager>::GetInstance()->GetCultivationList(plot.cultivation_list_id, kind)) {
        return eBRPE_PROCESS_ERROR;
    }
    return 0;
}

} // namespace

// Harvests a plot in one of two ways: wait 0 pays complete_gold to skip the growth check, and
// other values need a plot that has grown. All refusals with their own code come before the
// transaction, so nothing has been changed when they are sent.
bool cBrisaleSession::GetCultivationReq(cStdPacket& request, Msg::GetCultivationReq& body)
{
    const std::uint32_t plotId = body.plot_id;
    const std::uint8_t wait = body.wait;
    CultivationState plot;
    CultivationInfo kind;
    if (const std::uint32_t refused = FindPlotAndKind(m_user, plotId, plot, kind); refused != 0) {
        return Fail(request, refused);
    }
    if (wait == 0) {
        if (m_user->GetPlayerInfo().gold < kind.complete_gold) {
            return Fail(request, eBRPE_NOT_ENOUGH_GOLD);
        }
    } else {
        // Wide arithmetic: a start clock near the top of the range must not wrap.
        const std::int64_t elapsed = static_cast<std::int64_t>(timeGetTime()) - plot.growth_clock;
        // A plot marked grown skips the clock. Otherwise the reply carries the share of the delay
        // that has passed: with a delay of 600 and 150 elapsed it is 0.25. A start clock ahead of
        // now counts as 0 elapsed, and the test for a zero delay avoids dividing by it.
        if (plot.grown == 0 && elapsed < static_cast<std::int64_t>(kind.delay)) {
            const float share =
                kind.delay == 0 ? 1.0f
                                : std::clamp(static_cast<float>(
                                                 static_cast<double>(std::max<std::int64_t>(elapsed, 0)) / kind.delay),
                                             0.0f, 1.0f);
            cStdPacket reply = BeginFailure(request, eBRPE_OUT_OF_STEP);
            Msg::GetCultivationNotReady{share}.Write(reply);
            SendReply(reply);
            return false;
        }
    }
    // A level the kind has no harvest count for cannot be harvested.
    if (plot.level == 0 || plot.level > kind.info.size() || kind.info[plot.level - 1] == 0 ||
        kind.info[plot.level - 1] > 0xFFFF) {
        return Fail(request, eBRPE_PROCESS_ERROR);
    }
    // Levels count from 1, so level 3 reads info[2]. The bounds tested above keep the index valid
    // and let the count fit 16 bits.
    const auto count = static_cast<std::uint16_t>(kind.info[plot.level - 1]);
    if (!m_user->CheckInventorySpace(kind.item_id, count)) {
        return Fail(request, eBRPE_INVENTORY_FULL);
    }

    InvenSlot item;
    item.item_id = kind.item_id;
    item.count = count;
    item.dyeing_color = kUndyedColor;
    // The steps run in order and stop at the first failure: gold, then item, then the plot's
    // stored time. Gold is spent only when wait is 0 and the price is above zero.
    if (!ChangePlayerInTransaction(*m_user, [&] {
            return (wait != 0 || kind.complete_gold <= 0 || m_user->SpentGold(kind.complete_gold)) &&
                   m_user->PushItem(item) &&
                   DB::UpdateUserCultivationTime(m_user->GetUserId(), m_user->GetServerNum(), m_user->GetSlotNum(),
                                                 plotId);
        })) {
        return Fail(request, eBRPE_PROCESS_ERROR);
    }
    const PlayerInfo& player = m_user->GetPlayerInfo();
    return SendAnswer(request, Msg::GetCultivationAns{player.gold, player.inventory});
}

// Raises a plot's level for upgrade_gold. Gold is tested before the level limit, so a character
// short of gold gets that refusal even for a plot already at the top.
bool cBrisaleSession::UpgradeCultivationSystemReq(cStdPacket& request, Msg::UpgradeCultivationSystemReq& body)
{
    const std::uint32_t plotId = body.plot_id;
    CultivationState plot;
    CultivationInfo kind;
    if (const std::uint32_t refused = FindPlotAndKind(m_user, plotId, plot, kind); refused != 0) {
        return Fail(request, refused);
    }
    if (m_user->GetPlayerInfo().gold < kind.upgrade_gold) {
        return Fail(request, eBRPE_NOT_ENOUGH_GOLD);
    }
    // The number of harvest counts is also the highest level. With five entries, level 4 may still
    // rise to 5, which harvesting reads as info[4], while level 5 is refused.
    if (plot.level >= kind.info.size()) {
        return Fail(request, eBRPE_NOTHING_TO_DO);
    }

    // A price of zero or less skips the payment. If spending fails, the stored level is not
    // touched.
    if (!ChangePlayerInTransaction(*m_user, [&] {
            return (kind.upgrade_gold <= 0 || m_user->SpentGold(kind.upgrade_gold)) &&
                   DB::UpgradeUserCultivationList(m_user->GetUserId(), m_user->GetServerNum(), m_user->GetSlotNum(),
                                                  plotId);
        })) {
        return Fail(request, eBRPE_PROCESS_ERROR);
    }
    // Gold is read again here so that the answer shows the amount left after payment.
    return SendAnswer(request, Msg::UpgradeCultivationSystemAns{m_user->GetPlayerInfo().gold});
}

} // namespace Lumra
