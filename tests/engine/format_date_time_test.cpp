#include <gtest/gtest.h>
TEST(FormatDateTime, Placeholder) { SUCCEED(); }
