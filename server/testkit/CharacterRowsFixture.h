#pragma once

#include "server/testkit/UserDbFixture.h"

#include <cstdint>
#include <initializer_list>
#include <string>
#include <utility>
#include <vector>

namespace Lumra::TestKit {

// The user database with the rows every test of a file starts from, run in
// order once the databases are open.
class cSeededUserDbTest : public cUserDbTest {
protected:
    explicit cSeededUserDbTest(std::vector<std::string> seed = {}) : m_seed(std::move(seed)) {}

    void SetUp() override
    {
        cUserDbTest::SetUp();
        for (const std::string& sql : m_seed) {
            Exec(sql);
        }
    }

private:
    std::vector<std::string> m_seed;
};

// The seeded user database with the one character the file's database
// functions are called for, as (kUser, kServer, kSlot).
template <std::uint32_t User, std::uint16_t Server, std::uint16_t Slot>
class cCharacterRowsTest : public cSeededUserDbTest {
protected:
    using cSeededUserDbTest::cSeededUserDbTest;

    static constexpr std::uint32_t kUser = User;
    static constexpr std::uint16_t kServer = Server;
    static constexpr std::uint16_t kSlot = Slot;
};

} // namespace Lumra::TestKit
