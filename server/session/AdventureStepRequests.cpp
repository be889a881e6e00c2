// Adventure stages step by step: moving on, the item boxes on the way and the
// clear that pays out what the run gathered.
#include "server/session/BrisaleSession.h"

#include "framework/GameClock.h"
#include "framework/GameRandom.h"
#include "framework/SingleTone.h"
#include "framework/StdPacket.h"
#include "gamedata/GameManager.h"
#include "gamedata/ReplyCodes.h"
#include "gamedata/StageRules.h"
#include "gamedata/messages/AdventureMessages.h"
#include "server/db/DBAdventure.h"
#include "server/db/DBAdventureList.h"
#include "server/db/DBAssistant.h"
#include "server/db/DBCare.h"
#include "server/db/DBConventions.h"
#include "server/db/DBDecks.h"
#include "server/db/DBInventory.h"
#include "server/db/DBMail.h"
#include "server/session/AdventureStage.h"
#include "server/session/NewDragon.h"
#include "server/session/UserMemory.h"
#include "server/user/BrisaleUser.h"
#include "server/user/ServerEventManager.h"

#include <algorithm>
#include <cstdint>
#include <limits>
#include <vector>

namespace Lumra {

namespace {

// The down bit: a cure mask holding it revives fallen deck dragons.
constexpr std::uint32_t kReviveBit = 0x10;
// Added to the gathered gold in PayStageClear while the stage row's clear count is still 0, so a
// repeated stage pays only what the run gathered.
constexpr std::int32_t kFirstClearGold = 3000;
// The highest kind that StartAdventureStageStepReq answers normally. A new kind numbered above
// kStepExp needs this raised too, or its step is committed and then answered with a refusal.
constexpr std::int32_t kLastStepKind = kStepExp;

cGameManager& AdventureStepGame()
{
    return *cSingleTone<cGameManager>::GetInstance();
}

// Up to a tenth more, drawn from the game generator: nothing is added while
// the tenth is 1 or less.
std::int32_t WithBonus(std::int32_t value)
{
    // A tenth of 0 would make the modulus below divide by zero, and a tenth of 1 could only add 0.
    // So 19 comes back as 19, while 20 may gain 0 or 1.
    if (value <= 0 || value / 10 <= 1) {
        return value;
    }
    // For 250 the tenth is 25 and the remainder runs from 0 to 24, so the result lies between 250
    // and 274 and never reaches the full tenth.
    return value + static_cast<std::int32_t>(GameRandom().Next() % static_cast<std::uint32_t>(value / 10));
}

// The unsigned overload, picked by the argument's type. It draws like the signed one but needs no
// test for negative values.
std::uint32_t WithBonus(std::uint32_t value)
{
    // Values below 10 have a tenth of 0, which must not reach the modulus.
    if (value / 10 <= 1) {
        return value;
    }
    return value + GameRandom().Next() % (value / 10);
}

// Brings a 64-bit sum back to 32 bits by stopping at the limits instead of wrapping. Callers must
// widen an operand before adding, or the overflow has already happened: 2147483000 + 3000, added
// in 64 bits, comes out as 2147483647.
std::int32_t Capped(std::int64_t value)
{
    return static_cast<std::int32_t>(std::clamp<std::int64_t>(value, std::numeric_limits<std::int32_t>::min(),
                                                              std::numeric_limits<std::int32_t>::max()));
}

// `pair` added to the entry of its item in `sums`, or after them as a new one.
void AddToItemSum(std::vector<ItemPair>& sums, const ItemPair& pair)
{
    // A linear search that keeps one entry per item id, provided the list was built through this
    // function alone. New ids go to the end, which gives the callers their order of first sight.
    auto same = std::find_if(sums.begin(), sums.end(), [&](const ItemPair& p) { return p.item_id == pair.item_id; });
    if (same != sums.end()) {
        same->count += pair.count;
    } else {
        sums.push_back(pair);
    }
}

// A box's draw: item id 0 is gold; the items are summed per id in the order
// first drawn.
void SplitDraw(const std::vector<ItemPair>& drawn, std::int32_t& gold, std::vector<ItemPair>& items)
{
    // Summed in 64 bits, so that many gold entries cannot wrap before the cap is applied at the
    // end.
    std::int64_t total = 0;
    // Whatever the caller's list held is dropped. An empty draw therefore leaves no items and a
    // gold of 0.
    items.clear();
    for (const ItemPair& pair : drawn) {
        // A draw of {0, 100}, {7, 2}, {0, 50}, {7, 1} ends as 150 gold and the single item entry
        // {7, 3}.
        if (pair.item_id == 0) {
            total += pair.count;
            continue;
        }
        AddToItemSum(items, pair);
    }
    gold = Capped(total);
}

// Items with their counts summed per id, in the order first seen; a sum past
// what one entry's 16-bit count holds goes on in further entries.
std::vector<ItemCount> ToItemCounts(const std::vector<ItemPair>& pairs)
{
    std::vector<ItemPair> summed;
    for (const ItemPair& pair : pairs) {
        // Id 0 stands for gold in a draw and is no item, and a count of 0 would only make an entry
        // with nothing in it.
        if (pair.item_id != 0 && pair.count != 0) {
            AddToItemSum(summed, pair);
        }
    }
    std::vector<ItemCount> out;
    for (const ItemPair& pair : summed) {
        // A sum of 70000 becomes two entries, 65535 and 4465. Each pass takes at least 1 from what
        // is left, so the loop ends.
        for (std::uint32_t left = pair.count; left > 0;) {
            const auto part = static_cast<std::uint16_t>(std::min<std::uint32_t>(left, 0xFFFF));
            out.push_back({pair.item_id, part});
            left -= part;
        }
    }
    return out;
}

// Books earnings in the run's list in the database without paying them. The character receives
// nothing until PayStageClear reads the list back, so a step can fail or a run can stop without
// gold or items to take back from memory.
bool AddAcquisitions(const StageKey& k, std::uint32_t exp, std::int32_t gold, const std::vector<ItemPair>& items)
{
    return DB::AddAdventureStageAcquisitionList(k.user_id, k.server_num, k.slot_num, exp, gold, 0, items);
}

// Heals the deck dragons (and the borrowed one) by the healing step's values.
bool ApplyHealing(cBrisaleUser& user, const StageKey& k, const AdventureStageEntry& stage, std::uint32_t step,
                  Msg::StartAdventureStageStepAns& out)
{
    std::vector<DeckSlot> deck;
    // The healing goes to the deck selected now. A false return from here on may leave some
    // dragons already healed in memory; the caller then withholds the commit and restores the
    // user.
    if (!user.CheckBattlePetsInDeck(static_cast<std::int16_t>(user.GetPlayerInfo().sel_deck_id), deck)) {
        return false;
    }
    std::int32_t hp = 0;
    std::int32_t mp = 0;
    std::uint32_t mask = 0;
    if (!AdventureStepGame().GetAdventureHealingInfo(k.region, k.stage, step, hp, mp, mask)) {
        return false;
    }
    // Drawn once before the loop, so every dragon gets the same amounts and the reply can state
    // them as one pair.
    hp = WithBonus(hp);
    mp = WithBonus(mp);
    const bool revives = (mask & kReviveBit) != 0;
    for (const DeckSlot& slot : deck) {
        const std::uint32_t id = slot.pet_id;
        std::uint8_t waiting = 0;
        if (!user.IsDragonWaitState(id, waiting)) {
            return false;
        }
        // A dragon out of the wait state is passed over unless this step revives.
        if (!revives && waiting == 0) {
            continue;
        }
        DragonStatus s;
        if (!user.GetDragonStatus(id, s)) {
            return false;
        }
        if (mask != 0) {
            std::uint32_t health = 0;
            if (!user.GetDragonHealth(id, health)) {
                return false;
            }
            // The down bit has to be in both the dragon's health and the mask. With health 0x12
            // and mask 0x13 the test gives 0x10, and clearing the mask's bits leaves a health of
            // 0.
            if ((health & mask & kReviveBit) != 0) {
                health &= ~mask;
                if (!DB::SetHealth(true, k.user_id, k.server_num, k.slot_num, id, health) ||
                    !user.SetDragonHealth(id, health)) {
                    return false;
                }
                // A revived dragon stands up with at least 1 hp, even when the step heals 0.
                s.current_hp = std::max(s.current_hp, 1);
                // The wait state is set again in the database and in memory, otherwise a later
                // healing step that does not revive would pass over this dragon.
                if (!DB::SetDragonWaitState(k.user_id, k.server_num, k.slot_num, id, true) ||
                    !user.SetDragonWaitState(id, 1)) {
                    return false;
                }
            }
        }
        // Added in 64 bits and held at the maximum: 90 of 120 healed by 50 ends at 120. The status
        // is written once, after the revival, so it carries both changes.
        s.current_hp = Capped(std::min<std::int64_t>(std::int64_t{s.current_hp} + hp, s.max_hp));
        s.current_mp = Capped(std::min<std::int64_t>(std::int64_t{s.current_mp} + mp, s.max_mp));
        if (!DB::SetDragonStatus(k.user_id, k.server_num, k.slot_num, id, s) || !user.SetDragonStatus(id, s)) {
            return false;
        }
    }
    // The borrowed dragon is not among the user's dragons; its values live in the stage row, so it
    // is read from there and written back with its own call.
    if (stage.friend_joined) {
        DragonStatus f;
        ApplyFriendStatus(stage, f);
        if (revives) {
            f.current_hp = std::max(f.current_hp, 1);
        }
        // A friend at 0 hp that the step does not revive gets neither hp nor mp, and its row stays
        // untouched.
        if (f.current_hp > 0) {
            f.current_hp = Capped(std::min<std::int64_t>(std::int64_t{f.current_hp} + hp, f.max_hp));
            f.current_mp = Capped(std::min<std::int64_t>(std::int64_t{f.current_mp} + mp, f.max_mp));
            if (!DB::SetAdventureFriendStatus(k.user_id, k.server_num, k.slot_num, k.region, k.stage, f)) {
                return false;
            }
        }
    }
    // These are the step's amounts with the bonus included, not what each dragon gained, which may
    // be less where the maximum was reached.
    out.heal_hp = hp;
    out.heal_mp = mp;
    out.cure_mask = mask;
    return true;
}

// The effect of step `step` of kind `kind`, inside the caller's transaction.
bool ApplyStep(cBrisaleUser& user, const StageKey& k, const AdventureStageEntry& stage, std::uint32_t step,
               std::int32_t kind, Msg::StartAdventureStageStepAns& out)
{
    cGameManager& game = AdventureStepGame();
    // Each case fills its part of the reply and does its writes. False means that the whole step
    // must be undone, including the move onto it, which the caller made in the same transaction.
    switch (kind) {
    case kStepItemBox: {
        std::uint32_t clears = 0;
        std::vector<ItemPair> drawn;
        if (!DB::GetAdventureStageClearCount(k.user_id, k.server_num, k.slot_num, k.region, k.stage, clears) ||
            !game.GetAdventureStageItemBox(k.region, k.stage, step, drawn)) {
            return false;
        }
        std::vector<ItemPair> items;
        // The database receives the summed pairs, while the reply carries the same items split to
        // 16-bit counts.
        SplitDraw(drawn, out.gold, items);
        out.items = ToItemCounts(items);
        // An empty box books nothing and still counts as a successful step.
        return drawn.empty() || AddAcquisitions(k, 0, out.gold, items);
    }
    case kStepHealing:
        return ApplyHealing(user, k, stage, step, out);
    case kStepStaminaUp:
        // The order matters: the lookup fills the value before it is tested. Anything above 32767
        // would turn negative in the cast to a signed 16-bit number and take stamina away instead
        // of adding it.
        return game.GetAdventureStaminaUp(k.region, k.stage, step, out.stamina) &&
               out.stamina <= static_cast<std::uint16_t>(std::numeric_limits<std::int16_t>::max()) &&
               user.AddStamina(static_cast<std::int16_t>(out.stamina));
    case kStepGold:
        // Gold is booked as looked up, whereas healing and experience pass through WithBonus.
        return game.GetAdventureGolds(k.region, k.stage, step, out.gold) && AddAcquisitions(k, 0, out.gold, {});
    case kStepExp:
        if (!game.GetAdventureExp(k.region, k.stage, step, out.exp)) {
            return false;
        }
        // The bonus is added before booking, so the amount the client sees is the amount the clear
        // pays later.
        out.exp = WithBonus(out.exp);
        return AddAcquisitions(k, out.exp, 0, {});
    default:
        // Nothing happens on the other kinds.
        return true;
    }
}

// The items gathered to the inventory, or, when they do not all fit, as
// one mail from the character to itself.
bool GiveGatheredItems(cBrisaleUser& user, const StageKey& k, Msg::StageClearResult& out)
{
    // The space is checked for the whole list at once, so the items are never divided between
    // inventory and mail.
    if (user.CheckInventorySpace(out.items)) {
        for (const ItemCount& item : out.items) {
            if (!user.PushItem(InvenSlot{item.item_id, 0, item.count, kUndyedColor, 0, 0})) {
                return false;
            }
        }
    } else {
        // What does not fit arrives as one mail from the character to itself.
        std::vector<std::uint64_t> ids;
        // The items must exist before the mail, because the mail refers to them by the ids
        // collected here.
        for (const ItemCount& item : out.items) {
            if (!DB::CreatePCItem(k.user_id, k.server_num, k.slot_num, item.item_id, 0, kUndyedColor, item.count,
                                  ids)) {
                return false;
            }
        }
        // Counted after the mail is added and inside the same transaction. Memory and the reply
        // take the same number.
        std::uint32_t unread = 0;
        if (!DB::AddMailBox(k.server_num, k.user_id, k.slot_num, k.user_id, k.slot_num, 0, 0, 0, ids) ||
            !DB::GetMailCount(k.server_num, k.user_id, k.slot_num, unread, false)) {
            return false;
        }
        user.SetMailCount(unread);
        out.items_fit = 0;
        out.mail_count = unread;
    }
    return true;
}

// A dragon drawn from the stage's rewards, when there is room for it: 0, or
// the refusal code.
std::uint32_t GiveClearDragon(cBrisaleUser& user, const StageKey& k, bool hasClearStep, Msg::StageClearResult& out)
{
    cGameManager& game = AdventureStepGame();
    std::vector<std::pair<std::uint32_t, std::uint32_t>> weights;
    std::vector<ReferencePetInfo> pets;
    // Without a clear step the first lookup is skipped and the pick runs on an empty weight list.
    if ((hasClearStep && !game.GetAdventureClearRewards(k.region, k.stage, weights)) ||
        !game.PickAdventureClearRewards(weights, pets)) {
        return eBRPE_PROCESS_ERROR;
    }
    if (!pets.empty()) {
        HabitatSlot place;
        // There are three outcomes: a process error aborts the whole clear, 0 means that a place
        // was found, and any other code lets the clear succeed without the dragon.
        const std::uint32_t room = FindNewDragonPlace(user, place);
        if (room == eBRPE_PROCESS_ERROR) {
            return eBRPE_PROCESS_ERROR;
        }
        // With no room the drawn dragon is not given.
        if (room == 0) {
            DragonInfo dragon;
            // Only the first picked dragon is created, however many the pick returns.
            if (!CreateReferenceDragon(user, pets.front(), place, dragon) || !user.AddDragonInfo(dragon)) {
                return eBRPE_PROCESS_ERROR;
            }
            // It sets out with the keeper while the deck has room for it; the
            // client seats it by the same rule.
            std::vector<DeckSlot> seated;
            // A false from SeatWonDragon is no failure; the dragon just stays out of the deck.
            // When it is seated, the database is updated before memory. The qualified call takes
            // the cCommonUserData version whatever cBrisaleUser declares under that name.
            if (user.SeatWonDragon(dragon.id, game, seated) &&
                !(DB::UpdateDeckInfo(k.user_id, k.server_num, k.slot_num, seated) &&
                  user.cCommonUserData::UpdateUserDeckInfo(seated))) {
                return eBRPE_PROCESS_ERROR;
            }
            out.dragons.push_back(dragon);
        }
    }
    return 0;
}

// Pays out the run and ends the stage, inside the caller's transaction; the
// result is filled for the reply. 0, or the refusal code.
std::uint32_t PayStageClear(cBrisaleSession& session, cBrisaleUser& user, const StageKey& k,
                            const AdventureStageEntry& stage, const std::vector<std::int32_t>& steps,
                            Msg::StageClearResult& out)
{
    cGameManager& game = AdventureStepGame();
    std::uint32_t exp = 0;
    std::int32_t gold = 0;
    std::int32_t cash = 0;
    std::vector<ItemPair> gathered;
    // Reads back what AddAcquisitions booked over the run; the payments below start from these
    // totals. Any refusal code returned from here on makes the caller withhold the commit and
    // restore user memory, so the steps need no undo of their own.
    if (!DB::GetAdventureStageAcquisitionList(k.user_id, k.server_num, k.slot_num, exp, gold, cash, gathered)) {
        return eBRPE_PROCESS_ERROR;
    }
    // The clear is recorded before the counts below are read, so the progress rate is taken with
    // this clear in place.
    if (!DB::SetClearAdventureStage(k.user_id, k.server_num, k.slot_num, k.region, k.stage, true) ||
        !user.SetCureForDeckPets()) {
        return eBRPE_PROCESS_ERROR;
    }
    std::uint32_t stages = 0;
    std::uint32_t cleared = 0;
    // The overload without a character counts the stages there are, the other those of this
    // character.
    if (!DB::GetAdventrueCnt(stages) || !DB::GetAdventrueCnt(k.user_id, k.server_num, k.slot_num, cleared)) {
        return eBRPE_PROCESS_ERROR;
    }
    // A fraction, not a percentage: 12 of 48 gives 0.25. The test for 0 avoids a division by zero.
    const float rate = stages == 0 ? 0.0f : static_cast<float>(cleared) / static_cast<float>(stages);
    user.SetAdventureProgressRate(rate);

    // A stage that ends without a clear step opens nothing and draws nothing.
    const bool hasClearStep = std::find(steps.begin(), steps.end(), kStepClear) != steps.end();
    // The row was read before the transaction began, so the clear recorded above does not show in
    // it and a first clear still reads 0.
    if (stage.clear_count == 0) {
        // With 500 gold gathered, a first clear pays 3500.
        gold = Capped(std::int64_t{gold} + kFirstClearGold);
        std::vector<std::pair<std::uint16_t, std::uint16_t>> opened;
        if (hasClearStep && !game.GetAdventureRewardsOnClearStep(k.region, k.stage, opened)) {
            return eBRPE_PROCESS_ERROR;
        }
        for (const auto& [region, id] : opened) {
            if (!DB::AddAdventureMode(k.user_id, k.server_num, k.slot_num, region, id)) {
                return eBRPE_PROCESS_ERROR;
            }
        }
    }
    // Amounts of 0 are skipped, so a run that gathered nothing makes no call that could fail.
    if ((gold > 0 && !user.SaveGold(gold)) || (cash > 0 && !user.SaveCash(cash))) {
        return eBRPE_PROCESS_ERROR;
    }

    // The same split list is handed out and shown in the reply, so the two cannot differ.
    out.items = ToItemCounts(gathered);
    if (!GiveGatheredItems(user, k, out)) {
        return eBRPE_PROCESS_ERROR;
    }

    AssistantUpdate growth;
    // The experience goes to the assistant. The call fills in the state after growth, which then
    // replaces the one in memory.
    if (!DB::SetAssistantExp(k.user_id, k.server_num, k.slot_num, user.GetAssistantInfo().id, exp, growth)) {
        return eBRPE_PROCESS_ERROR;
    }
    user.SetAssistantInfo(growth);

    if (const std::uint32_t code = GiveClearDragon(user, k, hasClearStep, out); code != 0) {
        return code;
    }
    // Last of the writes. The events it wakes move on only once the commit
    // stands; a failed one puts their progress back with the rest of memory.
    if (cServerEventManager* events = session.GetEventManager();
        events != nullptr && !events->UpdateAdventureInfo(k.region, k.stage)) {
        return eBRPE_PROCESS_ERROR;
    }

    out.exp = exp;
    out.assistant = growth;
    // The client is told how long ago the stamina clock started.
    const std::int64_t since = static_cast<std::int64_t>(timeGetTime()) - growth.stamina_clock;
    out.assistant.stamina_clock = since > 0 ? static_cast<std::uint32_t>(since) : 0;
    out.gold_paid = gold;
    out.cash_paid = cash;
    // Read after every payment, so the balances are those after the clear, while gold_paid and
    // cash_paid hold what this run added.
    out.inventory = user.GetPlayerInfo().inventory;
    out.gold = user.GetPlayerInfo().gold;
    out.cash = user.GetUserInfo().cash;
    out.progress_rate = rate;
    return 0;
}

// The stage scripts read (this may be the first adventure request of a
// game started again mid-stage) and the stage named under way: 0, else the
// refusal code.
std::uint32_t CheckStepStage(const cBrisaleUser& user, std::uint32_t regionId, std::uint16_t stageId,
                             AdventureStageEntry* stage = nullptr)
{
    if (!AdventureStepGame().LoadAdventureStages()) {
        return eBRPE_PROCESS_ERROR;
    }
    return CheckStageUnderWay(user, regionId, stageId, stage);
}

} // namespace

// One request serves two cases: it moves to the next step and applies it, or ends the run when no
// step is left. All checks that can refuse come first, then every write happens in one
// transaction, and memory is put back if that fails. The client names only the stage; the step
// comes from the database.
bool cBrisaleSession::StartAdventureStageStepReq(cStdPacket& request, Msg::StartAdventureStageStepReq& body)
{
    cGameManager& game = AdventureStepGame();
    cBrisaleUser& user = *m_user;
    AdventureStageEntry stage;
    if (const std::uint32_t code = CheckStepStage(user, body.region_id, body.stage_id, &stage); code != 0) {
        return Fail(request, code);
    }
    // The check above got the full region id. It is narrowed to 16 bits only after that check has
    // passed.
    const StageKey key = KeyOf(user, static_cast<std::uint16_t>(body.region_id), body.stage_id);
    std::vector<DeckSlot> deck;
    if (!user.CheckBattlePetsInDeck(static_cast<std::int16_t>(user.GetPlayerInfo().sel_deck_id), deck)) {
        return Fail(request, eBRPE_PROCESS_ERROR);
    }
    // Somebody must be able to go on: a dragon of the deck or a joined friend with hp left.
    if (deck.empty() && !(stage.friend_joined && stage.friend_current_hp > 0)) {
        return Fail(request, eBRPE_INVALID_VALUE);
    }
    std::vector<std::int32_t> steps;
    std::int32_t step = -1;
    // A step of -1 is valid and means that none has been entered, so with five steps -1 to 4 pass.
    // The size is cast to a signed type because -1 compared with an unsigned size would become a
    // huge number.
    if (!game.GetAdventureStageStep(key.region, key.stage, steps) ||
        !DB::GetAdventureStageStep(key.user_id, key.server_num, key.slot_num, key.region, key.stage, step) ||
        step < -1 || step >= static_cast<std::int32_t>(steps.size())) {
        return Fail(request, eBRPE_PROCESS_ERROR);
    }

    // Taken before the first write. Rolling back covers the database alone, and the steps below
    // change the user in memory as well.
    const UserMemory before(user);
    Msg::StartAdventureStageStepAns answer;
    cStdPacket reply = BeginReply(request);
    // The run ends on a clear step or after the last one: with five steps, step 4 gives 5 >= 5.
    // The test for 0 keeps -1 from being used as an index. A stage with no steps clears at once.
    const bool clears = (step >= 0 && steps[static_cast<std::size_t>(step)] == kStepClear) ||
                        step + 1 >= static_cast<std::int32_t>(steps.size());
    std::uint32_t code = eBRPE_PROCESS_ERROR;
    bool ok = false;
    {
        DB::cTransaction transaction;
        if (clears) {
            answer.result = Msg::StartAdventureStageStepAns::kCleared;
            answer.step = step;
            code = transaction.IsActive() ? PayStageClear(*this, user, key, stage, steps, answer.clear)
                                          : static_cast<std::uint32_t>(eBRPE_PROCESS_ERROR);
            ok = code == 0;
        } else {
            const std::int32_t next = step + 1;
            const std::int32_t kind = steps[static_cast<std::size_t>(next)];
            answer.step = next;
            answer.step_kind = kind;
            std::int32_t lastClear = -1;
            // The chain stops at the first failure, so nothing is written without an active
            // transaction.
            ok = transaction.IsActive() &&
                 DB::SetNextAdventureStage(key.user_id, key.server_num, key.slot_num, key.region, key.stage) &&
                 DB::GetAdventureStageLastClearStep(key.user_id, key.server_num, key.slot_num, key.region, key.stage,
                                                    lastClear);
            // A step takes effect once. With a last clear step of 2, moving to step 3 applies it,
            // while moving to step 2 again only changes the position and leaves `applied` as it
            // was.
            if (ok && lastClear < next) {
                answer.applied = 1;
                // A battle step stays unapplied until its battle is fought.
                ok = ApplyStep(user, key, stage, static_cast<std::uint32_t>(next), kind, answer) &&
                     (kind == kStepBattle || DB::SetAdventureStageLastClearStep(key.user_id, key.server_num,
                                                                                key.slot_num, key.region, key.stage));
            }
        }
        // The reply is complete before COMMIT: one that cannot be sent whole
        // changes nothing.
        ok = ok && answer.Write(reply) && !reply.IsOverflowed() && transaction.Commit();
    }
    if (!ok) {
        before.Restore(user);
        // The code is 0 here when the payout worked but the reply did not fit or the commit
        // failed. A refusal must not carry 0, so the general error replaces it.
        return Fail(request, code != 0 ? code : static_cast<std::uint32_t>(eBRPE_PROCESS_ERROR));
    }
    if (cServerEventManager* events = GetEventManager()) {
        events->WakeMetEvents();
    }
    // An unknown kind is recorded like an empty step but refused.
    if (!clears && (answer.step_kind < 0 || answer.step_kind > kLastStepKind)) {
        return Fail(request, eBRPE_PROCESS_ERROR);
    }
    return SendLargeReply(reply);
}

// Draws the box of the step the character stands on and books the contents for the clear. The
// writes go to the database alone, so no copy of user memory is taken.
bool cBrisaleSession::OpenAdventureStageItemBoxReq(cStdPacket& request, Msg::OpenAdventureStageItemBoxReq& body)
{
    cGameManager& game = AdventureStepGame();
    cBrisaleUser& user = *m_user;
    if (const std::uint32_t code = CheckStepStage(user, body.region_id, body.stage_id); code != 0) {
        return Fail(request, code);
    }
    const StageKey key = KeyOf(user, static_cast<std::uint16_t>(body.region_id), body.stage_id);
    std::vector<std::int32_t> steps;
    std::int32_t step = -1;
    // Unlike the move to the next step, -1 is refused here: before the first step there is no box
    // to stand on.
    if (!game.GetAdventureStageStep(key.region, key.stage, steps) ||
        !DB::GetAdventureStageStep(key.user_id, key.server_num, key.slot_num, key.region, key.stage, step) ||
        step < 0 || step >= static_cast<std::int32_t>(steps.size())) {
        return Fail(request, eBRPE_PROCESS_ERROR);
    }
    if (steps[static_cast<std::size_t>(step)] != kStepItemBox) {
        return Fail(request, eBRPE_INVALID_VALUE);
    }
    // A box gives once a run: a second open would draw again and again.
    bool opened = false;
    if (!DB::IsAdventureStageItemBoxOpened(key.user_id, key.server_num, key.slot_num, key.region, key.stage, step,
                                           opened)) {
        return Fail(request, eBRPE_PROCESS_ERROR);
    }
    if (opened) {
        return Fail(request, eBRPE_INVALID_VALUE);
    }
    std::uint32_t clears = 0;
    std::vector<ItemPair> drawn;
    if (!DB::GetAdventureStageClearCount(key.user_id, key.server_num, key.slot_num, key.region, key.stage, clears) ||
        !game.GetAdventureStageItemBox(key.region, key.stage, static_cast<std::uint32_t>(step), drawn)) {
        return Fail(request, eBRPE_PROCESS_ERROR);
    }
    // Gold is taken out of the draw here too, but the entries keep their duplicates; ToItemCounts
    // sums them for the space check.
    std::int32_t gold = 0;
    std::vector<ItemPair> entries;
    for (const ItemPair& pair : drawn) {
        if (pair.item_id == 0) {
            gold = Capped(std::int64_t{gold} + pair.count);
        } else {
            entries.push_back(pair);
        }
    }
    // The items reach the inventory only at the clear, yet a full one refuses now. Nothing has
    // been recorded at this point, so the box can be tried again once there is room.
    if (!drawn.empty() && !user.CheckInventorySpace(ToItemCounts(entries))) {
        return Fail(request, eBRPE_INVENTORY_FULL);
    }
    {
        DB::cTransaction transaction;
        // The draw is recorded even when it is empty, while the booking is skipped then. The
        // commit comes last in the chain, so any failure before it leaves the transaction
        // uncommitted.
        if (!transaction.IsActive() ||
            !DB::AddAdventureStagePickUpItems(key.user_id, key.server_num, key.slot_num, key.region, key.stage, step,
                                              drawn) ||
            (!drawn.empty() && !AddAcquisitions(key, 0, gold, entries)) || !transaction.Commit()) {
            return Fail(request, eBRPE_PROCESS_ERROR);
        }
    }
    Msg::OpenAdventureStageItemBoxAns answer;
    cStdPacket reply = BeginReply(request);
    if (!drawn.empty()) {
        answer.empty = 0;
        // The inventory and gold shown are the current ones, without the box's contents, which are
        // still waiting for the clear.
        answer.inventory = user.GetPlayerInfo().inventory;
        answer.gold = user.GetPlayerInfo().gold;
    }
    answer.Write(reply);
    return SendLargeReply(reply);
}

} // namespace Lumra
