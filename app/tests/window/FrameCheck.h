#pragma once
// The checks of every GL screenshot run over a frame the game draws in its
// real window: armed before the frame, it watches the frame's draws and
// keeps its queue as the queue is drawn; read after the frame is shown (at
// the next pump, before anything changes), it reads the logical screen the
// frame was drawn into and runs the label, figure, dim and picture checks.
#include "client/core/GameStateManager.h"
#include "client/testkit/gl/ShotChecks.h"
#include "framework/SingleTone.h"
#include "graphics/RenderTarget.h"
#include "graphics/gl/GlObjects.h"
#include "graphics/gl/GlRenderer.h"
#include "ui/UIManager.h"
#include "ui/testkit/DrawnShot.h"

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace Lumra::TestKit {

class cFrameCheck {
public:
    // Watches the next frame drawn (and forgets one watched before).
    void Arm()
    {
        m_watch.reset();
        m_checks.Forget();
        m_watch = std::make_unique<Watch>(m_checks);
    }
    bool Armed() const { return m_watch != nullptr; }

    // The faults of the frame watched since Arm that the lists do not hold
    // for `shot`; the watch ends. A frame that drew no queue is a fault too.
    std::vector<std::string> Faults(const std::string& shot)
    {
        if (m_watch == nullptr) {
            return {"no frame watched"};
        }
        cGLRenderer* gl = m_watch->gl;
        cRenderTarget* screen = m_watch->Screen();
        std::uint32_t width = 0, height = 0;
        std::vector<std::uint32_t> pixels;
        const bool read = gl != nullptr && screen != nullptr && m_checks.Kept() && screen->GetSize(&width, &height) &&
                          gl->ReadTargetPixels(dynamic_cast<cGLRenderTarget*>(screen), 0, 0, width, height, pixels) &&
                          pixels.size() == std::size_t(width) * height;
        if (read) {
            m_checks.Seen(m_watch->Boxes(m_checks.Drawn()));
        }
        // The checks draw the kept boxes again, unwatched.
        m_watch.reset();
        if (!read) {
            m_checks.Forget();
            return {"the frame's screen was not read"};
        }
        // The game clears its screen to black.
        std::vector<std::string> faults = m_checks.Faults(shot, *gl, pixels, width, height, {0, 0, 0});
        m_checks.Release();
        return faults;
    }

private:
    struct Watch : cDrawnShot {
        explicit Watch(ShotChecks& checks) : checks(checks) {}
        void QueueDrawing(cRenderer* renderer) override
        {
            cDrawnShot::QueueDrawing(renderer);
            gl = dynamic_cast<cGLRenderer*>(renderer);
            if (gl != nullptr) {
                cGameStateManager& manager = *cSingleTone<cGameStateManager>::GetInstance();
                checks.Keep(*cSingleTone<cUIManager>::GetInstance(), &manager.Player(), *gl);
            }
        }
        ShotChecks& checks;
        cGLRenderer* gl = nullptr;
    };

    ShotChecks m_checks;
    std::unique_ptr<Watch> m_watch;
};

} // namespace Lumra::TestKit
