#pragma once

#include <cstddef>
#include <memory>
#include <string_view>

namespace Lumra {

// Reads a layout file whole; one that is missing or cannot be read is
// reported for `who` (the loader's name).
bool ReadLayoutFile(std::u16string_view who, std::u16string_view path, std::unique_ptr<char[]>& buffer,
                    std::size_t& length);
// Reports for `who` a layout file that is not well-formed XML, with the
// parser's description.
void ReportMalformedLayout(std::u16string_view who, std::u16string_view path, const char* description);

} // namespace Lumra
