#pragma once

#include "framework/Root.h"

namespace Lumra {

struct UIInputEvent;

// A control of the box chain carrying one piece that moves with it (an
// icon, a progress bar). The piece takes the input after the control; a
// disabled control passes none on. Released with the control.
template <typename T, typename Piece> class cRiderBox : public T {
public:
    bool ProcessInput(const UIInputEvent* events, int count) override
    {
        if (!this->IsEnable()) {
            return true;
        }
        if (!T::ProcessInput(events, count)) {
            return false;
        }
        return m_rider.ProcessInput(events, count);
    }

    bool Release() override
    {
        const bool released = T::Release();
        return m_rider.Release() && released;
    }

protected:
    Piece m_rider;
};

} // namespace Lumra
