#include <gtest/gtest.h>
// Replaced by the text layer's tests.
TEST(Placeholder, Builds) { SUCCEED(); }
