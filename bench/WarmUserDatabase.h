#pragma once

// A user database grown to the size the game is measured at, filled through
// the server's own requests and database functions, with the first
// character logged in and loaded on a live session. Request benchmarks run
// on it; each one starts from the database as it was built.

#include "framework/StdPacket.h"

#include <benchmark/benchmark.h>

#include <chrono>
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

namespace Lumra {
class cBrisaleSession;
class cBrisaleUser;
} // namespace Lumra

namespace Lumra::Bench {

// One character of the warm database: its account and its key (server 0, slot 0).
struct WarmCharacter {
    std::u16string login;
    std::u16string name;
    std::uint32_t account = 0;
};

// What the database holds, counted from its rows.
struct WarmTotals {
    std::uint64_t characters = 0;
    std::uint64_t dragons = 0;
    std::uint64_t item_rows = 0;      // generated items, each one unit
    std::uint64_t inventory_rows = 0; // item_slot rows (count 1 each; a stack is several)
    std::uint64_t mails = 0;
    std::uint64_t exchange_posts = 0;
    std::uint64_t friends = 0;
};

class cWarmUserDatabase {
public:
    static constexpr std::size_t kCharacters = 24;
    // Every account's password.
    static constexpr std::u16string_view kPassword = u"hunter22";

    // The warm database, built on the first call (in a game directory of
    // copies of the built content, made the working directory for the rest
    // of the process). Every call puts the user database back as it was
    // built, opens it, logs the measured character in and loads it, and reads
    // every table once so its pages are cached. Null when that failed;
    // `error` says why.
    static cWarmUserDatabase* Fresh(std::string* error = nullptr);
    // Fresh for a benchmark: null, with the benchmark skipped for the reason,
    // when it failed.
    static cWarmUserDatabase* FreshOrSkip(benchmark::State& state);

    // The live session and the loaded character (the measured one unless
    // SwitchTo chose another).
    cBrisaleSession& Session() { return *m_session; }
    cBrisaleUser& User();
    // Characters()[0] is the measured character: every bound of a character
    // reached (64 dragons, 8 habitats, 8 inventory pages with every position
    // taken), gold and cash to spend, mail from every other character, ten of
    // them its friends.
    const std::vector<WarmCharacter>& Characters() const { return m_characters; }
    const WarmCharacter& Measured() const { return m_characters.front(); }
    WarmTotals Totals() const;

    // Sends the request through the in-process network and runs the session
    // until the reply has arrived. False when no single reply came.
    bool Exchange(const cStdPacket& request, cStdPacket& reply);
    // One frame of the game without a request (the session's quiet-frame
    // housekeeping runs): between two requests the game draws at least one.
    void IdleFrame();
    // The same, true only for a success reply; `reply` is then positioned
    // after the success byte, otherwise `why` tells the refusal.
    bool Succeeds(const cStdPacket& request, cStdPacket& reply, std::string* why = nullptr);
    template <typename M> static cStdPacket Request(const M& message)
    {
        cStdPacket packet(M::kId);
        message.Write(packet);
        return packet;
    }

    // Logs in as the character and loads it (another character of the
    // database acting on the measured one). False when a request failed.
    bool SwitchTo(std::size_t index);

private:
    cWarmUserDatabase() = default;
    bool Build(std::string& error);
    bool Open(std::string& error);
    void Close();
    bool FillCharacter(std::size_t index, std::string& error);
    bool Connect(std::string& error);
    static int OnReceive(cStdPacket& packet, void* self);

    std::string m_dir;
    std::vector<WarmCharacter> m_characters;
    cBrisaleSession* m_session = nullptr;
    std::vector<cStdPacket> m_received;
    bool m_built = false;
};

// Times requests one per iteration for a benchmark that runs with
// UseManualTime(): only the request, from sending it to its reply (commit
// included), counts. Reports the median and the 99th percentile of the
// iterations in microseconds as the counters "median_us" and "p99_us", and
// the median and 99th percentile of the thread's CPU time per request as
// "median_cpu_us" and "p99_cpu_us"
// (wall time less the waits for a core on a loaded machine). Also counts the
// statements each request runs on the user database ("statements"), the
// log pages its commit writes ("log_pages", from the bytes written), the read
// calls it makes ("reads": pages not in SQLite's cache) and how
// many of them were prepared for it rather than kept ("prepared"); with
// WYRM_BENCH_SQL_TRACE set, one request's statements are printed with their
// times.
class cRequestTimer {
public:
    // Enough iterations that the 99th percentile is not simply the slowest one.
    static constexpr benchmark::IterationCount kIterations = 200;

    cRequestTimer(benchmark::State& state, cWarmUserDatabase& db) : m_state(state), m_db(db) {}
    ~cRequestTimer();
    cRequestTimer(const cRequestTimer&) = delete;
    cRequestTimer& operator=(const cRequestTimer&) = delete;

    // One timed request. A refusal or a missing reply stops the benchmark
    // with the reason (a benchmark of a refusal measures the wrong thing).
    bool Timed(const cStdPacket& request, cStdPacket* reply = nullptr);
    // Stops the benchmark with the reason (a failed preparation).
    bool Stop(const std::string& why);

private:
    benchmark::State& m_state;
    cWarmUserDatabase& m_db;
    std::vector<double> m_seconds;
    std::vector<double> m_cpuSeconds;
    bool m_failed = false;

public:
    // What the statement trace gathers while a request runs.
    struct Trace {
        std::uint64_t statements = 0;
        std::uint64_t prepared = 0;
        bool print = false;
        std::chrono::steady_clock::time_point started;
        std::vector<std::string> texts; // the printed statements
    };

private:
    Trace m_trace;
    std::uint64_t m_statements = 0;
    std::uint64_t m_prepared = 0;
    std::uint64_t m_bytesWritten = 0;
    std::uint64_t m_reads = 0;
    bool m_printTrace = false;
};

} // namespace Lumra::Bench
