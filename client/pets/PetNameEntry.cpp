/*
 * Puts up a small window where a name of up to 16 characters is typed and answered with yes or no.
 * Build places the parts from one another: the frame from the screen, the edit from the frame, the
 * buttons from both. Show is the single switch behind Open and Close, and the flags it sets decide
 * whether Update feeds input and Render draws. A click is only recorded in the button's state, for
 * the holder to read.
 */
#include "client/pets/PetNameEntry.h"

#include "client/core/ScreenInput.h"
#include "client/core/ScreenKit.h"
#include "client/pets/PetPanelKit.h"
#include "client/pets/PetViewArt.h"
#include "ui/ScreenBox.h"
#include "ui/UIBox.h"

#include <algorithm>
#include <initializer_list>

namespace Lumra {

bool MakeNameFrame(cStaticText& window, cRenderer* renderer, const std::string& font, std::int32_t size,
                   const std::u16string& title)
{
    const LogicalSize& screen = LogicalScreenSize();
    window.SetPlate(true);
    if (!window.Create(renderer, 1, 1) || !window.SetImageFile(0, kFindWindowImage) || !window.LoadFont(font, size)) {
        return false;
    }
    // Sized before it is placed, as centring needs the picture's width and height. The difference
    // is made signed before halving, so a frame larger than the screen gives a negative offset,
    // not a huge one.
    window.SizeToImage();
    window.SetPosition(std::int32_t(screen.width - window.GetWidth()) / 2,
                       std::int32_t(screen.height - window.GetHeight()) / 2);
    return DrawNameTitle(window, title);
}

bool DrawNameTitle(cStaticText& window, const std::u16string& title)
{
    const std::int32_t w = window.MeasureText(title);
    return window.DrawTextW((std::int32_t(window.GetWidth()) - w) / 2, 16, title, 0xFFFFFFFFu, true, true);
}

bool MakeNameEdit(cEditControl& edit, const cStaticText& window, cRenderer* renderer, const std::string& font,
                  const char16_t* label, const char16_t* buttonLabel)
{
    if (!edit.Create(renderer, 1, 1) || !edit.AddImageFile(kFindEditImage) || !edit.LoadFont(font, 17)) {
        return false;
    }
    edit.SetLabels(label, buttonLabel);
    // The name stands in the middle of the field, clear of its top band.
    edit.SetTextStyle({6, std::max(1, (std::int32_t(edit.GetHeight()) - edit.GetLineHeight()) / 2), 0xFF000000u});
    edit.SetPosition(window.GetX() + std::int32_t(window.GetWidth() - edit.GetWidth()) / 2,
                     window.GetY() + std::int32_t(window.GetHeight() - edit.GetHeight()) / 2 + 1);
    return true;
}

bool cPetNameEntry::Build(cRenderer* renderer, const std::string& font, cSoundFactory* sounds)
{
    m_title.clear();
    // Kept in a member because the title is drawn again whenever m_note calls back for it from
    // Show or Update.
    FormatText(m_title, TextOf(1553), std::int32_t(kPetNameMax), 0, 0);
    if (!MakeNameFrame(m_window, renderer, font, 16, m_title)) {
        return false;
    }
    // The qualifier is needed: inside the class, the member Show(bool) hides the namespace's
    // function of the same name.
    Lumra::Show(m_window, false);
    if (!MakeNameEdit(m_edit, m_window, renderer, font, TextOf(190), TextOf(1674))) {
        return false;
    }
    // The title's count, not the field's width, bounds the name: wide kana
    // scroll the field rather than filling it short of the count.
    m_edit.SetMaxLength(std::int32_t(kPetNameMax));
    Lumra::Show(m_edit, false);
    // `text` is a text number and `dx` the distance from the frame's left edge: with the frame at
    // x 100, yes stands at 185 and no at 349.
    const struct {
        cButton* button;
        const char16_t* image;
        std::uint32_t text;
        std::int32_t dx;
        const char16_t* sound;
    } answers[] = {{&m_yes, kYesButtonImage, 282, 85, kYesSound}, {&m_no, kNoButtonImage, 98, 249, kNoSound}};
    for (const auto& a : answers) {
        // The faces are members of the UI atlas: adding one sizes the button to it.
        if (!a.button->Create(renderer, 1, 1) || !a.button->AddImageFile(a.image) || !a.button->LoadFont(font, 16) ||
            !SetPanelPressSound(*a.button, a.sound, sounds)) {
            return false;
        }
        // White on the light yes and no faces reads only inside a dark outline.
        a.button->SetTextStyle(kTextOutline);
        a.button->SetOutlineColor(kPetCreamInk);
        DrawCentredLabel(*a.button, TextOf(a.text));
        // Nine below the edit's bottom edge, so the edit must be placed first: at y 200 and 30
        // high, it puts the buttons at 239.
        a.button->SetPosition(m_window.GetX() + a.dx, m_edit.GetY() + std::int32_t(m_edit.GetHeight()) + 9);
        Lumra::Show(*a.button, false);
    }
    return true;
}

// Closes first, while the window can still have its title redrawn. The results are kept and joined
// at the end, so one failed release doesn't skip the others.
bool cPetNameEntry::Release()
{
    Close();
    const bool window = m_window.Release();
    const bool edit = m_edit.Release();
    const bool yes = m_yes.Release();
    return m_no.Release() && window && edit && yes;
}

void cPetNameEntry::Show(bool shown)
{
    m_shown = m_active = shown;
    m_closed = !shown;
    for (cUIBoxWithFP* box : std::initializer_list<cUIBoxWithFP*>{&m_window, &m_edit, &m_yes, &m_no}) {
        Lumra::Show(*box, shown);
    }
    // Closed, it takes no input: its title is put back now, not when it opens again.
    if (!shown) {
        m_note.Update(m_window, m_edit, [this] { return DrawNameTitle(m_window, m_title); });
    }
}

bool cPetNameEntry::Open()
{
    Show(true);
    return true;
}

void cPetNameEntry::Close()
{
    Show(false);
}

bool cPetNameEntry::Update(const UIInputEvent* events, int count)
{
    if (!m_active) {
        return true;
    }
    // The note is updated after the controls have had this call's events, and not at all when
    // feeding them fails.
    return FeedInput({events, count}, m_window, m_edit, m_yes, m_no) &&
           m_note.Update(m_window, m_edit, [this] { return DrawNameTitle(m_window, m_title); });
}

bool cPetNameEntry::Render()
{
    if (!m_shown) {
        return true;
    }
    // The frame goes first, so that the edit and buttons are drawn over it.
    return m_window.Render() && m_edit.Render() && m_yes.Render() && m_no.Render();
}

} // namespace Lumra
