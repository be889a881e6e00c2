/*
 * Judges files by size and hash against a list of shipped files and remembers which paths failed
 * and why. The list's text is verified by the hash in its own last line, then kept in one
 * process-wide state behind a mutex. A check copies the path's entry out of that state, compares
 * the size before the hash, and stores a reason where the bytes differ. A path with no entry
 * passes, so nothing is refused until a list is loaded. Loading takes the current directory as the
 * root, so the process must already be in the game directory.
 */
#include "framework/ShippedFiles.h"

#include "framework/FileUtil.h"
#include "framework/LoadFailure.h"
#include "framework/Log.h"
#include "framework/Text.h"

#include <sodium.h>

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <filesystem>
#include <memory>
#include <mutex>
#include <set>
#include <sys/stat.h>
#include <unistd.h>
#include <utility>

namespace Lumra {

namespace {

namespace fs = std::filesystem;

// Sixteen bytes print as 32 hex digits, the length the parser demands of each hash. libsodium's
// generic hash takes output lengths from 16 to 64 bytes.
constexpr std::size_t kShippedHashBytes = 16;
constexpr char kShippedHeader[] = "# shipped files: size, hash, path\n";
constexpr char kShippedEnd[] = "end\t";

// `lock` guards the other members. An empty `files` stands for "no list loaded". `files` is keyed
// by the normalized path relative to `root`, while `refused` and `whole` are keyed by the path as
// the caller spelled it, so two spellings of one file have separate records there.
struct ShippedListState {
    std::mutex lock;
    fs::path root;
    std::map<std::string, ShippedEntry> files;
    // Paths refused at their last read, with the reason.
    std::map<std::u16string, std::u16string> refused;
    // Mapped files found whole.
    std::set<std::string> whole;
};

ShippedListState& ShippedListOf()
{
    // Built on first use, which the language makes thread-safe, so no start-up order has to be
    // kept.
    static ShippedListState list;
    return list;
}

bool IsShippedHex(std::string_view text)
{
    // Upper case is refused because hashes are compared as text and ShippedHex writes lower case.
    // Empty text passes here; the caller checks the length.
    for (const char c : text) {
        if (!((c >= '0' && c <= '9') || (c >= 'a' && c <= 'f'))) {
            return false;
        }
    }
    return true;
}

bool ReadShippedSize(std::string_view text, std::uint64_t& size)
{
    // Fifteen digits reach at most 999,999,999,999,999, far below the 64-bit limit, so the sum
    // below cannot overflow.
    if (text.empty() || text.size() > 15) {
        return false;
    }
    size = 0;
    for (const char c : text) {
        if (c < '0' || c > '9') {
            return false;
        }
        size = size * 10 + std::uint64_t(c - '0');
    }
    return true;
}

bool IsShippedPath(std::string_view path)
{
    // A listed path must have the form ShippedKeyOf produces: relative, split by '/', without "."
    // or ".." parts. An entry such as "DB/../a" would never be matched by a lookup, and its file
    // would go unchecked.
    if (path.empty() || path.front() == '/' || path.find('\\') != std::string_view::npos) {
        return false;
    }
    const fs::path p{std::string(path)};
    for (const fs::path& part : p) {
        if (part == ".." || part == ".") {
            return false;
        }
    }
    return true;
}

// The path's key in the list: relative to the list's directory, or empty
// when the path lies outside it.
std::string ShippedKeyOf(const fs::path& root, std::string_view path)
{
    // With root "/game", "DB/server.db" read from "/game" becomes "/game/DB/server.db" and gives
    // the key "DB/server.db", while "/tmp/a" becomes "../tmp/a" and gives none. The work is done
    // on the text alone: links are not followed and the file need not exist.
    std::error_code error;
    fs::path whole{std::string(path)};
    if (!whole.is_absolute()) {
        whole = fs::current_path(error) / whole;
        if (error) {
            return {};
        }
    }
    const fs::path relative = whole.lexically_normal().lexically_relative(root);
    if (relative.empty() || *relative.begin() == "..") {
        return {};
    }
    return relative.generic_string();
}

std::string ShippedHex(const unsigned char (&hash)[kShippedHashBytes])
{
    static constexpr char kDigits[] = "0123456789abcdef";
    std::string hex;
    // High half first, so the byte 0x3c gives "3c".
    for (const unsigned char byte : hash) {
        hex += kDigits[byte >> 4];
        hex += kDigits[byte & 15];
    }
    return hex;
}

// Why a file of `size` bytes hashing to `hash` is not the listed one; empty
// when it is.
std::string ShippedDifference(const ShippedEntry& entry, std::uint64_t size, const std::string& hash)
{
    // Sizes come first so that a caller who knows only the size can pass an empty hash. That holds
    // only when the sizes differ: with equal sizes an empty hash would be called damage.
    if (size < entry.size) {
        return "cut short: " + std::to_string(size) + " of its " + std::to_string(entry.size) + " bytes";
    }
    if (size > entry.size) {
        return "damaged: " + std::to_string(size) + " bytes where " + std::to_string(entry.size) + " were shipped";
    }
    if (hash != entry.hash) {
        return "damaged: its bytes differ from the shipped ones";
    }
    return {};
}

// The listed entry of `path`, when a list is loaded and names it.
bool FindShippedEntry(std::string_view path, ShippedEntry& entry)
{
    ShippedListState& list = ShippedListOf();
    const std::lock_guard<std::mutex> guard(list.lock);
    if (list.files.empty()) {
        return false;
    }
    const auto found = list.files.find(ShippedKeyOf(list.root, path));
    if (found == list.files.end()) {
        return false;
    }
    // Copied out under the lock, so the caller can hash a large file without holding it, and the
    // entry stays valid if the list is forgotten meanwhile.
    entry = found->second;
    return true;
}

void SetShippedRefused(std::string_view path, const std::string& why)
{
    ShippedListState& list = ShippedListOf();
    const std::lock_guard<std::mutex> guard(list.lock);
    // An empty reason erases the earlier refusal, so a file that has been put right stops being
    // named as damaged once it is read again.
    if (why.empty()) {
        list.refused.erase(FromUtf8(path));
    } else {
        list.refused[FromUtf8(path)] = FromUtf8(why);
    }
}

} // namespace

std::string ShippedHash(const void* data, std::size_t size)
{
    unsigned char hash[kShippedHashBytes];
    crypto_generichash(hash, sizeof hash, static_cast<const unsigned char*>(data), size, nullptr, 0);
    return ShippedHex(hash);
}

std::string FormatShippedList(const std::map<std::string, ShippedEntry>& files)
{
    std::string text = kShippedHeader;
    // The map hands out its paths sorted, so the same files give the same text. Nothing is checked
    // here: a path holding a line break would yield a list that ParseShippedList refuses.
    for (const auto& [path, entry] : files) {
        text += std::to_string(entry.size) + "\t" + entry.hash + "\t" + path + "\n";
    }
    // The hash covers the header and the rows, up to but not including "end\t", the same span the
    // parser hashes again.
    return text + kShippedEnd + ShippedHash(text.data(), text.size()) + "\n";
}

bool ParseShippedList(std::string_view text, std::map<std::string, ShippedEntry>& files, std::string& why)
{
    // On failure `files` may hold the rows read before the bad one, so a caller should use it only
    // after true.
    files.clear();
    // The last line starts after the line break before the final one.
    const std::size_t end = text.size() >= 2 ? text.rfind('\n', text.size() - 2) : std::string_view::npos;
    // In a text of 100 bytes with a last line of 37, the search starts at 98, finds the break at
    // 62, and the last line starts at 63.
    const std::size_t last = end == std::string_view::npos ? 0 : end + 1;
    const std::string_view tail = text.substr(last);
    // The last line must be exactly 4 + 32 + 1 = 37 bytes: "end" and its tab, the digits, the line
    // break. Header and last line both being in place also means `last` is not less than the
    // header's length, so the subtraction for the rows cannot wrap around.
    if (!text.starts_with(kShippedHeader) || !text.ends_with('\n') || !tail.starts_with(kShippedEnd) ||
        tail.size() != sizeof kShippedEnd - 1 + 2 * kShippedHashBytes + 1) {
        why = "cut short or not a list of shipped files";
        return false;
    }
    if (ShippedHash(text.data(), last) != tail.substr(sizeof kShippedEnd - 1, 2 * kShippedHashBytes)) {
        why = "damaged: its bytes differ from the ones it was written with";
        return false;
    }
    // The rows end just after a line break, so each search for one below succeeds and `newline +
    // 1` stays within the text.
    std::string_view rows = text.substr(sizeof kShippedHeader - 1, last - (sizeof kShippedHeader - 1));
    for (std::size_t line = 2; !rows.empty(); ++line) {
        const std::size_t newline = rows.find('\n');
        const std::string_view row = rows.substr(0, newline);
        rows.remove_prefix(newline + 1);
        // Only the first two tabs split the row; the path is whatever follows, further tabs
        // included.
        const std::size_t tab1 = row.find('\t');
        const std::size_t tab2 = tab1 == std::string_view::npos ? tab1 : row.find('\t', tab1 + 1);
        ShippedEntry entry;
        if (tab2 == std::string_view::npos || !ReadShippedSize(row.substr(0, tab1), entry.size)) {
            why = "damaged: line " + std::to_string(line) + " is not a size, hash and path";
            return false;
        }
        entry.hash = std::string(row.substr(tab1 + 1, tab2 - tab1 - 1));
        const std::string path(row.substr(tab2 + 1));
        // The emplace comes last, after the hash and path have passed, and fails on a path already
        // listed, so a duplicate refuses the list instead of one entry quietly winning.
        if (entry.hash.size() != 2 * kShippedHashBytes || !IsShippedHex(entry.hash) || !IsShippedPath(path) ||
            !files.emplace(path, std::move(entry)).second) {
            why = "damaged: line " + std::to_string(line) + " is not a size, hash and path";
            return false;
        }
    }
    // An empty map means "no list loaded" to the checks, so accepting an empty list would silently
    // turn them off.
    if (files.empty()) {
        why = "empty";
        return false;
    }
    return true;
}

bool LoadShippedList(std::string& why)
{
    // Dropped first, so a load that fails leaves no older list in force.
    ForgetShippedList();
    std::string text;
    if (std::string reason; !ReadRegularFile(kShippedListFile, text, kMaxTextFileBytes, &reason)) {
        why = std::string("the list of shipped files ") + kShippedListFile +
              (PathEntryExists(kShippedListFile) ? " cannot be read (" + reason + ")" : std::string(" is missing"));
        return false;
    }
    std::map<std::string, ShippedEntry> files;
    if (std::string problem; !ParseShippedList(text, files, problem)) {
        why = std::string("the list of shipped files ") + kShippedListFile + " is " + problem;
        return false;
    }
    std::error_code error;
    fs::path root = fs::current_path(error);
    if (error) {
        why = "the game directory cannot be named";
        return false;
    }
    // The state changes only here, once reading, parsing and naming the directory have succeeded.
    // The root is normalized because ShippedKeyOf compares it with normalized paths.
    ShippedListState& list = ShippedListOf();
    const std::lock_guard<std::mutex> guard(list.lock);
    list.root = root.lexically_normal();
    list.files = std::move(files);
    return true;
}

void ForgetShippedList()
{
    ShippedListState& list = ShippedListOf();
    const std::lock_guard<std::mutex> guard(list.lock);
    // Refusals and files found whole are verdicts of this list, so they go with it; otherwise
    // CheckShippedBytesOnce would skip hashing on the word of an older list.
    list.root.clear();
    list.files.clear();
    list.refused.clear();
    list.whole.clear();
}

bool CheckShippedBytesOnce(std::string_view path, const void* data, std::size_t size)
{
    {
        // The inner block ends the guard before CheckShippedBytes, which locks the same mutex;
        // held across that call, it would deadlock. Two threads may therefore both hash a path the
        // first time, with the same outcome.
        ShippedListState& list = ShippedListOf();
        const std::lock_guard<std::mutex> guard(list.lock);
        if (list.files.empty() || list.whole.contains(std::string(path))) {
            return true;
        }
    }
    if (!CheckShippedBytes(path, data, size)) {
        return false;
    }
    ShippedListState& list = ShippedListOf();
    const std::lock_guard<std::mutex> guard(list.lock);
    // Only a pass is remembered, so a path that failed is hashed again next time.
    list.whole.insert(std::string(path));
    return true;
}

bool CheckShippedBytes(std::string_view path, const void* data, std::size_t size)
{
    ShippedEntry entry;
    if (!FindShippedEntry(path, entry)) {
        return true;
    }
    const std::string why = ShippedDifference(entry, size, ShippedHash(data, size));
    // Stored even when empty, which clears an earlier refusal, and before the report, so
    // ShippedDamage already knows the reason by then.
    SetShippedRefused(path, why);
    if (why.empty()) {
        return true;
    }
    ReportLoadFailure(kShippedFilesReporter, path, FromUtf8(why));
    return false;
}

bool CheckShippedSize(std::string_view path, std::uint64_t size, std::string& why)
{
    ShippedEntry entry;
    // A matching size leaves an earlier refusal in place, since the bytes have not been looked at.
    if (!FindShippedEntry(path, entry) || size == entry.size) {
        return true;
    }
    why = ShippedDifference(entry, size, {});
    SetShippedRefused(path, why);
    ReportLoadFailure(kShippedFilesReporter, path, FromUtf8(why));
    return false;
}

namespace {

// Hashes the `size` bytes `read` hands in turn and says how they differ from
// the listed ones; empty when they do not.
std::string JudgeShippedBytes(const ShippedEntry& entry, std::uint64_t size, const ShippedReader& read)
{
    if (size != entry.size) {
        return ShippedDifference(entry, size, {});
    }
    // Hashing in pieces gives the same result as ShippedHash in one call, provided the output
    // length and the absent key are the same in both.
    crypto_generichash_state state;
    crypto_generichash_init(&state, nullptr, 0, kShippedHashBytes);
    constexpr std::size_t kBlock = std::size_t{1} << 16;
    const std::unique_ptr<unsigned char[]> buffer(new unsigned char[kBlock]);
    for (std::uint64_t offset = 0; offset < size;) {
        // A file of 150,000 bytes is read as 65,536, 65,536 and 18,928. An empty file skips the
        // loop and is judged by the hash of no bytes.
        const auto count = static_cast<std::size_t>(std::min<std::uint64_t>(kBlock, size - offset));
        if (!read(offset, buffer.get(), count)) {
            return "damaged: it cannot be read whole";
        }
        crypto_generichash_update(&state, buffer.get(), count);
        offset += count;
    }
    unsigned char hash[kShippedHashBytes];
    crypto_generichash_final(&state, hash, sizeof hash);
    return ShippedDifference(entry, size, ShippedHex(hash));
}

// Keeps and reports what the list found of `path` (nothing: it is whole).
bool SettleShippedFinding(std::string_view path, const std::string& problem)
{
    SetShippedRefused(path, problem);
    if (problem.empty()) {
        return true;
    }
    ReportLoadFailure(kShippedFilesReporter, path, FromUtf8(problem));
    return false;
}

// The bytes of an open descriptor, wherever its name now leads.
bool ReadShippedDescriptor(int fd, std::uint64_t offset, void* into, std::size_t count)
{
    auto* bytes = static_cast<unsigned char*>(into);
    while (count > 0) {
        // pread leaves the descriptor's own position alone, so its holder can go on reading where
        // it was. It may return fewer bytes than asked, hence the loop; 0 means the file ended
        // before the size it was said to have.
        const ssize_t got = ::pread(fd, bytes, count, static_cast<off_t>(offset));
        if (got < 0 && errno == EINTR) {
            continue;
        }
        if (got <= 0) {
            return false;
        }
        bytes += got;
        offset += static_cast<std::uint64_t>(got);
        count -= static_cast<std::size_t>(got);
    }
    return true;
}

std::string JudgeShippedDescriptor(const ShippedEntry& entry, int fd)
{
    struct stat info {};
    if (::fstat(fd, &info) != 0) {
        return "damaged: it cannot be read whole";
    }
    // The size comes from the descriptor, like the bytes, so both describe one file even if the
    // name is replaced meanwhile. A negative size is taken as 0 rather than turning into a huge
    // unsigned one.
    return JudgeShippedBytes(entry, static_cast<std::uint64_t>(std::max<off_t>(info.st_size, 0)),
                             [fd](std::uint64_t offset, void* into, std::size_t count) {
                                 return ReadShippedDescriptor(fd, offset, into, count);
                             });
}

// Differs and NotAFile are told apart for the wording: "is cut short: ..." against "cannot be read
// (...)".
enum class eShippedFinding { Whole, Differs, NotAFile };

eShippedFinding FindShippedFileWhole(const std::string& path, std::string& why)
{
    ShippedEntry entry;
    if (!FindShippedEntry(path, entry)) {
        return eShippedFinding::Whole;
    }
    // Opened without waiting on a FIFO, and read no further than the file's
    // size: an endless device in its place is refused, not hashed for ever;
    // one of another size than listed is refused unread.
    std::uint64_t length = 0;
    std::string refused;
    int fd = OpenRegularFile(path, kMaxDataFileBytes, length, refused);
    if (fd < 0) {
        // One missing is its reader's to name; what is no file at all, or a
        // file of another size, is refused here.
        struct stat info {};
        // The failed open gives only a reason in words, so stat on the name decides which case
        // this is.
        if (::stat(path.c_str(), &info) != 0) {
            return eShippedFinding::Whole;
        }
        const auto size = static_cast<std::uint64_t>(std::max<off_t>(info.st_size, 0));
        if (S_ISREG(info.st_mode) && size != entry.size) {
            why = ShippedDifference(entry, size, {});
            SetShippedRefused(path, why);
            return eShippedFinding::Differs;
        }
        // A file of the listed size where a moment ago none would open is
        // hashed too, never passed unread.
        if (S_ISREG(info.st_mode)) {
            fd = OpenRegularFile(path, kMaxDataFileBytes, length, refused);
        }
        // Reached with no descriptor when the name leads to something other than a regular file,
        // or when the second attempt failed too.
        if (fd < 0) {
            SetShippedRefused(path, refused);
            ReportLoadFailure(kShippedFilesReporter, std::string_view(path), FromUtf8(refused));
            why = refused;
            return eShippedFinding::NotAFile;
        }
    }
    const std::string problem = JudgeShippedDescriptor(entry, fd);
    ::close(fd);
    if (SettleShippedFinding(path, problem)) {
        return eShippedFinding::Whole;
    }
    why = problem;
    return eShippedFinding::Differs;
}

// A finding said of the file in one sentence.
std::string SayShippedFinding(const std::string& path, const std::string& problem)
{
    // Works because the findings start with "cut short:" or "damaged:", giving "DB/server.db is
    // cut short: 10 of its 20 bytes".
    return path + " is " + problem;
}

} // namespace

bool CheckShippedHeldFile(const std::string& path, std::optional<std::uint64_t> size, const ShippedReader& read,
                          std::string& said)
{
    ShippedEntry entry;
    if (!FindShippedEntry(path, entry)) {
        return true;
    }
    // Without a size `read` is not called at all.
    const std::string problem =
        size.has_value() ? JudgeShippedBytes(entry, *size, read) : std::string("damaged: it cannot be read whole");
    if (SettleShippedFinding(path, problem)) {
        return true;
    }
    said = SayShippedFinding(path, problem);
    return false;
}

bool CheckShippedDescriptor(const std::string& path, int fd, std::string& said)
{
    ShippedEntry entry;
    if (!FindShippedEntry(path, entry)) {
        return true;
    }
    // The descriptor stays the caller's: it is neither closed nor moved here.
    const std::string problem = JudgeShippedDescriptor(entry, fd);
    if (SettleShippedFinding(path, problem)) {
        return true;
    }
    said = SayShippedFinding(path, problem);
    return false;
}

bool CheckShippedFile(const std::string& path, std::string* why)
{
    std::string problem;
    if (FindShippedFileWhole(path, problem) == eShippedFinding::Whole) {
        return true;
    }
    if (why != nullptr) {
        *why = std::move(problem);
    }
    return false;
}

bool CheckShippedFileSaying(const std::string& path, std::string& said)
{
    std::string problem;
    switch (FindShippedFileWhole(path, problem)) {
    case eShippedFinding::Whole:
        return true;
    case eShippedFinding::Differs:
        said = SayShippedFinding(path, problem);
        return false;
    case eShippedFinding::NotAFile:
        said = path + " cannot be read (" + problem + ")";
        return false;
    }
    return false;
}

std::u16string ShippedDamage(std::u16string_view path)
{
    ShippedListState& list = ShippedListOf();
    const std::lock_guard<std::mutex> guard(list.lock);
    // The path must be spelled as it was when it was checked; it is not normalized first. The
    // reason is returned as a copy, made while the lock is held.
    const auto found = list.refused.find(std::u16string(path));
    return found == list.refused.end() ? std::u16string() : found->second;
}

} // namespace Lumra
