/*
 * Keeps the player's data current between server replies. Lists arrive with a share of progress,
 * which is turned into a start time on the timeGetTime clock; later calls turn the time elapsed
 * since that start back into progress and a done flag. Update advances portraits, tutorial, item
 * making, pet motions and attendance, while stamina, gathers, free activities and nurturing move
 * through calls of their own. Several setters store their data first and then ask the view, when
 * there is one, to redraw.
 */
#include "client/core/Player.h"

#include "client/core/PacketReceiver.h"
#include "client/core/ReadReply.h"
#include "client/core/PetIdleMotion.h"
#include "client/core/TutorialWnd.h"
#include "framework/GameClock.h"
#include "framework/StdPacket.h"
#include "gamedata/GameManager.h"
#include "gamedata/messages/ItemUseMessages.h"

#include <algorithm>
#include <cmath>

namespace Lumra {

namespace {

// The tolerance absorbs float rounding, so a task counts as done from about 0.99999 on; for a
// ten-hour task that is some 360 ms before its end.
bool IsDone(float progress)
{
    return std::fabs(1.0f - progress) < 0.00001f;
}

// Start time that puts `ratio` of `durationMs` behind now; a start before the
// clock's origin pins to 0. A ratio no reply means (not a number, beyond
// [0, 1]) counts as its nearest end.
std::uint32_t StartFromRatio(std::uint32_t now, double durationMs, float ratio)
{
    // NaN is caught first because clamp would let it through, and converting it to an integer
    // below is undefined.
    const double share = std::isnan(ratio) ? 0.0 : std::clamp(static_cast<double>(ratio), 0.0, 1.0);
    // The added half makes the later cast round to the nearest millisecond. For a duration of
    // 600000, a ratio of 0.5 and now at 1000000, back is 300000.5 and the start becomes 700000.
    const double back = std::max(0.0, durationMs * share) + 0.5;
    if (!(back < static_cast<double>(now))) {
        return 0u;
    }
    return now - static_cast<std::uint32_t>(back);
}

// Elapsed over duration, clamped to [0, 1]; a zero duration is complete.
float Progress(std::uint32_t now, std::uint32_t start, std::uint64_t durationMs)
{
    if (durationMs == 0) {
        return 1.0f;
    }
    // Unsigned subtraction gives the right elapsed time even when timeGetTime has wrapped past
    // zero since the start.
    const std::uint32_t elapsed = now - start;
    const double ratio = static_cast<double>(elapsed) / static_cast<double>(durationMs);
    return static_cast<float>(std::clamp(ratio, 0.0, 1.0));
}

// The timed tasks (gathering, free activities) last their period in minutes.
template <typename Task> void AdvancePlayerTasks(std::vector<Task>& tasks)
{
    const std::uint32_t now = timeGetTime();
    for (Task& entry : tasks) {
        // A finished task is left alone, so its flag cannot drop again when the clock wraps.
        if (entry.is_done != 0) {
            continue;
        }
        // The product is taken in 64 bits; in 32 bits it would overflow from 71583 minutes on.
        entry.progress = Progress(now, entry.start_clock, std::uint64_t{entry.task_period} * 60000u);
        entry.is_done = IsDone(entry.progress) ? 1 : 0;
    }
}

// The list as the server sent it, each task's start set back on the client
// clock by the share already done.
template <typename Task> void StartPlayerTasks(std::vector<Task>& tasks, const std::vector<Task>& list)
{
    tasks = list;
    const std::uint32_t now = timeGetTime();
    for (Task& entry : tasks) {
        // Only the start is set here; the done flag stays as sent until the next advance.
        entry.start_clock = StartFromRatio(now, entry.task_period * 60000.0, entry.progress);
    }
}

} // namespace

cPlayer::cPlayer(const cGameManager* game)
    : cCommonUserData(game), m_tutorial(std::make_unique<cTutorialWnd>()), m_game(game)
{
}

cPlayer::~cPlayer()
{
    cPlayer::Release();
}

// The base class gets the same pointer, so both halves look up the same game tables.
void cPlayer::SetGameManager(const cGameManager* game)
{
    m_game = game;
    SetGameData(game);
}

// Without a view the data still changes; only the redraw is skipped.
void cPlayer::Refresh(unsigned parts)
{
    if (m_view != nullptr) {
        m_view->RefreshStatus(parts);
    }
}

// Without game tables the time is 0, which Progress reads as already complete.
std::uint32_t cPlayer::MakingTime(std::uint32_t itemId) const
{
    return m_game != nullptr ? m_game->GetMakingTime(itemId) : 0;
}

std::uint32_t cPlayer::CureTime(std::uint32_t mask) const
{
    return m_game != nullptr ? m_game->GetCureTime(mask) : 0;
}

bool cPlayer::Update()
{
    if (!UpdatePortraits()) {
        return false;
    }
    UpdateTutorial();
    UpdateRequestItem();
    for (const std::unique_ptr<PetIdleMotion>& motion : m_petMotions) {
        // A motion fails when its dragon's health or level cannot be found; that ends this update
        // before the attendance check.
        if (!motion->Update(*this)) {
            return false;
        }
    }
    const std::uint32_t now = timeGetTime();
    // Restarting the clock here measures the next day from this moment, until
    // SetAttendanceDayStart aligns it with the game day again.
    if (m_playerInfo.attendance_available == 0 && now - m_attendanceClock >= kAttendanceDayMs) {
        m_playerInfo.attendance_available = 1;
        m_attendanceClock = now;
    }
    return true;
}

bool cPlayer::Release()
{
    // When the base release fails, everything below is left as it was.
    if (!cCommonUserData::Release()) {
        return false;
    }
    ReleasePortraits();
    for (const std::unique_ptr<PetIdleMotion>& motion : m_petMotions) {
        // The records stay in the list, emptied; their Update then does nothing, and a second
        // release is harmless.
        motion->Release();
    }
    // The shop lists stay: the next character's load overwrites them.
    m_cultivation.clear();
    m_adventure = {};
    return true;
}

// ---- Stamina: one point every three minutes up to the maximum.

bool cPlayer::UpdateStamina()
{
    const std::uint32_t now = timeGetTime();
    const std::uint32_t clock = m_assistant.stamina_clock;
    // A clock at or ahead of now counts as no time passed, so the unsigned difference cannot turn
    // into a huge gain.
    const std::uint32_t elapsed = now > clock ? now - clock : 0;
    const auto periods = static_cast<std::int16_t>(elapsed / kStaminaPeriodMs);
    if (periods <= 0) {
        return true;
    }
    const auto stamina = static_cast<std::int16_t>(m_assistant.current_stamina);
    const auto maximum = static_cast<std::int16_t>(m_assistant.max_stamina);
    const int raised = stamina + periods;
    m_assistant.current_stamina = static_cast<std::uint16_t>(std::min<int>(maximum, raised));
    // The unfinished part of a period is carried over: seven minutes give two points and leave the
    // clock one minute in the past.
    const std::int64_t restart = static_cast<std::int64_t>(now) - elapsed % kStaminaPeriodMs;
    m_assistant.stamina_clock = restart < 0 ? 0u : static_cast<std::uint32_t>(restart);
    return true;
}

bool cPlayer::UseStamina(std::int16_t amount)
{
    // A negative use would raise stamina past any rule; the server refuses it too.
    if (amount < 0) {
        return false;
    }
    // Points already earned are credited first, so the check below sees the real amount.
    if (!UpdateStamina()) {
        return false;
    }
    const auto stamina = static_cast<std::int16_t>(m_assistant.current_stamina);
    if (stamina < amount) {
        return false;
    }
    // Full must be judged before the subtraction. From a full gauge the next point takes a whole
    // period from now; otherwise the running period goes on.
    const bool wasFull = stamina >= static_cast<std::int16_t>(m_assistant.max_stamina);
    m_assistant.current_stamina = static_cast<std::uint16_t>(stamina - amount);
    if (wasFull) {
        // A full gauge banks no time.
        m_assistant.stamina_clock = timeGetTime();
    }
    Refresh(cPlayerView::kPartNone);
    return true;
}

bool cPlayer::AddStamina(std::int16_t amount)
{
    if (amount < 0) {
        return false;
    }
    // Settles the points due under the old clock before it is restarted below.
    if (!UpdateStamina()) {
        return false;
    }
    const int raised = static_cast<std::int16_t>(m_assistant.current_stamina) + amount;
    m_assistant.current_stamina =
        static_cast<std::uint16_t>(std::min<int>(static_cast<std::int16_t>(m_assistant.max_stamina), raised));
    m_assistant.stamina_clock = timeGetTime();
    Refresh(cPlayerView::kPartNone);
    return true;
}

bool cPlayer::StaminaRecovery()
{
    if (!UpdateStamina()) {
        return false;
    }
    m_assistant.current_stamina = m_assistant.max_stamina;
    m_assistant.stamina_clock = timeGetTime();
    Refresh(cPlayerView::kPartNone);
    return true;
}

void cPlayer::SetAdventureProgressRate(float rate)
{
    cCommonUserData::SetAdventureProgressRate(rate);
    Refresh(cPlayerView::kPartAdventure);
}

// ---- Attendance: a new one is due a whole day after the game day began.

void cPlayer::SetAttendanceDayStart(std::int32_t msSinceFourToday)
{
    std::int64_t sinceDayStart = msSinceFourToday;
    // Before four in the morning the game day began yesterday, so a day is added: at three
    // o'clock, minus one hour becomes 23 hours.
    if (sinceDayStart < 0) {
        sinceDayStart += kAttendanceDayMs;
    }
    sinceDayStart = std::clamp<std::int64_t>(sinceDayStart, 0, kAttendanceDayMs);
    // The start may wrap below zero shortly after the clock's origin; Update subtracts unsigned as
    // well, which undoes the wrap.
    m_attendanceClock = timeGetTime() - static_cast<std::uint32_t>(sinceDayStart);
}

bool cPlayer::AddAttendance(std::int32_t msSinceFourToday)
{
    cCommonUserData::AddAttendance();
    SetAttendanceDayStart(msSinceFourToday);
    return true;
}

bool cPlayer::SetUserInfo(const UserInfo& info)
{
    cCommonUserData::SetUserInfo(info);
    Refresh(cPlayerView::kPartNone);
    return true;
}

// Replaces the whole record, so a caller changing one part starts from a copy of the current one,
// as ApplyItemUseResult does.
bool cPlayer::ApplyPlayerInfo(const PlayerInfo& info)
{
    m_playerInfo = info;
    if (m_view != nullptr) {
        m_view->RefreshAlarms();
    }
    Refresh(cPlayerView::kPartGold);
    return true;
}

// ---- Assistant.

void cPlayer::SetAssistantStatus(const AssistantStatus& status)
{
    // This is a reference to the stored status, so the comparison must come before the assignment.
    const AssistantStatus& old = m_assistant.status;
    const bool changed =
        old.level != status.level || old.total_exp != status.total_exp || old.current_exp != status.current_exp;
    m_assistant.status = status;
    if (changed) {
        Refresh(cPlayerView::kPartLevelName | cPlayerView::kPartExp);
    }
}

void cPlayer::SetAssistantInfo(const AssistantUpdate& update)
{
    // Read before SetAssistantStatus overwrites it; the level-up display needs both the old and
    // the new level.
    const std::uint32_t oldLevel = m_assistant.status.level;
    const bool levelUp = update.status.level > oldLevel;
    SetAssistantStatus(update.status);
    m_assistant.maximum_cost = update.maximum_cost;
    m_assistant.current_stamina = update.current_stamina;
    m_assistant.max_stamina = update.max_stamina;
    // The reply carries the time since the last point; turn it back into a clock.
    const std::uint32_t now = timeGetTime();
    // With now at 500000 and 60000 ms since the last point, the clock becomes 440000. A time
    // longer than the clock has run pins to 0.
    m_assistant.stamina_clock = update.stamina_clock > now ? 0u : now - update.stamina_clock;
    Refresh(cPlayerView::kPartNone);
    if (levelUp && m_view != nullptr) {
        m_view->ShowLevelUp(oldLevel, update.status.level);
    }
}

// ---- Hospital.

bool cPlayer::SetAssistantHospitalization()
{
    if (m_assistant.health == 0) {
        return false;
    }
    // The health value is the mask that sets the cure's duration. The cure starts now, at progress
    // 0 and not yet recovered.
    m_assistantCures.push_back(CureState{m_assistant.id, timeGetTime(), CureTime(m_assistant.health), 0.0f, 0});
    return true;
}

bool cPlayer::SetDragonHospitalization(std::uint32_t dragonId)
{
    std::uint32_t health = 0;
    if (!GetDragonHealth(dragonId, health) || health == 0) {
        return false;
    }
    m_dragonCures.push_back(CureState{dragonId, timeGetTime(), CureTime(health), 0.0f, 0});
    return true;
}

bool cPlayer::SetAssistantLeaveTheHospital()
{
    // Only the first cure is looked at, and it must have reached full recovery.
    if (m_assistantCures.empty() || m_assistantCures.front().is_full_recovery == 0) {
        return false;
    }
    m_assistantCures.erase(m_assistantCures.begin());
    m_assistant.health = 0;
    return true;
}

// True does not prove a discharge: an id missing from a list that holds other cures also returns
// true and changes nothing. False means no cures at all, or one still running.
bool cPlayer::SetDragonLeaveTheHospital(std::uint32_t dragonId)
{
    if (m_dragonCures.empty()) {
        return false;
    }
    const auto it = std::find_if(m_dragonCures.begin(), m_dragonCures.end(),
                                 [dragonId](const CureState& cure) { return cure.id == dragonId; });
    if (it == m_dragonCures.end()) {
        return true;
    }
    if (it->is_full_recovery == 0) {
        return false;
    }
    m_dragonCures.erase(it);
    SetDragonHealth(dragonId, 0);
    return true;
}

bool cPlayer::SetCureStateList(std::uint8_t dragons, const std::vector<CureState>& list)
{
    cCommonUserData::SetCureStateList(dragons, list);
    const std::uint32_t now = timeGetTime();
    // The base call has stored the list; the starts are then worked out on the stored copies, in
    // the list that the flag selects.
    for (CureState& cure : dragons != 0 ? m_dragonCures : m_assistantCures) {
        cure.start_clock = StartFromRatio(now, cure.duration, cure.progress);
    }
    return true;
}

bool cPlayer::IsDragonInHospital(std::uint32_t dragonId) const
{
    return std::any_of(m_dragonCures.begin(), m_dragonCures.end(),
                       [dragonId](const CureState& cure) { return cure.id == dragonId; });
}

// The result tells whether the set was found; canOrder tells whether at least one of its items is
// on no order sheet yet. With two of three items listed it is true, with all three listed it is
// false, and a set without rows gives false too.
bool cPlayer::CanOrderItemSet(std::uint32_t setId, bool& canOrder) const
{
    canOrder = false;
    std::vector<OrderItemSet> rows;
    if (m_game == nullptr || !m_game->GetOrderItemSet(setId, rows)) {
        return false;
    }
    const auto listed = [this](std::uint32_t itemId) {
        return std::any_of(m_orderSheets.begin(), m_orderSheets.end(), [itemId](const auto& sheet) {
            return std::any_of(sheet.begin(), sheet.end(),
                               [itemId](const MakingItemInfo& entry) { return entry.item_id == itemId; });
        });
    };
    canOrder = std::any_of(rows.begin(), rows.end(),
                           [&listed](const OrderItemSet& row) { return !listed(row.order_item_id); });
    return true;
}

// ---- Timed tasks.

bool cPlayer::SetItemMakingList(const std::vector<ItemMakingState>& list)
{
    m_making = list;
    for (int i = 0; i < static_cast<int>(m_making.size()); ++i) {
        // Replaces the start clock and the completion flag that came with the list by values
        // worked out from its progress.
        if (!SetItemMakingProgress(i, m_making[static_cast<std::size_t>(i)].progress)) {
            return false;
        }
    }
    return true;
}

bool cPlayer::SetItemMakingProgress(int index, float ratio)
{
    if (index < 0 || static_cast<std::size_t>(index) >= m_making.size()) {
        return false;
    }
    ItemMakingState& entry = m_making[static_cast<std::size_t>(index)];
    // Not a number or beyond [0, 1] counts as its nearest end. The making
    // clock wraps with timeGetTime, so the start may lie before its origin.
    const double share = std::isnan(ratio) ? 0.0 : std::clamp(static_cast<double>(ratio), 0.0, 1.0);
    const double back = std::min(static_cast<double>(MakingTime(entry.item_id)) * share, 4294967295.0);
    entry.progress = static_cast<float>(share);
    // At now 1000 with 5000 ms done, the start wraps to 4294963296; Progress subtracts unsigned
    // and gets 5000 back.
    entry.start_clock = timeGetTime() - static_cast<std::uint32_t>(back);
    entry.is_complete = IsDone(entry.progress) ? 1 : 0;
    return true;
}

bool cPlayer::DeleteItemMakingProgress(int index)
{
    if (index < 0 || static_cast<std::size_t>(index) >= m_making.size()) {
        return false;
    }
    // Later entries move down by one, so an index held from before may name another item.
    m_making.erase(m_making.begin() + index);
    return true;
}

bool cPlayer::UpdateRequestItem()
{
    const std::uint32_t now = timeGetTime();
    for (ItemMakingState& entry : m_making) {
        if (entry.is_complete != 0) {
            continue;
        }
        entry.progress = Progress(now, entry.start_clock, MakingTime(entry.item_id));
        entry.is_complete = IsDone(entry.progress) ? 1 : 0;
    }
    return true;
}

// Update does not call this itself; gathers advance when this is called.
bool cPlayer::UpdateGather()
{
    AdvancePlayerTasks(m_gathers);
    return true;
}

bool cPlayer::SetGatherList(const std::vector<GatherState>& list)
{
    StartPlayerTasks(m_gathers, list);
    return true;
}

bool cPlayer::UpdateFreeActivities()
{
    AdvancePlayerTasks(m_freeActivities);
    return true;
}

bool cPlayer::SetFreeActivitiesList(const std::vector<FreeActivitiesState>& list)
{
    StartPlayerTasks(m_freeActivities, list);
    return true;
}

// ---- Dragons.

void cPlayer::StartNurturing()
{
    m_nurturing = 1;
    m_nurturingClock = timeGetTime();
}

void cPlayer::AdvanceNurturing()
{
    if (m_nurturing == 0) {
        return;
    }
    const std::uint32_t seconds = (timeGetTime() - m_nurturingClock) / 1000;
    if (seconds < 1) {
        return;
    }
    for (auto& dragon : m_dragons) {
        dragon->nurturing.hunger_elapsed += seconds;
        dragon->nurturing.stress_elapsed += seconds;
        dragon->nurturing.cleanliness_elapsed += seconds;
        dragon->nurturing.loyalty_elapsed += seconds;
    }
    // Moves on by whole seconds only, so the rest is not lost: after 2700 ms each counter gains 2
    // and 700 ms stay for the next call.
    m_nurturingClock += seconds * 1000;
}

// Leaves count blank records for the caller to fill; when the old ones cannot be deleted, none are
// added.
bool cPlayer::ResetDragonList(std::uint32_t count)
{
    if (!DeleteDragonsInfo()) {
        return false;
    }
    for (std::uint32_t i = 0; i < count; ++i) {
        m_dragons.push_back(std::make_unique<DragonInfo>());
    }
    return true;
}

// errorCode takes the server's code on a refusal and 0 once the answer is applied; a damaged
// answer leaves it as the caller set it.
void cPlayer::ApplyItemUseResult(cStdPacket& reply, std::uint32_t& errorCode)
{
    if (const std::uint32_t code = ReadReplyCode(reply); code != 0) {
        errorCode = code;
        return;
    }
    Msg::UsingItemAns answer;
    if (!answer.Read(reply)) {
        // A damaged reply applies nothing rather than half a change.
        return;
    }
    // Works on a copy, so the fields this answer does not carry keep their values. An empty
    // inventory in the answer means the current one stays.
    PlayerInfo info = m_playerInfo;
    if (!answer.inventory.empty()) {
        info.inventory = answer.inventory;
    }
    info.gold = answer.gold;
    ApplyPlayerInfo(info);
    // Any target kind but 0 is the assistant, for whom only the status can change; kind 0 is the
    // dragon named by target_id.
    if (answer.target_kind != 0) {
        if (answer.status_flag != 0) {
            SetAssistantStatus(answer.status);
        }
    } else {
        if (answer.status_flag != 0) {
            SetDragonStatus(answer.target_id, answer.status);
        }
        SetDragonMatingCount(answer.target_id, answer.mating_count);
        SetDragonWaitState(answer.target_id, answer.wait_state);
        SetDragonHealth(answer.target_id, answer.health);
    }
    errorCode = 0;
}

// Needs both the adventure at its full rate, within float tolerance, and the ending event in the
// client's list; without a sink the answer is false.
bool cPlayer::IsEndingAvailable(const cClientEventSink* events)
{
    constexpr std::uint32_t kEndingEvent = 4;
    return std::fabs(1.0f - GetAdventureProgressRate()) < 0.00001f && events != nullptr &&
           events->HasEvent(kEndingEvent);
}

// Only replaces a record already in the list; an unknown id is refused, not added.
bool cPlayer::SetCultivationInfo(std::uint32_t id, const CultivationState& record)
{
    for (CultivationState& entry : m_cultivation) {
        if (entry.id == id) {
            entry = record;
            return true;
        }
    }
    return false;
}

// On a miss, out is left untouched.
bool cPlayer::GetCultivationInfo(std::uint32_t id, CultivationState& out) const
{
    for (const CultivationState& entry : m_cultivation) {
        if (entry.id == id) {
            out = entry;
            return true;
        }
    }
    return false;
}

bool cPlayer::GetCostumeItems(std::vector<InvenSlot>& out) const
{
    out.clear();
    for (const InvenSlot& slot : m_playerInfo.inventory) {
        // Slots with item id 0 are skipped, and without game tables no item counts as a costume.
        if (slot.item_id != 0 && m_game != nullptr && m_game->IsCostumeItem(slot.item_id)) {
            out.push_back(slot);
        }
    }
    return true;
}

// ---- Shop lists of kinds 1, 2 and 4.

const std::vector<std::uint32_t>& cPlayer::GetShopList(std::uint32_t kind) const
{
    // Static, so the reference returned for an unknown kind stays valid after the call.
    static const std::vector<std::uint32_t> none;
    const int index = ShopKindIndex(kind);
    return index < 0 ? none : m_shopLists[index];
}

bool cPlayer::SetShopList(std::uint32_t kind, std::vector<std::uint32_t> items)
{
    const int index = ShopKindIndex(kind);
    if (index < 0) {
        return false;
    }
    // GetShopList hands out a reference to this same vector, so iterators taken from it before do
    // not survive the replacement as positions in the new list.
    m_shopLists[index] = std::move(items);
    return true;
}

} // namespace Lumra
