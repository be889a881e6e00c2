/*
 * Keeps two records of files that failed to load: the last failure, and a map of remembered ones
 * that spares callers a repeated read. ReportLoadFailure fills only the first; a failure must go
 * through RememberLoadFailure before RecallLoadFailure can find it, and ForgetLoadFailures empties
 * the map. The map has its own lock, and a flag per thread silences both reports and the updates a
 * recall makes.
 */
#include "framework/LoadFailure.h"

#include "framework/Log.h"
#include "framework/ShippedFiles.h"
#include "framework/SingleTone.h"
#include "framework/Text.h"

#include <filesystem>
#include <map>
#include <mutex>
#include <utility>

namespace Lumra {

namespace {

class cLoadFailureRecord : public cRoot {
public:
    LoadFailure last;
    // Keyed by the game directory and the path; the value is the reason.
    std::map<std::pair<std::string, std::u16string>, std::u16string> remembered;
    std::mutex rememberedLock;
};

// When the working directory cannot be read this gives an empty string instead of throwing.
std::string GameDirectory()
{
    std::error_code error;
    return std::filesystem::current_path(error).string();
}

LoadFailure& Record()
{
    return cSingleTone<cLoadFailureRecord>::GetInstance()->last;
}

thread_local bool t_quiet = false;
// The path the list of shipped files named last on this thread.
thread_local std::u16string t_listNamed;

} // namespace

void ReportLoadFailure(std::u16string_view who, std::u16string_view path, std::u16string_view reason)
{
    if (t_quiet) {
        return;
    }
    // A read the list of shipped files refused is named for what the list
    // found, whoever reports the failed read; the reader's own report right
    // after the list's adds no second line.
    const std::u16string damage = ShippedDamage(path);
    // Compared before t_listNamed changes on the next line. The list's report of a path stores it
    // and logs; the reader's report right after matches, logs nothing and clears it, so a third
    // report would log again.
    const bool again = !damage.empty() && t_listNamed == path;
    t_listNamed = who == kShippedFilesReporter ? std::u16string(path) : std::u16string();
    if (!damage.empty()) {
        reason = damage;
    }
    Record() = {std::u16string(path), std::u16string(reason)};
    if (!again) {
        GetLog()->Write(kLogFail, u"%s, %s does not load: %s", who, path, reason);
    }
}

void ReportLoadFailure(std::u16string_view who, std::string_view path, std::u16string_view reason)
{
    ReportLoadFailure(who, std::u16string_view(FromUtf8(path)), reason);
}

const LoadFailure& LastLoadFailure()
{
    return Record();
}

void ClearLoadFailure()
{
    Record() = {};
}

bool IsDamagedFile(const LoadFailure& failure)
{
    std::error_code error;
    return !failure.path.empty() && std::filesystem::exists(std::filesystem::path(ToUtf8(failure.path)), error);
}

void RememberLoadFailure(const LoadFailure& failure)
{
    if (failure.path.empty()) {
        return;
    }
    cLoadFailureRecord& record = *cSingleTone<cLoadFailureRecord>::GetInstance();
    const std::lock_guard<std::mutex> lock(record.rememberedLock);
    record.remembered[{GameDirectory(), failure.path}] = failure.reason;
}

bool RecallLoadFailure(std::u16string_view path)
{
    cLoadFailureRecord& record = *cSingleTone<cLoadFailureRecord>::GetInstance();
    std::u16string reason;
    {
        const std::lock_guard<std::mutex> lock(record.rememberedLock);
        // With nothing remembered, the working directory need not be looked up.
        if (record.remembered.empty()) {
            return false;
        }
        const auto it = record.remembered.find({GameDirectory(), std::u16string(path)});
        if (it == record.remembered.end()) {
            return false;
        }
        // Copied under the lock, since ForgetLoadFailures may destroy the entry once it is
        // released.
        reason = it->second;
    }
    // A quiet thread still learns that the file failed, but leaves the last failure alone.
    if (!t_quiet) {
        record.last = {std::u16string(path), std::move(reason)};
    }
    return true;
}

void ForgetLoadFailures()
{
    cLoadFailureRecord& record = *cSingleTone<cLoadFailureRecord>::GetInstance();
    const std::lock_guard<std::mutex> lock(record.rememberedLock);
    record.remembered.clear();
}

cQuietLoadFailures::cQuietLoadFailures() : m_wasQuiet(t_quiet)
{
    t_quiet = true;
}

cQuietLoadFailures::~cQuietLoadFailures()
{
    // Puts back the earlier value rather than false, so nested scopes stay quiet until the
    // outermost ends.
    t_quiet = m_wasQuiet;
}

} // namespace Lumra
