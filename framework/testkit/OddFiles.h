#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

namespace Lumra::TestKit {

// What may stand where the game expects a data file: a FIFO (an open for
// reading waits for a writer), a link to /dev/zero (endless bytes), a folder,
// a socket or a link to one (neither opens at all).
enum class eOddFile { Fifo, DevZeroLink, Folder, Socket, SocketLink };
inline constexpr eOddFile kOddFiles[] = {eOddFile::Fifo, eOddFile::DevZeroLink, eOddFile::Folder, eOddFile::Socket,
                                         eOddFile::SocketLink};

// "a FIFO", "a link to /dev/zero", "a folder", "a socket", "a link to a socket".
const char* OddFileName(eOddFile kind);

// Puts `kind` at `path` in place of whatever was there (its folders made); a
// linked socket is made beside it, at `path` + ".socket".
void PlaceOddFile(const std::string& path, eOddFile kind);

// The bytes this process has read through read(2) so far: a reader that must
// refuse a swollen file unread is held to it by what it read meanwhile.
std::uint64_t BytesReadSoFar();

// Runs `call` and tells whether it returned on its own. Should it wait on
// one of `fifos` (in an open or a read) past a generous grace, the FIFO's far
// end is opened and closed (again and again while the call goes on) so that
// it goes on, and false is returned: a reader that waits fails its test
// instead of hanging it.
bool ReturnsWithoutWaiting(const std::function<void()>& call, const std::vector<std::string>& fifos);

} // namespace Lumra::TestKit
