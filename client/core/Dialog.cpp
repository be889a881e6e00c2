/*
 * Forwards the frame's gathered events to the dialog's own two-argument Update.
 */
#include "client/core/Dialog.h"

#include "client/core/ScreenInput.h"

namespace Lumra {

bool cDialog::Update()
{
    const FrameInput input = ThisFrameInput();
    return Update(input.events, input.count);
}

} // namespace Lumra
