// Using an item from the inventory on one of the character's dragons, its
// assistant, or the friend's dragon of the adventure stage in progress.
#include "server/session/BrisaleSession.h"

#include "framework/SingleTone.h"
#include "framework/StdPacket.h"
#include "gamedata/GameManager.h"
#include "gamedata/ReplyCodes.h"
#include "gamedata/WorldRecords.h"
#include "gamedata/messages/ItemUseMessages.h"
#include "server/db/DBAdventure.h"
#include "server/db/DBAdventureList.h"
#include "server/db/DBCare.h"
#include "server/db/DBCharacterKey.h"
#include "server/db/DBConventions.h"
#include "server/session/AdventureStage.h"
#include "server/user/BrisaleUser.h"

#include <algorithm>
#include <cstdint>
#include <vector>

namespace Lumra {

namespace {

// Uses one item from the bag on a dragon, the assistant or a friend's dragon in a running stage. A
// handler copies the target's values into a Working, finds the item by its bag place, asks whether
// it would have any effect, and lets Apply change only that copy. UseInOneTransaction then writes
// the copy out and takes the item, so neither lasts without the other. The handlers save the
// records in memory beforehand and put them back when the use fails, because the transaction
// covers only the database. When the item table holds no dragon medicine, both answer early
// without using anything.
constexpr std::uint32_t kKnockedOut = 0x10;

// What the item does to a creature's values.
struct Working {
    // Holds the current and maximum hit points and mana; Apply moves the current values and reads
    // the maxima as limits.
    DragonStatus status;
    // A set of condition bits, of which kKnockedOut is one. An item's own health field names the
    // bits it clears.
    std::uint32_t health = 0;
    std::uint8_t wait = 0;
    std::int16_t mating = 0;
    // Comes from the dragon's pet type. It stays 0 with the mating count for the assistant and the
    // friend's dragon, so Apply leaves their count at 0 when an item would raise it.
    std::int16_t matingLimit = 0;
};

void Apply(const ItemInfo& item, Working& w)
{
    // The sum is made in 64 bits so that a large bonus cannot overflow before it is cut to the
    // maximum: 80 of 100 hit points plus 50 gives 130, stored as 100.
    w.status.current_hp = static_cast<std::int32_t>(
        std::min<std::int64_t>(std::int64_t(w.status.current_hp) + item.hp_up, w.status.max_hp));
    w.status.current_mp = static_cast<std::int32_t>(
        std::min<std::int64_t>(std::int64_t(w.status.current_mp) + item.mp_up, w.status.max_mp));
    // Cut to the limit in the same way: a count of 2 with a limit of 3 and a bonus of 5 ends at 3.
    w.mating = static_cast<std::int16_t>(std::min<int>(w.mating + item.mating_count_up, w.matingLimit));
    // Clears just the conditions the item names: health 0x14 with an item mask of 0x10 leaves
    // 0x04.
    w.health &= ~item.health;
    // The test looks at the item's mask, not at the target's health. WriteItemTarget uses the same
    // test, so the flag set here is also the one that gets stored.
    if ((item.health & kKnockedOut) != 0) {
        w.wait = 1;
    }
}

// The item in the inventory slot named, one that may be used: 0, else the
// refusal code.
std::uint32_t UsableItem(const cBrisaleUser& user, std::uint32_t slotIdx, std::uint32_t invenIdx, std::uint32_t& itemId)
{
    // The request names only a place in the bag; the item id is read from the inventory, so the
    // client cannot claim a different item. An empty place yields id 0 and is refused below.
    if (!user.GetInventoryItemID(slotIdx, invenIdx, itemId)) {
        return eBRPE_PROCESS_ERROR;
    }
    if (itemId == 0 || cSingleTone<cGameManager>::GetInstance()->IsAvailableItem(itemId) == 0) {
        return eBRPE_INVALID_VALUE;
    }
    return 0;
}

// The assistant's or the dragon's values as the item sees them: 0, else the
// refusal code. `dragon` keeps the dragon as it was.
std::uint32_t ReadItemTarget(cBrisaleUser& user, const Msg::UsingItemReq& body, Working& w, DragonInfo& dragon)
{
    // Any target kind other than 0 means the assistant. `dragon` is then left unfilled, and the
    // caller must not write it back.
    if (body.target_kind != 0) {
        const AssistantInfo& assistant = user.GetAssistantInfo();
        if (body.target_id != assistant.id) {
            return eBRPE_INVALID_VALUE;
        }
        w.status = assistant.status;
        w.health = assistant.health;
        w.wait = assistant.is_wait_state;
        return 0;
    }
    // The pet row is needed only for the mating limit, but a dragon whose type has no row is
    // refused altogether.
    PetInfo pet;
    if (!user.CheckDragonID(body.target_id) || !user.GetDragonInfo(body.target_id, dragon) ||
        !cSingleTone<cGameManager>::GetInstance()->GetPetInfo(dragon.type, pet)) {
        return eBRPE_INVALID_VALUE;
    }
    w.status = dragon.status;
    w.health = dragon.health;
    w.wait = dragon.is_wait_state;
    w.mating = dragon.mating_count;
    w.matingLimit = static_cast<std::int16_t>(pet.mating_count);
    return 0;
}

// The values the item changed, to the database and memory.
bool WriteItemTarget(cBrisaleUser& user, const Msg::UsingItemReq& body, const ItemInfo& item, const Working& w)
{
    // These flags pick the values to write from what the item can change, not from a comparison of
    // old and new values. An item with only hp_up writes the status and skips the other three.
    const bool status = item.hp_up != 0 || item.mp_up != 0;
    const bool mating = item.mating_count_up != 0;
    const bool health = item.health != 0;
    const bool wait = (item.health & kKnockedOut) != 0;
    const std::uint32_t userId = user.GetUserId();
    const std::uint16_t server = user.GetServerNum();
    const std::uint16_t slot = user.GetSlotNum();
    if (body.target_kind != 0) {
        AssistantInfo after = user.GetAssistantInfo();
        after.status = w.status;
        after.health = w.health;
        after.is_wait_state = w.wait;
        // The database goes first and the record in memory is replaced once, after all needed
        // writes have succeeded, so a failure here leaves the assistant in memory untouched.
        if ((status && !DB::SetAssistantStatus(userId, server, slot, after.id, w.status)) ||
            (health && !DB::SetHealth(false, userId, server, slot, after.id, w.health)) ||
            (wait && !DB::SetAssistantWaitState(userId, server, slot, after.id, true))) {
            return false;
        }
        user.SetAssistantRecord(after);
        return true;
    }
    const std::uint32_t id = body.target_id;
    // Each group reads as "not needed, or written", and the chain stops at the first failure.
    // Memory changes group by group, so a late failure leaves the dragon half updated until the
    // caller restores it.
    return (!status ||
            (DB::SetDragonStatus(userId, server, slot, id, w.status) && user.SetDragonStatus(id, w.status))) &&
           (!mating || user.SetDragonMatingCount(id, w.mating)) &&
           (!health ||
            (DB::SetHealth(true, userId, server, slot, id, w.health) && user.SetDragonHealth(id, w.health))) &&
           (!wait || (DB::SetDragonWaitState(userId, server, slot, id, true) && user.SetDragonWaitState(id, 1)));
}

// The friend's dragon of a stage under way, with a step still ahead: 0,
// else the refusal code.
std::uint32_t ReadFriendStage(const cBrisaleUser& user, const Msg::UsingItemForFriendReq& body,
                              AdventureStageEntry& stage)
{
    cGameManager* game = cSingleTone<cGameManager>::GetInstance();
    // The range must be tested before the id is narrowed to 16 bits, since 65,537 would otherwise
    // pass as region 1.
    if (body.region_id > 0xFFFF || !game->CheckRegionID(static_cast<std::uint16_t>(body.region_id))) {
        return eBRPE_INVALID_VALUE;
    }
    const auto region = static_cast<std::uint16_t>(body.region_id);
    RegionInfo regionInfo;
    if (!game->GetRegionInfo(region, regionInfo)) {
        return eBRPE_PROCESS_ERROR;
    }
    if (!regionInfo.enable_exploration_mode) {
        return eBRPE_INVALID_VALUE;
    }
    // The stage row is the session character's own: the friend's dragon is
    // the one that joined this character's run.
    const std::uint32_t userId = user.GetUserId();
    const std::uint16_t server = user.GetServerNum();
    const std::uint16_t slot = user.GetSlotNum();
    std::u16string script;
    // The friend's dragon named in the request must be the one recorded for this stage; otherwise
    // the item would be spent on behalf of a dragon that is not there.
    if (!DB::GetAdventureStageInfo(userId, server, slot, region, body.stage_id, stage, script) ||
        !stage.friend_joined || stage.friend_dragon_id != body.friend_dragon_id) {
        return eBRPE_PROCESS_ERROR;
    }
    if (!stage.enabled) {
        return eBRPE_INVALID_VALUE;
    }
    bool running = false;
    if (!DB::AdventureStageIsInProgress(userId, server, slot, region, body.stage_id, running) || !running) {
        return eBRPE_INVALID_VALUE;
    }
    // The stage scripts are read on the first adventure request, which this
    // may be (a game started again in the middle of a stage).
    std::vector<std::int32_t> steps;
    std::int32_t step = 0;
    // The scripts must be loaded before the steps are asked for. With 3 steps, a stored step of 2
    // still passes, while 3 means the stage has nothing ahead and is refused.
    if (!game->LoadAdventureStages() || !game->GetAdventureStageStep(region, body.stage_id, steps) ||
        !DB::GetAdventureStageStep(userId, server, slot, region, body.stage_id, step) ||
        step >= static_cast<std::int64_t>(steps.size())) {
        return eBRPE_PROCESS_ERROR;
    }
    return 0;
}

// The use written by `write` and the item taken from its bag place, both or
// neither: 0, else the refusal code.
template <typename Write>
std::uint32_t UseInOneTransaction(cBrisaleUser& user, std::uint32_t itemId, std::uint32_t page, std::uint32_t position,
                                  Write write)
{
    // Memory is not restored here. Whatever `write` and PopItem changed in the user stays after a
    // failure, so the caller needs its own copies from before the call.
    DB::cTransaction transaction;
    if (!transaction.IsActive() || !write()) {
        return eBRPE_PROCESS_ERROR;
    }
    // The item goes after the effect is written, and its failure gets its own code: a wrong bag
    // place reads as an invalid value, a database failure as a process error.
    if (!user.PopItem(itemId, 1, page, position)) {
        return eBRPE_INVALID_VALUE;
    }
    return transaction.Commit() ? kNoFailure : eBRPE_PROCESS_ERROR;
}

} // namespace

bool cBrisaleSession::UsingItemReq(cStdPacket& request, Msg::UsingItemReq& body)
{
    cGameManager* game = cSingleTone<cGameManager>::GetInstance();
    const AssistantInfo assistantBefore = m_user->GetAssistantInfo();
    Working w;
    DragonInfo dragon;
    // `dragon` receives the record as it was before use and is not changed afterwards, because it
    // serves as the restore copy if the transaction fails.
    if (const std::uint32_t code = ReadItemTarget(*m_user, body, w, dragon); code != 0) {
        return Fail(request, code);
    }
    std::uint32_t itemId = 0;
    if (const std::uint32_t code = UsableItem(*m_user, body.slot_idx, body.inven_idx, itemId); code != 0) {
        return Fail(request, code);
    }
    Msg::UsingItemAns answer;
    answer.target_kind = body.target_kind;
    answer.target_id = body.target_id;
    // The table-wide medicine test is kept as designed: a table without any
    // dragon medicine makes every use a look at the target.
    if (!game->HasItemAttribute80()) {
        answer.inventory = m_user->GetPlayerInfo().inventory;
        answer.gold = m_user->GetPlayerInfo().gold;
        answer.mating_count = w.mating;
        answer.wait_state = w.wait;
        answer.health = w.health;
        return SendLargeAnswer(request, answer);
    }
    ItemInfo item;
    if (!game->GetItemInfo(itemId, item, false)) {
        return Fail(request, eBRPE_PROCESS_ERROR);
    }
    // Asked before Apply and before anything is taken, so a use that would change nothing leaves
    // the item in the bag.
    if (!item.IsEffective(w.status, w.mating, w.matingLimit, w.health)) {
        return Fail(request, eBRPE_NOTHING_TO_DO);
    }
    Apply(item, w);
    const bool status = item.hp_up != 0 || item.mp_up != 0;

    const PlayerInfo playerBefore = m_user->GetPlayerInfo();
    const std::uint32_t code = UseInOneTransaction(*m_user, itemId, body.slot_idx, body.inven_idx,
                                                   [&] { return WriteItemTarget(*m_user, body, item, w); });
    if (code != kNoFailure) {
        // Both the player and the assistant go back whatever the target was, since an untouched
        // record is simply set to the same values. The dragon is put back only when it was the
        // target, as its copy is empty otherwise.
        m_user->SetPlayerInfo(playerBefore);
        m_user->SetAssistantRecord(assistantBefore);
        if (body.target_kind == 0) {
            m_user->SetDragonInfo(body.target_id, dragon);
        }
        return Fail(request, code);
    }
    answer.inventory = m_user->GetPlayerInfo().inventory;
    answer.gold = m_user->GetPlayerInfo().gold;
    answer.status_flag = status ? 1 : 0;
    // The status is filled only when the item moves hit points or mana, and the flag tells the
    // client whether to read it. Mating count, wait state and health are sent in either case.
    answer.status = status ? w.status : DragonStatus{};
    answer.mating_count = w.mating;
    answer.wait_state = w.wait;
    answer.health = w.health;
    return SendLargeAnswer(request, answer);
}

bool cBrisaleSession::UsingItemForFriendReq(cStdPacket& request, Msg::UsingItemForFriendReq& body)
{
    cGameManager* game = cSingleTone<cGameManager>::GetInstance();
    AdventureStageEntry stage;
    if (const std::uint32_t code = ReadFriendStage(*m_user, body, stage); code != 0) {
        return Fail(request, code);
    }
    std::uint32_t itemId = 0;
    if (const std::uint32_t code = UsableItem(*m_user, body.slot_idx, body.inven_idx, itemId); code != 0) {
        return Fail(request, code);
    }
    Msg::UsingItemForFriendAns answer;
    if (!game->HasItemAttribute80()) {
        answer.inventory = m_user->GetPlayerInfo().inventory;
        answer.gold = m_user->GetPlayerInfo().gold;
        return SendLargeAnswer(request, answer);
    }
    Working w;
    ApplyFriendStatus(stage, w.status);
    // The condition is derived from the stage's hit points: 0 or less counts as knocked out, which
    // lets IsEffective judge an item that cures only that.
    w.health = stage.friend_current_hp <= 0 ? kKnockedOut : 0;
    ItemInfo item;
    if (!game->GetItemInfo(itemId, item, false)) {
        return Fail(request, eBRPE_PROCESS_ERROR);
    }
    if (!item.IsEffective(w.status, 0, 0, w.health)) {
        return Fail(request, eBRPE_NOTHING_TO_DO);
    }
    // Only hit points and mana: standing again is having hit points.
    ItemInfo restore;
    restore.hp_up = item.hp_up;
    restore.mp_up = item.mp_up;
    // A dragon at 0 of 200 hit points given an item worth 50 stands at 50. The item's health mask
    // is not copied into `restore`, so the recovery shows in the hit points alone.
    Apply(restore, w);
    const bool status = item.hp_up != 0 || item.mp_up != 0;

    const auto [userId, server, slot] = UserKey();
    const auto region = static_cast<std::uint16_t>(body.region_id);
    const PlayerInfo playerBefore = m_user->GetPlayerInfo();
    // The key's parts go in as copies: a structured binding cannot be captured here.
    const auto write = [&, userId = userId, server = server, slot = slot] {
        return !status || DB::SetAdventureFriendStatus(userId, server, slot, region, body.stage_id, w.status);
    };
    const std::uint32_t code = UseInOneTransaction(*m_user, itemId, body.slot_idx, body.inven_idx, write);
    if (code != kNoFailure) {
        // Only the player is restored: the friend's new values exist in `w` and the stage row, not
        // in the user's memory.
        m_user->SetPlayerInfo(playerBefore);
        return Fail(request, code);
    }
    answer.inventory = m_user->GetPlayerInfo().inventory;
    answer.gold = m_user->GetPlayerInfo().gold;
    answer.status_flag = status ? 1 : 0;
    if (status) {
        answer.friend_dragon_id = body.friend_dragon_id;
        answer.current_hp = w.status.current_hp;
        answer.max_hp = w.status.max_hp;
        answer.current_mp = w.status.current_mp;
        answer.max_mp = w.status.max_mp;
    }
    return SendLargeAnswer(request, answer);
}

} // namespace Lumra
