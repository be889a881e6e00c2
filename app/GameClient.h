#pragma once

#include "framework/Root.h"

#include <string>

namespace Lumra {

class cApplication;
class cStdPacket;

// The client half as the main loop drives it: the game-state manager with
// its states and dialogs. Its Update is where states send their requests;
// replies reach it through OnPacket, at most one a frame.
class cGameClient : public cRoot {
public:
    // Work for the first screen that needs neither the window nor the game
    // data (decoding its pictures): run on a worker thread while the window
    // is made, before Init. Failures are left for Init to meet and report.
    virtual void Prepare() {}
    // After the databases and the screen box exist; false stops the start.
    virtual bool Init(cApplication& app) = 0;
    virtual void Update() = 0;
    // Draws the current state into the logical screen; the application draws
    // the UI windows before and the UI queue after it.
    virtual bool Render() = 0;
    virtual bool Release() = 0;
    // One packet from the server.
    virtual int OnPacket(cStdPacket& packet) = 0;
    // The connection to the server was lost (never, in process).
    virtual void OnDisconnect() {}
    // Why the game cannot go on starting (a first screen cannot be set up),
    // for the player; empty while it can.
    virtual std::string StartFailure() const { return {}; }
};

// The client while no screen exists: it loads the game data at start, as the
// start state does, and then shows nothing and sends nothing.
class cEmptyGameClient : public cGameClient {
public:
    bool Init(cApplication& app) override;
    void Update() override {}
    bool Render() override { return true; }
    bool Release() override { return true; }
    int OnPacket(cStdPacket&) override { return 1; }
};

} // namespace Lumra
