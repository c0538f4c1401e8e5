#include <gtest/gtest.h>
TEST(CopyEngine, Placeholder) { SUCCEED(); }
