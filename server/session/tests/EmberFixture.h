#pragma once

#include "server/session/tests/LoadedCharacterFixture.h"

#include <cstdint>

namespace Lumra::TestKit {

// "Ember" in slot 0 of her account, loaded, for requests whose refusals carry
// nothing but their code.
class cEmberTest : public cLoadedCharacterTest {
protected:
    cEmberTest() : cLoadedCharacterTest(u"Ember", 0) {}

    // The request is refused with `code` and nothing after it.
    void ExpectFailure(const cStdPacket& request, std::uint32_t code)
    {
        std::uint8_t result = 0xFF;
        cStdPacket reply = Exchange(request, result);
        EXPECT_EQ(result, kReplyFailure);
        std::uint32_t got = 0;
        reply.ReadU32(got);
        EXPECT_EQ(got, code);
        EXPECT_EQ(reply.Remaining(), 0u);
    }
};

} // namespace Lumra::TestKit
