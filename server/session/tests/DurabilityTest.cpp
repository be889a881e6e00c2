// Acknowledged writes survive a killed process: a child makes writes through
// real requests (new accounts and deck selections on a loaded character) and
// reports each acknowledged one over a pipe; the parent kills it at random
// moments and checks that the user database is intact and holds them all.

#include "framework/GameDatabases.h"
#include "framework/SQLite.h"
#include "framework/SingleTone.h"
#include "gamedata/GameManager.h"
#include "server/db/DBAccess.h"
#include "server/testkit/LoadedCharacterFixture.h"

#include <gtest/gtest.h>

#include <poll.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstring>
#include <random>
#include <string>

namespace Lumra {
namespace {

// Deck ids the content defines; selections cycle through them.
constexpr std::uint16_t kDecks[] = {0, 1, 2};

// Step i of round r: even steps make account "w<r>x<i>", odd steps select a deck.
std::u16string AccountName(int round, int step)
{
    const std::string name = "w" + std::to_string(round) + "x" + std::to_string(step);
    return std::u16string(name.begin(), name.end());
}

std::uint16_t DeckOfStep(int step)
{
    return kDecks[(step / 2) % std::size(kDecks)];
}

struct Ack {
    std::int32_t round;
    std::int32_t step;
};
// Sent once the writer has loaded the character.
constexpr std::int32_t kReady = -1;

class Durability : public TestKit::cLoadedCharacterTest {
protected:
    Durability() : cLoadedCharacterTest(u"Ember", 0) {}

    // The child: its own connections, login and load, then writes until killed.
    [[noreturn]] void Writer(int fd, int round)
    {
        GetClientSocket()->SetReceiveCallback(nullptr, nullptr);
        if (!DB::OpenDatabases()) {
            _exit(2);
        }
        cSingleTone<cGameManager>::GetInstance()->SetDatabases(GetGameDB(), GetUserDB());
        GetVirtualNetwork()->Clear();
        GetClientSocket()->SetReceiveCallback(&Durability::Collect, this);
        session = std::make_unique<cBrisaleSession>();
        session->OnConnect();
        GetClientSocket()->Update();
        cStdPacket login(6);
        login.WriteWString(u"ada").WriteWString(u"hunter22");
        cStdPacket load(10);
        load.WriteU32(account).WriteU16(0).WriteU16(0);
        if (!Succeeds(login) || !Succeeds(load)) {
            _exit(3);
        }
        const Ack ready{round, kReady};
        if (write(fd, &ready, sizeof ready) != static_cast<ssize_t>(sizeof ready)) {
            _exit(5);
        }
        for (int step = 0; step < 100000; ++step) {
            cStdPacket request(16);
            if (step % 2 == 0) {
                request = cStdPacket(2);
                request.WriteWString(AccountName(round, step)).WriteWString(u"password");
            } else {
                request.WriteU16(DeckOfStep(step));
            }
            if (!Succeeds(request)) {
                _exit(4);
            }
            const Ack ack{round, step};
            if (write(fd, &ack, sizeof ack) != static_cast<ssize_t>(sizeof ack)) {
                _exit(5);
            }
        }
        pause();
        _exit(6);
    }

    bool Succeeds(const cStdPacket& request)
    {
        replies.clear();
        GetClientSocket()->Send(request);
        for (int i = 0; i < 8 && replies.empty(); ++i) {
            session->Update();
            GetClientSocket()->Update();
        }
        return replies.size() == 1 && replies[0] == 1;
    }

    static int Collect(cStdPacket& packet, void* self)
    {
        std::uint8_t result = 0;
        packet.ReadU8(result);
        static_cast<Durability*>(self)->replies.push_back(result);
        return 1;
    }

    std::vector<std::uint8_t> replies;

    // Forks the writer of `round` and kills it at a random moment, keeping
    // the acknowledgements it sent. Most kills land a random moment after the
    // writer is ready; every fourth lands a random moment after the start,
    // often during start-up.
    void KillWriterAtRandom(int round, std::minstd_rand& random, std::vector<char>& bytes)
    {
        int fds[2];
        ASSERT_EQ(pipe(fds), 0);
        const pid_t child = fork();
        ASSERT_GE(child, 0);
        if (child == 0) {
            close(fds[0]);
            Writer(fds[1], round);
        }
        close(fds[1]);

        // Read acknowledgements until the moment of the kill, then what is left.
        auto drain = [&](int timeoutMs) {
            pollfd p{fds[0], POLLIN, 0};
            if (poll(&p, 1, timeoutMs) <= 0) {
                return false;
            }
            char buffer[4096];
            const ssize_t got = read(fds[0], buffer, sizeof buffer);
            if (got <= 0) {
                return false;
            }
            bytes.insert(bytes.end(), buffer, buffer + got);
            return true;
        };
        const auto start = std::chrono::steady_clock::now();
        if (round % 4 != 3) {
            while (bytes.size() < sizeof(Ack) && std::chrono::steady_clock::now() - start < std::chrono::seconds(30)) {
                drain(100);
            }
        }
        const auto killAt = std::chrono::steady_clock::now() + std::chrono::milliseconds(random() % 100);
        while (std::chrono::steady_clock::now() < killAt) {
            const auto left =
                std::chrono::duration_cast<std::chrono::milliseconds>(killAt - std::chrono::steady_clock::now());
            drain(static_cast<int>(std::max<long long>(left.count(), 0)));
        }
        ASSERT_EQ(kill(child, SIGKILL), 0);
        int status = 0;
        ASSERT_EQ(waitpid(child, &status, 0), child);
        ASSERT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL)
            << "the writer stopped on its own, exit code " << (WIFEXITED(status) ? WEXITSTATUS(status) : -1);
        while (drain(0)) {
        }
        close(fds[0]);
    }

    // The round's acknowledgements, in order; `lastStep` is the last one's
    // step (-1 for none).
    void TakeAcknowledgements(int round, const std::vector<char>& bytes, int& lastStep)
    {
        ASSERT_EQ(bytes.size() % sizeof(Ack), 0u);
        for (std::size_t at = 0; at < bytes.size(); at += sizeof(Ack)) {
            Ack ack;
            std::memcpy(&ack, bytes.data() + at, sizeof ack);
            ASSERT_EQ(ack.round, round);
            if (ack.step == kReady) {
                continue;
            }
            ASSERT_EQ(ack.step, lastStep + 1);
            lastStep = ack.step;
            acked.push_back(ack);
            if (ack.step % 2 == 1) {
                lastDeck = DeckOfStep(ack.step);
                deckAcked = true;
            }
        }
    }

    // The database after the crash, opened the way the game opens it: intact,
    // with every acknowledged account and the last acknowledged deck.
    void CheckDatabaseAfterCrash(int round, int lastStep)
    {
        cSQLite db;
        ASSERT_TRUE(db.Open("DB/user.db", cSQL::kReadWrite)) << db.LastError();
        cSQLStatement check;
        ASSERT_TRUE(db.Prepare("pragma integrity_check", check));
        ASSERT_EQ(check.Step(), cSQLStatement::kRow);
        EXPECT_STREQ(check.ColumnText(0), "ok") << "round " << round;
        check.Finalize();

        for (const Ack& ack : acked) {
            if (ack.step % 2 != 0) {
                continue;
            }
            cSQLStatement st;
            ASSERT_TRUE(db.Prepare("select count(*) from user_info where user_id = ?1", st));
            st.Bind(1, AccountName(ack.round, ack.step));
            ASSERT_EQ(st.Step(), cSQLStatement::kRow);
            EXPECT_EQ(st.ColumnInt(0), 1) << "account of round " << ack.round << " step " << ack.step;
        }
        // The stored deck is the last acknowledged one, or the one whose
        // request was in flight when the writer died.
        cSQLStatement deck;
        ASSERT_TRUE(db.Prepare("select sel_deck_id from pc_info where user_id = ?1 and server_num = 0 and "
                               "char_slot_num = 0",
                               deck));
        deck.Bind(1, account);
        ASSERT_EQ(deck.Step(), cSQLStatement::kRow);
        const int stored = deck.ColumnInt(0);
        const int next = lastStep + 1;
        const bool inFlight = next % 2 == 1 && stored == DeckOfStep(next);
        EXPECT_TRUE(stored == lastDeck || inFlight)
            << "round " << round << ": stored deck " << stored << ", last acknowledged " << lastDeck;
        lastDeck = static_cast<std::uint16_t>(stored); // an unacknowledged one may have landed
        deck.Finalize();
        ASSERT_TRUE(db.Close());
    }

    // What the writers acknowledged over all rounds.
    std::vector<Ack> acked;
    std::uint16_t lastDeck = 0; // a new character's selection
    bool deckAcked = false;
};

TEST_F(Durability, KilledWriterLosesNoAcknowledgedWrite)
{
    // No connection may be carried across fork.
    session.reset();
    user = nullptr;
    GetUserManager()->Release();
    DB::CloseDatabases();

    const unsigned seed = std::random_device{}();
    SCOPED_TRACE("seed " + std::to_string(seed));
    std::minstd_rand random(seed);
    constexpr int kKills = 20;

    for (int round = 0; round < kKills; ++round) {
        std::vector<char> bytes;
        ASSERT_NO_FATAL_FAILURE(KillWriterAtRandom(round, random, bytes));
        int lastStep = -1;
        ASSERT_NO_FATAL_FAILURE(TakeAcknowledgements(round, bytes, lastStep));
        ASSERT_NO_FATAL_FAILURE(CheckDatabaseAfterCrash(round, lastStep));
        if (HasFailure()) {
            break;
        }
    }
    // The kills landed while writes were being made, not only during start-up
    // (a busy machine acknowledges fewer writes a round, so only a quarter is
    // asked).
    EXPECT_GT(acked.size(), static_cast<std::size_t>(kKills / 4));
    EXPECT_TRUE(deckAcked);
}

} // namespace
} // namespace Lumra
