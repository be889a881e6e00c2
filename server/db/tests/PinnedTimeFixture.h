#pragma once

#include "server/testkit/UserDbFixture.h"

#include "server/db/DBClock.h"

#include <cstdlib>
#include <ctime>
#include <optional>
#include <string>

namespace Lumra::TestKit {

// The user database fixture with local time on UTC and SQL's "now" pinned to
// Wednesday 2024-03-13 12:00:00, so time windows are the same on every run.
class cPinnedTimeTest : public cUserDbTest {
protected:
    static constexpr long long kNow = 1710331200;

    void SetUp() override
    {
        if (const char* tz = std::getenv("TZ")) {
            m_oldTz = tz;
        }
        setenv("TZ", "UTC0", 1);
        tzset();
        DB::SetSqlNow(kNow);
        cUserDbTest::SetUp();
    }

    void TearDown() override
    {
        cUserDbTest::TearDown();
        DB::SetSqlNow(std::nullopt);
        if (m_oldTz) {
            setenv("TZ", m_oldTz->c_str(), 1);
        } else {
            unsetenv("TZ");
        }
        tzset();
    }

    // A local time text `secondsAgo` before the pinned now (negative: after it).
    static std::string Ago(long long secondsAgo)
    {
        return "datetime(" + std::to_string(kNow - secondsAgo) + ", 'unixepoch', 'localtime')";
    }

    // A character with its name and an assistant.
    void AddCharacter(unsigned user, unsigned server, unsigned slot, const std::string& name, unsigned level = 1,
                      int points = 0, unsigned assistantId = 0)
    {
        Exec("insert into pc_info(user_id, server_num, char_slot_num, char_name) values(" + std::to_string(user) + "," +
             std::to_string(server) + "," + std::to_string(slot) + ",'" + name + "');");
        Exec("insert into assistant_info(user_id, pc_server_num, pc_char_slot_num, id, level, arena_point) values(" +
             std::to_string(user) + "," + std::to_string(server) + "," + std::to_string(slot) + "," +
             std::to_string(assistantId) + "," + std::to_string(level) + "," + std::to_string(points) + ");");
    }

    std::optional<std::string> m_oldTz;
};

} // namespace Lumra::TestKit
