#pragma once

#include "ui/Button.h"
#include "ui/StaticText.h"

namespace Lumra::TestKit {

// The simple controls of a form the toolkit shots lay in a panel: a button,
// a check box with its label and two radios with theirs, drawn in that order.
struct FormControls {
    cButton button;
    cCheckBox check;
    cStaticText checkLabel;
    cRadioBox radioA, radioB;
    cStaticText radioLabelA, radioLabelB;

    void Render()
    {
        button.Render();
        check.Render();
        checkLabel.Render();
        radioA.Render();
        radioB.Render();
        radioLabelA.Render();
        radioLabelB.Render();
    }
};

} // namespace Lumra::TestKit
