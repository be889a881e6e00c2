#pragma once

// The battle mode on `Fixture`'s road drawn by the GL renderer off-screen:
// made once the GL set-up stands, let go before the road comes down.

#include "client/adventure/BattleMode.h"
#include "client/testkit/gl/GlScreenshotFixture.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

namespace Lumra::BattleTest {

template <typename Fixture> class BattleShotTest : public TestKit::GlScreenshotTest<Fixture> {
protected:
    void SetUp() override
    {
        TestKit::GlScreenshotTest<Fixture>::SetUp();
        if (this->gl == nullptr || this->HasFatalFailure()) {
            return;
        }
        ASSERT_TRUE(mode.Init(this->app.get(), this->gl.get()));
    }
    void TearDown() override
    {
        if (this->gl != nullptr) {
            mode.Release();
        }
        TestKit::GlScreenshotTest<Fixture>::TearDown();
    }
    // A pixel of the last shot.
    std::uint32_t Pixel(std::int32_t x, std::int32_t y) const
    {
        return this->lastShot[std::size_t(y) * TestKit::kShotWidth + std::size_t(x)];
    }

    // Fixture's seeded hunt `seed` in `region` with its `party` rested first,
    // started on the field, shown and taking frames; its `read` is false
    // when it could not be.
    auto StartRestedHunt(const std::vector<std::uint32_t>& party, std::uint32_t seed, std::uint32_t region)
    {
        this->RestParty(party);
        auto hunt = this->ReadHunt(seed, region);
        hunt.read = hunt.read && !this->HasFatalFailure() && mode.Start(region, hunt.data, hunt.looks, false);
        mode.SetVisible(true);
        mode.SetActive(true);
        return hunt;
    }

    cBattleMode mode;
};

} // namespace Lumra::BattleTest
