#pragma once
// The checks of every GL screenshot run over a frame the game draws in its
// real window: armed before the frame, it watches the frame's draws and
// keeps its queue as the queue is drawn; when the frame is finished, just
// before it is shown, it reads the logical screen the frame was drawn into
// and runs the label, figure, dim and picture checks while every box the
// frame drew is still there (the game may free one right after the frame).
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
#include <optional>
#include <string>
#include <utility>
#include <vector>

namespace Lumra::TestKit {

class cFrameCheck {
public:
    // Watches the next frame shown (and forgets one watched before); `shot`
    // names it in the lists of known faults.
    void Arm(std::string shot)
    {
        m_watch.reset();
        m_checks.Forget();
        m_shot = std::move(shot);
        m_faults.reset();
        m_watch = std::make_unique<Watch>(*this);
    }
    bool Armed() const { return m_watch != nullptr; }

    // The faults of the frame shown since Arm that the lists do not hold;
    // the watch ends. A frame that drew no queue is a fault too.
    std::vector<std::string> Faults()
    {
        if (m_watch == nullptr) {
            return {"no frame watched"};
        }
        m_watch.reset();
        if (!m_faults) {
            m_checks.Forget();
            return {"the frame's screen was not read"};
        }
        std::vector<std::string> faults = std::move(*m_faults);
        m_faults.reset();
        return faults;
    }

private:
    struct Watch : cDrawnShot {
        explicit Watch(cFrameCheck& check) : check(check) {}
        void BoxDrawn(cRenderer& renderer, const cRoot& box, std::int32_t left, std::int32_t top, std::int32_t right,
                      std::int32_t bottom, const cTexture* texture) override
        {
            if (!checked) {
                cDrawnShot::BoxDrawn(renderer, box, left, top, right, bottom, texture);
            }
        }
        void PuppetTextDrawn(cRenderer& renderer, const std::vector<std::uint32_t>& pixels, std::int32_t width,
                             std::int32_t height, std::int32_t left, std::int32_t top, std::int32_t right,
                             std::int32_t bottom, int effect, std::uint32_t effectColour, std::int32_t fontSize,
                             bool resampled, std::uint32_t tint, bool fading) override
        {
            if (!checked) {
                cDrawnShot::PuppetTextDrawn(renderer, pixels, width, height, left, top, right, bottom, effect,
                                            effectColour, fontSize, resampled, tint, fading);
            }
        }
        void QueueDrawing(cRenderer* renderer) override
        {
            if (checked) {
                return;
            }
            cDrawnShot::QueueDrawing(renderer);
            gl = dynamic_cast<cGLRenderer*>(renderer);
            if (gl != nullptr) {
                cGameStateManager& manager = *cSingleTone<cGameStateManager>::GetInstance();
                check.m_checks.Keep(*cSingleTone<cUIManager>::GetInstance(), &manager, *gl);
            }
        }
        // The first frame finished after the queue was drawn is the one read;
        // the watch sees nothing after it (the checks draw its boxes again).
        void FrameShowing(cRenderer& renderer) override
        {
            (void)renderer;
            if (!checked && gl != nullptr) {
                checked = true;
                check.Check(*this, *gl);
            }
        }
        cFrameCheck& check;
        cGLRenderer* gl = nullptr;
        bool checked = false;
    };

    void Check(const Watch& watch, cGLRenderer& gl)
    {
        cRenderTarget* screen = watch.Screen();
        std::uint32_t width = 0, height = 0;
        std::vector<std::uint32_t> pixels;
        const bool read = screen != nullptr && m_checks.Kept() && screen->GetSize(&width, &height) &&
                          gl.ReadTargetPixels(dynamic_cast<cGLRenderTarget*>(screen), 0, 0, width, height, pixels) &&
                          pixels.size() == std::size_t(width) * height;
        if (!read) {
            m_checks.Forget();
            return;
        }
        m_checks.Seen(watch.Boxes(m_checks.Drawn()));
        // The game clears its screen to black.
        m_faults = m_checks.Faults(m_shot, gl, pixels, width, height, {0, 0, 0});
        m_checks.Release();
    }

    ShotChecks m_checks;
    std::string m_shot;
    std::optional<std::vector<std::string>> m_faults;
    std::unique_ptr<Watch> m_watch;
};

} // namespace Lumra::TestKit
