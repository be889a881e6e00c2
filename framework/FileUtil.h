#pragma once

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <sys/types.h>

namespace Lumra {

// The most a data file of the game may hold unless its reader says less: a
// file larger than this is damaged, or not the game's.
inline constexpr std::uint64_t kMaxDataFileBytes = std::uint64_t{1} << 30;
// The most a text file of the game (a layout, a table, a shader, a region's
// description, the licence, the achievements) may hold.
inline constexpr std::uint64_t kMaxTextFileBytes = std::uint64_t{16} << 20;
// The most a settings file (DB/config.eca, DB/pcconfig.ecb) may hold: a few
// dozen bytes are written.
inline constexpr std::uint64_t kMaxSettingsFileBytes = std::uint64_t{1} << 20;

// What stands in a file's place, for the log and the player: "it is a FIFO,
// not a file".
const char* WhyNotAFile(mode_t mode);

// Opens `path` for reading without ever waiting: a FIFO, a device, a socket
// or a folder in a file's place is refused, as is a file of more than
// `maxBytes` and a shipped file whose size is not the listed one (before a
// byte of it is read; see ShippedFiles.h). Returns the descriptor (close-on-exec, blocking again) and the
// file's size, or -1 with `why` saying what stood in the way ("it is a FIFO,
// not a file"). A refused kind or size is also a failure line in the log
// naming the file; a missing file is the caller's to tell.
int OpenRegularFile(const std::string& path, std::uint64_t maxBytes, std::uint64_t& size, std::string& why);

// The whole of a regular file of at most `maxBytes` into `out`; false as
// OpenRegularFile (`why` then says why) or when it cannot be read whole.
bool ReadRegularFile(const std::string& path, std::string& out, std::uint64_t maxBytes, std::string* why = nullptr);

// Reads a whole file into a new buffer of length + 1 bytes whose last byte is
// zero, so a text file is also a terminated string. False when the file does
// not open, is no regular file, holds more than `maxBytes` or cannot be read
// whole; the outputs are then untouched.
bool LoadFileToMemory(const std::string& path, std::unique_ptr<char[]>& buffer, std::size_t* length,
                      std::uint64_t maxBytes = kMaxDataFileBytes);
bool LoadFileToMemory(std::u16string_view path, std::unique_ptr<char[]>& buffer, std::size_t* length,
                      std::uint64_t maxBytes = kMaxDataFileBytes);

// True when anything has that name, even a dangling link or a directory: a
// settings file that is there but does not open is the player's, not ours to
// replace.
bool PathEntryExists(const std::string& path);

// Permissions of files the game writes: settings readable by all (less the
// umask), the player's save for the player alone.
inline constexpr unsigned kSettingsFileMode = 0644;
inline constexpr unsigned kSaveFileMode = 0600;

// Writes bytes to a temporary file beside `path`, then renames it into place;
// a failure leaves the old file (if any) and no temporary behind. The
// temporary is created afresh with a name of its own (never an existing
// entry, never through a link) and with `mode`.
bool WriteFileAtomically(const std::string& path, const void* data, std::size_t size,
                         unsigned mode = kSettingsFileMode);

// The same with the content written by `write` (false: failed, errno then
// says why: ENOSPC for a full disk). Flush, sync and close are checked. With `replace` false the file is put in place
// only where no entry of that name exists (not even a dangling link).
bool WriteFileThroughTemporary(const std::string& path, const std::function<bool(std::FILE* file)>& write, bool replace,
                               unsigned mode = kSettingsFileMode);

// Removes what a write killed midway left beside `path`: its temporaries
// (regular files named as WriteFileThroughTemporary names them). Only for a
// process that alone writes there (one holding the save's lock). Returns how
// many were removed.
std::size_t RemoveStaleTemporaries(const std::string& path);

} // namespace Lumra
