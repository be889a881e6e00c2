/*
 * Checks in a child process that two singletons are each made once and destroyed at exit, the last
 * made first.
 */
#include "framework/Root.h"
#include "framework/SingleTone.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>

using namespace Lumra;

namespace {

int g_firstMade = 0;
int g_secondMade = 0;

struct First : cRoot {
    First() { ++g_firstMade; }
    // Written to stderr because EXPECT_EXIT matches its pattern against the child's stderr.
    ~First() override { std::fputs("~First\n", stderr); }
};
struct Second : cRoot {
    Second() { ++g_secondMade; }
    ~Second() override { std::fputs("~Second\n", stderr); }
};

} // namespace

TEST(Singleton, ConstructedOnceAndDestroyedInReverseOrderOfFirstUse)
{
    EXPECT_EXIT(
        {
            First* a = cSingleTone<First>::GetInstance();
            Second* b = cSingleTone<Second>::GetInstance();
            if (a != cSingleTone<First>::GetInstance() || b != cSingleTone<Second>::GetInstance() || g_firstMade != 1 ||
                g_secondMade != 1) {
                // _Exit runs no static destructors, so a failed check ends with 3 and prints
                // neither line.
                std::_Exit(3);
            }
            std::exit(0);
        },
        ::testing::ExitedWithCode(0), "~Second\n~First\n");
}
