#pragma once

// The checks a frame of the game is read by, wherever it was drawn (an
// off-screen shot, a frame of the real window): the label check and the
// figure cover check on what the frame drew, the dim and picture checks on
// its boxes drawn again off the screen, the figure edge check on each
// dragon's thumbnail read from its own texture. A fault listed for the shot passes
// while it keeps within its measure.

#include "client/core/GameStateManager.h"
#include "client/testkit/gl/ShotFigureBoxes.h"
#include "client/testkit/gl/ShotFigureEdges.h"
#include "client/testkit/gl/ShotFigures.h"
#include "client/testkit/gl/ShotMemo.h"
#include "client/testkit/gl/ShotRedraw.h"
#include "framework/SingleTone.h"
#include "graphics/gl/GlRenderer.h"
#include "ui/UIManager.h"
#include "ui/testkit/DimUnderCheck.h"
#include "ui/testkit/DrawnShot.h"
#include "ui/testkit/FigureCoverCheck.h"
#include "ui/testkit/KnownDimAndPictureFaults.h"
#include "ui/testkit/KnownShotFaults.h"
#include "ui/testkit/LabelInkCheck.h"
#include "ui/testkit/TextOverPictureCheck.h"

#include <algorithm>
#include <array>
#include <optional>
#include <string>
#include <unordered_map>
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
        m_figureBoxes.Keep(m_drawn);
    }
    bool Kept() const { return !m_drawn.empty(); }
    const std::vector<ShotBox>& Drawn() const { return m_drawn; }
    // Every box and text the kept frame drew, wherever it was drawn.
    void Seen(std::vector<ShotBox> seen)
    {
        m_seen = std::move(seen);
        MarkFade(m_seen);
        m_figureBoxes.Add(m_seen);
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

    // What the checks found in the kept frame, before the lists of known
    // faults are asked: the label and figure checks' lines, and the dim and
    // picture checks'.
    struct Found {
        std::vector<std::string> labels;
        std::vector<std::string> dimsAndPictures;
    };
    // `shot` its pixels as shown, `background` what shows where nothing is
    // drawn; the frame is forgotten.
    Found Find(cGLRenderer& gl, const std::vector<std::uint32_t>& shot, std::uint32_t width, std::uint32_t height,
               const std::array<std::uint8_t, 3>& background, bool alone = false)
    {
        Found found;
        const std::vector<ShotBox>* before = m_followOn && m_before && !alone ? &*m_before : nullptr;
        found.labels = m_memo != nullptr ? m_memo->Labels(m_seen, shot, width, height, before)
                                         : CheckLabels(m_seen, shot, width, height, before);
        // Its boxes are only compared with the next frame's, never reached.
        if (m_followOn) {
            m_before = m_seen;
        }
        for (std::string& fault : CheckFigures(m_drawn, m_figures, shot, width, height)) {
            found.labels.push_back(std::move(fault));
        }
        found.dimsAndPictures = DimsAndPictures(gl, shot, width, height, background);
        Forget();
        return found;
    }
    // Those the lists do not hold for the shot `name` (or that grew past
    // their measure).
    static std::vector<std::string> Unlisted(const std::string& name, const Found& found)
    {
        std::vector<std::string> faults;
        for (const std::string& fault : found.labels) {
            if (!IsKnownShotFault(name, fault)) {
                faults.push_back(fault);
            }
        }
        for (const std::string& fault : found.dimsAndPictures) {
            if (!IsKnownDimOrPictureFault(name, fault)) {
                faults.push_back(fault);
            }
        }
        return faults;
    }
    // The faults of the kept frame, `shot` its pixels as shown, that the
    // lists do not hold for `name` (or that grew past their measure); the
    // frame is forgotten. `background`: what shows where nothing is drawn.
    std::vector<std::string> Faults(const std::string& name, cGLRenderer& gl, const std::vector<std::uint32_t>& shot,
                                    std::uint32_t width, std::uint32_t height,
                                    const std::array<std::uint8_t, 3>& background)
    {
        return Unlisted(name, Find(gl, shot, width, height, background));
    }
    // Reads frame after frame through `memo` (null: each frame afresh).
    void Remember(ShotMemo* memo) { m_memo = memo; }
    // Everything the checks read of the kept frame but its pixels, with
    // `drawn`, the print of every draw that made them.
    std::uint64_t Signature(std::uint64_t drawn, std::uint32_t width, std::uint32_t height) const
    {
        cGLFingerprint print;
        print.Mix(drawn);
        print.Mix(std::uint64_t(width) << 32 | height);
        for (const std::vector<ShotBox>* boxes : {&m_seen, &m_drawn}) {
            print.Mix(boxes->size());
            for (const ShotBox& box : *boxes) {
                print.Mix(ShotBoxPrint(box));
                // A figure's background may change with no draw of its own.
                print.Mix(ShotFigurePrint(box.box != nullptr ? m_figureBoxes.Of(*box.box) : std::nullopt));
            }
        }
        for (const ShotFigure& figure : m_figures) {
            print.Mix(reinterpret_cast<std::uintptr_t>(figure.body));
            for (const auto* boxes : {&figure.own, &figure.speech, &figure.faces}) {
                print.Mix(boxes->size());
                for (const cUIBoxWithFP* box : *boxes) {
                    print.Mix(reinterpret_cast<std::uintptr_t>(box));
                }
            }
            print.Mix(std::uint64_t(figure.width) << 32 | figure.height);
            print.MixBytes(figure.pixels.data(), figure.pixels.size() * sizeof(std::uint32_t));
        }
        return print.Value();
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
        m_fade = nullptr;
        m_drawn.clear();
        m_seen.clear();
        m_figures.clear();
        m_figureBoxes.Forget();
        m_redraw.Forget();
    }
    // Before the renderer goes.
    void Release()
    {
        Forget();
        m_undimmedKey = 0;
        m_undimmed.clear();
        m_redraw.Release();
        m_figureEdges.Release();
    }

private:
    // Where a box a window drew into its own target shows on the screen.
    struct InWindow {
        const cUIBoxWithFP* window = nullptr;
        // The window's place and alpha on the screen, and what of it shows.
        std::int32_t x = 0, y = 0;
        std::uint32_t alpha = 0xFF;
        UIBounds clip{0, 0, -1, -1};
        // All of it, for the memo's key.
        std::uint64_t print = 0;
    };
    std::unordered_map<const cUIBoxWithFP*, InWindow> InWindows(const std::vector<ShotBox>& boxes) const
    {
        std::unordered_map<const cUIBoxWithFP*, InWindow> out;
        std::unordered_map<const cUIBoxWithFP*, const ShotBox*> windows;
        for (const ShotBox& box : boxes) {
            if (box.window != nullptr) {
                windows.emplace(box.window, nullptr);
            }
        }
        for (const ShotBox& seen : m_seen) {
            const auto window = windows.find(seen.box);
            if (window != windows.end() && window->second == nullptr) {
                window->second = &seen;
            }
        }
        for (const ShotBox& box : boxes) {
            const auto found = box.window != nullptr && box.box != nullptr ? windows.find(box.window) : windows.end();
            if (found == windows.end() || found->second == nullptr) {
                continue;
            }
            const ShotBox& window = *found->second;
            InWindow in{box.window, window.bounds.left, window.bounds.top, window.alpha, box.clip, 0};
            cGLFingerprint print;
            print.Mix(reinterpret_cast<std::uintptr_t>(in.window));
            print.Mix(std::uint64_t(std::uint32_t(in.x)) << 32 | std::uint32_t(in.y));
            print.Mix(in.alpha);
            MixShotBounds(print, in.clip);
            in.print = print.Value();
            out.emplace(box.box, in);
        }
        return out;
    }
    void MarkFade(std::vector<ShotBox>& boxes) const
    {
        for (ShotBox& box : boxes) {
            box.fade = m_fade != nullptr && box.box == m_fade;
        }
    }
    // The dim and picture checks on the kept frame, read from its boxes
    // drawn again off the screen; the figure edge check on its thumbnails.
    std::vector<std::string> DimsAndPictures(cGLRenderer& gl, const std::vector<std::uint32_t>& shot,
                                             std::uint32_t width, std::uint32_t height,
                                             const std::array<std::uint8_t, 3>& background)
    {
        cUIManager& ui = *cSingleTone<cUIManager>::GetInstance();
        // The rows of lists and whatever else a window drew into its own
        // target are read where the window shows them.
        std::vector<ShotBox> boxes = WithWindowContents(m_redraw.Boxes(ui, gl, width, height), m_seen);
        MarkFade(boxes);
        const std::unordered_map<const cUIBoxWithFP*, InWindow> inWindows = InWindows(boxes);
        const DrawBoxAlone drawn = [&](const cUIBoxWithFP& box, const UIBounds& area) {
            const auto in = inWindows.find(&box);
            if (in == inWindows.end()) {
                return m_redraw.Alone(ui, gl, box, area, width, height);
            }
            const InWindow& at = in->second;
            return m_redraw.InWindow(gl, *at.window, box, at.x, at.y, at.clip, at.alpha, area);
        };
        const DrawBoxAlone alone = [&](const cUIBoxWithFP& box, const UIBounds& area) {
            if (m_memo == nullptr) {
                return drawn(box, area);
            }
            const auto in = inWindows.find(&box);
            return m_memo->Alone(box, area, drawn, in == inWindows.end() ? 0 : in->second.print);
        };
        const FigureOfBox figureOf = [this](const cUIBoxWithFP& box) { return m_figureBoxes.Of(box); };
        // The puppets' texts are read among the boxes as they were drawn.
        const std::vector<ShotBox> texts = WithPuppetTexts(boxes, m_seen);
        std::vector<std::string> faults = m_memo != nullptr
                                              ? m_memo->Pictures(texts, alone, width, height, figureOf)
                                              : CheckTextOverPictures(texts, alone, width, height, figureOf);
        for (std::string& fault : m_figureEdges.Faults(gl, boxes)) {
            faults.push_back(std::move(fault));
        }
        for (std::string& fault : m_redraw.TakeFailures()) {
            faults.push_back(std::move(fault));
        }
        if (std::any_of(boxes.begin(), boxes.end(),
                        [&](const ShotBox& box) { return IsDimLayer(box, width, height); })) {
            // The frame without its dims is drawn again only when a box of
            // it drew otherwise.
            // A window's texture shows what its contents drew this frame.
            std::uint64_t queue = m_memo != nullptr ? m_memo->QueuePrint(m_redraw.Queue()) : 0;
            std::uint64_t contents = 0;
            for (const auto& [box, in] : inWindows) {
                const std::uint64_t drawnThere = m_memo != nullptr ? m_memo->DrawnPrint(box) : 0;
                queue = drawnThere == 0 ? 0 : queue;
                // In any order: the map's is not the frame's.
                contents += (drawnThere ^ in.print) * 0x100000001b3ull;
            }
            queue = queue == 0 ? 0 : queue ^ contents;
            const std::uint64_t key = queue == 0 ? 0
                                                 : (queue ^ (std::uint64_t(width) << 32 | height)) * 31 +
                                                       (background[0] << 16 | background[1] << 8 | background[2]);
            if (key == 0 || key != m_undimmedKey) {
                m_undimmed = m_redraw.Undimmed(ui, gl, boxes, {background[0], background[1], background[2], 0xff},
                                               width, height);
                m_undimmedKey = key;
            }
            const std::vector<std::uint32_t>& undimmed = m_undimmed;
            for (std::string& fault : CheckDims(boxes, shot, undimmed, alone, width, height)) {
                faults.push_back(std::move(fault));
            }
        }
        return faults;
    }

    std::vector<ShotBox> m_drawn;
    std::vector<ShotBox> m_seen;
    std::vector<ShotFigure> m_figures;
    ShotFigureBoxes m_figureBoxes;
    const cUIBoxWithFP* m_fade = nullptr;
    bool m_followOn = false;
    std::optional<std::vector<ShotBox>> m_before;
    ShotRedraw m_redraw;
    ShotMemo* m_memo = nullptr;
    ShotFigureEdges m_figureEdges;
    std::uint64_t m_undimmedKey = 0;
    std::vector<std::uint32_t> m_undimmed;
};

} // namespace Lumra::TestKit
