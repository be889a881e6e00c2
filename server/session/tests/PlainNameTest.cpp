/*
 * Checks that IsPlainName accepts quotes and non-Latin letters but refuses a line feed, a carriage
 * return or 0x1A.
 */
#include "server/testkit/UserDbFixture.h"
#include "server/session/BrisaleSession.h"

#include <gtest/gtest.h>

namespace Lumra {
namespace {

class PlainNameTest : public TestKit::cUserDbTest {};

TEST_F(PlainNameTest, NamesThatEscapingWouldChangeAreRefused)
{
    EXPECT_TRUE(cBrisaleSession::IsPlainName(u"Wren"));
    EXPECT_TRUE(cBrisaleSession::IsPlainName(u"O'Hara \"Wyrm\"")); // quotes are bound, not escaped
    EXPECT_TRUE(cBrisaleSession::IsPlainName(u"\u30EA\u30E5\u30A6"));
    // The literal is split because \x1A would otherwise take the b as a further hex digit.
    for (const char16_t* name : {u"a\nb", u"a\rb",
                                 u"a\x1A"
                                 u"b"}) {
        EXPECT_FALSE(cBrisaleSession::IsPlainName(name));
    }
}

} // namespace
} // namespace Lumra
