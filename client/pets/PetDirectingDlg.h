#pragma once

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
// The owner feeds it frames, sets `shown` and `active`, and polls `closed`.
class cPetDirectingDlg : public cRoot {
public:
    cPetDirectingDlg();
    ~cPetDirectingDlg() override;
    cPetDirectingDlg(const cPetDirectingDlg&) = delete;
    cPetDirectingDlg& operator=(const cPetDirectingDlg&) = delete;

    bool Init(cClientHost* app, cRenderer* target);
    bool Show(const std::vector<DragonInfo>& dragons);
    bool Update();
    bool Render();
    bool Release();
    void Reset();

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
    std::uint8_t shown = 0;
    std::uint8_t active = 0;
    std::uint8_t closed = 1;
    // The percentage of the page shown, for its owner and its tests.
    GeneCompletion completion;

private:
    bool BuildPetInfo();
    void LayoutMainFrame();
};

} // namespace Lumra
