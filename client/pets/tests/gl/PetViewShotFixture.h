#pragma once

// The pet select view drawn by the GL renderer off-screen on a dark slate, in
// the test's language, and what the tests read back from the shot.

#include "client/pets/tests/PetViewFixture.h"
#include "client/testkit/gl/GlScreenshotFixture.h"

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <set>

namespace Lumra::PetViewTest {

class PetViewShotTest : public TestKit::GlScreenshotTest<PetViewRoadTest> {
protected:
    PetViewShotTest() { background = {40, 40, 48}; }
    bool DrawScreen() override { return view->Render(); }

    // A pixel of the last shot.
    std::uint32_t ShotPixel(std::int32_t x, std::int32_t y) const
    {
        return lastShot[std::size_t(y) * TestKit::kShotWidth + std::size_t(x)];
    }
    // The number of colours in a box of the last shot, sampled every `step` pixels.
    std::size_t Colours(std::int32_t x0, std::int32_t y0, std::int32_t w, std::int32_t h, std::int32_t step = 3) const
    {
        std::set<std::uint32_t> colours;
        for (std::int32_t y = std::max(y0, 0); y < std::min(y0 + h, std::int32_t(TestKit::kShotHeight)); y += step) {
            for (std::int32_t x = std::max(x0, 0); x < std::min(x0 + w, std::int32_t(TestKit::kShotWidth)); x += step) {
                colours.insert(ShotPixel(x, y));
            }
        }
        return colours.size();
    }
    // The dragon of `button` picked, its detail given ten frames to settle.
    void PickAndSettle(cPetButton& button)
    {
        Click(button);
        ASSERT_NE(view->GetPetModel(), nullptr);
        for (int i = 0; i < 10; ++i) {
            Frame();
        }
    }
    // The keeper's dragons of `types` in turn, each with a colour of four, for
    // pictures that differ from card to card.
    void MixSpecies(std::initializer_list<std::uint16_t> types)
    {
        const auto& dragons = player.GetDragons();
        for (std::size_t i = 0; i < dragons.size(); ++i) {
            dragons[i]->type = types.begin()[i % types.size()];
            dragons[i]->genome.cms[0] = std::uint32_t(i % 4) * 0x00010001u;
        }
    }
};

} // namespace Lumra::PetViewTest
