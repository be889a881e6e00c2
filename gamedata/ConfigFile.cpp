#include "gamedata/ConfigFile.h"

#include "framework/FileUtil.h"

#include <memory>

namespace Lumra {

namespace {
// Stored texts are XOR-ed unit by unit; a light disguise, not protection.
constexpr char16_t kAccountMask = 0x5A;

std::uint32_t ReadU32(const std::uint8_t* p)
{
    return std::uint32_t(p[0]) | std::uint32_t(p[1]) << 8 | std::uint32_t(p[2]) << 16 | std::uint32_t(p[3]) << 24;
}

void PutU32(std::vector<std::uint8_t>& out, std::uint32_t v)
{
    for (int i = 0; i < 4; ++i) {
        out.push_back(static_cast<std::uint8_t>(v >> (8 * i)));
    }
}

// Reads one length-prefixed text; false when the length is beyond `limit` or
// beyond the bytes left. The text ends at its first zero unit.
bool ReadText(const std::uint8_t* data, std::size_t size, std::size_t& at, std::size_t limit, char16_t mask,
              std::u16string* out)
{
    if (size - at < 4) {
        return false;
    }
    const std::uint32_t units = ReadU32(data + at);
    at += 4;
    if (units > limit || units > (size - at) / 2) {
        return false;
    }
    std::u16string text;
    bool ended = false;
    for (std::uint32_t i = 0; i < units; ++i) {
        const char16_t unit = static_cast<char16_t>((data[at] | data[at + 1] << 8) ^ mask);
        at += 2;
        ended = ended || unit == 0;
        if (!ended) {
            text.push_back(unit);
        }
    }
    if (out) {
        *out = std::move(text);
    }
    return true;
}
} // namespace

ConfigRecord ParseConfigBytes(const std::uint8_t* data, std::size_t size)
{
    ConfigRecord r;
    std::uint8_t* head[4] = {&r.language, &r.music_volume, &r.effect_volume, &r.saved};
    for (std::size_t i = 0; i < 4 && i < size; ++i) {
        *head[i] = data[i];
    }
    if (r.saved == 0) {
        return r;
    }
    std::size_t at = 4;
    std::u16string account;
    if (!ReadText(data, size, at, kConfigMaxAccountUnits, kAccountMask, &account)) {
        r.saved = 0;
        return r;
    }
    // An older file may still hold a password: check its frame, keep nothing of it.
    if (!ReadText(data, size, at, kConfigMaxPasswordUnits, 0, nullptr)) {
        r.saved = 0;
        return r;
    }
    r.account = std::move(account);
    return r;
}

std::vector<std::uint8_t> BuildConfigBytes(const ConfigRecord& record)
{
    std::vector<std::uint8_t> out{record.language, record.music_volume, record.effect_volume, record.saved};
    if (record.saved == 0) {
        return out;
    }
    std::u16string_view account = record.account;
    if (account.size() > kConfigMaxAccountUnits) {
        account = account.substr(0, kConfigMaxAccountUnits);
    }
    PutU32(out, static_cast<std::uint32_t>(account.size()));
    for (char16_t unit : account) {
        const char16_t stored = unit ^ kAccountMask;
        out.push_back(static_cast<std::uint8_t>(stored & 0xFF));
        out.push_back(static_cast<std::uint8_t>(stored >> 8));
    }
    PutU32(out, 0); // no password is ever stored
    return out;
}

bool ReadConfigFile(const std::string& path, ConfigRecord& out)
{
    std::unique_ptr<char[]> buffer;
    std::size_t length = 0;
    if (!LoadFileToMemory(path, buffer, &length)) {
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
