#pragma once

// A message box host for pictures of a modal box: when the box first steps
// the host runs `shoot` (render the frame and keep it), then stops the
// application, so Show returns unanswered. Its sounds play into nothing.

#include "ui/MessageBox.h"

#include "sound/NullSoundDevice.h"
#include "sound/SoundFactory.h"

#include <functional>

namespace Lumra::TestKit {

class cShootingBoxHost : public cMessageBoxHost {
public:
    std::function<void()> shoot;
    bool GetMouseEvent(UIInputEvent* event, int* count) override
    {
        *event = {};
        *count = 0;
        return true;
    }
    bool Step() override
    {
        shoot();
        return false;
    }
    cSoundFactory* SoundFactory() override { return &m_factory; }

private:
    cNullSoundDevice m_device;
    cSoundFactory m_factory{m_device};
};

} // namespace Lumra::TestKit
