// The key screen against the plain search it stands in for: whether any key
// occurs in the line (case folded or not), on lines of every length around the
// sixteen-byte steps, with keys at the ends, across steps and half there.
#include "readers/key_screen.hpp"

#include <gtest/gtest.h>

#include <algorithm>
#include <random>
#include <string>
#include <vector>

#include "readers/output_text.hpp"

namespace {

using x2q::KeyScreen;

bool brute_force(std::string_view line, const std::vector<std::string_view>& keys, bool fold) {
  const std::string l = fold ? x2q::lower_case(line) : std::string(line);
  return std::any_of(keys.begin(), keys.end(), [&](std::string_view k) { return l.find(k) != std::string::npos; });
}

// Random lines built from pieces of the keys, their neighbours and filler, so
// that whole keys, cut keys and near misses land at every offset.
TEST(KeyScreen, AgreesWithThePlainSearch) {
  const std::vector<std::string_view> scan_keys = {
      " Link1:", "Input orientation:", "EUMP2 =", "on scan point", "Optimization completed", " E2(", "Z"};
  const std::vector<std::string_view> folded_keys = {"total energy =", "multiplicity           mult", "> !",
                                                     "final energy:", "$molecule"};
  struct Case {
    const std::vector<std::string_view>* keys;
    const char* anchors;
    bool fold;
  };
  const Case cases[] = {{&scan_keys, "zyM(:pZ", false}, {&folded_keys, "y!$", true}};
  std::mt19937 rng(12345);
  for (const Case& c : cases) {
    const KeyScreen screen(*c.keys, c.anchors, c.fold);
    std::vector<std::string> pieces = {" ", "  ", "\t", "0.125", "ab", "pa", "n:", "y", "Y", ":", "p", "!", "\xff"};
    for (std::string_view k : *c.keys) {
      pieces.emplace_back(k);
      pieces.emplace_back(k.substr(0, k.size() - 1));
      pieces.emplace_back(k.substr(1));
      if (c.fold) pieces.push_back(x2q::upper_case(k));
    }
    int hits = 0;
    for (int trial = 0; trial < 20000; ++trial) {
      std::string line;
      const int n = static_cast<int>(rng() % 12);
      for (int k = 0; k < n; ++k) line += pieces[rng() % pieces.size()];
      if (rng() % 4 == 0) line.resize(rng() % (line.size() + 1));
      const bool expected = brute_force(line, *c.keys, c.fold);
      hits += expected;
      ASSERT_EQ(screen.any_in(line), expected) << "line '" << line << "'";
    }
    // Both answers are common, so both sides were tried.
    EXPECT_GT(hits, 2000);
    EXPECT_LT(hits, 18000);
  }
}

TEST(KeyScreen, KeysAtEveryOffsetOfEveryLength) {
  const std::vector<std::string_view> keys = {"Input orientation:", " SCF Done:"};
  const KeyScreen screen(keys, ":");
  for (std::string_view key : keys)
    for (std::size_t len = key.size(); len < 70; ++len)
      for (std::size_t at = 0; at + key.size() <= len; ++at) {
        std::string line(len, 'x');
        line.replace(at, key.size(), key);
        EXPECT_TRUE(screen.any_in(line)) << line;
        line[at + key.size() / 2] = 'y';  // the key broken in its middle
        EXPECT_FALSE(screen.any_in(line)) << line;
      }
  EXPECT_FALSE(screen.any_in(""));
  EXPECT_FALSE(screen.any_in(":"));
}

TEST(KeyScreen, RefusesKeysItCannotFind) {
  EXPECT_THROW(KeyScreen({"no anchor here"}, ":"), std::logic_error);
  // Nine anchor bytes, or five letters in both cases, are more than it compares.
  EXPECT_THROW(KeyScreen({"a", "b", "c", "d", "e", "f", "g", "h", "i"}, "abcdefghi"), std::logic_error);
  EXPECT_THROW(KeyScreen({"a", "b", "c", "d", "e"}, "abcde", true), std::logic_error);
  EXPECT_NO_THROW(KeyScreen({"abcdefghi"}, "abcdefghi"));  // one key, found through its first anchor only
  EXPECT_NO_THROW(KeyScreen({"Total"}, "t", true));        // folded: either case of a letter
  EXPECT_THROW(KeyScreen({"TOTAL"}, "t"), std::logic_error);
}

}  // namespace
