/*
 * Answers whether a character may begin or end a wrapped line by looking its code up in two sorted
 * tables of exceptions. Both questions go through one binary search, and a code in neither table
 * may stand at either end.
 */
#include "graphics/LineBreakRules.h"

#include <algorithm>
#include <cstddef>
#include <iterator>

namespace Lumra {

namespace {

// Sorted, for the binary search.
constexpr char16_t kNoLineStart[] = {
    u'!',      u')',      u',',      u'.',      u':',      u';',      u'?',      u']',      u'}',      u'\u00BB',
    u'\u2019', u'\u201D', u'\u2025', u'\u2026', u'\u203C', u'\u2047', u'\u2048', u'\u2049', u'\u3001', u'\u3002',
    u'\u3005', u'\u3009', u'\u300B', u'\u300D', u'\u300F', u'\u3011', u'\u3015', u'\u3017', u'\u3019', u'\u301B',
    u'\u301F', u'\u3041', u'\u3043', u'\u3045', u'\u3047', u'\u3049', u'\u3063', u'\u3083', u'\u3085', u'\u3087',
    u'\u308E', u'\u3095', u'\u3096', u'\u309D', u'\u309E', u'\u30A0', u'\u30A1', u'\u30A3', u'\u30A5', u'\u30A7',
    u'\u30A9', u'\u30C3', u'\u30E3', u'\u30E5', u'\u30E7', u'\u30EE', u'\u30F5', u'\u30F6', u'\u30FB', u'\u30FC',
    u'\u30FD', u'\u30FE', u'\u31F0', u'\u31F1', u'\u31F2', u'\u31F3', u'\u31F4', u'\u31F5', u'\u31F6', u'\u31F7',
    u'\u31F8', u'\u31F9', u'\u31FA', u'\u31FB', u'\u31FC', u'\u31FD', u'\u31FE', u'\u31FF', u'\uFF01', u'\uFF09',
    u'\uFF0C', u'\uFF0E', u'\uFF1A', u'\uFF1B', u'\uFF1F', u'\uFF3D', u'\uFF5D', u'\uFF60', u'\uFF61', u'\uFF63',
    u'\uFF64', u'\uFF65',
};

constexpr char16_t kNoLineEnd[] = {
    u'(',      u'[',      u'{',      u'\u00AB', u'\u2018', u'\u201C', u'\u3008',
    u'\u300A', u'\u300C', u'\u300E', u'\u3010', u'\u3014', u'\u3016', u'\u3018',
    u'\u301A', u'\u301D', u'\uFF08', u'\uFF3B', u'\uFF5B', u'\uFF5F', u'\uFF62',
};

// A binary search can miss entries in an unsorted table, so a character added out of order stops
// the build here.
static_assert(std::is_sorted(std::begin(kNoLineStart), std::end(kNoLineStart)));
static_assert(std::is_sorted(std::begin(kNoLineEnd), std::end(kNoLineEnd)));

template <std::size_t N> bool Holds(const char16_t (&set)[N], long code)
{
    // The range is checked before narrowing to 16 bits: 0x10029 would otherwise become 0x0029 and
    // pass for a closing bracket, and -1 would become 0xFFFF.
    return code >= 0 && code <= 0xFFFF && std::binary_search(std::begin(set), std::end(set), char16_t(code));
}

} // namespace

bool MayStartLine(long code)
{
    return !Holds(kNoLineStart, code);
}

bool MayEndLine(long code)
{
    return !Holds(kNoLineEnd, code);
}

} // namespace Lumra
