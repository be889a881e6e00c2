/*
 * Checks that 3 and 1 pack into 0x30001, a half-word apiece.
 */
#include "server/user/BattleCmd.h"

#include <gtest/gtest.h>

namespace Lumra {
TEST(BattleSmoke, Builds) { EXPECT_EQ(SkillTarget(3, 1), 0x30001u); }
}
