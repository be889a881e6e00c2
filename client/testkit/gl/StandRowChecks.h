#pragma once

// What a display stand's rows show in a shot, as a player reads them: every
// row its list shows whole names its item in an ink that reads on the row's
// plate, selected or not, and a selected row's plate stands apart from the
// others' by more than its letters.

#include "client/social/ScrollDS.h"
#include "ui/testkit/LabelInkCheck.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <map>
#include <string>
#include <vector>

namespace Lumra::TestKit {

// The colour most of a row's plate shows right of its icon well (0xRRGGBB),
// its letters and their edges being few beside it; `row` is what of the
// row the list shows.
inline std::uint32_t StandRowPlate(const std::vector<std::uint32_t>& shot, std::uint32_t width, const UIBounds& row)
{
    std::map<std::uint32_t, std::size_t> counts;
    const std::int32_t height = std::int32_t(shot.size() / width);
    for (std::int32_t y = std::max(row.top + 12, 0); y <= std::min(row.bottom - 8, height - 1); ++y) {
        for (std::int32_t x = std::max(row.left + 90, 0); x <= std::min(row.right - 12, std::int32_t(width) - 1); ++x) {
            ++counts[shot[std::size_t(y) * width + std::size_t(x)] & 0xFFFFFFu];
        }
    }
    const auto most = std::max_element(counts.begin(), counts.end(),
                                       [](const auto& a, const auto& b) { return a.second < b.second; });
    return most == counts.end() ? 0u : most->first;
}

// Each row of `stand` that its list shows whole reads 4.5:1 or better by
// its ink alone; with `selected`, one of the rows shown (40 pixels or more
// of it) is the selected row and its plate differs from every other shown
// row's plate by 1.5:1 or more.
inline void ExpectStandRowsRead(cScrollDS& stand, const std::vector<TextReading>& texts,
                                const std::vector<std::uint32_t>& shot, std::uint32_t width, const std::string& what,
                                bool selected)
{
    const cScrollList& list = stand.List();
    const std::int32_t listBottom = list.GetY() + std::int32_t(list.GetHeight()) - 1;
    std::vector<std::uint32_t> others;
    std::uint32_t chosen = 0;
    bool chosenShown = false;
    std::size_t read = 0;
    for (std::size_t i = 0; i < stand.Cells().size(); ++i) {
        const cButton* control = stand.Cells()[i].control;
        const auto& items = list.Items();
        if (control == nullptr || std::find(items.begin(), items.end(), control) == items.end()) {
            continue;
        }
        const UIBounds row{list.GetX() + control->GetX(), list.GetY() + control->GetY(),
                           list.GetX() + control->GetX() + std::int32_t(control->GetWidth()) - 1,
                           list.GetY() + control->GetY() + std::int32_t(control->GetHeight()) - 1};
        // A row cut by the list's edge shows its plate, not all its text.
        const UIBounds shown{row.left, std::max(row.top, list.GetY()), row.right, std::min(row.bottom, listBottom)};
        if (shown.bottom - shown.top < 40) {
            continue;
        }
        const cRadioBox* radio = stand.RowControls()[i].radio;
        const bool isSelected = radio != nullptr && radio->IsSelected();
        if (shown.top == row.top && shown.bottom == row.bottom) {
            EXPECT_GE(LowestContrastWithin(texts, row), 4.5)
                << what << ": row " << i << (isSelected ? ", selected" : "") << " at " << row.left << "," << row.top;
            ++read;
        }
        const std::uint32_t plate = StandRowPlate(shot, width, shown);
        if (isSelected) {
            chosen = plate;
            chosenShown = true;
        } else {
            others.push_back(plate);
        }
    }
    EXPECT_GT(read, 0u) << what << ": no row shown whole";
    if (!selected) {
        return;
    }
    ASSERT_TRUE(chosenShown) << what << ": no selected row shown";
    ASSERT_FALSE(others.empty()) << what << ": no other row to tell it from";
    for (const std::uint32_t plate : others) {
        EXPECT_GE(ContrastRatio(chosen, plate), 1.5)
            << what << std::hex << ": the selected row's plate " << chosen << " beside another's " << plate;
    }
}

} // namespace Lumra::TestKit
