#pragma once

#include "server/testkit/RequestTestKit.h"

#include <cstdint>

namespace Lumra::TestKit {

// The second character's name: quotes and a backslash are stored and sent
// back exactly.
inline constexpr const char16_t* kBea = u"B'e\"a\\";

// "Ember" of account "ada" and "B'e"a\" of account "bea", on one server; the
// session is Ember's when a test starts.
class cTwoAccountTest : public cRequestTest {
protected:
    cTwoAccountTest() : cRequestTest(u"Ember", 0) {}

    void SetUp() override
    {
        cRequestTest::SetUp();
        ember = account;
        SwitchTo(u"bea", kBea, true);
        bea = session->GetAccountId();
        SwitchTo(u"ada", u"Ember", false);
    }

    std::uint32_t ember = 0;
    std::uint32_t bea = 0;
};

} // namespace Lumra::TestKit
