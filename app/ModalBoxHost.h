#pragma once

#include "app/Application.h"
#include "platform/Window.h"
#include "ui/MessageBox.h"

namespace Lumra {

// The host of a modal box in the game: the application's window gives the
// mouse and the keys (the game's keyboard is not polled while the box waits),
// and each step of the box's loop queues the box, inside its input owner so
// over everything the screen draws, before the application's own step.
template <typename Host> class cModalBoxHost : public Host {
public:
    bool GetMouseEvent(UIInputEvent* event, int* count) override
    {
        cAPI* window = m_app.Window();
        if (window == nullptr) {
            *count = 0;
            return true;
        }
        return window->GetMouseState(event, count);
    }
    bool Step() override
    {
        if (cMessageBox* box = ShownBox()) {
            box->Render();
        }
        return m_app.Step();
    }
    bool IsKeyDown(int key) const override { return m_app.Window() != nullptr && m_app.Window()->IsKeyDown(key); }
    cSoundFactory* SoundFactory() override { return m_app.SoundFactory(); }

protected:
    explicit cModalBoxHost(cApplication& app) : m_app(app) {}
    // The box the loop waits on; null when there is none.
    virtual cMessageBox* ShownBox() const = 0;

    cApplication& m_app;
};

} // namespace Lumra
