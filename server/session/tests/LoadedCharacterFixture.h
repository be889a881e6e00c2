#pragma once

#include "server/testkit/LoadedCharacterFixture.h"
