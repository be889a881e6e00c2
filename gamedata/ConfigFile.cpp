#include "gamedata/ConfigFile.h"

#include "framework/ByteStream.h"
#include "framework/FileUtil.h"

#include <memory>

namespace Lumra {

namespace {
// Stored texts are XOR-ed unit by unit; a light disguise, not protection.
constexpr char16_t kAccountMask = 0x5A;

// Reads one length-prefixed text; false when the length is beyond `limit` or
// beyond the bytes left. The text ends at its first zero unit.
bool ReadText(cByteReader& in, std::size_t limit, char16_t mask, std::u16string* out)
{
    const auto units = in.Get<std::uint32_t>();
    if (!in.Count(units, 2, limit)) {
        return false;
    }
    std::u16string text;
    bool ended = false;
    for (std::uint32_t i = 0; i < units; ++i) {
        const char16_t unit = static_cast<char16_t>(in.Get<std::uint16_t>() ^ mask);
        ended = ended || unit == 0;
        if (!ended) {
            text.push_back(unit);
        }
    }
    if (out) {
        *out = std::move(text);
    }
    return in.Ok();
}
} // namespace

ConfigRecord ParseConfigBytes(const std::uint8_t* data, std::size_t size)
{
    ConfigRecord r;
    // A file cut inside the head keeps the defaults of what is missing.
    cByteReader in(data, size);
    in.Field(r.language).Field(r.music_volume).Field(r.effect_volume).Field(r.saved);
    if (r.saved == 0 || in.Failed()) {
        r.saved = 0;
        return r;
    }
    std::u16string account;
    if (!ReadText(in, kConfigMaxAccountUnits, kAccountMask, &account)) {
        r.saved = 0;
        return r;
    }
    // An older file may still hold a password: check its frame, keep nothing of it.
    if (!ReadText(in, kConfigMaxPasswordUnits, 0, nullptr)) {
        r.saved = 0;
        return r;
    }
    r.account = std::move(account);
    return r;
}

std::vector<std::uint8_t> BuildConfigBytes(const ConfigRecord& record)
{
    std::vector<std::uint8_t> out;
    cByteWriter w(out);
    w.Field(record.language).Field(record.music_volume).Field(record.effect_volume).Field(record.saved);
    if (record.saved == 0) {
        return out;
    }
    std::u16string_view account = record.account;
    if (account.size() > kConfigMaxAccountUnits) {
        account = account.substr(0, kConfigMaxAccountUnits);
    }
    w.Put(static_cast<std::uint32_t>(account.size()));
    for (char16_t unit : account) {
        w.Put(static_cast<char16_t>(unit ^ kAccountMask));
    }
    w.Put(std::uint32_t{0}); // no password is ever stored
    return out;
}

bool ReadConfigFile(const std::string& path, ConfigRecord& out)
{
    std::unique_ptr<char[]> buffer;
    std::size_t length = 0;
    if (!LoadFileToMemory(path, buffer, &length, kMaxSettingsFileBytes)) {
        return false;
    }
    out = ParseConfigBytes(reinterpret_cast<const std::uint8_t*>(buffer.get()), length);
    return true;
}

bool WriteConfigFile(const std::string& path, const ConfigRecord& record)
{
    const std::vector<std::uint8_t> bytes = BuildConfigBytes(record);
    return WriteFileAtomically(path, bytes.data(), bytes.size());
}

} // namespace Lumra
