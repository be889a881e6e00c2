#pragma once

#include <memory>

namespace Lumra {

class cClientHost;
class cRenderer;

// What the menu bar's makers share: a panel built by its Init and opened by
// its Open, or null when either fails.
template <typename Panel> std::unique_ptr<Panel> MakeOpenPanel(cClientHost* app, cRenderer* renderer)
{
    auto panel = std::make_unique<Panel>();
    if (!panel->Init(app, renderer) || !panel->Open()) {
        return nullptr;
    }
    return panel;
}

} // namespace Lumra
