// The situation report: what the character's gatherings are doing.
#include "server/session/BrisaleSession.h"

#include "framework/GameClock.h"
#include "framework/SingleTone.h"
#include "framework/StdPacket.h"
#include "gamedata/FormatText.h"
#include "gamedata/GameManager.h"
#include "gamedata/ReplyCodes.h"
#include "gamedata/messages/AdventureMessages.h"
#include "server/db/DBAssistant.h"
#include "server/db/DBGather.h"
#include "server/db/DBHabitats.h"
#include "server/db/DBItemMaking.h"
#include "server/user/BrisaleUser.h"

#include <algorithm>
#include <cstdint>
#include <iterator>
#include <string>
#include <vector>

namespace Lumra {

namespace {

// The line is shown in a fixed buffer of 256 units, its terminating 0 included.
constexpr std::size_t kReportLineUnits = 256;
// Turns the stored period into the reply's unit: 30 minutes become 1800000 ms.
constexpr std::uint32_t kMsPerMinute = 60000;

// "<region> 지역 채집 (<assistant>, <dragon>)"; false when it would not fit.
bool FormatRegionGatherText(std::u16string& out, std::uint16_t regionId, std::u16string_view assistantName,
                            std::u16string_view dragonName)
{
    cTextStream text;
    // size() leaves out the terminating 0, so 255 units is the longest line accepted; 256 would
    // leave no room for it. `out` is untouched on false.
    if (!FormatText(text, u"%d \uC9C0\uC5ED \uCC44\uC9D1 (%s, %s)", regionId, assistantName, dragonName) ||
        text.str().size() >= kReportLineUnits) {
        return false;
    }
    out = text.str();
    return true;
}

// Seconds since the gathering began, from the start the database read gave
// on the game clock (exact within the clock's range).
std::uint32_t ElapsedSeconds(const GatherState& gather)
{
    const std::uint64_t now = timeGetTime();
    // A start ahead of the clock counts as no time passed; the unsigned subtraction would
    // otherwise wrap to a huge value.
    const std::uint64_t since = now >= gather.start_clock ? now - gather.start_clock : 0;
    // Whole seconds, rounded down: 2999 ms give 2.
    return static_cast<std::uint32_t>(since / 1000);
}

} // namespace

// Reads the states from the database, then builds one line per gathering, in the order the rows
// came. A character with no gatherings gets a successful reply without lines.
bool cBrisaleSession::GetReportListReq(cStdPacket& request)
{
    cBrisaleUser& user = *m_user;
    const std::uint32_t userId = user.GetUserId();
    const std::uint16_t server = user.GetServerNum();
    const std::uint16_t slot = user.GetSlotNum();
    std::vector<GatherState> gathers;
    std::vector<ItemMakingState> making;
    std::vector<CureState> assistantCures;
    std::vector<CureState> dragonCures;
    std::vector<AssistantInfo> assistants;
    std::vector<DragonInfo> dragons;
    // Every state the report stands on must be readable, though only the
    // gatherings are listed.
    if (!DB::GetGather(userId, server, slot, gathers) || !DB::GetMakingItemState(userId, server, slot, making) ||
        !DB::GetAssistantCureState(userId, server, slot, assistantCures) ||
        !DB::GetDragonCureState(userId, server, slot, dragonCures) ||
        !DB::GetAssistantInfo(userId, server, slot, assistants, true, 0) ||
        !DB::GetDragonInfo(userId, server, slot, dragons, true, 0)) {
        return Fail(request, eBRPE_PROCESS_ERROR);
    }
    const cGameManager& game = *cSingleTone<cGameManager>::GetInstance();
    Msg::GetReportListAns answer;
    for (const GatherState& gather : gathers) {
        // The assistant is looked up among the rows just read, whereas the dragon's name below
        // comes from the user object in memory.
        const auto assistant = std::find_if(assistants.begin(), assistants.end(),
                                            [&](const AssistantInfo& a) { return a.id == gather.assistant_id; });
        const std::u16string_view assistantName =
            assistant != assistants.end() ? game.GetCharacterName(assistant->char_id) : u"Unknown";
        const DragonInfo* dragon = user.FindDragonInfo(gather.dragon_id);
        // The name is a fixed array, so the copy ends at the first 0, or at the array's end when
        // there is none. A dragon that is not found gives an empty name, and its line is still
        // written.
        const std::u16string dragonName =
            dragon != nullptr ? std::u16string(std::begin(dragon->name),
                                               std::find(std::begin(dragon->name), std::end(dragon->name), u'\0'))
                              : std::u16string();
        Msg::ReportLine line;
        line.done = gather.is_done;
        line.elapsed_seconds = ElapsedSeconds(gather);
        line.period_ms = static_cast<std::uint32_t>(gather.task_period) * kMsPerMinute;
        // One line that cannot be formatted refuses the whole report, so the client never receives
        // a list with a gathering silently left out.
        if (!FormatRegionGatherText(line.text, gather.region_id, assistantName, dragonName)) {
            return Fail(request, eBRPE_PROCESS_ERROR);
        }
        answer.lines.push_back(std::move(line));
    }
    return SendLargeAnswer(request, answer);
}

} // namespace Lumra
