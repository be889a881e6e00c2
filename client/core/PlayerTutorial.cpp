/*
 * Forwards the player's tutorial calls to the window in m_tutorial, which must exist before any of
 * them runs.
 */
#include "client/core/Player.h"
#include "client/core/TutorialWnd.h"

namespace Lumra {

bool cPlayer::InitTutorial(cClientHost* app, cRenderer* renderer)
{
    return m_tutorial->Init(app, renderer, cTutorialWnd::kBarGroup);
}

bool cPlayer::StartTutorial(std::int32_t tutorialId)
{
    return m_tutorial->Start(tutorialId);
}

bool cPlayer::IsTutorialFinished() const
{
    return m_tutorial->Closed();
}

bool cPlayer::UpdateTutorial()
{
    // A closed tutorial counts as success and is not stepped.
    return m_tutorial->Closed() || m_tutorial->Update();
}

bool cPlayer::Render()
{
    // The portraits may be absent.
    if (m_portraits != nullptr && !m_portraits->Render()) {
        return false;
    }
    return m_tutorial->Render();
}

} // namespace Lumra
