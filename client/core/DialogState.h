#pragma once

#include "client/core/Dialog.h"

namespace Lumra {

// What the holder of a dialog asks besides whether it was left: whether it
// shows and whether it takes input. Only the dialog sets them.
class cDialogState : public cDialog {
public:
    bool Closed() const override { return m_closed; }
    bool IsShown() const { return m_shown; }
    bool IsActive() const { return m_active; }

protected:
    cDialogState() = default;
    cDialogState(bool shown, bool active) : m_shown(shown), m_active(active) {}

    bool m_shown = false;
    bool m_active = false;
    bool m_closed = true;
};

} // namespace Lumra
