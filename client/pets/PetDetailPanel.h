#pragma once

#include "ui/Button.h"
#include "ui/ImageBox.h"
#include "ui/ProgressBox.h"
#include "ui/ResizingBox.h"
#include "ui/StaticText.h"

#include <array>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace Lumra {

class cRenderer;
class cSoundFactory;
struct DnaRecord;
struct DragonInfo;
struct DragonStatus;
struct GeneHelpEntry;
struct InjectionEntry;
struct MutationEntry;
struct PetInfo;

// The controls of the pet view's detail panel: the board the model stands
// on, the tab window with its three tabs, the name button, the element mark,
// the HP and MP gauges, the status line and the six gene marks. Built hidden.
class cPetDetailPanel {
public:
    bool Build(cRenderer* renderer, const std::string& font, cSoundFactory* sounds);
    // Every control but the name button, which shows only for a hatched dragon.
    void Show(bool show);
    void Release();
    // The board centred in the band between the top bars and the list, the
    // tabs at the screen's right edge with the tab window left of them, and
    // the element mark and the gauges over the back plate's left half.
    void Place(std::int32_t screenWidth, std::int32_t bandTop, std::int32_t bandBottom);

    // Input, in the view's order: the status line and the back plate first,
    // the card and the element mark, then the window with its tabs (while
    // they are open) and the gauges, then the gene marks.
    bool FeedStatus(const UIInputEvent* events, int count);
    bool FeedCard(const UIInputEvent* events, int count);
    bool FeedWindow(const UIInputEvent* events, int count, bool tabsOpen);
    bool FeedGeneMarks(const UIInputEvent* events, int count);
    // Drawing, in the view's order: the board under the model; the back
    // plate, the window, the card and the name button; the tabs and the gene
    // marks; the gauges, the element mark and the status line.
    bool RenderBoard();
    bool RenderWindow();
    bool RenderTabs();
    bool RenderGauges();

    // The HP and MP gauges filled and labelled "current/maximum".
    void SetGauges(const DragonStatus& status);
    // The mark of element 1 to 3.
    void SetElement(std::uint32_t element);
    // The dragon's grade as stars at the status line's right end.
    void ShowGrade(std::uint32_t level);

    // The window shows the page of `tab`; its gene marks wait to be filled.
    void ShowPage(std::int32_t tab);
    void SelectTab(std::int32_t tab);
    // The tab the player left selected.
    bool IsTabSelected(std::int32_t tab) const;
    void EnableTab(std::int32_t tab, bool enabled);
    void SetTabDepth(std::int32_t tab, std::int32_t depth);

    // The card's text set back to plain before it is written or cleared.
    void PrepareCard();
    bool DrawInfoCard(const DragonInfo& dragon, const PetInfo& info, bool own);
    void ClearCard();
    // The first traits of `help`, as many as there are marks, drawn and shown.
    void ShowGeneMarks(const DnaRecord& genome, std::uint16_t petType, const std::vector<GeneHelpEntry>& help,
                       const std::vector<InjectionEntry>& injections, const std::vector<MutationEntry>& mutations);
    void ClearGeneMarks() { m_geneMarks.clear(); }

    void ShowNameButton(bool shown);
    // A shown button follows the view's lock; a hidden one stays off.
    void EnableNameButton(bool enabled);
    bool NameClicked() const { return m_nameButton.GetState() == kControlClicked; }

    const cStaticText& NameText() const { return m_nameText; }
    const cImageBox& ElementMark() const { return m_elementMark; }
    const cResizingBox& BackPlate() const { return m_topBack; }
    const cImageBox& Board() const { return m_topDialog; }
    const cImageBox& TabWindow() const { return m_windowBack; }
    const cButton& NameButton() const { return m_nameButton; }
    const cProgressBox& HpGauge() const { return m_hpGauge; }
    const cProgressBox& MpGauge() const { return m_mpGauge; }
    const cStaticText& StatusText() const { return m_statusText; }
    const cRadioBox& Tab(std::int32_t tab) const { return m_tabs[std::size_t(tab)]; }
    std::size_t GeneMarkCount() const { return m_geneMarks.size(); }
    const cStaticText& GeneMark(std::size_t index) const { return *m_geneMarks[index]; }

private:
    // Tests hide the panel's text around a shot.
    friend struct PetViewProbe;

    cStaticText m_nameText;
    cImageBox m_elementMark;
    cResizingBox m_topBack;
    cImageBox m_topDialog;
    cImageBox m_windowBack;
    cButton m_nameButton;
    cProgressBox m_hpGauge;
    cProgressBox m_mpGauge;
    cStaticText m_statusText;
    std::array<cRadioBox, 3> m_tabs;
    std::vector<std::unique_ptr<cStaticText>> m_geneMarks;
};

} // namespace Lumra
