// Every town service request on the warm database, one benchmark per request
// kind: the request is timed from sending it to its reply (its commit
// included); what puts the character back for the next one is not.
#include "bench/BenchCharacter.h"
#include "bench/WarmUserDatabase.h"

#include "framework/GameClock.h"
#include "framework/GameRandom.h"
#include "framework/SingleTone.h"
#include "framework/testkit/FakeClock.h"
#include "gamedata/GameManager.h"
#include "gamedata/messages/HospitalMessages.h"
#include "gamedata/messages/ItemMakingMessages.h"
#include "gamedata/messages/LooksMessages.h"
#include "gamedata/messages/MatingMessages.h"
#include "gamedata/messages/MoneyShopMessages.h"
#include "gamedata/messages/OutingMessages.h"
#include "gamedata/messages/ShopMessages.h"
#include "server/db/DBCare.h"
#include "server/session/BrisaleSession.h"
#include "server/user/BrisaleUser.h"

#include <benchmark/benchmark.h>

#include <functional>
#include <optional>
#include <string>
#include <vector>

namespace Lumra::Bench {
namespace {

using W = cWarmUserDatabase;

constexpr std::uint32_t kHerb = 101; // stacked, 10 gold
constexpr std::uint32_t kOre = 104;  // stacked, the sword's material
constexpr std::uint32_t kStaff = 1;  // a weapon, raised by whetstones
constexpr std::uint32_t kWhetstone = 173;
constexpr std::uint32_t kTunic = 14; // a costume worn on top (1)
constexpr std::uint32_t kSmithy = 1;
constexpr std::uint32_t kSword = 2;        // one minute at the smithy
constexpr std::uint32_t kSmithySheet = 32; // teaches the smithy's item 30
constexpr std::uint32_t kSheetRecipe = 30; //
constexpr std::uint16_t kMeadow = 1;       // a region with both outings
constexpr std::uint32_t kFever = 1;        // cured in ten minutes
// In milliseconds, the unit Advance takes: 600000 / 60000 gives the ten minutes named above.
constexpr std::uint32_t kFeverCure = 600000;
// In minutes, unlike the two constants around it. The requests send the 30 itself, while Gathered
// multiplies it by kMinute to move the clock.
constexpr std::uint32_t kHalfHour = 30;
constexpr std::uint32_t kMinute = 60000;

// What one benchmark of a request kind does each iteration: `before`
// (untimed), the request (timed, it must succeed), `after` (untimed).
// `setUp` runs once on the fresh database.
struct Context {
    explicit Context(W& warm) : db(warm) {}

    W& db;
    // Empty until RunCase puts the clock in. Advance dereferences it unchecked, so no hook may run
    // before that.
    std::optional<TestKit::cFakeClock> clock;
    // What the ids stand for is agreed within one case: a dragon for the hospital and outing
    // cases, both parents for mating, a habitat for the enlargement. They stay 0 where the set-up
    // is Nothing.
    std::uint32_t a = 0; // ids the set-up chose
    std::uint32_t b = 0;
    std::uint32_t iteration = 0;
    // Filled by Send when a request fails and appended to the message RunCase stops with. A hook
    // that fails without sending anything leaves it as it was, so the message may then end after
    // its fixed part.
    std::string why; // what an untimed request answered when it failed

    cBrisaleUser& User() { return db.User(); }
    void Advance(std::uint32_t ms) { clock->Advance(ms); }
};

// A false from any of the three bool hooks ends the run of that case with an error. The cases
// share no state of their own; what one hook has to tell the next goes through Context.
struct Case {
    const char* name;
    std::function<bool(Context&)> setUp;
    std::function<bool(Context&)> before;
    // Only builds the packet. RunCase evaluates it as an argument of Timed, before the clocks
    // start, so item searches and list look-ups made here are not part of the measured time.
    std::function<cStdPacket(Context&)> request;
    std::function<bool(Context&, cStdPacket&)> after;
};

bool Nothing(Context&)
{
    return true;
}
bool NothingAfter(Context&, cStdPacket&)
{
    return true;
}

cGameManager& Game()
{
    return *cSingleTone<cGameManager>::GetInstance();
}

// For requests that only prepare or undo something: the reply is dropped and a failure leaves its
// reason in c.why.
bool Send(Context& c, const cStdPacket& request)
{
    cStdPacket reply;
    return c.db.Succeeds(request, reply, &c.why);
}

// Finds the position of an item in the shop's making list, which is what the making request
// carries in place of the item id. An item third in the list gives 2; one that is not listed gives
// -1.
int Selection(Context& c, std::uint32_t kind, std::uint32_t itemId)
{
    std::vector<MakingItemInfo> list;
    c.User().GetShopMakingList(kind, list);
    for (std::size_t i = 0; i < list.size(); ++i) {
        if (list[i].item_id == itemId) {
            return static_cast<int>(i);
        }
    }
    return -1;
}

// An order for one sword, its ore on hand.
bool OrderSword(Context& c)
{
    // The order of the checks matters: a sword missing from the list (-1) stops here, before ore
    // is restocked or a request with a negative position is sent.
    const int sword = Selection(c, kSmithy, kSword);
    return sword >= 0 && Restock(c.db, kOre, 3) && Send(c, W::Request(Msg::RequestItemMakingReq{kSmithy, sword, 0, 1}));
}

bool MakeDragonSick(Context& c)
{
    cBrisaleUser& user = c.User();
    // The stored health and the loaded user's health are set in the same transaction, since the
    // requests that follow work with the loaded user while the database has to agree with it. A
    // false from either one fails the whole step.
    return InTransaction([&] {
        return DB::SetHealth(true, user.GetUserId(), user.GetServerNum(), user.GetSlotNum(), c.a, kFever) &&
               user.SetDragonHealth(c.a, kFever);
    });
}

// A dragon that is in no deck, waiting at home: the one with the highest id
// of the first habitat.
bool PickIdleDragon(Context& c)
{
    cBrisaleUser& user = c.User();
    // There is no break, so each later match overwrites c.a and the last one in the user's order
    // is kept. If nothing matches, c.a is still 0 and the look-up at the end decides the result.
    for (int i = 0; i < static_cast<int>(user.GetDragonCount()); ++i) {
        std::uint32_t id = 0;
        DragonInfo* d = user.GetDragonID(i, id) ? user.FindDragonInfo(id) : nullptr;
        if (d != nullptr && d->user_habitat_id == 1 && d->is_wait_state != 0) {
            c.a = id;
        }
    }
    return user.FindDragonInfo(c.a) != nullptr;
}

// Moves the fake clock past the whole cure and only then lets the user update, so the ten minutes
// cost no real waiting. Used both to undo an admission and to prepare a discharge.
bool Cure(Context& c)
{
    c.Advance(kFeverCure);
    return c.User().UpdateCureState();
}

// Serves gathering and free activities alike: the clock moves 30 * 60000 = 1800000 ms, then both
// updates run. Both must return true, also when only one kind of outing is under way.
bool Gathered(Context& c)
{
    c.Advance(kHalfHour * kMinute);
    return c.User().UpdateGather() && c.User().UpdateFreeActivities();
}

// The duration sent here and the time Gathered lets pass come from the same constant. If only one
// of them changed, the outing would no longer end exactly when the clock stops.
cStdPacket Gather(Context& c)
{
    return W::Request(
        Msg::SetGatherReq{c.User().GetAssistantInfo().id, c.a, static_cast<std::uint16_t>(kHalfHour), kMeadow});
}
// Timed in GatheringComplete, but sent untimed in GatheringStart to bring the dragon home for the
// next iteration.
cStdPacket Collect(Context& c)
{
    return W::Request(Msg::GatheringCompleteReq{c.User().GetAssistantInfo().id, c.a});
}
cStdPacket Roam(Context& c)
{
    return W::Request(Msg::SetFreeActivitiesReq{c.a, static_cast<std::uint16_t>(kHalfHour), kMeadow});
}
cStdPacket Return(Context& c)
{
    return W::Request(Msg::FreeActivitiesingCompleteReq{c.a});
}

// A takeOff of 0 puts the tunic on, which is what gets timed; 1 takes it off again afterwards. The
// tunic is searched for at each call, so each request names the slot it occupies at that moment.
cStdPacket Wear(Context& c, std::uint8_t takeOff)
{
    const InvenSlot tunic = FindItem(c.db, kTunic);
    return W::Request(Msg::SetAssistantCostumeReq{c.User().GetAssistantInfo().id, takeOff, tunic.item_id,
                                                  tunic.slot_idx, tunic.inven_idx, 1});
}

// The first plain choice of the list that differs from what is there now.
template <typename List, typename Same> std::uint32_t OtherChoice(const List& list, Same same)
{
    // Returns a position in the list, not an id or a colour. The last entry is never considered,
    // and writing the bound as i + 1 keeps an empty list from wrapping the unsigned size. With
    // four entries, the first rare and the second the current one, the result is 2; when nothing
    // qualifies it is 0.
    for (std::size_t i = 0; i + 1 < list.size(); ++i) {
        if (!list[i].rare && !same(list[i])) {
            return static_cast<std::uint32_t>(i);
        }
    }
    return 0;
}

// Two dragons of one type in the last habitat, which has room for a child.
bool PickParents(Context& c)
{
    cBrisaleUser& user = c.User();
    std::uint32_t lastHabitat = 0;
    for (const DragonHabitat& h : user.GetDragonHabitatList()) {
        // Last means the highest id, whatever order the list comes in.
        lastHabitat = std::max(lastHabitat, h.id);
    }
    // The pointers lead into the loaded user's own dragons. They are used only within this
    // function, where nothing adds or removes a dragon.
    std::vector<const DragonInfo*> there;
    for (int i = 0; i < static_cast<int>(user.GetDragonCount()); ++i) {
        std::uint32_t id = 0;
        const DragonInfo* d = user.GetDragonID(i, id) ? user.FindDragonInfo(id) : nullptr;
        if (d != nullptr && d->user_habitat_id == lastHabitat) {
            there.push_back(d);
        }
    }
    for (const DragonInfo* x : there) {
        for (const DragonInfo* y : there) {
            // Comparing the pointers keeps a dragon from being paired with itself. The first pair
            // found is kept for the whole run, and only the type has to agree.
            if (x != y && x->type == y->type) {
                c.a = x->id;
                c.b = y->id;
                return true;
            }
        }
    }
    return false;
}

bool ResetMatingCounts(Context& c)
{
    // Runs before each mating, so every iteration starts with both parents at the same count
    // rather than at what the previous one left.
    return InTransaction(
        [&] { return c.User().SetDragonMatingCount(c.a, 5) && c.User().SetDragonMatingCount(c.b, 5); });
}

// Builds the condition that picks this character's rows, for example "user_id = 7 and
// pc_server_num = 0 and pc_char_slot_num = 0". It consists of "and" terms only and has no
// semicolon, so callers can append further terms. The two column names are parameters for tables
// that call them something else.
std::string CharacterKey(Context& c, const char* server = "pc_server_num", const char* slot = "pc_char_slot_num")
{
    cBrisaleUser& user = c.User();
    return "user_id = " + std::to_string(user.GetUserId()) + " and " + server + " = " +
           std::to_string(user.GetServerNum()) + " and " + slot + " = " + std::to_string(user.GetSlotNum());
}

// The newest habitat and its dragons gone: one below the bound.
bool DropLastHabitat(Context& c)
{
    const std::string key = CharacterKey(c);
    // The dragons must go first: both statements find the habitat as the highest id still stored,
    // so deleting the habitat first would make the other one take the dragons of the habitat
    // before it. The SQL bypasses the loaded user, hence the Reload.
    return Execute("begin; delete from dragon_info where " + key +
                   " and user_habitat_id = (select max(id) from user_dragon_habitat where " + key +
                   "); delete from user_dragon_habitat where " + key +
                   " and id = (select max(id) from user_dragon_habitat where " + key + "); commit;") &&
           Reload(c.db);
}

const std::vector<Case>& Cases()
{
    // Static because the registered benchmarks keep references to the elements and run long after
    // registration. The list must not be changed once built.
    static const std::vector<Case> cases = {
        {"ShopBuy", Nothing, [](Context& c) { return TrimStacks(c.db); },
         [](Context&) {
             return W::Request(Msg::BuyItemAcceptReq{{kHerb, 0, 1, kUndyedColor, 0, 0}});
         },
         NothingAfter},
        {"ShopSell", Nothing, [](Context& c) { return Restock(c.db, kHerb, 50); },
         [](Context& c) {
             // The sale names the stack by slot and page, so its position is looked up after the
             // restocking and not remembered between iterations.
             const InvenSlot herb = FindItem(c.db, kHerb);
             return W::Request(Msg::SellItemAcceptReq{{kHerb, 0, 1, 0, herb.slot_idx, herb.inven_idx}});
         },
         NothingAfter},
        {"Enhancement", Nothing,
         [](Context& c) {
             // The same staff is raised again and again for as long as it is there. An item_id of
             // 0 from FindItem means there is none, and only then is a new one put in.
             return Restock(c.db, kWhetstone, 2) && (FindItem(c.db, kStaff).item_id != 0 || Restock(c.db, kStaff, 1));
         },
         [](Context& c) {
             const InvenSlot staff = FindItem(c.db, kStaff);
             return W::Request(Msg::EnhanceItemReq{kStaff, staff.slot_idx, staff.inven_idx, kWhetstone, 1});
         },
         NothingAfter},
        {"ItemMaking", Nothing,
         [](Context& c) {
             // The order just placed is withdrawn, so orders never reach their bound.
             while (!c.User().GetItemMakingList().empty()) {
                 // Always removes the first order until the list is empty, each in a transaction
                 // of its own. A failed removal has to leave the loop, since the list would not
                 // shrink and the loop would not end.
                 if (!InTransaction([&] { return c.User().DeleteItemMakingProgress(0); })) {
                     return false;
                 }
             }
             return Restock(c.db, kOre, 3);
         },
         [](Context& c) {
             return W::Request(Msg::RequestItemMakingReq{kSmithy, Selection(c, kSmithy, kSword), 0, 1});
         },
         NothingAfter},
        {"OrderSheet", Nothing,
         [](Context& c) {
             // Forget the recipe the sheet teaches.
             return Execute("delete from pc_making_item_list where " + CharacterKey(c) +
                            " and item_id = " + std::to_string(kSheetRecipe) + ";") &&
                    Reload(c.db) && Restock(c.db, kSmithySheet, 2);
         },
         [](Context& c) {
             const InvenSlot sheet = FindItem(c.db, kSmithySheet);
             return W::Request(Msg::RequestItemOrderReq{kSmithy, kSmithySheet, sheet.slot_idx, sheet.inven_idx});
         },
         NothingAfter},
        {"ItemReceive", Nothing,
         [](Context& c) {
             // The sword received last time makes room for this one.
             if (!FreePosition(c.db) || !OrderSword(c)) {
                 return false;
             }
             // The sword takes one minute to make, so this much has to pass before the update can
             // find the order finished.
             c.Advance(kMinute);
             return c.User().UpdateRequestItem();
         },
         [](Context& c) {
             // The order placed in the preparation is the newest and therefore the last. back()
             // needs a list that is not empty, which that order provides.
             const ItemMakingState& order = c.User().GetItemMakingList().back();
             return W::Request(Msg::RequestItemReceiveReq{kSmithy, order.making_id});
         },
         NothingAfter},
        {"HospitalAdmission", PickIdleDragon, MakeDragonSick,
         [](Context& c) {
             return W::Request(Msg::SetHospitalizationReq{1, c.a});
         },
         [](Context& c, cStdPacket&) {
             // The admitted dragon is cured and discharged, so it is home again when the next
             // iteration makes it sick.
             return Cure(c) && Send(c, W::Request(Msg::LeaveHospitalReq{1, c.a}));
         }},
        {"HospitalDischarge", PickIdleDragon,
         [](Context& c) {
             // The same chain as in the admission case, but all of it untimed: only the discharge
             // is measured, and as it ends the stay there is nothing to put back.
             return MakeDragonSick(c) && Send(c, W::Request(Msg::SetHospitalizationReq{1, c.a})) && Cure(c);
         },
         [](Context& c) {
             return W::Request(Msg::LeaveHospitalReq{1, c.a});
         },
         NothingAfter},
        {"GatheringStart", PickIdleDragon, [](Context& c) { return TrimStacks(c.db); }, Gather,
         [](Context& c, cStdPacket&) { return Gathered(c) && Send(c, Collect(c)); }},
        {"GatheringComplete", PickIdleDragon,
         [](Context& c) { return TrimStacks(c.db) && Send(c, Gather(c)) && Gathered(c); }, Collect, NothingAfter},
        {"FreeActivitiesStart", PickIdleDragon, [](Context& c) { return TrimStacks(c.db); }, Roam,
         [](Context& c, cStdPacket&) { return Gathered(c) && Send(c, Return(c)); }},
        {"FreeActivitiesComplete", PickIdleDragon,
         [](Context& c) { return TrimStacks(c.db) && Send(c, Roam(c)) && Gathered(c); }, Return, NothingAfter},
        {"HabitatPurchase", DropLastHabitat, Nothing, [](Context&) { return W::Request(Msg::BuyHabitatReq{2}); },
         [](Context& c, cStdPacket&) { return DropLastHabitat(c); }},
        {"HabitatEnlargement",
         [](Context& c) {
             // Remembered because the step afterwards shrinks exactly this habitat by one in the
             // database.
             c.a = c.User().GetDragonHabitatList().front().id;
             return true;
         },
         Nothing, [](Context& c) { return W::Request(Msg::DragonHabitatAdditionReq{c.a}); },
         [](Context& c, cStdPacket&) {
             // Back to its size, for the next enlargement.
             return Execute("update user_dragon_habitat set slot_size = slot_size - 1 where " + CharacterKey(c) +
                            " and id = " + std::to_string(c.a) + ";") &&
                    Reload(c.db);
         }},
        {"CashShop", Nothing, Nothing, [](Context&) { return W::Request(Msg::CashPurchaseReq{1}); }, NothingAfter},
        {"GoldShop", Nothing, Nothing, [](Context&) { return W::Request(Msg::CashExchangeReq{1}); }, NothingAfter},
        {"Lottery", Nothing, [](Context& c) { return FreePosition(c.db); },
         [](Context&) { return W::Request(Msg::DrawALotteryReq{2}); }, NothingAfter},
        {"CostumeWear", Nothing, Nothing, [](Context& c) { return Wear(c, 0); },
         [](Context& c, cStdPacket&) { return Send(c, Wear(c, 1)); }},
        {"CostumeDye", Nothing, Nothing,
         [](Context& c) {
             const InvenSlot tunic = FindItem(c.db, kTunic);
             std::vector<DyeOption> list;
             Game().GetCostumeDyeingSet(c.User().GetAssistantStatus().level, kTunic, list);
             // Choosing a colour other than the present one makes each iteration a real change.
             // The pick is a position in the list just fetched for the assistant's level.
             const std::uint32_t pick =
                 OtherChoice(list, [&](const DyeOption& o) { return o.color == tunic.dyeing_color; });
             return W::Request(Msg::DyeCostumeReq{pick, tunic});
         },
         NothingAfter},
        {"HairDye", Nothing, Nothing,
         [](Context& c) {
             const AssistantInfo& assistant = c.User().GetAssistantInfo();
             std::vector<DyeOption> list;
             Game().GetHairDyeingSet(assistant.char_id, assistant.status.level, assistant.hair_id, list);
             const std::uint32_t pick =
                 OtherChoice(list, [&](const DyeOption& o) { return o.color == assistant.hair_color; });
             return W::Request(Msg::DyeHairReq{assistant.char_id, assistant.hair_id, pick});
         },
         NothingAfter},
        {"Hairstyle", Nothing, Nothing,
         [](Context& c) {
             const AssistantInfo& assistant = c.User().GetAssistantInfo();
             std::vector<HairStyleInfo> list;
             Game().GetHairStyleSet(assistant.char_id, assistant.status.level, list);
             const std::uint32_t pick =
                 OtherChoice(list, [&](const HairStyleInfo& h) { return h.hair_id == assistant.hair_id; });
             return W::Request(Msg::ChangingHairstyleReq{assistant.char_id, pick});
         },
         NothingAfter},
        {"Mating", PickParents,
         [](Context& c) {
             // The parents are chosen once in the set-up, so every preparation works on the same
             // two ids.
             return FreeDragon(c.db, {c.a, c.b}) && ResetMatingCounts(c);
         },
         [](Context& c) {
             return W::Request(Msg::CreatePetReq{Msg::CreatePetReq::kNormal, c.a, c.b});
         },
         NothingAfter},
    };
    return cases;
}

// Runs one case from a fresh database to its counters. Nothing carries over from the case before:
// the database, the clock, the random seed and the context are all set up again here, in this
// order, before the first hook runs.
void RunCase(benchmark::State& state, const Case& tested)
{
    std::string error;
    W* db = W::Fresh(&error);
    if (db == nullptr) {
        state.SkipWithError(error.c_str());
        return;
    }
    Context c(*db);
    // The fake clock starts at the present time, so time only moves forward from what the freshly
    // opened session has already seen.
    c.clock.emplace(timeGetTime());
    // A fixed seed lets every run of a case start from the same random sequence.
    SeedGameRandom(7);
    // Declared after the context, so it is destroyed first. Its destructor writes the counters on
    // every way out of this function, unless Stop was called.
    cRequestTimer timer(state, *db);
    if (!tested.setUp(c)) {
        timer.Stop("the set-up failed " + c.why);
        return;
    }
    for (auto _ : state) {
        if (!tested.before(c)) {
            timer.Stop("the preparation failed " + c.why);
            // Marking the run as failed does not end a range-for loop over the state, so it has to
            // be left by hand.
            break;
        }
        cStdPacket reply;
        // Timed has already reported its own failure through Stop, so there is no message to add
        // here.
        if (!timer.Timed(tested.request(c), &reply)) {
            break;
        }
        if (!tested.after(c, reply)) {
            timer.Stop("putting the character back failed " + c.why);
            break;
        }
        ++c.iteration;
    }
}

// The initialiser runs before main, which is how the cases get registered without a macro. Manual
// time makes the library report what Timed hands it instead of the whole loop body, and the fixed
// iteration count gives each case the same number of samples for its percentiles.
const bool registered = [] {
    for (const Case& tested : Cases()) {
        benchmark::RegisterBenchmark((std::string("BM_Town/") + tested.name).c_str(),
                                     [&tested](benchmark::State& state) { RunCase(state, tested); })
            ->UseManualTime()
            ->Iterations(cRequestTimer::kIterations)
            ->Unit(benchmark::kMicrosecond);
    }
    return true;
}();

} // namespace
} // namespace Lumra::Bench
