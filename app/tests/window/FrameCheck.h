#pragma once
// The checks of every GL screenshot run over a frame the game draws in its
// real window: armed before the frame, it watches the frame's draws and
// keeps its queue as the queue is drawn; when the frame is finished, just
// before it is shown, it reads the logical screen the frame was drawn into
// and runs the label, figure, dim and picture checks while every box the
// frame drew is still there (the game may free one right after the frame).
#include "client/core/GameStateManager.h"
#include "client/testkit/gl/ShotChecks.h"
#include "client/testkit/gl/ShotMemo.h"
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
#include <unordered_set>
#include <utility>
#include <vector>

namespace Lumra::TestKit {

class cFrameCheck {
public:
    ~cFrameCheck() { Stop(); }

    // Watches the next frame shown (and forgets one watched before); `shot`
    // names it in the lists of known faults.
    void Arm(std::string shot)
    {
        m_shot = std::move(shot);
        m_faults.reset();
        m_armed = true;
        Watching();
    }
    bool Armed() const { return m_armed; }

    // The faults of the frame shown since Arm that the lists do not hold;
    // the watch ends unless it follows every frame. A frame that drew no
    // queue is a fault too.
    std::vector<std::string> Faults()
    {
        if (!m_armed || m_watch == nullptr) {
            return {"no frame watched"};
        }
        m_armed = false;
        if (m_between.empty()) {
            Stop();
        }
        if (!m_faults) {
            m_checks.Forget();
            return {"the frame's screen was not read"};
        }
        std::vector<std::string> faults = std::move(*m_faults);
        m_faults.reset();
        return faults;
    }

    // Every frame shown from now on is read as well (but the one armed
    // for), named `shot` in the lists: each fault once, with the first
    // frame that showed it. A frame is not read again when all the checks
    // read of it (its draws, its boxes and texts, its figures) is what they
    // read of the last frame read: the same verdict.
    void Follow(std::string shot)
    {
        m_between = std::move(shot);
        if (m_memo == nullptr) {
            m_memo = std::make_unique<ShotMemo>();
            m_checks.Remember(m_memo.get());
            m_checks.FollowOn(true);
        }
        Watching();
    }
    // Ends the watch while the renderer is still there.
    void Stop()
    {
        if (m_memo != nullptr) {
            m_counts.textsRead += m_memo->textsRead;
            m_counts.labelsRead += m_memo->labelsRead;
            m_counts.labelsKept += m_memo->labelsKept;
            m_counts.aloneDrawn += m_memo->aloneDrawn;
            m_counts.aloneKept += m_memo->aloneKept;
            m_counts.picturesRead += m_memo->picturesRead;
            m_counts.picturesKept += m_memo->picturesKept;
        }
        m_watch.reset();
        m_armed = false;
        m_between.clear();
        m_checks.Remember(nullptr);
        m_checks.FollowOn(false);
        m_memo.reset();
        m_checks.Release();
        m_last.reset();
    }
    struct BetweenFault {
        // "<shot>: <fault>", as the lists read it.
        std::string line;
        // The frame (counted from Follow) that showed it first.
        std::size_t frame = 0;
    };
    // The faults of the frames followed that their lists do not hold.
    const std::vector<BetweenFault>& BetweenFaults() const { return m_betweenFaults; }
    struct Counts {
        // Frames shown with a queue drawn; read; not read, as read before;
        // not read, showing the picture of a frame before.
        std::size_t frames = 0, read = 0, same = 0, kept = 0;
        // What the memo read afresh and kept (once the watch has stopped).
        std::size_t textsRead = 0, labelsRead = 0, labelsKept = 0, aloneDrawn = 0, aloneKept = 0;
        std::size_t picturesRead = 0, picturesKept = 0;
    };
    const Counts& FrameCounts() const { return m_counts; }

private:
    struct Watch : cDrawnShot {
        explicit Watch(cFrameCheck& check) : check(check) {}
        void BoxDrawn(cRenderer& renderer, const cRoot& box, std::int32_t left, std::int32_t top, std::int32_t right,
                      std::int32_t bottom, const cTexture* texture) override
        {
            if (checking) {
                return;
            }
            // The print of the box's own draw: the one draw mixed since the last told.
            if (auto* drawer = dynamic_cast<cGLRenderer*>(&renderer); drawer != nullptr && check.m_memo != nullptr) {
                const auto* drawn = dynamic_cast<const cUIBoxWithFP*>(&box);
                const std::uint64_t mixed = drawer->DrawsMixed();
                if (mixed - draws == 1) {
                    check.m_memo->BoxDrawn(drawn, drawer->LastDrawPrint());
                } else {
                    check.m_memo->BoxDrawn(drawn, 0);
                    if (last != nullptr) {
                        check.m_memo->Unknown(last);
                    }
                }
                draws = mixed;
                last = drawn;
            }
            cDrawnShot::BoxDrawn(renderer, box, left, top, right, bottom, texture);
        }
        void PuppetTextDrawn(cRenderer& renderer, const std::vector<std::uint32_t>& pixels, std::int32_t width,
                             std::int32_t height, std::int32_t left, std::int32_t top, std::int32_t right,
                             std::int32_t bottom, int effect, std::uint32_t effectColour, std::int32_t fontSize,
                             bool resampled, std::uint32_t tint, bool fading) override
        {
            if (!checking) {
                Unseen(renderer);
                cDrawnShot::PuppetTextDrawn(renderer, pixels, width, height, left, top, right, bottom, effect,
                                            effectColour, fontSize, resampled, tint, fading);
            }
        }
        void QueueDrawing(cRenderer* renderer) override
        {
            if (checking) {
                return;
            }
            cDrawnShot::QueueDrawing(renderer);
            gl = dynamic_cast<cGLRenderer*>(renderer);
            if (gl != nullptr) {
                Unseen(*gl);
                cGameStateManager& manager = *cSingleTone<cGameStateManager>::GetInstance();
                check.m_checks.Keep(*cSingleTone<cUIManager>::GetInstance(), &manager, *gl);
                kept = true;
            }
        }
        // Each frame finished after a queue was drawn is read; the watch sees
        // nothing of the checks' own drawing.
        void FrameShowing(cRenderer& renderer) override
        {
            if (checking) {
                return;
            }
            if (kept && gl != nullptr) {
                checking = true;
                // The game's next frame is told apart from this one as played.
                const cGLRenderer::DrawnAside aside(*gl);
                check.Check(*this, *gl);
                checking = false;
            }
            kept = false;
            Unseen(renderer);
            NextFrame();
            if (check.m_memo != nullptr) {
                check.m_memo->NextFrame();
            }
        }
        // Draws since the last told are no box's known drawing.
        void Unseen(cRenderer& renderer)
        {
            if (auto* drawer = dynamic_cast<cGLRenderer*>(&renderer); drawer != nullptr) {
                draws = drawer->DrawsMixed();
            }
            last = nullptr;
        }
        cFrameCheck& check;
        cGLRenderer* gl = nullptr;
        bool kept = false;
        bool checking = false;
        std::uint64_t draws = 0;
        const cUIBoxWithFP* last = nullptr;
    };

    void Watching()
    {
        if (m_watch == nullptr) {
            m_watch = std::make_unique<Watch>(*this);
        }
    }

    void Check(const Watch& watch, cGLRenderer& gl)
    {
        ++m_counts.frames;
        cRenderTarget* screen = watch.Screen();
        std::uint32_t width = 0, height = 0;
        if (screen == nullptr || !m_checks.Kept() || !screen->GetSize(&width, &height)) {
            m_checks.Forget();
            return;
        }
        m_checks.Seen(watch.Boxes(m_checks.Drawn()));
        // The print of the frame's draws into the screen, taken this frame;
        // where its draws were only counted, the screen kept the picture of
        // the last frame drawn, which is this frame's only if they drew the same.
        const cGLRenderer::TakenPrint taken = gl.LastTakenFor(screen);
        const bool fresh = taken.take != 0 && taken.take != m_lastTake;
        m_lastTake = taken.take;
        if (fresh && taken.counted && taken.print != m_lastDrawnPrint) {
            ++m_counts.kept;
            m_checks.Forget();
            return;
        }
        if (fresh && !taken.counted) {
            m_lastDrawnPrint = taken.print;
        }
        const std::uint64_t signature =
            fresh ? m_checks.Signature(taken.print, width, height) : m_checks.Signature(++m_unknown, width, height);
        // A frame is read as one of a run, after the frame before it: the
        // same frame after another is not the same reading.
        const std::uint64_t followed = m_followedSignature;
        m_followedSignature = signature;
        // A picture kept is read as a shot of its own, all in it at rest: a
        // text that never stops moving is read there as it stands.
        const bool picture = m_armed && !m_faults;
        if (!picture && m_memo != nullptr && m_last && fresh && signature == m_lastSignature &&
            followed == m_lastFollowed) {
            ++m_counts.same;
            m_checks.Pass();
        } else {
            std::vector<std::uint32_t> pixels;
            if (!gl.ReadTargetPixels(dynamic_cast<cGLRenderTarget*>(screen), 0, 0, width, height, pixels) ||
                pixels.size() != std::size_t(width) * height) {
                m_checks.Forget();
                return;
            }
            ++m_counts.read;
            // The game clears its screen to black.
            m_last = m_checks.Find(gl, pixels, width, height, {0, 0, 0}, picture);
            // A frame after the picture is read in its run afresh.
            m_lastSignature = picture ? 0 : signature;
            m_lastFollowed = followed;
        }
        if (picture) {
            m_faults = ShotChecks::Unlisted(m_shot, *m_last);
        } else if (!m_between.empty()) {
            for (std::string& fault : ShotChecks::Unlisted(m_between, *m_last)) {
                std::string line = m_between + ": " + fault;
                if (m_betweenSeen.insert(line).second) {
                    m_betweenFaults.push_back({std::move(line), m_counts.frames});
                }
            }
        }
        if (m_memo == nullptr) {
            m_checks.Release();
            m_last.reset();
        }
    }

    ShotChecks m_checks;
    std::string m_shot;
    bool m_armed = false;
    std::optional<std::vector<std::string>> m_faults;
    std::string m_between;
    std::unique_ptr<ShotMemo> m_memo;
    std::optional<ShotChecks::Found> m_last;
    std::uint64_t m_lastSignature = 0;
    std::uint64_t m_lastFollowed = 0;
    std::uint64_t m_followedSignature = 0;
    std::uint64_t m_lastTake = 0;
    std::uint64_t m_lastDrawnPrint = 0;
    std::uint64_t m_unknown = 0;
    std::unordered_set<std::string> m_betweenSeen;
    std::vector<BetweenFault> m_betweenFaults;
    Counts m_counts;
    std::unique_ptr<Watch> m_watch;
};

} // namespace Lumra::TestKit
