#pragma once

#include "client/core/Dialog.h"
#include "framework/Root.h"
#include "gamedata/CharacterRecords.h"
#include "ui/Button.h"
#include "ui/ImageBox.h"
#include "ui/ProgressBox.h"
#include "ui/ResizingBox.h"
#include "ui/StaticText.h"

#include <array>
#include <cstdint>
#include <memory>
#include <vector>

namespace Lumra {

class cClientHost;
class cPet;
class cRenderer;
class cSound;
struct GeneHelpEntry;
struct InjectionEntry;

// The gene completion of a dragon: matched and best gene factors over the
// traits its species describes, and the percentage of the best.
struct GeneCompletion {
    float matched = 0.0f;
    float best = 0.0f;
    float percent = 100.0f;
};
bool ComputeGeneCompletion(const DnaRecord& genome, std::uint16_t petType, GeneCompletion& out);
// The store achievement of a species with complete genes; null outside 1..25.
const char* SpeciesAchievement(std::uint16_t petType);

// Presents dragons the player has just obtained, one page each: the live
// model over a shimmer, name, card, grade, attribute, gauges, gene marks and
// gene completion; OK steps to the next page and closes after the last.
// The owner loads the pages with Show, opens it, feeds it frames until it is
// closed, then closes it.
class cPetDirectingDlg : public cRoot, public cDialog {
public:
    cPetDirectingDlg();
    ~cPetDirectingDlg() override;
    cPetDirectingDlg(const cPetDirectingDlg&) = delete;
    cPetDirectingDlg& operator=(const cPetDirectingDlg&) = delete;

    bool Init(cClientHost* app, cRenderer* target);
    bool Show(const std::vector<DragonInfo>& dragons);
    // Shows it and takes input; the pages stay as Show left them.
    bool Open() override;
    using cDialog::Update;
    bool Update(const UIInputEvent* events, int count) override;
    // The player has stepped past the last page (or there was none).
    bool Closed() const override { return m_closed; }
    // Hides it and stops its input.
    void Close() override { m_shown = m_active = false; }
    bool Render() override;
    bool Release() override;
    void Reset();
    bool IsShown() const { return m_shown; }
    bool IsActive() const { return m_active; }

    // The pages shown, and where the player stands among them.
    const std::vector<DragonInfo>& Pages() const { return pages; }
    std::int32_t PageIndex() const { return pageIndex; }
    // When the next frame of the entry animation turns.
    std::uint32_t FlipTime() const { return flipTime; }
    // The percentage of the page shown, for its owner and its tests.
    const GeneCompletion& Completion() const { return completion; }
    cButton& OkButton() { return okButton; }
    cPet* PetModel() const { return petModel.get(); }
    const std::vector<std::unique_ptr<cStaticText>>& GeneMarks() const { return geneMarks; }
    const cStaticText& GradeText() const { return gradeText; }
    // 0 the information card, 1 the gene completion.
    const cStaticText& WindowBack(std::size_t i) const { return windowBacks[i]; }
    // The frame the dragon stands in.
    const cResizingBox& MainFrame() const { return frames[1]; }

private:
    cClientHost* application = nullptr;
    cRenderer* renderer = nullptr;
    std::vector<std::unique_ptr<cStaticText>> geneMarks;
    std::array<cResizingBox, 3> frames;
    std::array<cStaticText, 2> windowBacks;
    cStaticText gradeText;
    cImageBox attributeIcon;
    cProgressBox hpGauge;
    cProgressBox mpGauge;
    cButton okButton;
    std::unique_ptr<cSound> entrySound;
    std::uint32_t flipTime = 0;
    std::unique_ptr<cPet> petModel;
    cImageBox effectImage;
    std::int32_t pageIndex = 0;
    std::vector<DragonInfo> pages;
    GeneCompletion completion;

    bool m_shown = false;
    bool m_active = false;
    bool m_closed = true;

    bool BuildPetInfo();
    void LayoutMainFrame();
    // The model scaled down and centred to stand inside the main frame.
    void FitModel();
};

} // namespace Lumra
