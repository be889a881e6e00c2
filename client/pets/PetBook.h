#pragma once

#include "client/core/GameState.h"
#include "client/core/ReceiverScope.h"
#include "client/pets/PetSelectView.h"
#include "ui/ImageBox.h"

#include <cstdint>
#include <vector>

namespace Lumra {

class cStdPacket;

// The pet book (state 24): every species the player has recorded, asked of
// the server when the screen opens and listed by a pet list of the book kind.
// The fade into the screen waits for the book.
class cPetBook final : public cGameState {
public:
    enum eMode : std::int32_t { kModeBrowse = 0, kModeWaitBook = 1 };
    static constexpr std::int32_t kGroup = 1, kKeyBack = 4;

    cPetBook();
    ~cPetBook() override;

    bool Init(cClientHost* app, cRenderer* renderer) override;
    bool Update() override;
    // A server event holding the screen stops Update: the book still shows
    // itself when it arrives, or the held fade would keep the event from
    // ever playing.
    bool UpdateDuringEvent() override;
    bool Render() override;
    bool Release() override;

    static void OnPacket(cStdPacket& packet, void* user);
    void OnBookInfo(cStdPacket& packet);

    std::int32_t GetMode() const { return mode; }
    cPetSelectView& PetList() { return petList; }
    const std::vector<std::uint16_t>& BookTypes() const { return bookTypes; }

private:
    bool RequestBookInfo();
    bool FinishBookInfo();
    bool UpdateBrowse();

    cImageBox background;
    std::int32_t mode = kModeBrowse;
    cPetSelectView petList;
    std::vector<std::uint16_t> bookTypes;
    std::int32_t replyResult = 0;
    bool m_released = true;
    cReceiverScope m_replies{&cPetBook::OnPacket, this};
};

} // namespace Lumra
