#pragma once

#include "app/Application.h"
#include "app/LogicalResolution.h"
#include "platform/InputEvents.h"

#include <memory>
#include <thread>

namespace Lumra {

class cAchievementsForSteam;
class cCameraNode;
class cGameClient;
class cRenderTarget;
class cKeyboard;
class cSaveLock;
class cMouse;
class cSceneManager;
class cScreenBox;
class cSession;
class cStdPacket;
class cStore;

// The game's application: the client half, the in-process server and the
// platform devices, one request and one reply a frame.
class cTestApp : public cApplication {
public:
    // `client` null: the game-state client. `server` null: the game's server
    // session. Neither is owned.
    explicit cTestApp(cPlatformFactory& platform, cGameClient* client = nullptr, cSession* server = nullptr);
    ~cTestApp() override;

    bool Close() override;
    int Release() override;
    bool Init() override;
    bool Update() override;
    bool Render() override;
    bool AddSceneNode(cSceneNode* node) override;
    bool RemoveSceneNode(cSceneNode* node) override;

    bool OnDisconnect();

    // Chooses the logical size from the game database's resolution table,
    // makes the screen box and fits it and the mouse mapping to the window.
    bool CreateScreenBox();

    cKeyboard* Keyboard() const { return m_keyboard; }
    cMouse* Mouse() const { return m_mouse; }
    cScreenBox* ScreenBox() const { return m_screenBox; }
    cSceneManager* SceneManager() const { return m_sceneManager; }
    cCameraNode* Camera() const { return m_camera; }
    // This frame's mouse event, as the window reported it.
    const UIInputEvent& MouseEvent() const { return m_mouseEvent; }
    int MouseEventCount() const { return m_mouseEventCount; }
    const ScreenFit& Fit() const { return m_fit; }
    cAchievementsForSteam* Achievements() const override { return m_achievements.get(); }
    // The save's commits check `lock` (the game's own, outliving the app)
    // once the databases open; set before Create.
    void GuardSaveWith(const cSaveLock* lock) { m_saveLock = lock; }
    // Why the game stopped after it was made: a first screen could not be set
    // up (the client names the file); empty after a normal close.
    const std::string& StartFailure() const { return m_startFailure; }

protected:
    // The databases open and, on a worker of its own, the client prepares
    // its first screen.
    bool Prepare() override;

private:
    static int Receive(cStdPacket& packet, void* self);
    // The scene's root and the camera looking at it, with its projection.
    void CreateScene();
    // Joins the client's preparing worker (started by Prepare).
    void WaitClientPrepared();
    // A window the player resized: the renderer's back buffer, the letterbox
    // and the mouse mapping follow its new size; the logical size stays.
    void FollowWindowSize();
    // Fits the screen box into the window's current size (it may be resized).
    void FitToWindow(std::uint32_t windowWidth, std::uint32_t windowHeight);

    std::unique_ptr<cAchievementsForSteam> m_achievements;
    std::unique_ptr<cGameClient> m_ownClient;
    cGameClient* m_client;
    cSession* m_server;
    cKeyboard* m_keyboard = nullptr;
    cMouse* m_mouse = nullptr;
    cSceneManager* m_sceneManager = nullptr;
    cCameraNode* m_camera = nullptr;
    cScreenBox* m_screenBox = nullptr;
    // Where the logical screen is drawn each frame (the screen box's texture).
    cRenderTarget* m_screenTarget = nullptr;
    cStore* m_store = nullptr;
    bool m_clientStarted = false;
    bool m_firstFrameShown = false;
    bool m_firstUpdateDone = false;
    UIInputEvent m_mouseEvent;
    int m_mouseEventCount = 0;
    // An idle logical screen is not drawn again (see Render).
    bool InputArrived();
    UIInputEvent m_lastMouseEvent;
    int m_lastWheel = 0;
    std::uint64_t m_screenPrint = 0;
    bool m_screenSteady = false;
    bool m_redrawScreen = true;
    ScreenFit m_fit;
    std::uint32_t m_fittedWidth = 0;
    std::uint32_t m_fittedHeight = 0;
    std::string m_startFailure;
    // Why Prepare's databases did not open; read after it is joined.
    std::string m_databaseFailure;
    const cSaveLock* m_saveLock = nullptr;
    std::thread m_clientPrepareThread;
};

} // namespace Lumra
