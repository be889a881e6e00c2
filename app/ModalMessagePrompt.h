#pragma once

#include "app/ModalBoxHost.h"
#include "client/core/MessagePrompt.h"
#include "ui/MessageBox.h"

namespace Lumra {

// The manager's message box in the game: the popup drawn over the screen,
// the application stepping (pump and render, no update) until a button is
// clicked.
class cModalMessagePrompt : public cMessagePrompt, public cModalBoxHost<cMessageBoxHost> {
public:
    explicit cModalMessagePrompt(cApplication& app) : cModalBoxHost(app) {}

    std::int32_t Ask(std::u16string_view text, std::int32_t kind) override;
    std::int32_t AskInColour(std::u16string_view text, std::int32_t kind, std::uint32_t colour) override;
    // The text colour the box uses for white (every caller's colour): dark
    // on the light popup.
    static std::uint32_t TextColour(std::uint32_t colour);

    // The box while it is open (null before the first Ask).
    cMessageBox* Box() const { return m_box.get(); }
    // Texts follow the language: the next Ask builds the box again.
    void Reset() { m_box.reset(); }
    // The title and labels of the text table's language.
    bool Relabel() override;

private:
    bool Build();
    cMessageBox* ShownBox() const override { return m_box.get(); }

    std::unique_ptr<cMessageBox> m_box;
};

} // namespace Lumra
