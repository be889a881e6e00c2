/*
 * Walks the whole request id range and checks the route table twice: each route must have a
 * handler, and each route that needs a character must cope with a request without a body. Both
 * tests work from the list that AllRoutes() collects, and the second sends its requests one after
 * another in a single session.
 */
#include "gamedata/PacketIds.h"
#include "server/session/RequestTable.h"
#include "server/testkit/LoadedCharacterFixture.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace Lumra {
namespace {

std::string Narrow(const char16_t* text)
{
    std::string out;
    for (; *text != 0; ++text) {
        // Keeps the low byte of each unit, which is exact for ASCII; the result only serves
        // failure messages.
        out.push_back(static_cast<char>(*text));
    }
    return out;
}

std::vector<const RequestRoute*> AllRoutes()
{
    std::vector<const RequestRoute*> routes;
    // A 16-bit counter would wrap to 0 after 65535; this one can pass any 16-bit last id.
    for (std::uint32_t id = kFirstRequestId; id <= kLastRequestId; ++id) {
        if (const RequestRoute* route = FindRequestRoute(static_cast<std::uint16_t>(id))) {
            routes.push_back(route);
        }
    }
    return routes;
}

TEST(RequestTableWalk, EveryRouteHasItsHandler)
{
    const std::vector<const RequestRoute*> routes = AllRoutes();
    // An empty list would let the loop below pass without checking anything.
    ASSERT_FALSE(routes.empty());
    for (const RequestRoute* route : routes) {
        EXPECT_TRUE(route->handler != nullptr) << Narrow(route->name) << " (" << route->id << ") is not available";
    }
}

// Every request, sent with an empty body to a loaded character, gets its one
// answer and leaves the session able to serve the next one.
class RequestTableWalkSession : public TestKit::cLoadedCharacterTest {
protected:
    RequestTableWalkSession() : cLoadedCharacterTest(u"Walker", 0) {}

    std::vector<cStdPacket> Run(const cStdPacket& request) { return Serve(request, true); }
};

TEST_F(RequestTableWalkSession, EmptyRequestsAreAnsweredAndNeverReportedUnavailable)
{
    for (const RequestRoute* route : AllRoutes()) {
        // Erasing the slot or logging in again would end the walk's session.
        if (route->flags & kRouteWithoutUser) {
            continue;
        }
        const std::string name = Narrow(route->name);
        std::vector<cStdPacket> packets = Run(cStdPacket(route->id));
        // A route without a reply id may stay silent; an error notice is all it may send.
        if (route->reply == 0) {
            for (const cStdPacket& packet : packets) {
                EXPECT_EQ(packet.GetId(), kPacketErrorNotice) << name;
            }
            continue;
        }
        ASSERT_FALSE(packets.empty()) << name << " got no answer";
        cStdPacket& reply = packets.front();
        EXPECT_EQ(reply.GetId(), route->reply) << name;
        std::uint8_t result = 0xFF;
        reply.ReadU8(result);
        EXPECT_FALSE(reply.IsUnderflowed()) << name;
        EXPECT_LE(result, kReplySuccess) << name;
        // The next round needs the character, so a request that drops it ends the walk here.
        ASSERT_NE(session->GetUser(), nullptr) << name << " dropped the character";
    }
}

} // namespace
} // namespace Lumra
