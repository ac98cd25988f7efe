#pragma once
// Records shared by the readers and writers.
#include <cstdint>
#include <string>
#include <vector>

#include "textio/fixedtext.hpp"

namespace x2q {

// Capacities: beyond them a reader stops the run with a message naming the file.
inline constexpr int kMaxFreqs = 900;
inline constexpr int kMaxAtoms = 900;

// What one Gaussian frequency output yields.
struct SpeciesRecord {
  std::int32_t mult = 0;
  std::string stoich = blanks(50);  // left-aligned, 50 characters
  std::vector<double> freqs;        // real frequencies, cm-1, file order
  std::int32_t nfreq = 0;           // == freqs.size()
  std::int32_t symnum = 1;
  double ezpe = 0.0;                // hartree
};

// One orientation table: atoms with atomic number >= 1, in table order.
struct AtomTable {
  std::int32_t natom = 0;
  std::vector<std::int32_t> atnum;
  std::vector<double> xcoord, ycoord, zcoord;  // angstrom, as printed
};

}  // namespace x2q
