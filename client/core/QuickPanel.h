#pragma once

#include "platform/InputEvents.h"

#include <cstdint>
#include <memory>

namespace Lumra {

class cClientHost;
class cRenderer;

// A dialog the main menu bar opens over its dimmed screen (the quest
// journal). The screens' library makes it; the bar feeds, draws and drops it.
class cQuickPanel {
public:
    virtual ~cQuickPanel() = default;
    virtual bool Update(const UIInputEvent* events, int count) = 0;
    virtual bool Render() = 0;
    // A press at this point belongs to the panel, not to the screen behind.
    virtual bool Contains(std::int32_t x, std::int32_t y) const = 0;
    // The panel closed itself.
    virtual bool IsClosed() const = 0;
};

// Makes and opens a panel; null when it cannot be built.
using QuickPanelMaker = std::unique_ptr<cQuickPanel> (*)(cClientHost* app, cRenderer* renderer);
// Brings the quests' condition-met flags up to date; false when a script is broken.
using QuestRecount = bool (*)();

} // namespace Lumra
