/*
 * Defines the requests that select a deck and fill the decks, each answered by an Empty alias that
 * differs only in its packet id. SetDeckReq shares DeckSlotsFields with the character-load reply,
 * so changing that layout alters both messages.
 */
#pragma once

#include "gamedata/CharacterRecords.h"
#include "gamedata/messages/PacketFields.h"

#include <cstdint>
#include <vector>

// Choosing the selected deck and setting the dragons of the decks.
namespace Lumra::Msg {

struct SelDeckIDReq {
    static constexpr std::uint16_t kId = kPacketSelDeckIDReq;
    std::uint16_t deck_id = 0;

    template <class IO, class M> static void Fields(IO& io, M& m) { io.Field(m.deck_id); }
    WYRM_FIELD_MESSAGE(SelDeckIDReq);
};
using SelDeckIDAns = Empty<kPacketSelDeckIDAns>;

struct SetDeckReq {
    static constexpr std::uint16_t kId = kPacketSetDeckReq;
    std::vector<DeckSlot> slots;

    template <class IO, class M> static void Fields(IO& io, M& m) { DeckSlotsFields(io, m.slots); }
    WYRM_FIELD_MESSAGE(SetDeckReq);
};
using SetDeckAns = Empty<kPacketSetDeckAns>;

} // namespace Lumra::Msg
