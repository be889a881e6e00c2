#pragma once

#include "client/core/GameState.h"
#include "client/core/ReceiverScope.h"

#include <memory>

namespace Lumra {

class cImageBox;
class cStdPacket;

// State 4 until the assistant menu itself exists: its background under the
// main menu bar, and a receiver that drops late replies.
class cPlainAssistantMenu : public cGameState {
public:
    cPlainAssistantMenu();
    ~cPlainAssistantMenu() override;

    bool Init(cClientHost* app, cRenderer* renderer) override;
    bool Update() override { return true; }
    bool Render() override;
    bool Release() override;

    static void IgnorePacket(cStdPacket&, void*) {}

private:
    std::unique_ptr<cImageBox> m_background;
    cReceiverScope m_replies{&cPlainAssistantMenu::IgnorePacket, this};
};

} // namespace Lumra
