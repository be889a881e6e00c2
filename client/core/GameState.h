#pragma once

#include "client/core/HostBinding.h"
#include "framework/Root.h"
#include "platform/InputEvents.h"

#include <cstdint>

namespace Lumra {

class cClientHost;
class cRenderer;

// One screen of the client, made by id by the game-state manager. The
// constructor only zeroes; Init builds the screen on the renderer it is given.
class cGameState : public cRoot, public cHostBinding {
public:
    ~cGameState() override = default;

    virtual bool Init(cClientHost* app, cRenderer* renderer) = 0;
    virtual bool Update() = 0;
    virtual bool Render() = 0;
    virtual bool Release() = 0;
    // Set when a request is out, cleared by the reply handler.
    virtual bool SetWaiting(bool waiting)
    {
        m_waiting = waiting;
        return true;
    }
    virtual bool IsWaiting() const { return m_waiting; }
    virtual bool OnNotify(std::int32_t) { return true; }
    // The default never enters event mode: states that take scripted events
    // set the flag in their own override.
    virtual bool StartEvent(std::int32_t kind)
    {
        m_eventKind = kind;
        m_inEvent = false;
        return true;
    }
    virtual bool HandleEventInput(const UIInputEvent*, int) { return true; }
    virtual bool IsInEvent() const { return m_inEvent; }
    virtual bool UpdateDuringEvent() { return true; }

protected:
    // The start of an Init: false without an application or a renderer;
    // otherwise both are kept and the screen is not waiting.
    bool Attach(cClientHost* app, cRenderer* renderer)
    {
        if (!cHostBinding::Attach(app, renderer)) {
            return false;
        }
        m_waiting = false;
        return true;
    }

    std::int32_t m_eventKind = 0;
    bool m_inEvent = false;
    bool m_waiting = false;
};

} // namespace Lumra
