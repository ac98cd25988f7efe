// The key sieve answers exactly what a search for each key answers: checked
// against that search on lines made to put keys and their pivot bytes at the
// awkward places (ends of the line, overlaps, a NUL inside the line).
#include "readers/key_sieve.hpp"

#include <gtest/gtest.h>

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

TEST(KeySieve, RefusesAKeyItCannotFind) {
  EXPECT_THROW(KeySieve({"nergy", "Could not converge"}, "y"), std::logic_error);
  EXPECT_THROW(KeySieve({""}, "y"), std::logic_error);
  EXPECT_THROW(KeySieve({"nergy"}, std::string_view("y\0", 2)), std::logic_error);
}

}  // namespace
