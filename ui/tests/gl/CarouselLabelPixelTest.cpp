// A carousel's price labels read on every swatch: white letters in a black
// outline over a tinted picture, on the chosen item and on the faded ones
// beside it alike; a disabled button outside a carousel still greys its label.

#include "ui/Button.h"
#include "ui/ScrollSelector.h"

#include "ui/tests/GameFonts.h"
#include "UiGlFixture.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace Lumra {
namespace {

constexpr std::uint32_t kCarouselLabelWidth = 640;
constexpr std::uint32_t kCarouselLabelHeight = 240;
constexpr char16_t kCarouselLabelSwatch[] = u"ResourceFiles/Shop/HairDyeRoom/color_list_btn.lsf";
constexpr char16_t kCarouselLabelPrice[] = u"200 gold";

// Dark and bright dyes: the faded picture under a label is darker still.
struct CarouselLabelSwatch {
    const char* name;
    std::uint32_t tint;
};
constexpr CarouselLabelSwatch kCarouselLabelSwatches[] = {
    {"black", 0xFF141414u}, {"wine", 0xFF6A1420u}, {"navy", 0xFF1C2A5Au}, {"gold", 0xFFC9952Fu}, {"plum", 0xFF3C1E46u},
};

class CarouselLabelPixelTest : public TestKit::cUiGlTest<kCarouselLabelWidth, kCarouselLabelHeight> {
protected:
    std::unique_ptr<cButton> PriceSwatch(std::uint32_t tint)
    {
        auto button = std::make_unique<cButton>();
        EXPECT_TRUE(button->Create(m_renderer.get(), 1, 1));
        EXPECT_TRUE(button->LoadFont(TestKit::kLatinFont, 14));
        EXPECT_TRUE(button->AddImageFile(kCarouselLabelSwatch));
        button->SetTextStyle(kTextOutline);
        button->SetOutlineColor(0xFF000000u);
        const auto width = std::int32_t(button->GetWidth()), height = std::int32_t(button->GetHeight());
        EXPECT_TRUE(button->DrawTextW((width - button->MeasureText(kCarouselLabelPrice)) / 2,
                                      height - button->GetLineHeight() - 8, kCarouselLabelPrice, 0xFFFFFFFFu, true,
                                      true));
        EXPECT_TRUE(button->SetColor(tint));
        return button;
    }
    // Pixels of white letters in the lower part of the button, where its
    // label is drawn.
    static std::size_t WhiteLetters(const std::vector<std::uint32_t>& pixels, const cButton& button)
    {
        std::size_t white = 0;
        const std::int32_t top = button.GetY() + std::int32_t(button.GetHeight()) * 3 / 5;
        const std::int32_t bottom = std::min(button.GetY() + std::int32_t(button.GetHeight()), std::int32_t(kHeight));
        for (std::int32_t y = std::max(top, 0); y < bottom; ++y) {
            for (std::int32_t x = std::max(button.GetX(), 0);
                 x < std::min(button.GetX() + std::int32_t(button.GetWidth()), std::int32_t(kWidth)); ++x) {
                const std::uint32_t p = At(pixels, x, y);
                white += std::min({(p >> 16) & 0xFFu, (p >> 8) & 0xFFu, p & 0xFFu}) > 220u ? 1 : 0;
            }
        }
        return white;
    }
};

TEST_F(CarouselLabelPixelTest, PricesReadOnEverySwatchChosenOrFaded)
{
    cScrollSelector carousel;
    ASSERT_TRUE(carousel.Create(kWidth, kHeight, nullptr, cScrollSelector::kModeCarousel));
    carousel.SetMinScale(0.9f);
    std::vector<std::unique_ptr<cButton>> items;
    for (const CarouselLabelSwatch& swatch : kCarouselLabelSwatches) {
        items.push_back(PriceSwatch(swatch.tint));
        ASSERT_TRUE(carousel.AddItem(items.back().get()));
    }
    ASSERT_EQ(carousel.GetSelected(), 2);
    const auto shot = Frame([&] { ASSERT_TRUE(carousel.Render()); });
    Save(shot, "carousel_labels.png");
    for (std::size_t i = 0; i < items.size(); ++i) {
        // The side items are faded (disabled) and only the chosen one is not.
        EXPECT_EQ(items[i]->IsDimmed(), std::int32_t(i) != carousel.GetSelected()) << kCarouselLabelSwatches[i].name;
        EXPECT_GT(WhiteLetters(shot, *items[i]), 20u) << kCarouselLabelSwatches[i].name;
    }

    // Out of the carousel, a disabled button greys its label as any
    // disabled control does.
    carousel.Clear();
    auto plain = PriceSwatch(kCarouselLabelSwatches[0].tint);
    ASSERT_TRUE(plain->SetEnable(false));
    ASSERT_TRUE(plain->SetPosition(480, 40));
    const cButton& formerSide = *items[0];
    ASSERT_TRUE(formerSide.IsDimmed());
    const auto after = Frame([&] {
        ASSERT_TRUE(plain->Render());
        ASSERT_TRUE(items[0]->Render());
    });
    Save(after, "carousel_labels_cleared.png");
    EXPECT_EQ(WhiteLetters(after, *plain), 0u);
    EXPECT_EQ(WhiteLetters(after, formerSide), 0u);
    for (auto& item : items) {
        item->Release();
    }
    plain->Release();
}

} // namespace
} // namespace Lumra
