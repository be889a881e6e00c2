// The detail panel of the pet select view: gauges, grade, and the tab window
// with the information card, the gene marks or the item strip.

#include "client/core/GameStateManager.h"

#include "client/core/ScreenKit.h"
#include "client/core/Player.h"
#include "client/pets/GeneMark.h"
#include "client/pets/Pet.h"
#include "client/pets/PetDetailPanel.h"
#include "client/pets/PetPanelKit.h"
#include "client/pets/PetSelectView.h"
#include "client/pets/PetViewArt.h"
#include "framework/SingleTone.h"
#include "framework/Text.h"
#include "gamedata/DragonGenes.h"
#include "gamedata/GameManager.h"
#include "ui/ScreenBox.h"
#include "ui/TextFit.h"

#include <algorithm>
#include <string>

namespace Lumra {

namespace {

// Takes long long so that the signed and unsigned counters of the dragon records go through one
// helper without narrowing.
std::u16string Number(long long value)
{
    return FromUtf8(std::to_string(value));
}

constexpr std::uint32_t kLabelColour = 0xFF404040u;
constexpr std::uint32_t kValueColour = 0xFF000000u;
// The palette's deep roof red: a brighter red falls short of reading on the
// card's cream and its shade.
constexpr std::uint32_t kWarningColour = 0xFF8F3A2Bu;

// Text placed on the card: centred on (x, y), or from its left edge at x.
void CardText(cStaticText& box, std::int32_t size, std::u16string_view text, std::uint32_t colour, std::int32_t x,
              std::int32_t y, bool centred, bool replace = false)
{
    // The size is set before measuring because both the text's width and the line height depend on
    // it. The row's y is the middle of the line, so captions of different sizes on one row stay
    // level. Centred at x 80, a text 40 wide starts at 60. The size stays set on the box
    // afterwards.
    box.SetFontSize(size);
    const std::int32_t left = centred ? x - box.MeasureText(text) / 2 : x;
    box.DrawTextW(left, y - box.GetLineHeight() / 2, text, colour, replace, true);
}

// A centred value that would run off the card's edge is narrowed to fit.
void NarrowCardText(cStaticText& box, std::int32_t size, std::u16string_view text, std::uint32_t colour, std::int32_t x,
                    std::int32_t y, std::int32_t room)
{
    // Text that fits goes through CardText unchanged. Wider text gets a horizontal scale out of
    // 64: 176 pixels in a room of 132 gives 64 * 132 / 176 = 48. The floor of 32 stops at half
    // width, so a text more than twice as wide as its room still runs past it. An empty text also
    // takes the early way out, which keeps the division away from zero.
    box.SetFontSize(size);
    const std::int32_t width = box.MeasureText(text);
    if (width <= room || width <= 0) {
        CardText(box, size, text, colour, x, y, true);
        return;
    }
    std::int32_t sw = 64, sh = 64;
    // The box is shared by the whole card, so its scale is saved here and put back after the draw;
    // otherwise the captions that follow would come out narrowed too.
    box.GetCharScale(sw, sh);
    box.SetCharScale(std::max(32, 64 * room / width), sh);
    box.DrawTextW(x - room / 2, y - box.GetLineHeight() / 2, text, colour, false, true);
    box.SetCharScale(sw, sh);
}

// The information card's first row: its "Name" label from the left margin,
// the pencil that renames the keeper's own dragon from here.
constexpr std::int32_t kCardMargin = 24;
constexpr std::int32_t kCardNameRow = 27;
// Place puts the pencil at this offset from the tab window and CardName ends the name's room
// before it, so changing it moves both together.
constexpr std::int32_t kNameButtonLeft = 274;
// The name keeps this far from the label and the pencil.
constexpr std::int32_t kCardNameGap = 6;

// The name centred where it stands, stepped down and then narrowed to the
// room between its label and the pencil (the card's margin on another's
// card): a long Japanese name ran over both.
void CardName(cStaticText& box, std::u16string_view name, bool own)
{
    // The label is measured at 12, the size DrawPetInfoCard draws it in; the two must agree or the
    // name's room starts in the wrong place.
    box.SetFontSize(12);
    const std::int32_t left = kCardMargin + box.MeasureText(TextOf(291)) + kCardNameGap;
    const std::int32_t right = own ? kNameButtonLeft - kCardNameGap : std::int32_t(box.GetWidth()) - kCardMargin;
    const std::int32_t room = right - left;
    std::int32_t size = 16;
    box.SetFontSize(size);
    // Steps down one size at a time until the name fits or the smallest label size is reached.
    // What is still too wide then is left to NarrowCardText.
    while (size > kMinLabelFontSize && box.MeasureText(name) > room) {
        box.SetFontSize(--size);
    }
    const std::int32_t width = std::min(box.MeasureText(name), room);
    // The name aims for x 174 on an own card and 194 on another's, and is pushed aside only where
    // it would leave its room. With a label 40 wide an own card's room runs from 70 to 268: a name
    // 150 wide stays at 174, one 190 wide moves to 173. Capping width at room keeps clamp's lower
    // bound from passing its upper one, and rounding one half up makes the halves add up to the
    // full width.
    const std::int32_t centre = std::clamp(206 - (own ? 32 : 12), left + width / 2, right - (width + 1) / 2);
    NarrowCardText(box, size, name, kValueColour, centre, kCardNameRow, room);
}

// Only the bar is clamped; the text shows the numbers as they came. 30 of 120 fills a quarter,
// while 130 of 120 fills the bar and still reads 130/120.
void SetGauge(cProgressBox& gauge, std::int32_t current, std::int32_t maximum)
{
    // An empty maximum shows an empty gauge rather than a division by zero.
    const float value = maximum > 0 ? std::clamp(float(current) / float(maximum), 0.0f, 1.0f) : 0.0f;
    gauge.SetValue(value, true);
    gauge.SetText(Number(current) + u"/" + Number(maximum), 0xFFFFFFFFu);
}

} // namespace

// Creates the controls hidden, stopping with false at a checked step that fails. Controls made at
// 1 by 1 get their real size from SizeToImage once their pictures are loaded, and later steps and
// Place read those sizes, so the order inside each block matters.
bool cPetDetailPanel::Build(cRenderer* renderer, const std::string& font, cSoundFactory* sounds)
{
    const LogicalSize& screen = LogicalScreenSize();
    if (!m_statusText.Create(renderer, 192, 32) || !m_statusText.LoadFont(font, 15)) {
        return false;
    }
    // The grade's gold stars stand on the cream band: a dark outline, not a
    // shadow, keeps them from washing out.
    m_statusText.SetTextStyle(kTextOutline);
    m_statusText.SetOutlineColor(kPetCreamInk);
    m_statusText.SetTextOnly(true);
    // Qualified with the namespace because the class has a Show of its own, which hides the free
    // function inside member functions.
    Lumra::Show(m_statusText, false);
    if (!m_topBack.LoadXML(renderer, kTopBackLayout, 14, 267) || !m_topBack.Resize(420, m_topBack.GetHeight())) {
        return false;
    }
    m_topBack.SetVisible(false);
    m_topBack.SetEnable(false);
    // Emptied first so that building again starts from six marks instead of adding to the old
    // ones. Place lays the six out as two rows of three.
    m_geneMarks.clear();
    for (int i = 0; i < 6; ++i) {
        auto mark = std::make_unique<cStaticText>();
        if (!mark->Create(renderer, 1, 1) || !mark->LoadFont(font, 14)) {
            return false;
        }
        // A gene's tile is the ground of its name.
        mark->SetPlate(true);
        for (int j = 0; j < 4; ++j) {
            if (!mark->SetImageFile(j, kGeneMarkImages[std::size_t(j)])) {
                return false;
            }
        }
        mark->SizeToImage();
        Lumra::Show(*mark, false);
        m_geneMarks.push_back(std::move(mark));
    }
    m_elementMark.Create(renderer, 1, 1);
    // Frames 0 to 2 stand for elements 1 to 3; SetElement subtracts one to pick between them.
    for (int i = 0; i < 3; ++i) {
        if (!m_elementMark.SetImageFile(i, kElementImages[std::size_t(i)])) {
            return false;
        }
    }
    m_elementMark.SizeToImage();
    Lumra::Show(m_elementMark, false);
    m_topDialog.SetPlate(true);
    if (!m_topDialog.Create(renderer, 1, 1) || !m_topDialog.SetImageFile(0, kTopDialogImage)) {
        return false;
    }
    m_topDialog.SizeToImage();
    m_topDialog.SetSize(screen.width, m_topDialog.GetHeight());
    // The board and the stage lie under the model and the panel's controls.
    m_topDialog.SetDepth(998);
    Lumra::Show(m_topDialog, false);
    m_windowBack.SetPlate(true);
    if (!m_windowBack.Create(renderer, screen.width, screen.height)) {
        return false;
    }
    // One background per tab, in tab order: ShowPage uses the tab's number directly as the frame.
    for (int i = 0; i < 3; ++i) {
        if (!m_windowBack.SetImageFile(i, kWindowBackImages[std::size_t(i)])) {
            return false;
        }
    }
    m_windowBack.SizeToImage();
    m_windowBack.SetDepth(999);
    Lumra::Show(m_windowBack, false);
    if (!m_nameButton.Create(renderer, screen.width, screen.height) ||
        !m_nameButton.SetImageFile(0, kNameButtonImage) || !SetPanelPressSound(m_nameButton, kButtonSound, sounds)) {
        return false;
    }
    m_nameButton.SizeToImage();
    Lumra::Show(m_nameButton, false);
    // The information card is drawn over the whole tab window.
    if (!m_nameText.Create(renderer, m_windowBack.GetWidth(), m_windowBack.GetHeight()) ||
        !m_nameText.LoadFont(font, 12)) {
        return false;
    }
    m_nameText.SetTextOnly(true);
    m_nameText.SetDepth(1001);
    Lumra::Show(m_nameText, false);
    for (std::size_t i = 0; i < m_tabs.size(); ++i) {
        cRadioBox& tab = m_tabs[i];
        // Image slots 3 and 4 share the second picture of the tab's pair, so the tab looks the
        // same in both of those states.
        if (!tab.Create(renderer, 1, 1) || !tab.SetImageFile(0, kTabImages[i][0]) ||
            !tab.SetImageFile(3, kTabImages[i][1]) || !tab.SetImageFile(4, kTabImages[i][1]) ||
            !tab.LoadFont(font, 13) || !SetPanelPressSound(tab, kButtonSound, sounds)) {
            return false;
        }
        tab.SizeToImage();
        tab.SetGroupStart(i == 0);
        const std::uint32_t language = Game().m_languageId;
        // In two languages one label is squeezed sideways, to 42 or 54 of 64, about two thirds or
        // five sixths of its width. The scale is set ahead of MeasureText, whose result centres
        // the label on the tab.
        if ((language == 3 && i == 0) || (language == 2 && i == 2)) {
            tab.SetCharScale(language == 3 ? 42 : 54, 64);
        }
        const std::u16string label = TextOf(279 + std::uint32_t(i));
        const std::int32_t w = tab.MeasureText(label);
        tab.DrawTextW((std::int32_t(tab.GetWidth()) - w) / 2, (std::int32_t(tab.GetHeight()) - tab.GetLineHeight()) / 2,
                      label, 0xFF4D515Au, true, true);
        Lumra::Show(tab, false);
    }
    if (!MakePetGauges(m_hpGauge, m_mpGauge, renderer, font)) {
        return false;
    }
    for (cProgressBox* gauge : {&m_hpGauge, &m_mpGauge}) {
        gauge->SetVisible(false);
        gauge->SetEnable(false);
    }
    return true;
}

// The name button is left alone here, since it depends on the tab and the dragon's owner and goes
// through ShowNameButton. Showing the panel also shows the six gene marks, blank or not; ShowPage
// hides them again, so ShowPetDetail has to follow a Show(true).
void cPetDetailPanel::Show(bool show)
{
    Lumra::Show(m_elementMark, show);
    Lumra::Show(m_nameText, show);
    Lumra::Show(m_topDialog, show);
    m_topBack.SetVisible(show);
    m_topBack.SetEnable(show);
    Lumra::Show(m_windowBack, show);
    for (const auto& mark : m_geneMarks) {
        Lumra::Show(*mark, show);
    }
    for (cProgressBox* gauge : {&m_hpGauge, &m_mpGauge}) {
        gauge->SetVisible(show);
        gauge->SetEnable(show);
    }
    Lumra::Show(m_statusText, show);
    for (cRadioBox& tab : m_tabs) {
        Lumra::Show(tab, show);
    }
}

void cPetDetailPanel::Release()
{
    // The marks are destroyed, not just released, so the loops over them in Show, Place and the
    // feed and render calls do nothing until Build makes new ones.
    m_geneMarks.clear();
    m_nameText.Release();
    m_elementMark.Release();
    m_topBack.Release();
    m_topDialog.Release();
    m_windowBack.Release();
    m_nameButton.Release();
    m_hpGauge.Release();
    m_mpGauge.Release();
    m_statusText.Release();
    for (cRadioBox& tab : m_tabs) {
        tab.Release();
    }
}

// Positions follow a chain: the board is centred in the band, the tabs hang from the board, the
// tab window from the first tab, and the button, card and marks from the window. A step moved
// ahead of the one it reads from would use the previous layout. With a band from 40 to 640 and a
// board 300 high, the board's top is 40 + 300 - 150 = 190.
void cPetDetailPanel::Place(std::int32_t screenWidth, std::int32_t bandTop, std::int32_t bandBottom)
{
    const std::int32_t W = screenWidth;
    const auto topDialogHeight = std::int32_t(m_topDialog.GetHeight());
    m_topDialog.SetPosition((W - std::int32_t(m_topDialog.GetWidth())) / 2,
                            bandTop + (bandBottom - bandTop) / 2 - topDialogHeight / 2);
    const auto backWidth = std::int32_t(m_windowBack.GetWidth());
    const auto backHeight = std::int32_t(m_windowBack.GetHeight());
    // Tabs are spaced by a third of the window's height plus 3, so they run down its side: a
    // window 180 high puts them 63 pixels apart.
    for (std::size_t k = 0; k < m_tabs.size(); ++k) {
        cRadioBox& tab = m_tabs[k];
        tab.SetPosition(W - std::int32_t(tab.GetWidth()) - 21,
                        m_topDialog.GetY() + 20 + std::int32_t(k) * (backHeight / 3 + 3));
    }
    // The window's right edge reaches 5 pixels under the tabs' left edge, so that the chosen tab
    // and its page join.
    m_windowBack.SetPosition(m_tabs[0].GetX() + 5 - backWidth, m_tabs[0].GetY());
    m_nameButton.SetPosition(m_windowBack.GetX() + kNameButtonLeft, m_windowBack.GetY() - 4);
    m_nameText.SetPosition(m_windowBack.GetX(), m_windowBack.GetY());
    // The mark and the HP gauge, overlapping by 6, centred on half the x of
    // the back plate as it was last placed.
    const std::int32_t gaugeWidth = std::int32_t(m_hpGauge.GetWidth());
    m_elementMark.SetPosition(m_topBack.GetX() / 2 - (std::int32_t(m_elementMark.GetWidth()) - 6 + gaugeWidth) / 2,
                              m_topDialog.GetY() + 10);
    m_hpGauge.SetPosition(m_elementMark.GetX() + std::int32_t(m_elementMark.GetWidth()) - 6, m_elementMark.GetY());
    m_mpGauge.SetPosition(m_hpGauge.GetX(), m_hpGauge.GetY() + std::int32_t(m_hpGauge.GetHeight()) - 1);
    // The status text's right edge lines up with the HP gauge's, and ShowGrade draws against that
    // edge, so the stars end under the gauge's end.
    m_statusText.SetPosition(m_hpGauge.GetX() + gaugeWidth - std::int32_t(m_statusText.GetWidth()),
                             m_elementMark.GetY() + std::int32_t(m_elementMark.GetHeight()) - 3);
    // The grid takes the window less 16 in width and 70 in height, and starts 8 in from the left
    // and top, leaving 62 pixels at the foot. For a window 316 wide a column is 100, and a mark 60
    // wide in the second column starts at 100 + 50 - 30 + 8 = 128 from the window's left.
    const std::int32_t columnWidth = (backWidth - 16) / 3;
    const std::int32_t rowHeight = (backHeight - 70) / 2;
    for (std::size_t i = 0; i < m_geneMarks.size(); ++i) {
        cStaticText& mark = *m_geneMarks[i];
        const auto row = std::int32_t(i / 3);
        const auto column = std::int32_t(i % 3);
        mark.SetPosition(
            m_windowBack.GetX() + column * columnWidth + columnWidth / 2 - std::int32_t(mark.GetWidth()) / 2 + 8,
            m_windowBack.GetY() + row * rowHeight + rowHeight / 2 - std::int32_t(mark.GetHeight()) / 2 + 8);
    }
    // The back plate lies under the tab window.
    m_topBack.SetDepth(m_windowBack.GetDepth() - 1);
    m_topBack.SetPosition(m_windowBack.GetX() - 9,
                          m_topDialog.GetY() + topDialogHeight / 2 - m_topBack.GetHeight() / 2);
}

bool cPetDetailPanel::FeedStatus(const UIInputEvent* events, int count)
{
    return m_statusText.ProcessInput(events, count) && m_topBack.ProcessInput(events, count);
}

bool cPetDetailPanel::FeedCard(const UIInputEvent* events, int count)
{
    return m_nameText.ProcessInput(events, count) && m_elementMark.ProcessInput(events, count);
}

// A control that returns false stops the feeding and the result is passed up. With tabsOpen false
// the tabs get no input while the window, the name button and the gauges still do.
bool cPetDetailPanel::FeedWindow(const UIInputEvent* events, int count, bool tabsOpen)
{
    bool ok = m_windowBack.ProcessInput(events, count) && m_topDialog.ProcessInput(events, count) &&
              m_nameButton.ProcessInput(events, count);
    if (ok && tabsOpen) {
        for (cRadioBox& tab : m_tabs) {
            ok = ok && tab.ProcessInput(events, count);
        }
    }
    return ok && m_hpGauge.ProcessInput(events, count) && m_mpGauge.ProcessInput(events, count);
}

bool cPetDetailPanel::FeedGeneMarks(const UIInputEvent* events, int count)
{
    bool ok = true;
    for (const auto& mark : m_geneMarks) {
        ok = ok && mark->ProcessInput(events, count);
    }
    return ok;
}

bool cPetDetailPanel::RenderBoard()
{
    return m_topDialog.Render();
}

// The calls run from back to front: plate, window, card text, then the button, which overlaps the
// card and would be painted over if drawn sooner.
bool cPetDetailPanel::RenderWindow()
{
    return m_topBack.Render() && m_windowBack.Render() && m_nameText.Render() && m_nameButton.Render();
}

bool cPetDetailPanel::RenderTabs()
{
    bool ok = true;
    for (cRadioBox& tab : m_tabs) {
        ok = ok && tab.Render();
    }
    for (const auto& mark : m_geneMarks) {
        ok = ok && mark->Render();
    }
    return ok;
}

bool cPetDetailPanel::RenderGauges()
{
    return m_hpGauge.Render() && m_mpGauge.Render() && m_elementMark.Render() && m_statusText.Render();
}

void cPetDetailPanel::SetGauges(const DragonStatus& status)
{
    SetGauge(m_hpGauge, status.current_hp, status.max_hp);
    SetGauge(m_mpGauge, status.current_mp, status.max_mp);
}

// A value outside 1 to 3 leaves the mark on the frame it had.
void cPetDetailPanel::SetElement(std::uint32_t element)
{
    if (element >= 1 && element <= 3) {
        m_elementMark.SetImageFrame(std::int32_t(element) - 1, true);
    }
}

// Builds one star per level and draws them so that they end one pixel inside the box's right edge:
// in the box of 192, stars 60 wide start at 131. The draw replaces the previous text, so the last
// dragon's stars do not stay behind.
void cPetDetailPanel::ShowGrade(std::uint32_t level)
{
    std::u16string stars;
    for (std::uint32_t i = 0; i < level; ++i) {
        stars += TextOf(1647);
    }
    m_statusText.SetWordWrap(false);
    m_statusText.DrawTextW(std::int32_t(m_statusText.GetWidth()) - 1 - m_statusText.MeasureText(stars), 1, stars,
                           0xFFFFD400u, true, true);
}

// Hiding the marks here gives the gene page a clean start: ShowGeneMarks afterwards shows just
// those it fills. Calling the two the other way round would leave that page without marks.
void cPetDetailPanel::ShowPage(std::int32_t tab)
{
    m_windowBack.SetImageFrame(tab, true);
    for (const auto& mark : m_geneMarks) {
        Lumra::Show(*mark, false);
    }
}

// The tab is used as an index without a check, here and in the three methods below, so callers
// must pass a valid tab; ShowPetDetail tests its range before it gets this far.
void cPetDetailPanel::SelectTab(std::int32_t tab)
{
    m_tabs[std::size_t(tab)].Select(true);
}

bool cPetDetailPanel::IsTabSelected(std::int32_t tab) const
{
    return m_tabs[std::size_t(tab)].GetState() == kControlSelected;
}

void cPetDetailPanel::EnableTab(std::int32_t tab, bool enabled)
{
    m_tabs[std::size_t(tab)].SetEnable(enabled);
}

void cPetDetailPanel::SetTabDepth(std::int32_t tab, std::int32_t depth)
{
    m_tabs[std::size_t(tab)].SetDepth(depth);
}

// Resets the style the card's text is drawn in before a page is filled. The size is just a
// starting value, as the card's drawing helpers set their own before they measure.
void cPetDetailPanel::PrepareCard()
{
    m_nameText.SetTextStyle(kTextPlain);
    m_nameText.SetOutlineColor(0xFF000000u);
    m_nameText.SetFontSize(11);
}

bool cPetDetailPanel::DrawInfoCard(const DragonInfo& dragon, const PetInfo& info, bool own)
{
    return cPetSelectView::DrawPetInfoCard(dragon, m_nameText, info, own);
}

void cPetDetailPanel::ClearCard()
{
    m_nameText.EraseText();
}

// Fills as many marks as there are both help entries and tiles. With four entries the first four
// appear and the other two stay hidden from ShowPage; with eight, the last two are left out.
void cPetDetailPanel::ShowGeneMarks(const DnaRecord& genome, std::uint16_t petType,
                                    const std::vector<GeneHelpEntry>& help,
                                    const std::vector<InjectionEntry>& injections,
                                    const std::vector<MutationEntry>& mutations)
{
    const std::size_t shown = std::min(help.size(), m_geneMarks.size());
    for (std::size_t i = 0; i < shown; ++i) {
        cStaticText& mark = *m_geneMarks[i];
        FillGeneMark(genome, petType, help[i], injections, mutations, mark, false, 0);
        Lumra::Show(mark, true);
    }
}

void cPetDetailPanel::ShowNameButton(bool shown)
{
    Lumra::Show(m_nameButton, shown);
}

// A hidden button stays disabled whatever is asked, so ShowNameButton has to come before this call
// for the button to be enabled.
void cPetDetailPanel::EnableNameButton(bool enabled)
{
    m_nameButton.SetEnable(enabled && m_nameButton.IsVisible());
}

// Looks among the player's own dragons when ownSelected is set and among the view's records
// otherwise. The dragon is copied out, so the caller can go on using it without holding a pointer
// into either list. A missing record gives false with both outputs untouched.
bool cPetSelectView::GetSelectedPetInfo(DragonInfo& out, std::uint8_t& hatched) const
{
    if (ownSelected != 0) {
        if (const DragonInfo* dragon = ClientPlayer().FindDragon(selectedPetId)) {
            out = *dragon;
            hatched = dragon->is_hatching;
        }
        return true;
    }
    const DragonInfo* record = FindRecord(selectedPetId);
    if (record == nullptr) {
        return false;
    }
    out = *record;
    // Foreign dragons are shown grown up.
    hatched = 1;
    return true;
}

// Draws into whichever box it is given, in coordinates measured from that box's corner. It needs
// no view object, which is how the detail panel calls it with its own card.
bool cPetSelectView::DrawPetInfoCard(const DragonInfo& dragon, cStaticText& box, const PetInfo& info, bool own)
{
    box.SetWordWrap(false);
    // This first caption is drawn with replace set and so clears the previous dragon's card; the
    // ones after it add to the canvas. Another caption placed ahead of it would be wiped.
    CardText(box, 12, TextOf(291), kLabelColour, kCardMargin, kCardNameRow, false, true);
    CardName(box, dragon.name, own);
    CardText(box, 11, TextOf(292), kLabelColour, 80, 61, true);
    // The room is twice the distance from the centre at 80 to a margin of 14, so the name may span
    // x 14 to 146, which is 132 pixels.
    NarrowCardText(box, 11, info.name, kValueColour, 80, 81, 2 * (80 - 14));
    CardText(box, 11, TextOf(293), kLabelColour, 213, 61, true);
    // At one mating or none the count turns to the warning colour: 1/5 is drawn in red, 2/5 in
    // black.
    CardText(box, 11, Number(dragon.mating_count) + u"/" + Number(info.mating_count),
             dragon.mating_count <= 1 ? kWarningColour : kValueColour, 213, 81, true);
    CardText(box, 11, TextOf(294), kLabelColour, 304, 61, true);
    CardText(box, 11, Number(info.cost), kValueColour, 304, 81, true);
    CardText(box, 11, TextOf(295), kLabelColour, 62, 109, true);
    CardText(box, 11, Number(dragon.status.striking_power), kValueColour, 62, 129, true);
    CardText(box, 11, TextOf(296), kLabelColour, 171, 109, true);
    CardText(box, 11, Number(dragon.status.defensive_power), kValueColour, 171, 129, true);
    CardText(box, 11, TextOf(297), kLabelColour, 280, 109, true);
    CardText(box, 11, Number(dragon.status.agility), kValueColour, 280, 129, true);
    CardText(box, 12, TextOf(298), kLabelColour, 24, 167, false);
    CardText(box, 12, TextOf(299), kLabelColour, 24, 214, false);
    // Skills by row; a row with several skills lists every name whole,
    // broken between names onto the lines the row has room for, instead of
    // drawing them over one another.
    const std::vector<SkillInfo>& table = Game().Skills();
    std::vector<const SkillInfo*> rows[2];
    for (const DragonSkill& skill : dragon.skills) {
        // Skills whose id lies past the table are passed over before the table is read, and so are
        // those of type 8192. The test order matters, since the second half indexes with the id.
        if (skill.skill_id >= table.size() || table[skill.skill_id].type == 8192) {
            continue;
        }
        const SkillInfo& row = table[skill.skill_id];
        // The upper half of the style's low byte picks the row: 0x25 goes to the second, 0x13 to
        // the first. The pointers refer into the game's skill table, so they must not outlive this
        // call.
        rows[(row.style & 0xF0) == 0x20 ? 1 : 0].push_back(&row);
    }
    constexpr std::int32_t kRowY[2] = {167, 214};
    // Centred on 220, a row reaches from x 60 to 380, just 320 pixels.
    constexpr std::int32_t kRowWidth = 2 * (380 - 220);
    for (int r = 0; r < 2; ++r) {
        if (rows[r].empty()) {
            continue;
        }
        const std::int32_t y = kRowY[r];
        // The first row's lines may run down to the second row's label; the
        // second row's to the card's foot.
        const std::int32_t room = r == 0 ? kRowY[1] - kRowY[0] + 10 : 2 * 14;
        std::vector<std::u16string> lines;
        std::int32_t size = 11;
        // Tries sizes 11, 10 and 9, breaking the names anew at each because their widths change
        // with the font, and stops at the first whose lines fit the room.
        for (; size >= 9; --size) {
            box.SetFontSize(size);
            lines.assign(1, std::u16string());
            for (const SkillInfo* row : rows[r]) {
                std::u16string& line = lines.back();
                // A name that would pass the row's width starts a new line, and a slash closes the
                // one before. With names 150, 120 and 100 wide and separators of 15, the first two
                // make 285 and stay together, while the third would make 400 and goes below. The
                // reference is taken afresh for each name because emplace_back may move the
                // strings. An empty line accepts a name of whatever width, which NarrowCardText
                // squeezes later.
                if (!line.empty() && box.MeasureText(line + u" / " + row->skill_name) > kRowWidth) {
                    lines.back() += u" /";
                    lines.emplace_back(row->skill_name);
                } else {
                    line = line.empty() ? row->skill_name : line + u" / " + row->skill_name;
                }
            }
            if (std::int32_t(lines.size()) * box.GetLineHeight() <= room) {
                break;
            }
        }
        // When no size fits, the loop ends with 8, though the lines were last broken at 9. Going
        // back to 9 draws them in the size they were measured for.
        size = std::max(size, 9);
        box.SetFontSize(size);
        const std::int32_t step = box.GetLineHeight();
        for (std::size_t i = 0; i < lines.size(); ++i) {
            NarrowCardText(box, size, lines[i], kValueColour, 220, y - 10 + std::int32_t(i) * step, kRowWidth);
        }
        // A lone skill takes one line at y - 10, which leaves the place at y + 7 free for its
        // description. With more skills the further names may need that space.
        if (rows[r].size() == 1) {
            // A long description is narrowed to the row rather than run off the card.
            NarrowCardText(box, 10, u"(" + rows[r].front()->skill_desc + u")", kWarningColour, 220, y + 7, kRowWidth);
        }
        box.SetFontSize(11);
    }
    return true;
}

// Redraws the panel for the selected dragon on the given tab. A bad tab, no model or no dragon is
// refused before anything changes. Later failures return false with the page partly switched, but
// the tab selection and detailTab move only at the end, so detailTab keeps the last tab drawn in
// full.
bool cPetSelectView::ShowPetDetail(std::int32_t tab)
{
    if (tab < kDetailTabInfo || tab > kDetailTabItems) {
        return false;
    }
    DragonInfo dragon;
    std::uint8_t hatched = 0;
    if (petModel == nullptr || !GetSelectedPetInfo(dragon, hatched)) {
        return false;
    }
    detail.SetGauges(dragon.status);
    detail.ShowPage(tab);
    // The buttons keep a press that is under way when they stay shown: the
    // panel is drawn again while the player clicks.
    const bool nameShown = tab == kDetailTabInfo && ownSelected != 0;
    const bool geneInfoShown = tab == kDetailTabGenes;
    if (!geneInfoShown) {
        geneInfo.ShowButton(false);
    }
    if (!nameShown) {
        detail.ShowNameButton(false);
    }
    PetInfo info;
    // Without the type's data no page can be filled, so the buttons that were left standing above
    // for a press under way are taken away after all.
    if (!Game().GetPetInfo(dragon.type, info)) {
        geneInfo.ShowButton(false);
        detail.ShowNameButton(false);
        return false;
    }
    detail.ShowGrade(info.level);
    detail.PrepareCard();
    switch (tab) {
    case kDetailTabInfo:
        detail.ShowNameButton(nameShown);
        detail.DrawInfoCard(dragon, info, ownSelected != 0);
        break;
    case kDetailTabGenes: {
        // The card's canvas covers the whole tab window, so its text has to go before the marks
        // are shown over the same area.
        detail.ClearCard();
        geneInfo.ShowButton(true);
        std::vector<GeneHelpEntry> help;
        std::vector<InjectionEntry> injections;
        std::vector<MutationEntry> mutations;
        DnaRecord genome;
        // The genome comes from the model on show, the help, injection and mutation lists from the
        // dragon's type. The checks stop at the first that fails, and the button shown just above
        // is then hidden again.
        if (!Game().GetGeneHelp(dragon.type, help) || !Game().GetInjectionInfo(dragon.type, injections) ||
            !Game().GetMutationInfo(dragon.type, mutations) || !petModel->Genes().GetDragonGenome(genome)) {
            geneInfo.ShowButton(false);
            return false;
        }
        // Two rows of three: further traits are told by the gene popup.
        detail.ShowGeneMarks(genome, dragon.type, help, injections, mutations);
        break;
    }
    default:
        detail.ClearCard();
        break;
    }
    cPlayer& player = ClientPlayer();
    // Called for each tab, so leaving the item page also hides the strip. In the party view an own
    // dragon is offered whatever is held and another's just the items that add no matings; in
    // other views an own dragon gets mating items alone and another's gets none.
    itemStrip.Show(tab == kDetailTabItems, [&](const ItemInfo& item) {
        // Mating items only for the player's own dragons; outside the party
        // view (an adventure) only they are of use.
        std::uint32_t held = 0;
        const bool mating = item.mating_count_up >= 1;
        return player.GetItemTotalCnt(item.id, held) && held >= 1 && (ownSelected != 0 || !mating) &&
               (kind == kPetViewParty || mating);
    });
    detail.SelectTab(tab);
    detailTab = tab;
    return true;
}

// Both parameters are ignored: the place comes from the screen, the quick bar and the page list,
// so the list has to be positioned first.
bool cPetSelectView::PlaceDetailPanel(std::int32_t, std::int32_t)
{
    cGameStateManager* manager = &Manager();
    const auto W = std::int32_t(LogicalScreenSize().width);
    const auto H = std::int32_t(LogicalScreenSize().height);
    // The panel fills the band between the top bars and the list.
    const std::int32_t bandTop = manager != nullptr ? std::int32_t(manager->GetQuickBarHeight()) : 0;
    std::int32_t bandBottom = pageList.GetY();
    // A list at or above the band's top gives no usable height, so the panel takes the space down
    // to the screen's foot. With a bar of 48 and a list at 0, the band runs from 48 to H.
    if (bandBottom <= bandTop) {
        bandBottom = H;
    }
    detail.Place(W, bandTop, bandBottom);
    // Read after detail.Place, because the gene button is set against the tab window's new
    // position.
    const cImageBox& window = detail.TabWindow();
    geneInfo.PlaceButtonOnFoot(window.GetX(), window.GetY(), std::int32_t(window.GetWidth()),
                               std::int32_t(window.GetHeight()));
    PlaceItemButtons();
    return true;
}

} // namespace Lumra
