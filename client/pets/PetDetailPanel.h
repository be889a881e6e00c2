#pragma once

#include "ui/Button.h"
#include "ui/ImageBox.h"
#include "ui/ProgressBox.h"
#include "ui/ResizingBox.h"
#include "ui/StaticText.h"

#include <array>
#include <memory>
#include <string>
#include <vector>

namespace Lumra {

class cRenderer;
class cSoundFactory;

// The controls of the pet view's detail panel: the board the model stands
// on, the tab window with its three tabs, the name button, the element mark,
// the HP and MP gauges, the status line and the six gene marks. Built hidden.
class cPetDetailPanel {
public:
    bool Build(cRenderer* renderer, const std::string& font, cSoundFactory* sounds);
    // Every control but the name button, which shows only for a hatched dragon.
    void Show(bool show);
    void Release();

    cStaticText nameText;
    cImageBox elementMark;
    cResizingBox topBack;
    cImageBox topDialog;
    cImageBox windowBack;
    cButton nameButton;
    cProgressBox hpGauge;
    cProgressBox mpGauge;
    cStaticText statusText;
    std::array<cRadioBox, 3> tabs;
    std::vector<std::unique_ptr<cStaticText>> geneMarks;
};

} // namespace Lumra
