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

bool cModalQuestPopup::Build()
{
    cGameManager& game = *cSingleTone<cGameManager>::GetInstance();
    if (m_popup != nullptr && m_language == game.m_languageId) {
        return true;
    }
    cRenderer* renderer = dynamic_cast<cRenderer*>(m_app.Renderer());
    if (renderer == nullptr) {
        return false;
    }
    const char16_t* ok = game.GetString(kOkText);
    auto popup = std::make_unique<cQuestPopup>();
    if (!popup->Create(this, renderer, ok != nullptr ? ok : u"OK")) {
        return false;
    }
    popup->SetNameLength(m_nameLength);
    m_popup = std::move(popup);
    m_language = game.m_languageId;
    return true;
}

int cModalQuestPopup::ShowRewards(const std::u16string& title, const QuestPopupInfo& info, std::uint32_t colour)
{
    if (!Build()) {
        return -1;
    }
    return m_popup->ShowRewards(title, info, colour);
}

void cModalQuestPopup::SetNameLength(std::uint32_t length)
{
    m_nameLength = length;
    if (m_popup != nullptr) {
        m_popup->SetNameLength(length);
    }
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
    if (m_popup != nullptr) {
        // One depth for every piece: drawn in the order queued, the dim first
        // (the box lies over the screen as its input owner).
        constexpr std::int32_t kAbove = std::numeric_limits<std::int32_t>::max() - 1;
        m_popup->DimmingBox().SetDepth(kAbove);
        m_popup->Frame().SetDepth(kAbove);
        for (const auto& button : m_popup->Buttons()) {
            button->SetDepth(kAbove);
        }
        for (const QuestPopupSlot& slot : m_popup->Slots()) {
            slot.slot->SetDepth(kAbove);
            slot.icon->SetDepth(kAbove);
        }
        m_popup->Render();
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
