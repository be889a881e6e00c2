#include <gtest/gtest.h>
TEST(AssistantMenuScreenshot, Placeholder) {}
