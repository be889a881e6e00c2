// Adventure stages: the stage list of a region and entering (or resuming) a stage.
#include "server/session/BrisaleSession.h"

#include "framework/SingleTone.h"
#include "framework/StdPacket.h"
#include "gamedata/GameManager.h"
#include "gamedata/ReplyCodes.h"
#include "gamedata/StageRules.h"
#include "gamedata/messages/AdventureMessages.h"
#include "server/db/DBAccounts.h"
#include "server/db/DBAdventure.h"
#include "server/db/DBAdventureList.h"
#include "server/db/DBCare.h"
#include "server/db/DBConventions.h"
#include "server/db/DBHabitats.h"
#include "server/db/DBMail.h"
#include "server/session/AdventureStage.h"
#include "server/user/BrisaleUser.h"

#include <algorithm>
#include <cstdint>
#include <vector>

namespace Lumra {

namespace {

// The same amount goes to both sides of a loan: it is saved for the borrower and mailed to the
// dragon's owner.
constexpr std::int32_t kStrangerToken = 5;
constexpr std::int32_t kFriendToken = 10;

cGameManager& AdventureGame()
{
    return *cSingleTone<cGameManager>::GetInstance();
}

// Region known and open to adventures: 0, else the refusal code. The stage
// scripts are read on the first adventure request.
std::uint32_t CheckAdventureRegion(std::uint32_t regionId)
{
    // Both handlers in this file pass through here before they look up a stage's level, stamina or
    // steps, so the scripts are loaded by then.
    if (!AdventureGame().LoadAdventureStages()) {
        return eBRPE_PROCESS_ERROR;
    }
    // Tested before the cast, since 65536 would otherwise narrow to region 0.
    if (regionId > 0xFFFF || !AdventureGame().CheckRegionID(static_cast<std::uint16_t>(regionId))) {
        return eBRPE_INVALID_VALUE;
    }
    RegionInfo region;
    if (!AdventureGame().GetRegionInfo(static_cast<std::uint16_t>(regionId), region)) {
        return eBRPE_PROCESS_ERROR;
    }
    return region.enable_exploration_mode ? 0u : static_cast<std::uint32_t>(eBRPE_INVALID_VALUE);
}

// Clearing the whole array first removes the rest of a longer old name. At most kNameSize - 1
// characters are copied, so the last one stays zero and ends the text; a longer name is cut.
void CopyName(std::u16string_view name, char16_t (&out)[DragonInfo::kNameSize])
{
    std::fill(std::begin(out), std::end(out), u'\0');
    std::copy_n(name.begin(), std::min(name.size(), DragonInfo::kNameSize - 1), out);
}

// The borrowed dragon as the stage row keeps it, under its owner's name.
bool BorrowedRecord(const AdventureStageEntry& stage, DragonInfo& out, std::uint32_t& code)
{
    // The code is set only when this returns false, and out is left untouched in that case.
    std::vector<DragonInfo> found;
    std::u16string owner;
    // The dragon must still be found with the owner named in the stage row, and exactly once. The
    // owner's name is read last, when the record is known to exist.
    if (!DB::GetDragonInfo(stage.friend_user_id, stage.friend_server_num, stage.friend_slot_num, found, false,
                           stage.friend_dragon_id) ||
        found.size() != 1 ||
        !DB::GetPCIDName(stage.friend_user_id, stage.friend_server_num, stage.friend_slot_num, owner)) {
        code = eBRPE_INVALID_VALUE;
        return false;
    }
    // The order matters: the stored record is copied whole, and only then are its name and status
    // overwritten, the status with what the stage row holds for this run.
    out = found.front();
    CopyName(owner, out.name);
    ApplyFriendStatus(stage, out.status);
    return true;
}

// Level, row and steps of the chosen stage: 0, else the refusal code.
std::uint32_t ReadChosenStage(const cBrisaleUser& user, const StageKey& key, AdventureStageEntry& stage,
                              std::u16string& script, bool& inProgress, std::vector<std::int32_t>& steps)
{
    // The level comes first, from the game data, so a player below it is refused before the
    // database is asked. The progress flag read later decides whether the caller resumes the stage
    // or starts it.
    cGameManager& game = AdventureGame();
    std::uint32_t level = 0;
    if (!game.GetAdventureStageLevel(key.region, key.stage, level)) {
        return eBRPE_PROCESS_ERROR;
    }
    // Both sides are widened to 64 bits, so signed and unsigned levels compare by value.
    if (static_cast<std::int64_t>(user.GetAssistantStatus().level) < static_cast<std::int64_t>(level)) {
        return eBRPE_WRONG_STATE;
    }
    if (!DB::GetAdventureStageInfo(key.user_id, key.server_num, key.slot_num, key.region, key.stage, stage, script)) {
        return eBRPE_PROCESS_ERROR;
    }
    if (!stage.enabled) {
        return eBRPE_INVALID_VALUE;
    }
    if (!DB::AdventureStageIsInProgress(key.user_id, key.server_num, key.slot_num, key.region, key.stage, inProgress)) {
        return eBRPE_INVALID_VALUE;
    }
    return game.GetAdventureStageStep(key.region, key.stage, steps) ? 0u
                                                                    : static_cast<std::uint32_t>(eBRPE_PROCESS_ERROR);
}

// A stage under way goes on from its stored step; one stopped before its
// first step starts there.
std::uint32_t ResumeStage(cBrisaleUser& user, const StageKey& key, const AdventureStageEntry& stage,
                          Msg::SelectAdventureStageAns& answer)
{
    // Resuming charges no stamina and hands out no tokens. The deck and the dragon named in the
    // request play no part either: both come from what is stored.
    answer.resumed = 1;
    if (stage.friend_joined) {
        std::uint32_t code = 0;
        if (!BorrowedRecord(stage, answer.borrowed, code)) {
            return code;
        }
        answer.join = 1;
        answer.position = stage.friend_deck_index;
    }
    // Stays below zero for a stage that has been started but has not reached a step.
    std::int32_t step = -1;
    if (!DB::GetAdventureStageStep(key.user_id, key.server_num, key.slot_num, key.region, key.stage, step)) {
        return eBRPE_PROCESS_ERROR;
    }
    // Only this case writes. Advancing from before the first step leads to step 0, so the answer
    // uses 0 without reading the row again.
    if (step < 0) {
        DB::cTransaction transaction;
        if (!transaction.IsActive() ||
            !DB::SetNextAdventureStage(key.user_id, key.server_num, key.slot_num, key.region, key.stage) ||
            !transaction.Commit()) {
            return eBRPE_PROCESS_ERROR;
        }
        step = 0;
    }
    answer.current_step = step;
    std::vector<DeckSlot> deck;
    if (!user.CheckBattlePetsInDeck(static_cast<std::int16_t>(user.GetPlayerInfo().sel_deck_id), deck)) {
        return eBRPE_PROCESS_ERROR;
    }
    // An empty deck is still enough if the borrowed dragon has health left: with friend_current_hp
    // at 1 the run goes on, at 0 it is refused.
    if (deck.empty() && !(stage.friend_joined && stage.friend_current_hp > 0)) {
        return eBRPE_WRONG_STATE;
    }
    // A run left at its lost battle goes back to that battle's question.
    if (!DB::CheckFailedAdventureStage(key.user_id, key.server_num, key.slot_num, answer.lost)) {
        return eBRPE_PROCESS_ERROR;
    }
    answer.deck_id = user.GetPlayerInfo().sel_deck_id;
    answer.token = user.GetPlayerInfo().token;
    return 0;
}

// What a fresh start of the stage spends and takes along.
struct StageStart {
    bool join = false;
    bool isFriend = false;
    bool changed = false; // passive skills changed the party's status
    // Compared with the player's stamina during the checks and paid inside the transaction.
    std::uint16_t cost = 0;
    std::vector<DeckSlot> slots;
    std::vector<DragonInfo> party;
    // An index into party, not into slots; the two differ as soon as an empty slot comes before
    // the leader.
    std::size_t leader = 0;
    // Holds a real dragon only when join is set.
    DragonInfo borrowed;
};

// Stage open to a start, deck chosen and stamina enough: 0, else the refusal code.
std::uint32_t CheckStageStart(cBrisaleUser& user, const StageKey& key, const Msg::SelectAdventureStageReq& body,
                              StageStart& start)
{
    cGameManager& game = AdventureGame();
    bool ready = false;
    if (!DB::IsReadyToAdventureStage(key.region, key.stage, ready)) {
        return eBRPE_PROCESS_ERROR;
    }
    if (!ready) {
        return eBRPE_OUT_OF_STEP;
    }
    // The tests run left to right, so the deck becomes the selected one only after the request has
    // named a deck and its id has been accepted.
    if (!body.has_deck || !game.CheckDeckID(body.deck_id) || !user.SetSelDeckID(body.deck_id)) {
        return eBRPE_INVALID_VALUE;
    }
    if (!game.GetAdventureStamina(key.region, key.stage, start.cost)) {
        return eBRPE_PROCESS_ERROR;
    }
    // Only compared here. Stamina equal to the cost is enough.
    if (user.GetStamina(1) < start.cost) {
        return eBRPE_NOT_ENOUGH_STAMINA;
    }
    return user.GetUserDeckInfo(static_cast<std::int16_t>(body.deck_id), start.slots)
               ? 0u
               : static_cast<std::uint32_t>(eBRPE_PROCESS_ERROR);
}

// The dragon asked along: 0, else the refusal code.
std::uint32_t CheckBorrowedDragon(cBrisaleUser& user, const StageKey& key, const Msg::SelectAdventureStageReq& body,
                                  StageStart& start)
{
    // The owner is whoever the stored rows say holds that dragon: the
    // request only names it, and tokens and mail go to that character.
    start.isFriend = user.IsFriend(body.friend_user_id, body.friend_server_num, body.friend_slot_num);
    // The borrowed dragon must go into a slot that the chosen deck has and leaves empty. With
    // slots 0 to 2 and only 2 empty, position 2 passes, while 1 is taken and 7 does not exist.
    const bool freePosition = std::any_of(start.slots.begin(), start.slots.end(), [&](const DeckSlot& s) {
        return s.is_empty != 0 && s.deck_index == body.position;
    });
    if (!freePosition) {
        return eBRPE_INVALID_VALUE;
    }
    // The same user's other characters pass this test, because all three parts of the key must
    // match to be refused.
    if (body.friend_user_id == key.user_id && body.friend_server_num == key.server_num &&
        body.friend_slot_num == key.slot_num) {
        return eBRPE_INVALID_VALUE;
    }
    bool owned = false;
    // A failed query and a dragon the owner doesn't hold get different codes, which is why the
    // result comes back in owned.
    if (!DB::CheckDragon(body.friend_user_id, body.friend_server_num, body.friend_slot_num, body.friend_dragon_id,
                         owned)) {
        return eBRPE_PROCESS_ERROR;
    }
    std::vector<DragonInfo> found;
    std::u16string ownerName;
    // The record is read only once ownership is confirmed. The owner's name is not kept: reading
    // it proves that the character exists, and BorrowedRecord reads it again for the answer.
    if (!owned ||
        !DB::GetDragonInfo(body.friend_user_id, body.friend_server_num, body.friend_slot_num, found, false,
                           body.friend_dragon_id) ||
        found.size() != 1 ||
        !DB::GetPCIDName(body.friend_user_id, body.friend_server_num, body.friend_slot_num, ownerName)) {
        return eBRPE_INVALID_VALUE;
    }
    // Strangers skip this test, as it concerns the friend list only.
    if (start.isFriend && !user.IsFriendRejoinable(body.friend_user_id, body.friend_server_num, body.friend_slot_num)) {
        return eBRPE_INVALID_VALUE;
    }
    // The mail to the owner travels on this server only.
    if (body.friend_server_num != key.server_num) {
        return eBRPE_INVALID_VALUE;
    }
    start.borrowed = found.front();
    return 0;
}

// The deck's dragons with their passive skills applied, the borrowed one
// among the second party: 0, else the refusal code.
std::uint32_t GatherParty(cBrisaleUser& user, StageStart& start)
{
    // Empty slots are left out, so party is shorter than slots whenever the deck has gaps. A
    // single dragon that can't be found refuses the whole start.
    for (const DeckSlot& slot : start.slots) {
        if (slot.is_empty != 0) {
            continue;
        }
        DragonInfo d;
        if (!user.GetDragonInfo(slot.pet_id, d)) {
            return eBRPE_INVALID_VALUE;
        }
        if (slot.leader != 0) {
            // The size before the push is the index this dragon is about to get. For an empty
            // slot, then A, then B as leader, party is A, B and the leader is 1, although B sits
            // in slot 2.
            start.leader = start.party.size();
        }
        start.party.push_back(d);
    }
    // A borrowed dragon can go alone, provided it has any health at all.
    if (start.party.empty() && !(start.join && start.borrowed.status.max_hp > 0)) {
        return eBRPE_WRONG_STATE;
    }
    // The skills work on a list and may change it, so the borrowed dragon is passed in as a list
    // of one and copied back afterwards.
    std::vector<DragonInfo> second;
    if (start.join) {
        second.push_back(start.borrowed);
    }
    // Without dragons of the player's own there is no leader to index, so the skills are skipped
    // and changed stays false.
    if (!start.party.empty() &&
        !AdventureGame().ApplyPassiveSkills(start.party, start.leader, start.join ? &second : nullptr, start.changed)) {
        return eBRPE_INVALID_VALUE;
    }
    if (start.join) {
        start.borrowed = second.front();
    }
    return 0;
}

// Everything a fresh start checks before it writes: 0, else the refusal code.
std::uint32_t PlanStageStart(cBrisaleUser& user, const StageKey& key, const Msg::SelectAdventureStageReq& body,
                             StageStart& start)
{
    // The order is fixed by the data: CheckBorrowedDragon needs the slots read here, and
    // GatherParty needs the borrowed dragon as well.
    if (const std::uint32_t code = CheckStageStart(user, key, body, start); code != 0) {
        return code;
    }
    if (start.join) {
        if (const std::uint32_t code = CheckBorrowedDragon(user, key, body, start); code != 0) {
            return code;
        }
    }
    return GatherParty(user, start);
}

// The player's state a failed start puts back.
class UserSnapshot {
public:
    // Must be built before WriteStageStart, which changes stamina, tokens and dragon status in
    // memory as it goes.
    explicit UserSnapshot(cBrisaleUser& user) : m_player(user.GetPlayerInfo()), m_assistant(user.GetAssistantInfo())
    {
        user.GetDragonInfo(m_dragons);
    }

    void Restore(cBrisaleUser& user) const
    {
        user.SetPlayerInfo(m_player);
        user.SetAssistantRecord(m_assistant);
        // Only the status is put back, dragon by dragon and by id. A dragon no longer in memory is
        // passed over, not added again.
        for (const DragonInfo& d : m_dragons) {
            if (DragonInfo* now = user.FindDragonInfo(d.id); now != nullptr) {
                now->status = d.status;
            }
        }
    }

private:
    PlayerInfo m_player;
    AssistantInfo m_assistant;
    std::vector<DragonInfo> m_dragons;
};

// Stamina paid, party status kept, the stage started and the borrowed
// dragon's owner paid and told, in the open transaction: 0, else the
// refusal code (the caller rolls back).
std::uint32_t WriteStageStart(DB::cTransaction& transaction, cBrisaleUser& user, const StageKey& key,
                              const Msg::SelectAdventureStageReq& body, const StageStart& start,
                              AdventureStageEntry& stage, std::u16string& script, Msg::SelectAdventureStageAns& answer)
{
    // Every early return leaves the transaction uncommitted and memory possibly half changed, and
    // the caller undoes both. Stamina goes first, so a start that can't be paid writes nothing
    // more.
    if (!transaction.IsActive() || !user.UseStamina(static_cast<std::int16_t>(start.cost))) {
        return eBRPE_PROCESS_ERROR;
    }
    // Database and memory are changed together for each dragon, and the same values go into the
    // answer. When no skill changed anything, the party list stays empty and passive is not set.
    if (start.changed) {
        for (const DragonInfo& d : start.party) {
            if (!DB::SetDragonStatus(key.user_id, key.server_num, key.slot_num, d.id, d.status) ||
                !user.SetDragonStatus(d.id, d.status)) {
                return eBRPE_PROCESS_ERROR;
            }
            answer.party.push_back({d.id, d.status});
        }
        answer.passive = 1;
    }
    // Any other stage under way ends only with this start.
    if (!DB::SetResetAdventureStageAll(key.user_id, key.server_num, key.slot_num)) {
        return eBRPE_INVALID_VALUE;
    }
    // The friend's fields are passed on in both cases, with join telling whether they count. The
    // borrowed record is handed over only when there is one.
    if (!DB::SetStartAdventureStage(key.user_id, key.server_num, key.slot_num, key.region, key.stage, start.join,
                                    body.friend_user_id, body.friend_server_num, body.friend_slot_num,
                                    body.friend_dragon_id, body.position, start.join ? &start.borrowed : nullptr)) {
        return eBRPE_INVALID_VALUE;
    }
    if (start.join) {
        // A friend's dragon brings 10 tokens, a stranger's 5.
        const std::int32_t token = start.isFriend ? kFriendToken : kStrangerToken;
        if (!user.SaveToken(token)) {
            return eBRPE_INVALID_VALUE;
        }
        // The receiver's user and slot come from the request, but CheckBorrowedDragon has already
        // confirmed that this character holds the dragon.
        if (!DB::AddMailBox(key.server_num, key.user_id, key.slot_num, body.friend_user_id, body.friend_slot_num, 0, 0,
                            token, {})) {
            return eBRPE_PROCESS_ERROR;
        }
        if (start.isFriend &&
            !user.UpdateFriendTime(body.friend_user_id, body.friend_server_num, body.friend_slot_num)) {
            return eBRPE_PROCESS_ERROR;
        }
    }
    // Moves the fresh stage on to its first step, so the answer can give step 0 and a later resume
    // finds a step stored.
    if (!DB::SetNextAdventureStage(key.user_id, key.server_num, key.slot_num, key.region, key.stage)) {
        return eBRPE_PROCESS_ERROR;
    }
    std::uint32_t code = 0;
    // The row passed in was read before the start and knows nothing of the loan. It is read again
    // inside the transaction, because BorrowedRecord takes the owner, dragon and status from it.
    if (start.join &&
        (!DB::GetAdventureStageInfo(key.user_id, key.server_num, key.slot_num, key.region, key.stage, stage, script) ||
         !BorrowedRecord(stage, answer.borrowed, code))) {
        return eBRPE_INVALID_VALUE;
    }
    // The commit comes last, after everything that can still refuse, and its own failure is
    // reported like the others so that the caller restores memory.
    return transaction.Commit() ? 0u : static_cast<std::uint32_t>(eBRPE_PROCESS_ERROR);
}

} // namespace

bool cBrisaleSession::ReadAdventureStageListReq(cStdPacket& request, Msg::ReadAdventureStageListReq& body)
{
    if (const std::uint32_t code = CheckAdventureRegion(body.region_id); code != 0) {
        return Fail(request, code);
    }
    // Narrowing is harmless here because the check above has refused ids beyond 16 bits.
    const auto region = static_cast<std::uint16_t>(body.region_id);
    std::vector<AdventureStageEntry> rows;
    std::vector<std::u16string> scripts;
    if (!DB::GetAdventureStageInfoAll(m_user->GetUserId(), m_user->GetServerNum(), m_user->GetSlotNum(), region, rows,
                                      scripts)) {
        return Fail(request, eBRPE_PROCESS_ERROR);
    }
    cGameManager& game = AdventureGame();
    Msg::ReadAdventureStageListAns answer;
    // Progress comes from the player's row; name, level, stamina and battles come from the game
    // data.
    for (const AdventureStageEntry& row : rows) {
        Msg::AdventureStageListEntry e;
        e.enabled = row.enabled ? 1 : 0;
        e.clear_count = row.clear_count;
        e.step = row.step;
        e.last_clear_step = row.last_clear_step;
        e.stage_id = row.stage_id;
        e.remaining_ms = row.remaining_ms;
        std::vector<std::int32_t> steps;
        // One stage with missing game data fails the whole list, so the client does not get a
        // partial one.
        if (!game.GetAdventureStageName(region, row.stage_id, e.name) ||
            !game.GetAdventureStageLevel(region, row.stage_id, e.required_level) ||
            !game.GetAdventureStamina(region, row.stage_id, e.stamina_cost) ||
            !game.GetAdventureStageStep(region, row.stage_id, steps)) {
            return Fail(request, eBRPE_PROCESS_ERROR);
        }
        // Walks from the last step back to find the final battle, whose groups are joined into one
        // boss list. With three steps and a battle at index 1, it looks at 2, then 1, and stops.
        // The decrement inside the condition keeps the unsigned index from passing below 0, and a
        // stage without steps or battles gets no bosses.
        for (std::size_t i = steps.size(); i-- > 0;) {
            if (steps[i] != kStepBattle) {
                continue;
            }
            std::vector<std::vector<std::uint32_t>> groups;
            if (!game.GetAdventureStageBattle(region, row.stage_id, static_cast<std::uint32_t>(i), groups)) {
                return Fail(request, eBRPE_PROCESS_ERROR);
            }
            for (const std::vector<std::uint32_t>& group : groups) {
                e.bosses.insert(e.bosses.end(), group.begin(), group.end());
            }
            break;
        }
        answer.stages.push_back(std::move(e));
    }
    return SendLargeAnswer(request, answer);
}

// One request serves two cases: a stage under way is resumed, and any other is checked, paid for
// and started. Reading the chosen stage is common to both and already fills the steps of the
// answer.
bool cBrisaleSession::SelectAdventureStageReq(cStdPacket& request, Msg::SelectAdventureStageReq& body)
{
    if (const std::uint32_t code = CheckAdventureRegion(body.region_id); code != 0) {
        return Fail(request, code);
    }
    cBrisaleUser& user = *m_user;
    const StageKey key = KeyOf(user, static_cast<std::uint16_t>(body.region_id), body.stage_id);
    AdventureStageEntry stage;
    std::u16string script;
    bool inProgress = false;
    Msg::SelectAdventureStageAns answer;
    if (const std::uint32_t code = ReadChosenStage(user, key, stage, script, inProgress, answer.steps); code != 0) {
        return Fail(request, code);
    }
    if (inProgress) {
        if (const std::uint32_t code = ResumeStage(user, key, stage, answer); code != 0) {
            return Fail(request, code);
        }
        return SendAnswer(request, answer);
    }

    StageStart start;
    // Set before the plan is made, since the checks branch on it.
    start.join = body.join != 0;
    if (const std::uint32_t code = PlanStageStart(user, key, body, start); code != 0) {
        return Fail(request, code);
    }
    // Memory follows the database when the transaction is rolled back.
    const UserSnapshot before(user);
    {
        // The block ends the transaction before the answer is sent.
        DB::cTransaction transaction;
        if (const std::uint32_t code = WriteStageStart(transaction, user, key, body, start, stage, script, answer);
            code != 0) {
            // The database is rolled back first, then memory is set to the same earlier state. The
            // half-filled answer is dropped and only the code is sent.
            transaction.Rollback();
            before.Restore(user);
            return Fail(request, code);
        }
    }
    answer.current_step = 0;
    // Read after the commit, so tokens earned by the loan are included: 20 before a start with a
    // friend's dragon is sent as 30.
    answer.token = user.GetPlayerInfo().token;
    answer.deck_id = body.deck_id;
    answer.join = start.join ? 1 : 0;
    answer.position = body.position;
    // Only a fresh start sets this. The party, passive flag and borrowed dragon were filled in by
    // WriteStageStart.
    answer.stamina_paid = start.cost;
    return SendAnswer(request, answer);
}

} // namespace Lumra
