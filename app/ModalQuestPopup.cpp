/*
 * Makes the quest popup on the game's renderer and tells when it is out of date: Built records the
 * language id, and Stale compares it with the manager's current one.
 */
#include "app/ModalQuestPopup.h"

#include "app/Application.h"
#include "client/social/QuestPopup.h"
#include "framework/SingleTone.h"
#include "gamedata/GameManager.h"
#include "graphics/Renderer.h"

namespace Lumra {

namespace {

constexpr std::uint32_t kOkText = 128;

} // namespace

cModalQuestPopup::cModalQuestPopup(cApplication& app) : cModalBoxHost(app) {}

cModalQuestPopup::~cModalQuestPopup() = default;

std::unique_ptr<cQuestPopup> cModalQuestPopup::Make()
{
    // Without a cRenderer there is nothing to draw the popup with, so the caller gets null.
    cRenderer* renderer = dynamic_cast<cRenderer*>(m_app.Renderer());
    if (renderer == nullptr) {
        return nullptr;
    }
    return MakeOn(renderer, cSingleTone<cGameManager>::GetInstance()->GetString(kOkText));
}

bool cModalQuestPopup::Stale() const
{
    return m_language != cSingleTone<cGameManager>::GetInstance()->m_languageId;
}

void cModalQuestPopup::Built()
{
    // Until this is recorded m_language is 0, so Stale compares against 0.
    m_language = cSingleTone<cGameManager>::GetInstance()->m_languageId;
}

} // namespace Lumra
