#pragma once

#include "server/testkit/RequestTestKit.h"

namespace Lumra::TestKit {

// "Ember" in slot 0 of her account, loaded.
class cEmberTest : public cRequestTest {
protected:
    cEmberTest() : cRequestTest(u"Ember", 0) {}
};

} // namespace Lumra::TestKit
