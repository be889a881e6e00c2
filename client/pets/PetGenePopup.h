#pragma once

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
// Built hidden.
class cPetGenePopup {
public:
    bool Build(cRenderer* renderer, const std::string& font, cSoundFactory* sounds);
    bool BuildMarks(cRenderer* renderer, const std::string& font);
    void ClearMarks() { marks.clear(); }
    void Release();

    cButton button;
    cResizingBox frame;
    std::vector<std::unique_ptr<cStaticText>> marks;
};

} // namespace Lumra
