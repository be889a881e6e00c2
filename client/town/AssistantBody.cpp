#include "client/town/AssistantBody.h"

#include "client/core/Player.h"
#include "client/social/Character.h"
#include "client/social/CharacterPortraits.h"

namespace Lumra {

const cCharacterBody* AssistantBody(cPlayer& player)
{
    auto* portraits = dynamic_cast<cCharacterPortraits*>(player.PortraitHost());
    if (portraits == nullptr) {
        return nullptr;
    }
    const std::uint32_t n = cPlayer::kAssistantPortrait;
    if (!portraits->Exists(n)) {
        // Made and dressed by a show, then put away again.
        if (!player.ShowCharacter(n)) {
            return nullptr;
        }
        player.HideCharacter(n);
    }
    cCharacter* assistant = portraits->Portrait(n);
    return assistant != nullptr ? &assistant->Body() : nullptr;
}

} // namespace Lumra
