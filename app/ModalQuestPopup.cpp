#include "app/ModalQuestPopup.h"

#include "app/Application.h"
#include "client/social/QuestPopup.h"
#include "framework/SingleTone.h"
#include "gamedata/GameManager.h"
#include "graphics/Renderer.h"
#include "platform/Window.h"

namespace Lumra {

namespace {

constexpr std::uint32_t kOkText = 128;

} // namespace

cModalQuestPopup::cModalQuestPopup(cApplication& app) : m_app(app) {}

cModalQuestPopup::~cModalQuestPopup() = default;

std::unique_ptr<cQuestPopup> cModalQuestPopup::Make()
{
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
    m_language = cSingleTone<cGameManager>::GetInstance()->m_languageId;
}

bool cModalQuestPopup::GetMouseEvent(UIInputEvent* event, int* count)
{
    cAPI* window = m_app.Window();
    if (window == nullptr) {
        *count = 0;
        return true;
    }
    return window->GetMouseState(event, count);
}

bool cModalQuestPopup::Step()
{
    // The popup queues itself inside its input owner, over all the screen draws.
    if (cQuestPopup* popup = Popup()) {
        popup->Render();
    }
    return m_app.Step();
}

bool cModalQuestPopup::IsKeyDown(int key) const
{
    return m_app.Window() != nullptr && m_app.Window()->IsKeyDown(key);
}

cSoundFactory* cModalQuestPopup::SoundFactory()
{
    return m_app.SoundFactory();
}

} // namespace Lumra
