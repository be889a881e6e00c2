#pragma once

namespace Lumra {

class cCharacterBody;
class cPlayer;

// The body of the keeper's assistant as her portrait wears it, so the dialogs
// that must not sell or enhance what she wears can ask it. Her portrait is
// made (and left hidden) when no screen has shown her yet; null when the game
// draws no portraits.
const cCharacterBody* AssistantBody(cPlayer& player);

} // namespace Lumra
