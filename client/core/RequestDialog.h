#pragma once

#include "client/core/EmbeddedDialogState.h"

namespace Lumra {

// An embedded dialog that sends requests: while one is out the frame waits
// for its reply, and while the dialog is idle its controls take no input.
class cRequestDialog : public cEmbeddedDialogState {
public:
    bool Update() final
    {
        if (waiting) {
            return false;
        }
        if (!m_active) {
            return true;
        }
        return UpdateInput();
    }

    // A request is out.
    bool waiting = false;

protected:
    using cEmbeddedDialogState::cEmbeddedDialogState;

    // One frame of the controls' input while the dialog is active.
    virtual bool UpdateInput() = 0;
};

} // namespace Lumra
