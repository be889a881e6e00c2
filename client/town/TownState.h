#pragma once

#include "client/core/GameState.h"

#include <array>
#include <cstdint>
#include <memory>
#include <vector>

namespace Lumra {

class cAlarmButton;
class cGameStateFactory;
class cImageBox;
class cPet;
class cPlayer;

// One building of the town: its picture, label and balloon placed in
// background pixels, and the screen it opens.
struct TownBuilding {
    const char16_t* image;
    std::uint32_t textId;
    std::int32_t labelSize;
    std::uint32_t shadowColour;
    std::int32_t labelX, labelY;
    std::int32_t plateWidth, plateHeight; // the signboard the label is centred on
    std::int32_t anchorX, anchorY;
    std::int32_t x, y;
    std::int32_t opens;
};

// State 5: the town of Wyrmhollow. Six buildings lead to their screens, the
// selected deck's dragons stand on the square, and four buildings carry a
// balloon counting what waits there. Sends nothing; it reads the player model.
class cTownState : public cGameState {
public:
    static constexpr int kButtons = 6;
    static constexpr int kCredits = 5;
    static constexpr std::int32_t kBarGroup = 0;
    static constexpr std::int32_t kBarKey = 4;
    static constexpr std::uint32_t kMirrorPeriod = 12200;
    static constexpr float kPetScale = 0.7f;
    static const std::array<TownBuilding, kButtons> kBuildings;
    // Root-bone places of the deck's dragons, in background pixels, by slot index.
    static constexpr std::array<std::array<std::int32_t, 2>, 4> kPetPlaces{
        {{437, 480}, {696, 516}, {561, 594}, {473, 692}}};

    cTownState();
    ~cTownState() override;

    bool Init(cClientHost* app, cRenderer* renderer) override;
    bool Update() override;
    bool Render() override;
    bool Release() override;
    bool OnNotify(std::int32_t code) override;

    // The building's row, with the language's variants applied.
    static TownBuilding BuildingFor(int index, std::uint32_t languageId);
    // floor(v x fit scale + 0.5).
    std::int32_t Scaled(std::int32_t v) const;

    cAlarmButton* Button(int index) const { return m_buttons[std::size_t(index)].get(); }
    cImageBox* Background() const { return m_background.get(); }
    const std::vector<std::unique_ptr<cPet>>& Pets() const { return m_pets; }
    // Deck slot index of each pet, in the order of Pets().
    const std::vector<int>& PetSlots() const { return m_petSlots; }
    float FitScale() const { return m_scale; }
    std::int32_t FitX() const { return m_offsetX; }
    std::int32_t FitY() const { return m_offsetY; }
    std::int32_t GetMode() const { return m_mode; }
    std::uint32_t NextMirrorTime() const { return m_nextMirror; }

    bool PlacePets();
    bool CountBalloons();

private:
    bool MakeBarButton();
    bool MakeBuilding(int index);
    // True when a change of screen began: the town may be gone already.
    bool HandleButtons();
    void MovePets();
    cPlayer& Player() const;

    std::unique_ptr<cImageBox> m_background;
    std::array<std::unique_ptr<cAlarmButton>, kButtons> m_buttons;
    std::int32_t m_mode = 0;
    float m_scale = 1.0f;
    std::int32_t m_offsetX = 0, m_offsetY = 0;
    std::vector<std::unique_ptr<cPet>> m_pets;
    std::vector<int> m_petSlots;
    std::uint32_t m_nextMirror = 0;
};

// The town (5) for the factory.
void RegisterTownState(cGameStateFactory& factory);

} // namespace Lumra
