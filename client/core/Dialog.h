#pragma once

#include "platform/InputEvents.h"

#include <cstdint>
#include <memory>

namespace Lumra {

class cClientHost;
class cRenderer;

// Every dialog and popup a screen or the main menu bar holds: opened, fed
// one frame's input at a time until it says it is closed, then closed
// (hidden and idle again). It draws only while open.
class cDialog {
public:
    virtual ~cDialog() = default;

    // False: it could not open and stays closed.
    virtual bool Open() = 0;
    // One frame of the given input; false is the frame's failure.
    virtual bool Update(const UIInputEvent* events, int count) = 0;
    // One frame of the input the state manager gathered for this frame.
    bool Update();
    virtual bool Render() = 0;
    // It left itself (or was never opened): its holder closes or drops it.
    virtual bool Closed() const = 0;
    virtual void Close() = 0;
    virtual bool Release() = 0;
    // A press at this point belongs to the dialog, not to the screen behind.
    virtual bool Contains(std::int32_t x, std::int32_t y) const
    {
        (void)x;
        (void)y;
        return false;
    }
};

// Makes and opens one of the dialogs the main menu bar shows over its
// dimmed screen; null when it cannot be built.
using QuickPanelMaker = std::unique_ptr<cDialog> (*)(cClientHost* app, cRenderer* renderer);
// Brings the quests' condition-met flags up to date; false when a script is broken.
using QuestRecount = bool (*)();

} // namespace Lumra
