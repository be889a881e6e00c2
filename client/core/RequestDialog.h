#pragma once

#include "client/core/DialogState.h"

namespace Lumra {

// A dialog that sends requests: while one is out the frame waits for its
// reply, and while the dialog is idle its controls take no input.
class cRequestDialog : public cDialogState {
public:
    using cDialog::Update;
    bool Update(const UIInputEvent* events, int count) final
    {
        if (m_waiting) {
            return false;
        }
        if (!m_active) {
            return true;
        }
        return UpdateInput(events, count);
    }

    // A request is out.
    bool IsWaiting() const { return m_waiting; }

protected:
    using cDialogState::cDialogState;

    // One frame of the controls' input while the dialog is active.
    virtual bool UpdateInput(const UIInputEvent* events, int count) = 0;

    bool m_waiting = false;
};

} // namespace Lumra
