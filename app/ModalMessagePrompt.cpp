/*
 * Asks the player a question in a message box that is built at the first question and kept for
 * later ones. Ask goes through AskInColour, which hands back what the box's Show returns. The
 * labels are read from the game manager when the box is built, so a kept box shows the old
 * language until Relabel or Reset.
 */
#include "app/ModalMessagePrompt.h"

#include "app/Application.h"
#include "framework/SingleTone.h"
#include "gamedata/GameManager.h"
#include "graphics/Renderer.h"

namespace Lumra {

namespace {

const char16_t* TextOr(std::uint32_t id, const char16_t* fallback)
{
    const char16_t* text = cSingleTone<cGameManager>::GetInstance()->GetString(id);
    return text != nullptr ? text : fallback;
}

} // namespace

bool cModalMessagePrompt::Build()
{
    // The box needs a cRenderer; with another kind of render hook, or none, the cast gives null
    // and no box is made.
    cRenderer* renderer = dynamic_cast<cRenderer*>(m_app.Renderer());
    if (renderer == nullptr) {
        return false;
    }
    auto box = std::make_unique<cMessageBox>();
    const std::string font = cSingleTone<cGameManager>::GetInstance()->GetFontFile(1, 0);
    if (!box->Create(this, renderer, u"ResourceFiles/Common/PopupWnd.xml", 446, 229, font, 1, 0xFF282828u,
                     TextOr(kTextMessageBoxTitle, u""), kMessageBoxTitleColour, TextOr(kTextMessageBoxYes, u"Yes"),
                     TextOr(kTextMessageBoxNo, u"No"), TextOr(kTextMessageBoxOk, u"OK"), 2, 0xFF000000u)) {
        return false;
    }
    box->SetButtonImage(u"ResourceFiles/Common/PopupYesBtn.lsf");
    box->SetButtonSounds();
    // Stored only once fully set up, so a failed build leaves m_box null and the next question
    // tries again.
    m_box = std::move(box);
    return true;
}

std::int32_t cModalMessagePrompt::Ask(std::u16string_view text, std::int32_t kind)
{
    return AskInColour(text, kind, 0xFFFFFFFFu);
}

std::uint32_t cModalMessagePrompt::TextColour(std::uint32_t colour)
{
    return colour == 0xFFFFFFFFu ? 0xFF282828u : colour;
}

std::int32_t cModalMessagePrompt::AskInColour(std::u16string_view text, std::int32_t kind, std::uint32_t colour)
{
    if (m_box == nullptr && !Build()) {
        // No box could be built, so nothing was shown or answered.
        return -1;
    }
    return m_box->Show(text, kind, TextColour(colour));
}

bool cModalMessagePrompt::Relabel()
{
    // A closed box is built again at the next question, in the language's
    // own font; an open one keeps its font and takes the new labels.
    if (m_box != nullptr && !m_box->IsOpen()) {
        m_box.reset();
    }
    // A box still here is an open one; without a box there is nothing to relabel, and that counts
    // as success.
    if (m_box != nullptr) {
        m_box->SetTitle(TextOr(kTextMessageBoxTitle, u""));
        m_box->SetButtonLabels(TextOr(kTextMessageBoxYes, u"Yes"), TextOr(kTextMessageBoxNo, u"No"),
                               TextOr(kTextMessageBoxOk, u"OK"));
    }
    return true;
}

} // namespace Lumra
