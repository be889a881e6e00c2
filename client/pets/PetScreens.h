#pragma once

// What the pet menu, the deck menu and the pet book share: their buttons'
// sounds and states on the main button bar, the background they stand on,
// and their registration.

#include <cstdint>
#include <initializer_list>
#include <string>

namespace Lumra {

class cGameState;
class cGameStateFactory;
class cStdPacket;
class cImageBox;
class cPetSelectView;
class cReceiverScope;
class cRenderer;
class cSoundFactory;

constexpr char16_t kPetScreenSelectSound[] = u"ResourceFiles/Sounds/select03.wav";
constexpr char16_t kPetScreenPrevSound[] = u"ResourceFiles/Sounds/prev01.wav";
constexpr char16_t kPetScreenBackground[] = u"ResourceFiles/BG/bg00002.lsf";

// The start of a pet screen's Release: false when the screen was released
// already; otherwise it is marked released and its handler takes no more
// replies.
bool BeginPetScreenRelease(bool& released, cReceiverScope& replies);

// False when the reply carries a failure, its code then kept in `result`.
bool PetReplySucceeded(cStdPacket& packet, std::int32_t& result);

// Sends a pet screen's request; once it is out, the screen waits for the reply.
bool SendPetScreenRequest(cGameState& screen, cStdPacket& packet);

// A bar button's enable state now and as its default: the bar applies the
// defaults when a group has slid in.
void SetPetBarButton(std::int32_t group, std::int32_t key, bool enable);

// Shows a group of the bar with these of its keys disabled, now and as their
// defaults; the bar takes input and is drawn.
void ShowPetBarGroup(std::int32_t group, std::initializer_list<std::int32_t> disabled);

// While a list's sort keys are open, the bar's current group and the quick
// menu take no input; they take it again once the keys close. An opening in
// one list wins over a closing in another.
void SyncPetMenuLock(std::initializer_list<cPetSelectView*> lists);

// Places a pet list at the bottom of the screen, `gap` above the main button
// bar (the list lays itself out from that offset).
void PlacePetListOverBar(cPetSelectView& view, std::int32_t gap);

// Fills a pet list anew from the player's dragons, browsing, and places it
// `gap` above the bar.
bool RefillPetListOverBar(cPetSelectView& view, std::int32_t gap);

// The pet screens' background, fitted to the screen at depth 0.
bool MakePetScreenBackground(cImageBox& background, cRenderer* renderer);

// The pet menu (22), the deck menu (23) and the pet book (24).
void RegisterPetScreens(cGameStateFactory& factory);

} // namespace Lumra
