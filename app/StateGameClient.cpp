#include "app/StateGameClient.h"

#include "app/Application.h"
#include "client/core/GameState.h"
#include "client/core/GameStateManager.h"
#include "client/core/LobbyScreens.h"
#include "framework/SingleTone.h"
#include "framework/Text.h"
#include "graphics/Renderer.h"
#include "sound/SoundFactory.h"
#include "ui/UIManager.h"

#include <filesystem>

namespace Lumra {

namespace {

// A blank screen in place of the title screen, so the loop runs its states.
class cPlaceholderState : public cGameState {
public:
    bool Init(cApplication* app, cRenderer* renderer) override
    {
        m_app = app;
        m_renderer = renderer;
        return true;
    }
    bool Update() override { return true; }
    bool Render() override { return true; }
    bool Release() override { return true; }
};

cGameState* MakePlaceholder()
{
    return new cPlaceholderState;
}

} // namespace

cStateGameClient::cStateGameClient() = default;

cStateGameClient::~cStateGameClient()
{
    cStateGameClient::Release();
}

bool cStateGameClient::Init(cApplication& app)
{
    cRenderer* renderer = dynamic_cast<cRenderer*>(app.Renderer());
    if (renderer == nullptr) {
        return cEmptyGameClient().Init(app);
    }
    m_manager = cSingleTone<cGameStateManager>::GetInstance();
    if (!m_manager->Factory().IsRegistered(kStateStart)) {
        m_manager->Factory().Register(kStateStart, &MakePlaceholder);
    }
    if (!m_manager->Factory().IsRegistered(kStateLobby)) {
        RegisterLobbyScreens(m_manager->Factory());
    }
    // The application's one sound factory: every sound of the game shares its cache.
    m_manager->SetPlatform(app.Window(), app.SoundFactory());
    if (!m_manager->Init(&app, renderer)) {
        m_manager->Release();
        m_manager = nullptr;
        return false;
    }
    // Its result does not matter here: a failed check runs again next start.
    std::error_code error;
    const std::u16string directory = FromUtf8(std::filesystem::current_path(error).string());
    m_manager->CheckDataVersion(directory.c_str());
    return true;
}

void cStateGameClient::Update()
{
    if (m_manager != nullptr) {
        m_manager->Update();
    }
}

bool cStateGameClient::Render()
{
    if (m_manager == nullptr) {
        return true;
    }
    const bool drawn = m_manager->Render();
    // The boxes the screens queued, the fade overlay last.
    return cSingleTone<cUIManager>::GetInstance()->Render() && drawn;
}

bool cStateGameClient::Release()
{
    bool released = true;
    if (m_manager != nullptr) {
        released = m_manager->Release();
        m_manager = nullptr;
    }
    return released;
}

int cStateGameClient::OnPacket(cStdPacket& packet)
{
    if (m_manager != nullptr) {
        m_manager->OnPacket(packet);
    }
    return 1;
}

} // namespace Lumra
