/*
 * Computes how many bytes a sale board post takes in a packet.
 */
#include "gamedata/messages/SaleBoardMessages.h"

namespace Lumra::Msg {

namespace {

std::size_t TextWireSize(const std::u16string& text)
{
    return 2 * (text.size() + 1);
}

} // namespace

std::size_t SaleBoardEntryWireSize(const SaleBoardEntry& entry, bool withWriter)
{
    // Three empty texts give 22 bytes, or 20 without the writer.
    return 8 + 4 + 4 + TextWireSize(entry.title) + TextWireSize(entry.description) +
           (withWriter ? TextWireSize(entry.writer) : 0);
}

} // namespace Lumra::Msg
