/*
 * Checks the shared list and wire helpers: item counts merged by id, an item count's eight-byte
 * form, and skill targets kept unique by id and kind.
 */
#include "framework/StdPacket.h"
#include "gamedata/SharedRecords.h"

#include <gtest/gtest.h>

namespace Lumra {
namespace {

TEST(ItemCountList, SumsRepeatedIdsInFirstAppearanceOrderAndWraps)
{
    std::vector<ItemCount> list;
    AddItemCount(list, 30, 2);
    AddItemCount(list, 10, 1);
    AddItemCount(list, 30, 5);
    AddItemCount(list, 10, 65535); // 1 + 65535 wraps to 0
    EXPECT_EQ(list, (std::vector<ItemCount>{{30, 7}, {10, 0}}));
}

TEST(ItemCountList, WireFormTakesEightBytes)
{
    cStdPacket packet(9);
    // The bytes below are the id in little-endian order, the count in two bytes and two zero bytes
    // of padding.
    WriteItemCount(packet, {0x01020304u, 0x0506});
    ASSERT_EQ(packet.GetBodySize(), kItemCountWireSize);
    const std::uint8_t expected[] = {0x04, 0x03, 0x02, 0x01, 0x06, 0x05, 0, 0};
    EXPECT_EQ(std::vector<std::uint8_t>(packet.GetBody(), packet.GetBody() + 8),
              std::vector<std::uint8_t>(std::begin(expected), std::end(expected)));

    ItemCount back;
    ReadItemCount(packet, back);
    EXPECT_EQ(back, (ItemCount{0x01020304u, 0x0506}));
    EXPECT_TRUE(packet.IsGood());

    // A cut-off pair is not read half.
    cStdPacket cut(9);
    // Six of the eight bytes are present, enough for both values but not the padding, so the read
    // must fail and leave its output alone.
    cut.WriteU32(5).WriteU16(6);
    ItemCount untouched{1, 1};
    ReadItemCount(cut, untouched);
    EXPECT_EQ(untouched, (ItemCount{1, 1}));
    EXPECT_TRUE(cut.IsUnderflowed());
}

TEST(SkillTargetList, ListsEachTargetOnceAndFindsByIdAndKind)
{
    std::vector<SkillTarget> list;
    EXPECT_EQ(FindSkillTarget(list, 5, 0), 0u);

    SkillTarget dragon;
    dragon.target_id = 5;
    dragon.changed = 1;
    AddSkillTarget(list, dragon);
    SkillTarget assistant;
    assistant.target_id = 5;
    assistant.kind = 1;
    AddSkillTarget(list, assistant);
    dragon.health = 8;
    AddSkillTarget(list, dragon); // already listed: unchanged

    ASSERT_EQ(list.size(), 2u);
    // The first entry went in with changed set to 1, so AddSkillTarget clears that mark on entry.
    EXPECT_EQ(list[0].changed, 0);
    EXPECT_EQ(list[0].health, 0u);
    EXPECT_EQ(FindSkillTarget(list, 5, 0), 0u);
    EXPECT_EQ(FindSkillTarget(list, 5, 1), 1u);
    // A miss gives 0, as does a hit on the first entry, so the index alone cannot tell them apart.
    EXPECT_EQ(FindSkillTarget(list, 6, 1), 0u); // none: the first entry's index
}

} // namespace
} // namespace Lumra
