#pragma once

// The checks a frame of the game is read by, wherever it was drawn (an
// off-screen shot, a frame of the real window): the label check and the
// figure cover check on what the frame drew, the dim and picture checks on
// its boxes drawn again off the screen. A fault listed for the shot passes
// while it keeps within its measure.

#include "client/core/GameStateManager.h"
#include "client/testkit/gl/ShotBackgrounds.h"
#include "client/testkit/gl/ShotFigures.h"
#include "client/testkit/gl/ShotRedraw.h"
#include "framework/SingleTone.h"
#include "graphics/gl/GlRenderer.h"
#include "ui/UIManager.h"
#include "ui/testkit/DimUnderCheck.h"
#include "ui/testkit/FigureCoverCheck.h"
#include "ui/testkit/KnownDimAndPictureFaults.h"
#include "ui/testkit/KnownShotFaults.h"
#include "ui/testkit/LabelInkCheck.h"
#include "ui/testkit/TextOverPictureCheck.h"

#include <algorithm>
#include <array>
#include <optional>
#include <string>
#include <utility>
#include <vector>

namespace Lumra::TestKit {

class ShotChecks {
public:
    // The frame's queue about to be drawn (before cUIManager::Render empties
    // it), with the fade between screens and the player's speaking figures
    // among its boxes; `manager` is null for a frame of no screen.
    void Keep(const cUIManager& ui, cGameStateManager* manager, cGLRenderer& gl)
    {
        m_drawn = SnapshotQueue(ui);
        m_redraw.Keep(ui);
        m_fade = manager != nullptr ? manager->FadeOverlay() : nullptr;
        MarkFade(m_drawn);
        m_figures.clear();
        if (manager != nullptr) {
            m_figures = PortraitFigures(manager->Player(), gl, m_drawn);
        }
    }
    bool Kept() const { return !m_drawn.empty(); }
    const std::vector<ShotBox>& Drawn() const { return m_drawn; }
    // Every box and text the kept frame drew, wherever it was drawn.
    void Seen(std::vector<ShotBox> seen)
    {
        m_seen = std::move(seen);
        MarkFade(m_seen);
    }
    // The frames read from now on each follow the one read before straight
    // on (a window's frames, every one read): what moved or faded since is in
    // motion. Off, as for a shot of its own, everything stands still.
    void FollowOn(bool on)
    {
        m_followOn = on;
        m_before.reset();
    }
    // What each text the kept frame drew reads as, `shot` its pixels.
    std::vector<TextReading> Texts(const std::vector<std::uint32_t>& shot, std::uint32_t width,
                                   std::uint32_t height) const
    {
        return ReadTexts(m_seen, shot, width, height);
    }

    // The faults of the kept frame, `shot` its pixels as shown, that the
    // lists do not hold for `name` (or that grew past their measure); the
    // frame is forgotten. `background`: what shows where nothing is drawn.
    std::vector<std::string> Faults(const std::string& name, cGLRenderer& gl, const std::vector<std::uint32_t>& shot,
                                    std::uint32_t width, std::uint32_t height,
                                    const std::array<std::uint8_t, 3>& background)
    {
        std::vector<std::string> found =
            CheckLabels(m_seen, shot, width, height, m_followOn && m_before ? &*m_before : nullptr);
        // Its boxes are only compared with the next frame's, never reached.
        if (m_followOn) {
            m_before = m_seen;
        }
        for (std::string& fault : CheckFigures(m_drawn, m_figures, shot, width, height)) {
            found.push_back(std::move(fault));
        }
        std::vector<std::string> faults;
        for (std::string& fault : found) {
            if (!IsKnownShotFault(name, fault)) {
                faults.push_back(std::move(fault));
            }
        }
        for (std::string& fault : DimsAndPictures(gl, shot, width, height, background)) {
            if (!IsKnownDimOrPictureFault(name, fault)) {
                faults.push_back(std::move(fault));
            }
        }
        Forget();
        return faults;
    }
    // The kept frame goes unread (it shows what a frame read before showed);
    // it is still the frame the next one follows.
    void Pass()
    {
        if (m_followOn) {
            m_before = m_seen;
        }
        Forget();
    }
    void Forget()
    {
        m_drawn.clear();
        m_seen.clear();
        m_figures.clear();
        m_redraw.Forget();
    }
    // Before the renderer goes.
    void Release()
    {
        Forget();
        m_redraw.Release();
    }

private:
    void MarkFade(std::vector<ShotBox>& boxes) const
    {
        for (ShotBox& box : boxes) {
            box.fade = m_fade != nullptr && box.box == m_fade;
        }
    }
    // The dim and picture checks on the kept frame, read from its boxes
    // drawn again off the screen.
    std::vector<std::string> DimsAndPictures(cGLRenderer& gl, const std::vector<std::uint32_t>& shot,
                                             std::uint32_t width, std::uint32_t height,
                                             const std::array<std::uint8_t, 3>& background)
    {
        cUIManager& ui = *cSingleTone<cUIManager>::GetInstance();
        const DrawBoxAlone alone = [&](const cUIBoxWithFP& box, const UIBounds& area) {
            return m_redraw.Alone(ui, gl, box, area, width, height);
        };
        std::vector<ShotBox> boxes = m_redraw.Boxes(ui, gl, width, height);
        MarkFade(boxes);
        std::vector<std::string> faults = CheckTextOverPictures(boxes, alone, width, height, ShotFigureBackground);
        if (std::any_of(boxes.begin(), boxes.end(),
                        [&](const ShotBox& box) { return IsDimLayer(box, width, height); })) {
            const std::vector<std::uint32_t> undimmed =
                m_redraw.Undimmed(ui, gl, boxes, {background[0], background[1], background[2], 0xff}, width, height);
            for (std::string& fault : CheckDims(boxes, shot, undimmed, alone, width, height)) {
                faults.push_back(std::move(fault));
            }
        }
        return faults;
    }

    std::vector<ShotBox> m_drawn;
    std::vector<ShotBox> m_seen;
    std::vector<ShotFigure> m_figures;
    const cUIBoxWithFP* m_fade = nullptr;
    bool m_followOn = false;
    std::optional<std::vector<ShotBox>> m_before;
    ShotRedraw m_redraw;
};

} // namespace Lumra::TestKit
