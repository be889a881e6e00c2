/*
 * Shows a fixed background and holds a reply receiver that ignores its packets, from Init until
 * Release.
 */
#include "client/core/PlainAssistantMenu.h"

#include "client/core/GameStateManager.h"
#include "client/core/ScreenKit.h"
#include "ui/ImageBox.h"

namespace Lumra {

namespace {

constexpr char16_t kBackground[] = u"ResourceFiles/BG/bg00001.lsf";

} // namespace

cPlainAssistantMenu::cPlainAssistantMenu() = default;

cPlainAssistantMenu::~cPlainAssistantMenu()
{
    Release();
}

bool cPlainAssistantMenu::Init(cClientHost* app, cRenderer* renderer)
{
    if (!Attach(app, renderer)) {
        return false;
    }
    cGameStateManager* manager = &Manager();
    auto background = std::make_unique<cImageBox>();
    background->SetPlate(true);
    if (!background->Create(renderer, 710, 1136) || !background->AddImageFile(kBackground)) {
        return false;
    }
    background->SetDepth(0);
    manager->FitBackground(background.get());
    m_background = std::move(background);
    // Taken last, so an Init that fails on the background never takes the receiver.
    m_replies.Take();
    return true;
}

bool cPlainAssistantMenu::Render()
{
    // Before Init and after Release there is nothing to draw, which counts as success.
    return m_background == nullptr || m_background->Render();
}

bool cPlainAssistantMenu::Release()
{
    // The destructor runs this too, so it must also work after a failed Init or an earlier
    // Release.
    m_replies.Drop();
    m_background.reset();
    return true;
}

} // namespace Lumra
