#pragma once

namespace Lumra {

class cClientHost;
class cRenderer;

// What a screen, or a dialog drawn inside one, keeps from its Init: the
// application and the renderer it draws on.
class cHostBinding {
protected:
    // The start of an Init: false without an application or a renderer;
    // otherwise both are kept.
    bool Attach(cClientHost* app, cRenderer* renderer)
    {
        if (app == nullptr || renderer == nullptr) {
            return false;
        }
        m_app = app;
        m_renderer = renderer;
        return true;
    }

    cClientHost* m_app = nullptr;
    cRenderer* m_renderer = nullptr;
};

} // namespace Lumra
