#pragma once

#include "client/core/Dialog.h"
#include "ui/Button.h"
#include "ui/ResizingBox.h"
#include "ui/StaticText.h"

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
    void ClearMarks() { marks.clear(); }
    bool Release() override;
    // The frame shows where the pet view placed it.
    bool Open() override;
    using cDialog::Update;
    bool Update(const UIInputEvent* events, int count) override { return frame.ProcessInput(events, count); }
    bool Render() override { return frame.Render(); }
    bool Closed() const override { return !frame.IsVisible(); }
    // The frame and its marks hide.
    void Close() override;

    cButton button;
    cResizingBox frame;
    std::vector<std::unique_ptr<cStaticText>> marks;
};

} // namespace Lumra
