#pragma once

#include <cstddef>
#include <memory>
#include <string>
#include <string_view>

namespace Lumra {

// Reads a whole file into a new buffer of length + 1 bytes whose last byte is
// zero, so a text file is also a terminated string. False when the file does
// not open or cannot be read whole; the outputs are then untouched.
bool LoadFileToMemory(const std::string& path, std::unique_ptr<char[]>& buffer, std::size_t* length);
bool LoadFileToMemory(std::u16string_view path, std::unique_ptr<char[]>& buffer, std::size_t* length);

// Writes bytes to a temporary file beside `path`, then renames it into place;
// a failure leaves the old file (if any) and no temporary behind.
bool WriteFileAtomically(const std::string& path, const void* data, std::size_t size);

} // namespace Lumra
