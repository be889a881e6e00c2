#pragma once

// The list of shipped files: the content build writes, at the root of the game
// directory, each file it made with its size and a hash of its bytes, and a
// last line holding the hash of the list itself. The game loads the list as
// it starts and checks every listed file against it as the file is read, so a
// file cut short or damaged anywhere in its bytes is named, never read as if
// it were whole. The player's own files (the save, settings, achievements,
// the log) are not shipped and not listed.

#include <cstddef>
#include <cstdint>
#include <functional>
#include <map>
#include <optional>
#include <string>
#include <string_view>

namespace Lumra {

inline constexpr char kShippedListFile[] = "shipped.lst";
// Who reports a file the list refused.
inline constexpr char16_t kShippedFilesReporter[] = u"shipped files";

struct ShippedEntry {
    std::uint64_t size = 0;
    std::string hash; // lower-case hex
};

// The hash the list keeps of a file's bytes, in lower-case hex.
std::string ShippedHash(const void* data, std::size_t size);

// The list's text for these files (keyed by their path from the game
// directory, with '/'), its last line the hash of what comes before it.
std::string FormatShippedList(const std::map<std::string, ShippedEntry>& files);
// Reads a list's text; false, with why, when it is not one whole list.
bool ParseShippedList(std::string_view text, std::map<std::string, ShippedEntry>& files, std::string& why);

// Loads the list from the current directory, the game directory: from then on
// every listed file read there is checked. False, with why (naming the list),
// when it is missing or damaged; nothing is checked then.
bool LoadShippedList(std::string& why);
void ForgetShippedList();

// Checks bytes just read from `path`. True when the path is not a listed file
// (or no list is loaded) or the bytes are the shipped ones; false when they
// are not: the failure is reported (ReportLoadFailure) with what differs.
bool CheckShippedBytes(std::string_view path, const void* data, std::size_t size);
// The same for a file mapped again and again (a font): once found whole, a
// path is not hashed again while the list stays loaded.
bool CheckShippedBytesOnce(std::string_view path, const void* data, std::size_t size);
// Checks a listed file's size as it is opened, before a byte of it is read:
// one of another size than the listed one is refused and reported as
// CheckShippedBytes reports it, and `why` says what differs. True when the
// path is not listed (or no list is loaded) or its size is the listed one.
bool CheckShippedSize(std::string_view path, std::uint64_t size, std::string& why);
// Reads a listed file whole and checks it (files other readers open: the
// databases, streams); true when it is missing, left to its reader to name.
// `why` is set on failure ("cut short: ...", "damaged: ...").
bool CheckShippedFile(const std::string& path, std::string* why = nullptr);
// CheckShippedFile with its finding said of the file in one sentence, as a
// failed start tells it: "DB/server.db is cut short: ...", "DB/brisale.db
// cannot be read (it is a FIFO, not a file)".
bool CheckShippedFileSaying(const std::string& path, std::string& said);

// Reads `count` bytes at `offset` of one file into `into`; false when it cannot.
using ShippedReader = std::function<bool(std::uint64_t offset, void* into, std::size_t count)>;
// Checks a listed file whole through the very handle its user holds open
// (SQLite's, a descriptor a copy is made from), of `size` bytes (none: the
// holder cannot tell, and the file is refused as unreadable): what is used
// is then what was checked, whatever the path names by now. True when the
// path is not listed (or no list is loaded); false, reported as
// CheckShippedFile reports it, with the finding said of the file
// ("DB/server.db is damaged: ...").
bool CheckShippedHeldFile(const std::string& path, std::optional<std::uint64_t> size, const ShippedReader& read,
                          std::string& said);
bool CheckShippedDescriptor(const std::string& path, int fd, std::string& said);

// The reason the list refused `path` at its last read; empty when it did not,
// so a reader that reports the failed read again names the real reason.
std::u16string ShippedDamage(std::u16string_view path);

} // namespace Lumra
