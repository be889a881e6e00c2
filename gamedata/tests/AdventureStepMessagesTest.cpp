// The stage step and item box messages: every layout written and read back,
// every shorter body refused.
#include "gamedata/StageRules.h"
#include "gamedata/messages/AdventureMessages.h"
#include "gamedata/testkit/MessageTestKit.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string_view>

namespace Lumra {
namespace {

using namespace MessageTest;

// The step reply is read knowing the step's kind, as the client does.
::testing::AssertionResult StepRoundTrips(const Msg::StartAdventureStageStepAns& message)
{
    // The full body is tried first, then each shorter one from 0 bytes up. The reason for a
    // failure is returned, so it is reported at the caller's EXPECT_TRUE together with the name of
    // the row.
    cStdPacket packet(Msg::StartAdventureStageStepAns::kId);
    if (!message.Write(packet)) {
        return ::testing::AssertionFailure() << "write refused";
    }
    Msg::StartAdventureStageStepAns back;
    // The kind is not in the body, yet it decides which fields follow, so the receiver has to fill
    // it in before Read.
    back.step_kind = message.step_kind;
    // Remaining catches bytes that were written but not read, which comparing the fields could
    // miss.
    if (!back.Read(packet) || packet.Remaining() != 0 || !(back == message)) {
        return ::testing::AssertionFailure() << "not read back whole";
    }
    const std::vector<std::uint8_t> body = BodyOf(packet);
    for (std::size_t cut = 0; cut < body.size(); ++cut) {
        cStdPacket shorter = PacketWithBody(message.kId, {body.begin(), body.begin() + static_cast<long>(cut)});
        Msg::StartAdventureStageStepAns partial;
        partial.step_kind = message.step_kind;
        // A short body must both fail the read and mark the packet as underflowed; one without the
        // other counts as a failure.
        if (partial.Read(shorter) || !shorter.IsUnderflowed()) {
            return ::testing::AssertionFailure() << "a body cut to " << cut << " bytes was read";
        }
    }
    return ::testing::AssertionSuccess();
}

Msg::StartAdventureStageStepAns Entered(std::int32_t kind)
{
    // The result, left at its default, and two of these fields make up the six bytes before the
    // step's own data: 1 for the result, 4 for step and 1 for applied.
    Msg::StartAdventureStageStepAns m;
    m.step = 2;
    m.step_kind = kind;
    m.applied = 1;
    return m;
}

TEST(AdventureStepMessages, EveryStepKindRoundTripsWithItsOwnData)
{
    struct Row {
        const char* what;
        Msg::StartAdventureStageStepAns message;
        std::size_t size; // body bytes
    };
    std::vector<Row> rows;
    rows.push_back({"battle", Entered(kStepBattle), 6});
    auto box = Entered(kStepItemBox);
    // Gold takes 4 bytes, the item count 4 and each item 8, so two items bring the body to 30.
    box.gold = 40;
    box.items = {{102, 3}, {209, 0xFFFF}};
    rows.push_back({"item box", box, 6 + 4 + 4 + 2 * 8});
    auto heal = Entered(kStepHealing);
    heal.heal_hp = 21;
    heal.heal_mp = -1;
    heal.cure_mask = 0x10;
    rows.push_back({"healing", heal, 6 + 12});
    auto stamina = Entered(kStepStaminaUp);
    // Stamina is a 2-byte number, unlike the 4-byte gold and experience.
    stamina.stamina = 7;
    rows.push_back({"stamina", stamina, 6 + 2});
    auto gold = Entered(kStepGold);
    gold.gold = 150;
    rows.push_back({"gold", gold, 6 + 4});
    auto exp = Entered(kStepExp);
    exp.exp = 55;
    rows.push_back({"experience", exp, 6 + 4});
    rows.push_back({"clear step entered", Entered(kStepClear), 6});
    auto again = Entered(kStepGold);
    // With applied at 0 the body ends after six bytes, even for a kind with data. Gold has to be
    // 0, as the reader could not get it back and the comparison would fail.
    again.applied = 0;
    again.gold = 0;
    rows.push_back({"applied before", again, 6});
    for (const Row& row : rows) {
        SCOPED_TRACE(row.what);
        EXPECT_TRUE(StepRoundTrips(row.message));
        // A width that Write and Read get wrong in the same way would pass the round trip, so the
        // size is checked against a fixed number.
        EXPECT_EQ(Encode(row.message).size(), row.size);
    }
    // The healing layout byte by byte.
    const std::vector<std::uint8_t> healing = {3, 2, 0, 0, 0, 1, 21, 0, 0, 0, 0xFF, 0xFF, 0xFF, 0xFF, 0x10, 0, 0, 0};
    // Numbers are little-endian: result 3, step 2, applied 1, hp 21, mp -1 as four FF bytes, mask
    // 0x10.
    EXPECT_EQ(Encode(heal), healing);
}

TEST(AdventureStepMessages, ClearRoundTripsWithAndWithoutItsOptionalParts)
{
    Msg::StartAdventureStageStepAns plain;
    // A cleared result is laid out from the clear fields, and no step kind has to be set to read
    // it back.
    plain.result = Msg::StartAdventureStageStepAns::kCleared;
    plain.step = 3;
    plain.clear.gold_paid = 3000;
    plain.clear.gold = 3500;
    plain.clear.cash = 2;
    plain.clear.progress_rate = 0.25f;
    plain.clear.inventory = {{102, 0, 3, 0xFFFFFFFF, 0, 1}};
    // No experience: no assistant block; items in the inventory: no mail count.
    EXPECT_EQ(Encode(plain).size(), 1u + 4 + 4 + 4 + 4 + 1 + 4 + 4 + 20 + 4 + 4 + 4 + 4);

    // full starts as a copy of plain, so the size difference checked at the end comes from the
    // fields set here. A non-zero exp brings the assistant block, and items_fit at 0 brings the
    // mail count.
    Msg::StartAdventureStageStepAns full = plain;
    full.clear.exp = 120;
    full.clear.assistant.status.level = 3;
    full.clear.assistant.stamina_clock = 5000;
    full.clear.assistant.current_stamina = 9;
    full.clear.items_fit = 0;
    full.clear.mail_count = 4;
    full.clear.items = {{102, 3}};
    DragonInfo dragon;
    std::u16string_view name = u"Ash";
    std::copy(name.begin(), name.end(), dragon.name);
    dragon.id = 0;
    dragon.type = 3;
    dragon.skills.resize(1);
    dragon.skills[0].skill_id = 40;
    dragon.skills[0].value = 0.5f;
    full.clear.dragons = {dragon};
    // plain has no dragons, so its last four bytes are the dragon count, which is why the count is
    // placed at its size minus 4.
    RunCases({
        RoundTrip("clear without the optional parts", plain),
        RoundTrip("clear with experience, mailed items and a dragon", full),
        CountTooLarge("dragon count", plain, Encode(plain).size() - 4),
    });
    EXPECT_EQ(Encode(full).size(), Encode(plain).size() + AssistantUpdate::kWireSize + 4 + 8 + 2 * 4 + 281 + 17);
}

TEST(AdventureStepMessages, RequestsAndItemBoxRoundTrip)
{
    Msg::OpenAdventureStageItemBoxAns full;
    // empty at 0 is what brings the inventory and gold; the default answer is a single byte of 1.
    // The inventory count therefore sits at offset 1.
    full.empty = 0;
    full.inventory = {{102, 0, 3, 0xFFFFFFFF, 0, 1}, {0, 0, 0, 0, 0, 2}};
    full.gold = -5;
    // 0x10000 does not fit in 16 bits, so it comes back whole only if that field is wider.
    RunCases({
        RoundTrip("step request", Msg::StartAdventureStageStepReq{1, 2}),
        RoundTrip("item box request", Msg::OpenAdventureStageItemBoxReq{0x10000, 7}),
        RoundTrip("empty box", Msg::OpenAdventureStageItemBoxAns{}),
        RoundTrip("box with the inventory", full),
        CountTooLarge("inventory count", full, 1),
    });
    EXPECT_EQ(Encode(Msg::OpenAdventureStageItemBoxAns{}), (std::vector<std::uint8_t>{1}));
    // The first field takes four bytes and the second two, lowest byte first.
    EXPECT_EQ(Encode(Msg::StartAdventureStageStepReq{1, 2}), (std::vector<std::uint8_t>{1, 0, 0, 0, 2, 0}));
}

} // namespace
} // namespace Lumra
