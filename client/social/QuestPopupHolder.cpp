/*
 * Stands in for a quest popup that is built at the first Open and built again once Stale says so.
 * The title, rewards, colour and name length are kept here, so a new popup is given the same
 * values. Without a popup the forwarded calls report a finished dialog: Update, Render, Closed and
 * Release return true and Answer gives -1.
 */
#include "client/social/QuestPopupHolder.h"

namespace Lumra {

cQuestPopupHolder::~cQuestPopupHolder() = default;

std::unique_ptr<cQuestPopup> cQuestPopupHolder::MakeOn(cRenderer* renderer, const char16_t* ok)
{
    auto made = std::make_unique<cQuestPopup>();
    if (!made->Create(this, renderer, ok != nullptr ? ok : u"OK")) {
        return nullptr;
    }
    return made;
}

void cQuestPopupHolder::SetRewards(const std::u16string& title, const QuestPopupInfo& info, std::uint32_t colour)
{
    // Only stored: a popup already on screen keeps its rewards until the next Open hands these
    // over.
    m_title = title;
    m_info = info;
    m_colour = colour;
}

void cQuestPopupHolder::SetNameLength(std::uint32_t length)
{
    // Kept as well as passed on, since Open gives it to the next popup built.
    m_nameLength = length;
    if (m_popup != nullptr) {
        m_popup->SetNameLength(length);
    }
}

bool cQuestPopupHolder::Open()
{
    if (m_popup == nullptr || Stale()) {
        std::unique_ptr<cQuestPopup> popup = Make();
        if (popup == nullptr) {
            // A stale popup is not shown again in its place.
            m_popup.reset();
            return false;
        }
        popup->SetNameLength(m_nameLength);
        // The old popup is destroyed here, once its successor exists; Built then runs before the
        // rewards are set.
        m_popup = std::move(popup);
        Built();
    }
    m_popup->SetRewards(m_title, m_info, m_colour);
    return m_popup->Open();
}

bool cQuestPopupHolder::Update(const UIInputEvent* events, int count)
{
    return m_popup == nullptr || m_popup->Update(events, count);
}

bool cQuestPopupHolder::Render()
{
    return m_popup == nullptr || m_popup->Render();
}

bool cQuestPopupHolder::Closed() const
{
    return m_popup == nullptr || m_popup->Closed();
}

void cQuestPopupHolder::Close()
{
    if (m_popup != nullptr) {
        m_popup->Close();
    }
}

bool cQuestPopupHolder::Release()
{
    return m_popup == nullptr || m_popup->Release();
}

void cQuestPopupHolder::WaitModal()
{
    if (m_popup != nullptr) {
        m_popup->WaitModal();
    }
}

int cQuestPopupHolder::Answer() const
{
    return m_popup == nullptr ? -1 : m_popup->Answer();
}

} // namespace Lumra
