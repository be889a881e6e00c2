#include "ui/QuestBar.h"

#include "ui/ProgressBox.h"

namespace Lumra {

bool DressQuestBar(cProgressBox& bar, std::uint32_t width)
{
    // The trough's left cap keeps the bar's tint: loaded straight, not
    // through SetBgLeftImage, which draws it untinted.
    if (!bar.BgLeft().SetImageFile(0, kQuestBarBgLeft)) {
        return false;
    }
    bar.BgLeft().SetVisible(true);
    return bar.SetBgMiddleImage(kQuestBarBgMiddle, width) && bar.SetBgRightImage(kQuestBarBgRight) &&
           bar.SetMainLeftImage(kQuestBarMainLeft) && bar.SetMainMiddleImage(kQuestBarMainMiddle, width) &&
           bar.SetMainRightImage(kQuestBarMainRight);
}

} // namespace Lumra
