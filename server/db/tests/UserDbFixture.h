#pragma once

#include "server/testkit/UserDbFixture.h"
