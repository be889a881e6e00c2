#pragma once

#include "ui/InstallButton.h"
#include "ui/ProgressBox.h"
#include "ui/QuestBar.h"

#include <gtest/gtest.h>

#include <cstdint>

namespace Lumra::TestKit {

// An install row's bar in the quest bar's pictures, `width` long and 60 %
// full, with the icon and the face set in from the row's corner. Unlike
// DressQuestBar the caps are loaded straight and the trough keeps its
// visibility, as the rows in the pictures were drawn.
inline void DressInstallRowBar(cInstallButton& row, std::uint32_t width)
{
    cProgressBox& bar = row.ProgressBar();
    ASSERT_TRUE(bar.BgLeft().SetImageFile(0, kQuestBarBgLeft));
    ASSERT_TRUE(bar.SetBgMiddleImage(kQuestBarBgMiddle, width));
    ASSERT_TRUE(bar.SetBgRightImage(kQuestBarBgRight));
    ASSERT_TRUE(bar.MainLeft().SetImageFile(0, kQuestBarMainLeft));
    ASSERT_TRUE(bar.SetMainMiddleImage(kQuestBarMainMiddle, width));
    ASSERT_TRUE(bar.SetMainRightImage(kQuestBarMainRight));
    bar.SetBarWidth(width);
    bar.SetValue(0.6f, true);
    row.SetIconOffset(8, 4);
    row.SetFaceOffset(8, 0);
}

} // namespace Lumra::TestKit
