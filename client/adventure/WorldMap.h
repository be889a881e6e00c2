#pragma once

#include "client/adventure/AdventureMode.h"
#include "client/core/GameState.h"
#include "client/core/ReceiverScope.h"
#include "ui/ImageBox.h"

#include <cstdint>
#include <vector>

namespace Lumra {

class cGameStateFactory;

// Game state 13: the full-screen map behind the adventure screen. It starts
// and restarts the adventure screen, takes the player back to the town when
// the screen asks, and carries the scripted-event hooks of the adventure
// tutorial.
class cWorldMap : public cGameState {
public:
    static constexpr char16_t kBackgroundImage[] = u"ResourceFiles/BG/bg00011.lsf";
    enum : std::int32_t { kModeRunning = 1, kModeStopped = 2 };

    cWorldMap();
    ~cWorldMap() override;

    bool Init(cClientHost* app, cRenderer* renderer) override;
    bool Update() override;
    bool Render() override;
    bool Release() override;
    bool StartEvent(std::int32_t kind) override;
    bool HandleEventInput(const UIInputEvent* events, int count) override;
    bool UpdateDuringEvent() override;

    std::int32_t GetMode() const { return m_mode; }
    // The kind of the scripted-event step under way.
    std::int32_t EventKind() const { return m_eventKind; }
    cAdventureMode& Adventure() { return m_adventure; }
    cImageBox& Background() { return m_background; }

private:
    bool StepMode();
    // The adventure screen entered, shown and taking input.
    bool RunAdventure();
    // Back to where the player came from: the screen before in the history,
    // or the town.
    void LeaveTo(std::int32_t id);

    cImageBox m_background;
    std::vector<std::int32_t> m_savedDepths;
    std::int32_t m_mode = kModeRunning;
    cAdventureMode m_adventure;
    bool m_released = true;
    // The main bar as the tutorial's pages found it.
    bool m_barInput = true;
    bool m_barShown = true;
    // The map itself answers no reply; the adventure screen takes its own.
    cReceiverScope m_replies{&cAdventureMode::IgnorePacket, this};
};

void RegisterWorldMap(cGameStateFactory& factory);

} // namespace Lumra
