#pragma once

// The shop screens drawn by the GL renderer off-screen (see GlScreenshotFixture.h).

#include "client/core/tests/GlScreenshotFixture.h"

namespace Lumra::WeaponShopTest {

constexpr std::uint32_t kWidth = TestKit::kShotWidth;
constexpr std::uint32_t kHeight = TestKit::kShotHeight;

template <typename Road> using ShopScreenshotTest = TestKit::GlScreenshotTest<Road>;
using TestKit::Lit;

} // namespace Lumra::WeaponShopTest
