/*
 * Checks that KeepSoftwareGlOnTheDrawingThread sets LP_NUM_THREADS to "0" when the variable is
 * absent and leaves a count that is already there alone.
 */
#include "platform/GLSurface.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <optional>
#include <string>

namespace Lumra {
namespace {

// The variable as it stood before the test, put back after it.
class GLSurfaceSoftwareThreadsTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // The text is copied, because the pointer getenv returns may no longer hold once setenv
        // runs.
        if (const char* value = std::getenv("LP_NUM_THREADS")) {
            m_saved = value;
        }
    }
    void TearDown() override
    {
        if (m_saved) {
            setenv("LP_NUM_THREADS", m_saved->c_str(), 1);
        } else {
            // A variable that was absent is removed, not emptied: getenv tells the two apart.
            unsetenv("LP_NUM_THREADS");
        }
    }

private:
    std::optional<std::string> m_saved;
};

TEST_F(GLSurfaceSoftwareThreadsTest, AsksForTheDrawingThreadUnlessThePlayerChoseACount)
{
    unsetenv("LP_NUM_THREADS");
    KeepSoftwareGlOnTheDrawingThread();
    ASSERT_NE(std::getenv("LP_NUM_THREADS"), nullptr);
    EXPECT_STREQ(std::getenv("LP_NUM_THREADS"), "0");

    setenv("LP_NUM_THREADS", "3", 1);
    KeepSoftwareGlOnTheDrawingThread();
    EXPECT_STREQ(std::getenv("LP_NUM_THREADS"), "3");
}

} // namespace
} // namespace Lumra
