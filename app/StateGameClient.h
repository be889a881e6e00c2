#pragma once

#include "app/GameClient.h"

#include <memory>

namespace Lumra {

class cCharacterPortraits;
class cClientEventManager;
class cGameStateManager;
class cManagerEventView;
class cModalMessagePrompt;
class cModalQuestPopup;
class cPacketDispatch;
class cPlayer;
class cSoundFactory;
class cTalkManager;

// The client half as the game-state manager: its screens, fades, history and
// music, starting with the title screen. It owns the player model and the
// message box the screens share, the client events and the packet dispatch
// that feeds them and the player model.
// On a renderer that draws no UI (a bare frame hook) it only loads the game
// data, as the title screen would, and shows nothing.
class cStateGameClient : public cGameClient {
public:
    cStateGameClient();
    ~cStateGameClient() override;

    void Prepare() override;
    bool Init(cApplication& app) override;
    void Update() override;
    bool Render() override;
    bool Release() override;
    int OnPacket(cStdPacket& packet) override;
    void OnDisconnect() override;
    std::string StartFailure() const override;

    // Null while the client runs without screens.
    cGameStateManager* Manager() const { return m_manager; }
    cClientEventManager* ClientEvents() const { return m_events.get(); }

private:
    cGameStateManager* m_manager = nullptr;
    // Outlives the player model, whose release deletes the portraits through it.
    std::unique_ptr<cCharacterPortraits> m_portraits;
    std::unique_ptr<cPlayer> m_player;
    std::unique_ptr<cModalMessagePrompt> m_prompt;
    std::unique_ptr<cModalQuestPopup> m_questPopup;
    std::unique_ptr<cManagerEventView> m_eventView;
    std::unique_ptr<cTalkManager> m_talk;
    std::unique_ptr<cClientEventManager> m_events;
    std::unique_ptr<cPacketDispatch> m_dispatch;
};

} // namespace Lumra
