// The key sieve answers exactly what a search for each key answers: checked
// against that search on lines made to put keys and their pivot bytes at the
// awkward places (ends of the line, overlaps, a NUL inside the line).
#include "readers/key_sieve.hpp"

#include <gtest/gtest.h>

#include <cstdint>
#include <random>
#include <stdexcept>
#include <string>
#include <vector>

namespace {

using x2q::KeySieve;

const std::vector<std::string_view> kKeys = {
    "point group:", "charge =", "==> Input <==", "nergy", "Job finished", "::"};
const char* const kPivots = "=:yJ";

bool any_by_search(const std::string& line) {
  for (const auto k : kKeys)
    if (line.find(k) != std::string::npos) return true;
  return false;
}

TEST(KeySieve, AgreesWithASearchForEachKey) {
  const KeySieve sieve(kKeys, kPivots);
  const std::string cases[] = {
      "",
      "nergy",                       // the whole line
      "  Total Energy = -40.5",      // a pivot with no key around it
      "Total energy",                // the key at the end, its pivot the last byte
      "energ",                       // the key cut by the line's end
      "yJ:=",                        // pivots alone
      "Molecular point group:",      // the pivot is the key's last byte
      "point group; charge=1",       // near misses
      "x charge = 0",                // the pivot inside the key
      "=> Input <== ==> Input <==",  // a false start before the key
      "  @DF-RKS iter   1: -382.5",  // one colon is no key
      "a::b",                        // a key made of pivots
      std::string("ab\0 nergy", 9),  // a NUL inside the line, the key after it
      std::string("nerg\0y", 6),     // a NUL splitting the key
      "Job  finished\tJob finishe",  // near misses with the pivot first
  };
  for (const std::string& l : cases) EXPECT_EQ(sieve.any_in(l), any_by_search(l)) << '"' << l << '"';
}

TEST(KeySieve, AgreesOnRandomLinesOfKeyPieces) {
  const KeySieve sieve(kKeys, kPivots);
  // Pieces of the keys and bytes around them, so that keys form and break at random.
  const std::vector<std::string> pieces = {"point ",
                                           "group",
                                           ":",
                                           "charge",
                                           " =",
                                           "==>",
                                           " Input ",
                                           "<==",
                                           "ne",
                                           "rgy",
                                           "y",
                                           "Job",
                                           " finished",
                                           "=",
                                           " ",
                                           "\t",
                                           std::string(1, '\0'),
                                           "x",
                                           "nergy",
                                           "point group:",
                                           "charge ="};
  std::mt19937 rng(12345);
  int with_key = 0;
  for (int t = 0; t < 20000; ++t) {
    std::string l;
    const int n = static_cast<int>(rng() % 8);
    for (int i = 0; i < n; ++i) l += pieces[rng() % pieces.size()];
    const bool expected = any_by_search(l);
    with_key += expected;
    ASSERT_EQ(sieve.any_in(l), expected) << '"' << l << '"';
  }
  EXPECT_GT(with_key, 1000);  // both answers well represented
  EXPECT_LT(with_key, 19000);
}

// Which keys a line holds, for a sieve of a few: each bit as a search for its key.
TEST(KeySieve, NamesEachKeyTheLineHolds) {
  const KeySieve sieve(kKeys, kPivots);
  // Lines of random cuts of the keys, pivots and blanks, so that keys overlap,
  // repeat and break.
  std::string bytes = std::string(kPivots) + " \t" + std::string(1, '\0');
  std::mt19937 rng(271828);
  int several = 0;
  for (int t = 0; t < 20000; ++t) {
    std::string l;
    for (int i = static_cast<int>(rng() % 10); i > 0; --i) {
      const std::string_view k = kKeys[rng() % kKeys.size()];
      const std::size_t from = rng() % 3 == 0 ? rng() % k.size() : 0;
      l += rng() % 4 == 0 ? std::string(1, bytes[rng() % bytes.size()]) : std::string(k.substr(from));
    }
    std::uint64_t expected = 0;
    for (std::size_t k = 0; k < kKeys.size(); ++k)
      if (l.find(kKeys[k]) != std::string::npos) expected |= std::uint64_t{1} << k;
    several += (expected & (expected - 1)) != 0;
    ASSERT_EQ(sieve.keys_in(l), expected) << '"' << l << '"';
  }
  EXPECT_GT(several, 1000);
  std::vector<std::string> many(65, "k");
  for (std::size_t i = 0; i < many.size(); ++i) many[i] += std::to_string(i);
  EXPECT_THROW(KeySieve(std::vector<std::string_view>(many.begin(), many.end()), "k").keys_in("k1"), std::logic_error);
}

TEST(KeySieve, RefusesAKeyItCannotFind) {
  EXPECT_THROW(KeySieve({"nergy", "Could not converge"}, "y"), std::logic_error);
  EXPECT_THROW(KeySieve({""}, "y"), std::logic_error);
  EXPECT_THROW(KeySieve({"nergy"}, std::string_view("y\0", 2)), std::logic_error);
}

}  // namespace
