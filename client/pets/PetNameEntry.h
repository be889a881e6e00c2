#pragma once

#include "ui/Button.h"
#include "ui/EditControl.h"
#include "ui/StaticText.h"

#include <cstdint>
#include <string>

namespace Lumra {

class cRenderer;
class cSoundFactory;

// The find window's frame centred on the screen, `title` along its top in
// white in `font` at `size`.
bool MakeNameFrame(cStaticText& window, cRenderer* renderer, const std::string& font, std::int32_t size,
                   const std::u16string& title);
// A name edit centred on its frame `window`, a pixel low, in black.
bool MakeNameEdit(cEditControl& edit, const cStaticText& window, cRenderer* renderer, const std::string& font,
                  const char16_t* label, const char16_t* buttonLabel);

// The pet view's name-entry window: the frame with its title, centred on the
// screen, the name edit and the yes and no answers under it. Built hidden.
class cPetNameEntry {
public:
    bool Build(cRenderer* renderer, const std::string& font, cSoundFactory* sounds);
    void Release();

    // The window, its edit and its answers shown and taking input, or hidden.
    void Show(bool shown);
    bool IsShown() const { return m_window.IsVisible(); }
    // The name typed.
    cEditControl& Edit() { return m_edit; }
    bool YesClicked() const { return m_yes.GetState() == kControlClicked; }
    bool NoClicked() const { return m_no.GetState() == kControlClicked; }
    // The window and its edit; the answers come later in the view's order.
    bool FeedWindow(const UIInputEvent* events, int count)
    {
        return m_window.ProcessInput(events, count) && m_edit.ProcessInput(events, count);
    }
    bool FeedAnswers(const UIInputEvent* events, int count)
    {
        return m_yes.ProcessInput(events, count) && m_no.ProcessInput(events, count);
    }
    bool Render() { return m_window.Render() && m_edit.Render() && m_yes.Render() && m_no.Render(); }

    const cStaticText& Window() const { return m_window; }
    const cEditControl& Edit() const { return m_edit; }
    const cButton& Yes() const { return m_yes; }
    const cButton& No() const { return m_no; }

private:
    cStaticText m_window;
    cEditControl m_edit;
    cButton m_yes;
    cButton m_no;
};

} // namespace Lumra
