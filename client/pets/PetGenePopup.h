#pragma once

#include "client/core/Dialog.h"
#include "ui/Button.h"
#include "ui/ResizingBox.h"
#include "ui/StaticText.h"

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace Lumra {

class cRenderer;
class cSoundFactory;

// The pet view's gene information popup: the detail panel's button that
// opens it, its frame and its 30 marks (ten traits in three genotypes).
// Built hidden; the pet view places the frame and its marks.
class cPetGenePopup : public cDialog {
public:
    bool Build(cRenderer* renderer, const std::string& font, cSoundFactory* sounds);
    bool BuildMarks(cRenderer* renderer, const std::string& font);
    void ClearMarks() { m_marks.clear(); }
    bool Release() override;
    // The frame shown where the pet view placed it and taking input, over the dimmed view.
    bool Open() override;
    using cDialog::Update;
    bool Update(const UIInputEvent* events, int count) override { return m_frame.ProcessInput(events, count); }
    // The frame; its marks draw after it (RenderMarks).
    bool Render() override { return m_frame.Render(); }
    bool Closed() const override { return !m_frame.IsVisible(); }
    // The frame and every mark hidden, taking no input.
    void Close() override;
    bool Contains(std::int32_t x, std::int32_t y) const override { return m_frame.HitTest(x, y); }

    // The frame sized and placed on the screen.
    bool PlaceFrame(std::int32_t x, std::int32_t y, std::int32_t width, std::int32_t height);
    // The frame's text layer, where the view writes titles and footers.
    cStaticText& Writing() { return m_frame.Label(); }
    const cResizingBox& Frame() const { return m_frame; }

    std::size_t MarkCount() const { return m_marks.size(); }
    cStaticText& Mark(std::size_t index) { return *m_marks[index]; }
    const cStaticText& Mark(std::size_t index) const { return *m_marks[index]; }
    // The mark placed at (x, y) inside the frame.
    void PlaceMark(std::size_t index, std::int32_t x, std::int32_t y);
    // Every mark from `first` on hidden, taking no input.
    void HideMarksFrom(std::size_t first);
    bool FeedMarks(const UIInputEvent* events, int count);
    bool RenderMarks();

    // The detail panel's button that opens the popup: shown or hidden.
    void ShowButton(bool shown);
    // A shown button follows the view's lock; a hidden one stays off.
    void EnableButton(bool enabled);
    // Centred on the foot of the given plate, 6 above its bottom edge.
    void PlaceButtonOnFoot(std::int32_t x, std::int32_t y, std::int32_t width, std::int32_t height);
    bool ButtonClicked() const { return m_button.GetState() == kControlClicked; }
    bool FeedButton(const UIInputEvent* events, int count) { return m_button.ProcessInput(events, count); }
    bool RenderButton() { return m_button.Render(); }
    const cButton& OpenButton() const { return m_button; }

private:
    cButton m_button;
    cResizingBox m_frame;
    std::vector<std::unique_ptr<cStaticText>> m_marks;
};

} // namespace Lumra
