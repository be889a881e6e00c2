#include "app/ModalQuestPopup.h"

#include "app/Application.h"
#include "client/social/QuestPopup.h"
#include "framework/SingleTone.h"
#include "gamedata/GameManager.h"
#include "graphics/Renderer.h"
#include "platform/Window.h"

#include <limits>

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
    if (cQuestPopup* popup = Popup()) {
        // One depth for every piece: drawn in the order queued, the dim first
        // (the box lies over the screen as its input owner).
        constexpr std::int32_t kAbove = std::numeric_limits<std::int32_t>::max() - 1;
        popup->DimmingBox().SetDepth(kAbove);
        popup->Frame().SetDepth(kAbove);
        for (const auto& button : popup->Buttons()) {
            button->SetDepth(kAbove);
        }
        for (const QuestPopupSlot& slot : popup->Slots()) {
            slot.slot->SetDepth(kAbove);
            slot.icon->SetDepth(kAbove);
        }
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
