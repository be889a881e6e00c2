#include "client/core/Player.h"
#include "client/core/TutorialWnd.h"

namespace Lumra {

bool cPlayer::InitTutorial(cClientHost* app, cRenderer* renderer)
{
    if (!m_tutorial->Init(app, renderer, cTutorialWnd::kBarGroup)) {
        return false;
    }
    m_tutorial->Show(false);
    return true;
}

bool cPlayer::StartTutorial(std::int32_t tutorialId)
{
    if (!m_tutorial->Start(tutorialId)) {
        return false;
    }
    m_tutorial->Show(true);
    return true;
}

bool cPlayer::IsTutorialFinished() const
{
    return m_tutorial->IsFinished();
}

bool cPlayer::UpdateTutorial()
{
    return m_tutorial->IsFinished() || m_tutorial->Update();
}

bool cPlayer::Render()
{
    if (m_portraits != nullptr && !m_portraits->Render()) {
        return false;
    }
    return m_tutorial->Render();
}

} // namespace Lumra
