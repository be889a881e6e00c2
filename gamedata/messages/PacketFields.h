#pragma once

#include "framework/StdPacket.h"
#include "gamedata/CharacterWire.h"
#include "gamedata/DnaRecord.h"
#include "gamedata/messages/MessageFields.h"

#include <cstddef>
#include <cstdint>
#include <span>
#include <string>
#include <string_view>
#include <type_traits>
#include <vector>

// A message lists its fields once, as a static member
//
//     template <class IO, class M> static void Fields(IO& io, M& m) { io.Field(m.id, m.name); }
//
// and the same list writes the body (`M` const) and reads it back. Write and
// Read are then one call each: WriteFields and ReadFields, which
// WYRM_FIELD_MESSAGE(Name); declares together with the member-wise equality.
// A macro rather than a base class: messages stay aggregates, built from a
// braced list of their fields.
#define WYRM_FIELD_MESSAGE(Message)                                                                                    \
    bool Write(cStdPacket& packet) const                                                                               \
    {                                                                                                                  \
        return WriteFields(packet, *this);                                                                             \
    }                                                                                                                  \
    bool Read(cStdPacket& packet)                                                                                      \
    {                                                                                                                  \
        return ReadFields(packet, *this);                                                                              \
    }                                                                                                                  \
    bool operator==(const Message&) const = default

namespace Lumra::Msg {

template <class T>
concept PacketScalar = std::is_arithmetic_v<T> || std::is_enum_v<T>;
// A record with a fixed byte form in CharacterWire.h.
template <class T>
concept PacketWireRecord = requires(std::span<std::uint8_t, T::kWireSize> out, const T& v)
{
    WriteWire(out, v);
};
// A record that lists its own fields.
template <class T, class IO>
concept PacketDescribed = requires(IO& io, T& v)
{
    T::Fields(io, v);
};

// The least bytes an entry of a list takes, where the type alone says it.
template <class T> constexpr std::size_t PacketEntryMin()
{
    if constexpr (PacketScalar<T>) {
        return sizeof(T);
    } else if constexpr (std::is_same_v<T, std::u16string>) {
        return 2; // the terminator
    } else if constexpr (std::is_same_v<T, DnaRecord> || PacketWireRecord<T>) {
        return T::kWireSize;
    } else {
        static_assert(sizeof(T) == 0, "a list of records names its least entry size: List(items, size)");
        return 0;
    }
}

// Appends the fields to a packet. A write the packet refuses marks it
// overflowed; Fail marks a message that cannot be written as it stands.
class cFieldWriter {
public:
    static constexpr bool kReading = false;

    explicit cFieldWriter(cStdPacket& packet) : m_packet(packet) {}

    bool Ok() const { return !m_failed && !m_packet.IsOverflowed(); }
    void Fail() { m_failed = true; }
    cStdPacket& Packet() { return m_packet; }

    template <class... T> cFieldWriter& Field(const T&... values)
    {
        (Put(values), ...);
        return *this;
    }
    // Zero bytes: padding and reserved fields.
    cFieldWriter& Pad(std::size_t bytes)
    {
        for (std::size_t i = 0; i < bytes; ++i) {
            m_packet.WriteU8(0);
        }
        return *this;
    }
    // A value the layout fixes; a reader refuses any other.
    template <PacketScalar T> cFieldWriter& Expect(T value) { return Field(value); }
    // A byte the body may end without; a reader takes `absent` then.
    cFieldWriter& Optional(const std::uint8_t& value, std::uint8_t absent)
    {
        static_cast<void>(absent);
        return Field(value);
    }
    // Whether the body goes on: not a field of its own.
    cFieldWriter& More(const bool&) { return *this; }
    // A text kept in a fixed array, sent up to its terminator.
    cFieldWriter& Text(const char16_t* text, std::size_t capacity)
    {
        m_packet.WriteWString(std::u16string_view(text, std::char_traits<char16_t>::length(text)));
        static_cast<void>(capacity);
        return *this;
    }
    template <std::size_t N> cFieldWriter& Text(const char16_t (&text)[N]) { return Text(text, N); }
    // A value with a packet form of its own elsewhere.
    template <class T, class W, class R> cFieldWriter& Via(const T& value, W write, R)
    {
        write(m_packet, value);
        return *this;
    }
    // A number sent narrower than it is kept.
    template <class T> cFieldWriter& AsU16(const T& value) { return Field(static_cast<std::uint16_t>(value)); }
    // A 32-bit count for lists that share it or take it apart from their
    // entries; a reader refuses one that entries of `entrySize` cannot fit.
    cFieldWriter& Count(const std::uint32_t& count, std::size_t entrySize)
    {
        static_cast<void>(entrySize);
        return Field(count);
    }
    // The size a list takes once its count is read: nothing to do here.
    template <class T> cFieldWriter& Size(const std::vector<T>&, std::uint32_t) { return *this; }
    // A count, then each entry as `entry` walks it (or as its type says).
    template <class T, class F> cFieldWriter& List(const std::vector<T>& items, std::size_t entrySize, F entry)
    {
        Count(static_cast<std::uint32_t>(items.size()), entrySize);
        for (const T& v : items) {
            entry(v);
        }
        return *this;
    }
    template <class T> cFieldWriter& List(const std::vector<T>& items, std::size_t entrySize)
    {
        return List(items, entrySize, [this](const T& v) { Put(v); });
    }

private:
    template <class T> void Put(const T& v)
    {
        if (m_failed) {
            return;
        }
        if constexpr (std::is_array_v<T>) {
            for (const auto& e : v) {
                Put(e);
            }
        } else if constexpr (std::is_enum_v<T>) {
            Put(static_cast<std::underlying_type_t<T>>(v));
        } else if constexpr (std::is_same_v<T, float>) {
            m_packet.WriteFloat(v);
        } else if constexpr (PacketScalar<T> && sizeof(T) == 1) {
            m_packet.WriteU8(static_cast<std::uint8_t>(v));
        } else if constexpr (PacketScalar<T> && sizeof(T) == 2) {
            m_packet.WriteU16(static_cast<std::uint16_t>(v));
        } else if constexpr (PacketScalar<T> && sizeof(T) == 4) {
            m_packet.WriteU32(static_cast<std::uint32_t>(v));
        } else if constexpr (PacketScalar<T> && sizeof(T) == 8) {
            m_packet.WriteU64(static_cast<std::uint64_t>(v));
        } else if constexpr (std::is_same_v<T, std::u16string>) {
            m_packet.WriteWString(v);
        } else if constexpr (std::is_same_v<T, DnaRecord>) {
            WriteDnaRecord(m_packet, v);
        } else if constexpr (PacketDescribed<const T, cFieldWriter>) {
            T::Fields(*this, v);
        } else if constexpr (PacketWireRecord<T>) {
            WriteWire(m_packet, v);
        } else {
            List(v, PacketEntryMin<typename T::value_type>());
        }
    }

    cStdPacket& m_packet;
    bool m_failed = false;
};

// Takes the fields back in the same order. A body that ends early, a count
// that what remains cannot hold, or a fixed value that differs marks the
// packet short; later fields then read nothing and lists stay empty.
class cFieldReader {
public:
    static constexpr bool kReading = true;

    explicit cFieldReader(cStdPacket& packet) : m_packet(packet) {}

    bool Ok() const { return !m_packet.IsUnderflowed(); }
    void Fail() { MarkShort(m_packet); }
    cStdPacket& Packet() { return m_packet; }

    template <class... T> cFieldReader& Field(T&... values)
    {
        (Get(values), ...);
        return *this;
    }
    cFieldReader& Pad(std::size_t bytes)
    {
        std::uint8_t unused = 0;
        for (std::size_t i = 0; i < bytes; ++i) {
            Get(unused);
        }
        return *this;
    }
    template <PacketScalar T> cFieldReader& Expect(T value)
    {
        T got{};
        Get(got);
        if (Ok() && got != value) {
            Fail();
        }
        return *this;
    }
    // Without marking the packet when the body ends first.
    cFieldReader& Optional(std::uint8_t& value, std::uint8_t absent)
    {
        value = absent;
        if (Ok() && m_packet.Remaining() >= sizeof value) {
            m_packet.ReadU8(value);
        }
        return *this;
    }
    cFieldReader& More(bool& more)
    {
        more = Ok() && m_packet.Remaining() != 0;
        return *this;
    }
    cFieldReader& Text(char16_t* text, std::size_t capacity)
    {
        if (Ok()) {
            m_packet.ReadWChars(text, capacity);
        }
        return *this;
    }
    template <std::size_t N> cFieldReader& Text(char16_t (&text)[N]) { return Text(text, N); }
    template <class T, class W, class R> cFieldReader& Via(T& value, W, R read)
    {
        if (Ok()) {
            read(m_packet, value);
        }
        return *this;
    }
    template <class T> cFieldReader& AsU16(T& value)
    {
        std::uint16_t narrow = 0;
        Get(narrow);
        value = narrow;
        return *this;
    }
    cFieldReader& Count(std::uint32_t& count, std::size_t entrySize)
    {
        if (!Ok() || !ReadCount(m_packet, count, entrySize)) {
            count = 0;
        }
        return *this;
    }
    template <class T> cFieldReader& Size(std::vector<T>& items, std::uint32_t count)
    {
        items.assign(count, T{});
        return *this;
    }
    template <class T, class F> cFieldReader& List(std::vector<T>& items, std::size_t entrySize, F entry)
    {
        std::uint32_t count = 0;
        Count(count, entrySize);
        items.assign(count, T{});
        for (T& v : items) {
            entry(v);
        }
        return *this;
    }
    template <class T> cFieldReader& List(std::vector<T>& items, std::size_t entrySize)
    {
        return List(items, entrySize, [this](T& v) { Get(v); });
    }

private:
    // Nothing more is read once the body fell short: a later read that
    // happens to fit would take bytes out of place.
    template <class T> void Get(T& v)
    {
        if (!Ok()) {
            return;
        }
        if constexpr (std::is_array_v<T>) {
            for (auto& e : v) {
                Get(e);
            }
        } else if constexpr (std::is_enum_v<T>) {
            std::underlying_type_t<T> raw{};
            Get(raw);
            v = static_cast<T>(raw);
        } else if constexpr (std::is_same_v<T, bool>) {
            m_packet.ReadBool(v);
        } else if constexpr (PacketScalar<T> && sizeof(T) == 1) {
            m_packet.ReadU8(v);
        } else if constexpr (PacketScalar<T> && sizeof(T) == 2) {
            m_packet.ReadU16(v);
        } else if constexpr (PacketScalar<T> && sizeof(T) == 4) {
            m_packet.ReadU32(v);
        } else if constexpr (PacketScalar<T> && sizeof(T) == 8) {
            m_packet.ReadU64(v);
        } else if constexpr (std::is_same_v<T, std::u16string>) {
            m_packet.ReadWString(v);
        } else if constexpr (std::is_same_v<T, DnaRecord>) {
            ReadDnaRecord(m_packet, v);
        } else if constexpr (PacketDescribed<T, cFieldReader>) {
            T::Fields(*this, v);
        } else if constexpr (PacketWireRecord<T>) {
            ReadWire(m_packet, v);
        } else {
            List(v, PacketEntryMin<typename T::value_type>());
        }
    }

    cStdPacket& m_packet;
};

// Deck position: pet id, deck id, position, empty flag, leader flag, 3 zero bytes.
template <class IO, class L> void DeckSlotsFields(IO& io, L& slots)
{
    io.List(slots, kDeckSlotWireSize,
            [&io](auto& s) { io.Field(s.pet_id, s.deck_id, s.deck_index, s.is_empty, s.leader).Pad(3); });
}

// Region time: region id, two zero bytes, milliseconds left.
template <class IO, class L> void RegionTimesFields(IO& io, L& regions)
{
    io.List(regions, kRegionTimeWireSize, [&io](auto& r) { io.Field(r.region_id).Pad(2).Field(r.remaining_ms); });
}

// An item being made: shop, item, start clock, count, progress, making id,
// done flag, 3 zero bytes.
template <class IO, class L> void ItemMakingFields(IO& io, L& states)
{
    io.List(states, kItemMakingWireSize, [&io](auto& s) {
        io.Field(s.local_id, s.item_id, s.start_clock, s.item_cnt, s.progress, s.making_id, s.is_complete).Pad(3);
    });
}

template <class M> bool WriteFields(cStdPacket& packet, const M& message)
{
    cFieldWriter io(packet);
    M::Fields(io, message);
    return io.Ok();
}

// The message starts over from its defaults, so a field the body leaves out
// (or a short body) reads as that default.
template <class M> bool ReadFields(cStdPacket& packet, M& message)
{
    message = M{};
    cFieldReader io(packet);
    M::Fields(io, message);
    return io.Ok();
}

} // namespace Lumra::Msg
