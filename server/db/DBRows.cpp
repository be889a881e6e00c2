#include "server/db/DBRows.h"

#include "framework/Text.h"

#include <cerrno>
#include <climits>
#include <cstdlib>
#include <cstring>
#include <string>

namespace Lumra::DB {

namespace {

bool StartsNegative(const char* text)
{
    while (*text == ' ' || (*text >= '\t' && *text <= '\r')) {
        ++text;
    }
    return *text == '-';
}

} // namespace

std::uint32_t ToU32(const char* text)
{
    if (text == nullptr) {
        return 0;
    }
    const unsigned long long value = std::strtoull(text, nullptr, 10);
    if (StartsNegative(text)) {
        return static_cast<std::uint32_t>(value);
    }
    return value > UINT32_MAX ? UINT32_MAX : static_cast<std::uint32_t>(value);
}

std::int32_t ToI32(const char* text)
{
    if (text == nullptr) {
        return 0;
    }
    const long long value = std::strtoll(text, nullptr, 10);
    if (value > INT32_MAX) {
        return INT32_MAX;
    }
    if (value < INT32_MIN) {
        return INT32_MIN;
    }
    return static_cast<std::int32_t>(value);
}

bool ToFlag(const char* text)
{
    return ToI32(text) != 0;
}

std::uint64_t ToU64(const char* text)
{
    return text != nullptr ? std::strtoull(text, nullptr, 10) : 0;
}

float ToFloat(const char* text)
{
    return text != nullptr ? std::strtof(text, nullptr) : 0.0f;
}

void ToText(char16_t* field, std::size_t capacity, const char* text)
{
    if (field == nullptr || capacity == 0) {
        return;
    }
    std::memset(field, 0, capacity * sizeof(char16_t));
    if (text == nullptr) {
        return;
    }
    const std::u16string wide = FromUtf8(text);
    std::size_t n = wide.size() < capacity - 1 ? wide.size() : capacity - 1;
    if (n < wide.size() && n > 0 && wide[n - 1] >= 0xD800 && wide[n - 1] <= 0xDBFF) {
        --n;
    }
    wide.copy(field, n);
}

} // namespace Lumra::DB
