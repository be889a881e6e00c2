// The shops without a building on the square, reached as a player reaches
// them: the town's bar button, the shop with its keeper, and the shop's own
// way out back to the town.

#include "client/town/tests/WeaponShopFixture.h"

#include "client/town/DyedShop.h"
#include "client/town/JewelryHouse.h"
#include "client/town/Library.h"
#include "client/town/TownState.h"

namespace Lumra::WeaponShopTest {
namespace {

// One row per shop: the test finds the town's bar entry by `state`, looks the keeper's portrait up
// by `npc`, and calls `leave` to get out. The function pointers accept only lambdas without
// captures, so `leave` is handed the running test.
struct StreetShopCase {
    const char* name;
    std::int32_t state;
    void (*registerShop)(cGameStateFactory&);
    std::uint32_t npc;
    // Clicks the shop's own exit.
    void (*leave)(class TownStreetShopsTest&);
};

// The helpers are public because the `leave` lambdas call them from outside the class, while the
// fixture's own `ClickBar` is protected.
class TownStreetShopsTest : public WeaponShopRoadTest, public ::testing::WithParamInterface<StreetShopCase> {
public:
    // gtest constructs the fixture before it calls `SetUp`, so the list is filled by then.
    TownStreetShopsTest() { screens = {GetParam().registerShop, RegisterTownState}; }

    // Valid only while a shop is the current state: on any other state the cast gives null and is
    // dereferenced.
    cShopState& CurrentShop() const { return *dynamic_cast<cShopState*>(manager->CurrentState()); }
    void ClickMenu(std::size_t button) { Click(CurrentShop().MenuButton(button)); }
    void ClickShopBar(std::int32_t group, std::int32_t key) { ClickBar(group, key); }
    // Gives up silently after 100 frames, so the caller must check the state itself.
    void RunUntilSettled(std::int32_t id)
    {
        for (int i = 0; i < 100 && !(manager->m_currentId == id && !manager->m_fadeRunning); ++i) {
            Frame();
        }
    }
};

TEST_P(TownStreetShopsTest, TheTownsBarButtonOpensTheShopAndItsExitComesBack)
{
    const StreetShopCase& c = GetParam();
    EnterShop(kStateTown);
    // A failed ASSERT inside `EnterShop` returns only from that helper, so the test has to stop
    // itself here.
    ASSERT_FALSE(HasFatalFailure());
    const TownStreetShop* row = nullptr;
    for (const TownStreetShop& shop : cTownState::kStreetShops) {
        if (shop.opens == c.state) {
            row = &shop;
        }
    }
    ASSERT_NE(row, nullptr) << "the town's bar names the shop";
    EXPECT_NE(T(row->textId), u"") << "its caption is in the text table";
    cAlarmButton* button = manager->ButtonBar()->GetButton(cTownState::kBarGroup, row->key);
    ASSERT_NE(button, nullptr);
    EXPECT_TRUE(button->IsVisible());

    ClickBar(cTownState::kBarGroup, row->key);
    EXPECT_EQ(manager->m_requestedId, c.state) << "the town fades out to the shop";
    RunUntilSettled(c.state);
    ASSERT_EQ(manager->m_currentId, c.state);
    ASSERT_NE(dynamic_cast<cShopState*>(manager->CurrentState()), nullptr);
    EXPECT_EQ(manager->m_history.back(), kStateTown);
    // `EnterShop` cleared the notices before it requested the town, so this covers everything
    // shown since.
    EXPECT_TRUE(presenter.shown.empty()) << "no 'not open yet' notice";
    cCharacter* keeper = Portrait(c.npc);
    ASSERT_NE(keeper, nullptr);
    EXPECT_TRUE(keeper->IsVisible()) << "the keeper stands in the shop";

    Frames(20);
    c.leave(*this);
    RunUntilSettled(kStateTown);
    EXPECT_EQ(manager->m_currentId, kStateTown);
}

// The last argument turns each case's name into the test's suffix, as in `.../Smithy`, so names
// must be unique and free of spaces.
INSTANTIATE_TEST_SUITE_P(
    Shops, TownStreetShopsTest,
    ::testing::Values(StreetShopCase{"Smithy", kStateWeaponShop, RegisterWeaponShop, cWeaponShop::kNpc,
                                     [](TownStreetShopsTest& t) { t.ClickMenu(cWeaponShop::kButtonExit); }},
                      StreetShopCase{"Jeweller", kStateJewelryHouse, RegisterJewelryHouse, cJewelryHouse::kNpc,
                                     [](TownStreetShopsTest& t) { t.ClickMenu(cJewelryHouse::kButtonExit); }},
                      StreetShopCase{"Dyer", kStateDyedShop, RegisterDyedShop, cDyedShop::kNpc,
                                     [](TownStreetShopsTest& t) { t.ClickMenu(cDyedShop::kButtonExit); }},
                      StreetShopCase{
                          "Library", kStateLibrary, RegisterLibrary, cLibrary::kNpc,
                          [](TownStreetShopsTest& t) { t.ClickShopBar(cLibrary::kMenuGroup, cLibrary::kKeyExit); }}),
    [](const auto& info) { return std::string(info.param.name); });

} // namespace
} // namespace Lumra::WeaponShopTest
