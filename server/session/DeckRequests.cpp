// Choosing the selected deck and setting the dragons of the character's decks.
#include "server/session/BrisaleSession.h"
#include "gamedata/ReplyCodes.h"

#include "framework/SingleTone.h"
#include "framework/StdPacket.h"
#include "gamedata/GameManager.h"
#include "gamedata/messages/DeckMessages.h"
#include "server/user/BrisaleUser.h"

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <vector>

namespace Lumra {

namespace {

// Leader and size rules of each deck the game knows: an occupied deck has
// exactly one leader, an empty one none, and no deck holds more dragons than
// its size.
bool DecksKeepTheirShape(const std::vector<DeckInfo>& decks, const std::vector<DeckSlot>& slots)
{
    for (const DeckInfo& deck : decks) {
        std::size_t leaders = 0;
        std::size_t occupied = 0;
        for (const DeckSlot& slot : slots) {
            if (slot.deck_id != static_cast<std::int16_t>(deck.id)) {
                continue;
            }
            leaders += slot.leader != 0 ? 1 : 0;
            occupied += slot.is_empty == 0 ? 1 : 0;
        }
        if (leaders != (occupied > 0 ? 1u : 0u) || occupied > deck.size) {
            return false;
        }
    }
    return true;
}

// One dragon per deck, and each position of a deck given once: a second
// record for a position would leave memory and the stored rows disagreeing.
bool NoDeckRepeats(const std::vector<DeckSlot>& slots)
{
    for (std::size_t i = 0; i < slots.size(); ++i) {
        for (std::size_t j = i + 1; j < slots.size(); ++j) {
            if (slots[i].deck_id != slots[j].deck_id) {
                continue;
            }
            if (slots[i].deck_index == slots[j].deck_index) {
                return false;
            }
            if (slots[i].is_empty == 0 && slots[j].is_empty == 0 && slots[i].pet_id == slots[j].pet_id) {
                return false;
            }
        }
    }
    return true;
}

// The decks the request names, as they would stand with the positions it
// leaves out: a request naming only some positions must not leave a deck
// with a dragon twice or two leaders.
std::vector<DeckSlot> DecksAfter(const std::vector<DeckSlot>& stored, const std::vector<DeckSlot>& request)
{
    std::vector<DeckSlot> after;
    for (const DeckSlot& own : stored) {
        const bool named =
            std::any_of(request.begin(), request.end(), [&](const DeckSlot& s) { return s.deck_id == own.deck_id; });
        if (!named) {
            continue;
        }
        const auto given = std::find_if(request.begin(), request.end(), [&](const DeckSlot& s) {
            return s.deck_id == own.deck_id && s.deck_index == own.deck_index;
        });
        after.push_back(given != request.end() ? *given : own);
    }
    return after;
}

} // namespace

bool cBrisaleSession::SelDeckIDReq(cStdPacket& request, Msg::SelDeckIDReq& body)
{
    if (m_user == nullptr || !cSingleTone<cGameManager>::GetInstance()->CheckDeckID(body.deck_id) ||
        !m_user->SetSelDeckID(body.deck_id)) {
        return Fail(request, eBRPE_INVALID_VALUE);
    }
    return SendAnswer(request, Msg::SelDeckIDAns{});
}

// Every record must be in the body: a count the body cannot hold is refused
// rather than filled with empty records.
bool cBrisaleSession::SetDeckReq(cStdPacket& request, Msg::SetDeckReq& body)
{
    std::vector<DeckSlot>& slots = body.slots;
    if (m_user == nullptr || slots.empty()) {
        return Fail(request, eBRPE_INVALID_VALUE);
    }

    const std::vector<DeckInfo>& decks = cSingleTone<cGameManager>::GetInstance()->Decks();
    if (decks.empty()) {
        return Fail(request, eBRPE_PROCESS_ERROR);
    }
    if (!DecksKeepTheirShape(decks, slots)) {
        return Fail(request, eBRPE_INVALID_VALUE);
    }
    for (DeckSlot& slot : slots) {
        if (slot.is_empty != 0) {
            if (slot.leader != 0) {
                return Fail(request, eBRPE_INVALID_VALUE);
            }
            slot.pet_id = 0;
            continue;
        }
        if (!m_user->CheckDragonID(slot.pet_id)) {
            return Fail(request, eBRPE_INVALID_VALUE);
        }
        int index = 0;
        if (!m_user->GetDragonIdx(slot.pet_id, index)) {
            return Fail(request, eBRPE_PROCESS_ERROR);
        }
        std::uint8_t hatched = 0;
        if (!m_user->IsDragonHatching(slot.pet_id, hatched) || hatched == 0) {
            return Fail(request, eBRPE_INVALID_VALUE);
        }
    }
    if (!NoDeckRepeats(slots)) {
        return Fail(request, eBRPE_INVALID_VALUE);
    }
    const std::vector<DeckSlot> after = DecksAfter(m_user->GetUserDeckList(), slots);
    if (!DecksKeepTheirShape(decks, after) || !NoDeckRepeats(after) || !m_user->UpdateUserDeckInfo(slots)) {
        return Fail(request, eBRPE_INVALID_VALUE);
    }
    return SendAnswer(request, Msg::SetDeckAns{});
}

} // namespace Lumra
