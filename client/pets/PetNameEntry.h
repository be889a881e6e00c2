#pragma once

#include "client/core/DialogState.h"
#include "client/core/FieldNote.h"
#include "ui/Button.h"
#include "ui/EditControl.h"
#include "ui/StaticText.h"

#include <cstddef>
#include <cstdint>
#include <string>

namespace Lumra {

class cRenderer;
class cSoundFactory;

// The find window's frame centred on the screen, `title` along its top in
// white in `font` at `size`.
bool MakeNameFrame(cStaticText& window, cRenderer* renderer, const std::string& font, std::int32_t size,
                   const std::u16string& title);
// `title` along the frame's top, in place of what it said.
bool DrawNameTitle(cStaticText& window, const std::u16string& title);
// A name edit centred on its frame `window`, a pixel low, in black.
bool MakeNameEdit(cEditControl& edit, const cStaticText& window, cRenderer* renderer, const std::string& font,
                  const char16_t* label, const char16_t* buttonLabel);

// The most characters a dragon's name holds, as the window's title says.
inline constexpr std::size_t kPetNameMax = 16;

// The pet view's name-entry window: the frame with its title, centred on the
// screen, the name edit and the yes and no answers under it. Built closed;
// its holder reads the answers and closes it.
class cPetNameEntry : public cDialogState {
public:
    bool Build(cRenderer* renderer, const std::string& font, cSoundFactory* sounds);
    bool Release() override;

    // The window, its edit and its answers shown and taking input, or hidden
    // and idle.
    bool Open() override;
    void Close() override;
    bool Render() override;
    using cDialog::Update;
    bool Update(const UIInputEvent* events, int count) override;

    // The name typed.
    cEditControl& Edit() { return m_edit; }
    bool YesClicked() const { return m_yes.GetState() == kControlClicked; }
    bool NoClicked() const { return m_no.GetState() == kControlClicked; }

    const cStaticText& Window() const { return m_window; }
    const cEditControl& Edit() const { return m_edit; }
    const cButton& Yes() const { return m_yes; }
    const cButton& No() const { return m_no; }
    const cFieldNote& Note() const { return m_note; }

private:
    void Show(bool shown);

    std::u16string m_title;
    cFieldNote m_note;
    cStaticText m_window;
    cEditControl m_edit;
    cButton m_yes;
    cButton m_no;
};

} // namespace Lumra
