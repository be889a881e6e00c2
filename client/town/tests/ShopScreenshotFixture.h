#pragma once

// The shop screens drawn by the GL renderer off-screen (see GlScreenshotFixture.h).

#include "client/testkit/gl/GlScreenshotFixture.h"
#include "client/social/Character.h"
#include "ui/AlarmButton.h"
#include "ui/ButtonBar.h"

#include <string>
#include <vector>

namespace Lumra::WeaponShopTest {

constexpr std::uint32_t kWidth = TestKit::kShotWidth;
constexpr std::uint32_t kHeight = TestKit::kShotHeight;

using TestKit::Lit;

// How many of a box's pixels the shot lights, and the box's area.
template <typename Box> std::size_t LitIn(const std::vector<std::uint32_t>& shot, const Box& box)
{
    return Lit(shot, box.GetX(), box.GetY(), std::int32_t(box.GetWidth()), std::int32_t(box.GetHeight()));
}
template <typename Box> std::size_t Area(const Box& box)
{
    return std::size_t(box.GetWidth() * box.GetHeight());
}

template <typename Road> class ShopScreenshotTest : public TestKit::GlScreenshotTest<Road> {
protected:
    // The keeper's menu column once the greeting has typed out: every
    // button lit over half, the keeper drawn.
    template <typename Shop>
    std::vector<std::uint32_t> ShootMenuColumn(Shop& shop, std::int32_t npc, const std::string& name)
    {
        for (int i = 0; i < 200 && !this->Portrait(npc)->UpperBubble().IsTypingDone(); ++i) {
            this->Frame();
        }
        this->Frames(20);
        std::vector<std::uint32_t> menu = this->Shoot(name);
        for (std::size_t i = 0; i < shop.GetMenuButtonCount(); ++i) {
            EXPECT_GT(LitIn(menu, shop.MenuButton(i)), Area(shop.MenuButton(i)) / 2) << i;
        }
        const cCharacter& keeper = *this->Portrait(npc);
        EXPECT_GT(Lit(menu, keeper.GetX(), keeper.GetY() + 200, keeper.GetWidth(), 200), std::size_t(2000));
        return menu;
    }
    // The shop's buttons on the main bar, each lit over a third.
    void ExpectBarLit(const std::vector<std::uint32_t>& shot, std::int32_t group, std::vector<std::int32_t> keys)
    {
        for (std::int32_t key : keys) {
            const cAlarmButton& button = *this->manager->ButtonBar()->GetButton(group, key);
            EXPECT_GT(LitIn(shot, button), Area(button) / 3) << key;
        }
    }
};

} // namespace Lumra::WeaponShopTest
