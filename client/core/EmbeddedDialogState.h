#pragma once

#include "client/core/EmbeddedDialog.h"

namespace Lumra {

// What the owner of an embedded dialog asks besides whether it was left:
// whether it shows and whether it takes input. Only the dialog sets them.
class cEmbeddedDialogState : public cEmbeddedDialog {
public:
    bool Closed() const override { return m_closed; }
    bool IsShown() const { return m_shown; }
    bool IsActive() const { return m_active; }

protected:
    cEmbeddedDialogState() = default;
    cEmbeddedDialogState(bool shown, bool active) : m_shown(shown), m_active(active) {}

    bool m_shown = false;
    bool m_active = false;
    bool m_closed = true;
};

} // namespace Lumra
