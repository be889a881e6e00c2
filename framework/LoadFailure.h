#pragma once

#include <string>
#include <string_view>

namespace Lumra {

// A file that did not load, as its loader reported it.
struct LoadFailure {
    std::u16string path;
    std::u16string reason;
};

// Every loader (sprites, pictures, atlases, layouts, fonts, sounds, puppets,
// scripts) reports a file that does not load here: one failure line in the
// game's log naming who read it, the path and the reader's reason. The last
// one is kept, so whoever must tell the player which file stopped a screen
// can name it.
void ReportLoadFailure(std::u16string_view who, std::u16string_view path, std::u16string_view reason);
void ReportLoadFailure(std::u16string_view who, std::string_view path, std::u16string_view reason);
// Empty path: nothing failed since the last ClearLoadFailure.
const LoadFailure& LastLoadFailure();
void ClearLoadFailure();

// The failure names a file that is there: damaged rather than missing.
bool IsDamagedFile(const LoadFailure& failure);

// A file that failed, remembered (with the game directory it was read in)
// until the player enters another screen: a caller that would meet it again
// every frame reads and logs it once per screen.
void RememberLoadFailure(const LoadFailure& failure);
// True when `path` failed since the last screen entry; it is then the last
// failure again, with no new log line.
bool RecallLoadFailure(std::u16string_view path);
// A screen is entered: every file may be tried again.
void ForgetLoadFailures();

// While one lives, loads on its thread report nothing: work done ahead on a
// worker thread, whose failures are met and reported again where the file is
// used.
class cQuietLoadFailures {
public:
    cQuietLoadFailures();
    ~cQuietLoadFailures();
    cQuietLoadFailures(const cQuietLoadFailures&) = delete;
    cQuietLoadFailures& operator=(const cQuietLoadFailures&) = delete;

private:
    bool m_wasQuiet;
};

} // namespace Lumra
