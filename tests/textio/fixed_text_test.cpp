#include "textio/fixed_text.hpp"

#include <gtest/gtest.h>

namespace x2q {
namespace {

TEST(FixedText, AssignmentKeepsTheDeclaredLength) {
  EXPECT_EQ(fixed("WELL", 6), "WELL  ");
  EXPECT_EQ(fixed("WELLS", 4), "WELL");
  EXPECT_EQ(fixed("", 3), "   ");
  EXPECT_EQ(blanks(72).size(), 72u);
}

TEST(FixedText, TrimmedLengthAndComparison) {
  EXPECT_EQ(len_trim(blanks(72)), 0u);
  EXPECT_EQ(len_trim(" a b  "), 4u);
  EXPECT_EQ(trimmed(" a b  "), " a b");
  EXPECT_TRUE(text_equal("TS", "TS  "));
  EXPECT_TRUE(text_equal("", "   "));
  EXPECT_FALSE(text_equal("WELL", "well"));
  EXPECT_FALSE(text_equal("TS", " TS"));
  EXPECT_LT(text_compare("AB", "AB!"), 0);     // the blank that extends AB sorts before '!'
  EXPECT_LT(text_compare("AB\x01", "AB"), 0);  // byte order: 0x01 is below the blank
  EXPECT_LT(text_compare("a", "b"), 0);
}

TEST(FixedText, LeftAdjustmentAndBaseNames) {
  EXPECT_EQ(adjustl("  C2H4 "), "C2H4   ");
  EXPECT_EQ(adjustl("   "), "   ");
  const std::string name = fixed("w1.log", 72);
  EXPECT_EQ(base_name(name), "w1");
  EXPECT_EQ(base_name_trimmed(name), "w1");
  EXPECT_EQ(base_name(fixed("a b .log", 72)), "a b ");  // the prefix keeps its blanks
  EXPECT_EQ(base_name_trimmed(fixed("a b .log", 72)), "a b");
  EXPECT_EQ(base_name(fixed(".log", 72)), "");
  EXPECT_EQ(base_name(fixed("ab", 72)), "");
}

}  // namespace
}  // namespace x2q
