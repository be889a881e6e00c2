/*
 * Builds and runs the gene popup: a button, a frame and a set of marks, each fed and drawn by its
 * own calls. Build prepares the button and the frame hidden, and BuildMarks fills the marks
 * separately. The frame has to be placed before its marks, because a mark's screen position is
 * worked out from the frame's position at that moment.
 */
#include "client/pets/PetGenePopup.h"

#include "client/core/ScreenKit.h"
#include "client/pets/PetPanelKit.h"
#include "client/pets/PetViewArt.h"

namespace Lumra {

bool cPetGenePopup::Build(cRenderer* renderer, const std::string& font, cSoundFactory* sounds)
{
    if (!m_button.Create(renderer, 1, 1) || !m_button.SetImageFile(0, kGeneInfoButtonImage) ||
        !m_button.LoadFont(font, 15) || !SetPanelPressSound(m_button, kButtonSound, sounds)) {
        return false;
    }
    // The size comes from the picture, so this follows SetImageFile; PlaceButtonOnFoot later
    // relies on it.
    m_button.SizeToImage();
    // White on the button's light face reads only inside a dark outline.
    m_button.SetTextStyle(kTextOutline);
    m_button.SetOutlineColor(kPetCreamInk);
    DrawCentredLabel(m_button, TextOf(261));
    Show(m_button, false);
    if (!m_frame.LoadXML(renderer, kGenePopupLayout, 16, 16) || !m_frame.LoadFont(font, 15)) {
        return false;
    }
    m_frame.SetVisible(false);
    return true;
}

bool cPetGenePopup::BuildMarks(cRenderer* renderer, const std::string& font)
{
    // Starting from an empty list keeps a second build at 30 marks. A failure part way leaves the
    // marks already finished in the list.
    ClearMarks();
    for (int i = 0; i < 30; ++i) {
        auto mark = std::make_unique<cStaticText>();
        if (!mark->Create(renderer, 1, 1) || !mark->LoadFont(font, 14)) {
            return false;
        }
        mark->SetPlate(true);
        for (int j = 0; j < 10; ++j) {
            // Slots 0 to 3 take the first image table and slots 4 to 9 take entries 0 to 5 of the
            // second, so slot 6 shows entry 2.
            const char16_t* file = j < 4 ? kGeneMarkImages[std::size_t(j)] : kGeneInfoMarkImages[std::size_t(j - 4)];
            if (!mark->SetImageFile(j, file)) {
                return false;
            }
        }
        mark->SizeToImage();
        Show(*mark, false);
        m_marks.push_back(std::move(mark));
    }
    return true;
}

bool cPetGenePopup::Release()
{
    ClearMarks();
    m_button.Release();
    return m_frame.Release();
}

bool cPetGenePopup::Open()
{
    m_frame.SetVisible(true);
    m_frame.SetEnable(true);
    return true;
}

void cPetGenePopup::Close()
{
    m_frame.SetVisible(false);
    m_frame.SetEnable(false);
    // Open does not bring the marks back; they have to be shown again one by one.
    HideMarksFrom(0);
}

bool cPetGenePopup::PlaceFrame(std::int32_t x, std::int32_t y, std::int32_t width, std::int32_t height)
{
    m_frame.Resize(width, height);
    return m_frame.SetPosition(x, y);
}

void cPetGenePopup::PlaceMark(std::size_t index, std::int32_t x, std::int32_t y)
{
    // The index must be below MarkCount. Moving the frame afterwards does not move the mark.
    m_marks[index]->SetPosition(m_frame.GetX() + x, m_frame.GetY() + y);
}

void cPetGenePopup::HideMarksFrom(std::size_t first)
{
    for (std::size_t i = first; i < m_marks.size(); ++i) {
        m_marks[i]->SetVisible(false);
        m_marks[i]->SetEnable(false);
    }
}

bool cPetGenePopup::FeedMarks(const UIInputEvent* events, int count)
{
    bool ok = true;
    for (const auto& mark : m_marks) {
        // After the first failure the remaining marks get no input.
        ok = ok && mark->ProcessInput(events, count);
    }
    return ok;
}

bool cPetGenePopup::RenderMarks()
{
    bool ok = true;
    for (const auto& mark : m_marks) {
        ok = ok && mark->Render();
    }
    return ok;
}

void cPetGenePopup::ShowButton(bool shown)
{
    Show(m_button, shown);
}

void cPetGenePopup::EnableButton(bool enabled)
{
    if (m_button.IsVisible()) {
        m_button.SetEnable(enabled);
    }
}

void cPetGenePopup::PlaceButtonOnFoot(std::int32_t x, std::int32_t y, std::int32_t width, std::int32_t height)
{
    // With a plate at x 100, 200 wide, and a button 80 wide, x is 100 + 120 / 2 = 160.
    m_button.SetPosition(x + (width - std::int32_t(m_button.GetWidth())) / 2,
                         y + height - 6 - std::int32_t(m_button.GetHeight()));
}

} // namespace Lumra
