// The service and DNA injection messages written and read back, with every
// shorter body refused, and the injection reply's layout byte for byte.
#include "gamedata/messages/InjectionMessages.h"
#include "gamedata/messages/ServiceMessages.h"
#include "gamedata/testkit/MessageTestKit.h"

#include <gtest/gtest.h>

#include <cstring>

namespace Lumra {
namespace {

using namespace MessageTest;

Msg::DNAInjectionAns Injected()
{
    Msg::DNAInjectionAns a;
    a.gold = -3;
    a.success = 1;
    a.genome.cms[4] = 0x00080008u;
    a.genome.types_of_sex_cms = 1;
    a.status.current_hp = 70;
    a.status.max_hp = 70;
    a.status.agility = 0x80000001u;
    a.skills = {{5, 1, 0.5f, 3, 1, 0, 1}, {9, 1, 0.0f, 1, 0, 0, 0}};
    return a;
}

TEST(ServiceMessages, RoundTrip)
{
    RunCases({
        RoundTrip("farewell request", Msg::DragonFarewellReq{0}),
        RoundTrip("farewell reply", Msg::DragonFarewellAns{0xFFFFFFF0u, -1}),
        RoundTrip("stamina refill reply", Msg::StaminaRecoveryAns{12345}),
        RoundTrip("rename", Msg::RenameOfPetReq{7, u"O'Hara \"Wyrm\""}),
        RoundTrip("rename to nothing", Msg::RenameOfPetReq{7, u""}),
        RoundTrip("expansion reply", Msg::InventoryExpansionAns{-20}),
        RoundTrip("injection request", Msg::DNAInjectionReq{0, 3}),
        RoundTrip("injection that took", Injected()),
        RoundTrip("injection without skills",
                  [] {
                      auto a = Injected();
                      a.skills.clear();
                      return a;
                  }()),
        RoundTrip("injection that failed its draws", Msg::DNAInjectionAns{500, 0, {}, {}, {}}),
        CountTooLarge("injection skills", Injected(), 4 + 1 + 160 + 64),
    });
}

TEST(ServiceMessages, InjectionReplyLayout)
{
    const std::vector<std::uint8_t> body = Encode(Injected());
    ASSERT_EQ(body.size(), 4u + 1 + 160 + 64 + 4 + 2 * (4 + 1 + 4 + 4 + 4));
    const std::uint8_t* skill = body.data() + 4 + 1 + 160 + 64 + 4;
    std::uint32_t id = 0;
    float value = 0;
    std::memcpy(&id, skill, 4);
    std::memcpy(&value, skill + 5, 4);
    EXPECT_EQ(id, 5u);
    EXPECT_EQ(skill[4], 1);
    EXPECT_EQ(value, 0.5f);
    // A zero word, then current level, training, training ended, learnt.
    EXPECT_EQ((std::vector<std::uint8_t>(skill + 9, skill + 17)), (std::vector<std::uint8_t>{0, 0, 0, 0, 3, 1, 0, 1}));
    // A failed injection stops after its flag.
    EXPECT_EQ(Encode(Msg::DNAInjectionAns{500, 0, {}, {}, {}}).size(), 5u);
    // The rename request carries its name with the terminating zero.
    EXPECT_EQ(Encode(Msg::RenameOfPetReq{1, u"Ab"}), (std::vector<std::uint8_t>{1, 0, 0, 0, 'A', 0, 'b', 0, 0, 0}));
}

} // namespace
} // namespace Lumra
