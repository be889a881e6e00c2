#pragma once

// Checks of a cultivation plot's floating text, shared by the assistant
// menu's tests and its screenshots.

#include "client/town/CultivationDlg.h"
#include "graphics/BoneText.h"
#include "graphics/Font.h"
#include "graphics/SkelAnimBone.h"
#include "graphics/SkelAnimSkin.h"
#include "platform/SmallestWindow.h"
#include "ui/AnimatedImageBox.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <vector>

namespace Lumra {

// A plot's width (its herb's picture), the gap to the next plot and the
// screen's height it is read on.
inline constexpr std::int32_t kPopTextPlotWidth = 128;
inline constexpr std::int32_t kPopTextPlotGap = 50;
inline constexpr std::uint32_t kPopTextScreenHeight = 960;

// Whether a plot's first floating text rests between its swell and its
// fade: drawn at the scale of 1, a texel a pixel.
inline bool PopTextRests(const cCultivationDlg& plot)
{
    const auto& entries = plot.PopText().Entries();
    if (entries.empty() || !entries[0].started || entries[0].skin->MainSkeleton() == nullptr) {
        return false;
    }
    const std::int32_t frame = entries[0].skin->MainSkeleton()->Clock().currentFrame;
    return frame >= 9 && frame <= 13;
}

// A plot's floating text (its entry `entry`) as it rests between its swell
// and its fade (its own letters, at the scale of 1): each of its lines stands
// taller than the height below which text is not read in the smallest window,
// and at its widest swell the text is no wider than `room`.
inline void ExpectPopTextLegibleWithin(const cCultivationDlg& plot, std::size_t entry, std::int32_t room)
{
    ASSERT_LT(entry, plot.PopText().Entries().size());
    const auto& parts = plot.PopText().Entries()[entry].skin->Parts();
    ASSERT_FALSE(parts.empty());
    const BoneText* text = parts[0]->text.get();
    ASSERT_TRUE(text != nullptr && text->font != nullptr && text->font->GetBuffer() != nullptr);
    const std::uint8_t* coverage = text->font->GetBuffer();
    std::int32_t left = text->width, right = -1;
    std::vector<std::int32_t> lineHeights;
    std::int32_t run = 0;
    for (std::int32_t row = 0; row <= text->height; ++row) {
        bool inked = false;
        for (std::int32_t column = 0; row < text->height && column < text->width; ++column) {
            if (coverage[std::size_t(row) * std::size_t(text->width) + std::size_t(column)] >= 0x80) {
                inked = true;
                left = std::min(left, column);
                right = std::max(right, column);
            }
        }
        if (inked) {
            ++run;
        } else if (run > 0) {
            lineHeights.push_back(run);
            run = 0;
        }
    }
    ASSERT_FALSE(lineHeights.empty()) << "the floating text is drawn";
    for (const std::int32_t tall : lineHeights) {
        EXPECT_GT(std::uint32_t(tall) * kSmallestWindowHeight, kIllegibleTextHeight * kPopTextScreenHeight)
            << "a line of the floating text stands " << tall << " px tall";
    }
    float widest = 1.0f;
    for (const AnimatedTextKey& key : PopTextKeys()) {
        widest = std::max(widest, key.key.scaleX);
    }
    EXPECT_LE(float(right - left + 1) * widest, float(room)) << "its letters are " << (right - left + 1) << " px wide";
}

} // namespace Lumra
