#pragma once
// The degree-of-freedom model shared by kortal and vimbre, and the reader of
// one degree-of-freedom line ("  1   vib      595.1234  0.0    1").
#include <string>
#include <vector>

namespace suite {

enum class DofKind { vib, qrot, rot };

// Vibrations use frequency, anharmonicity and degeneracy; rotors use moment,
// symmetry and dimension.
struct Dof {
  DofKind kind = DofKind::vib;
  double frequency = 0.0;      // cm-1
  double anharmonicity = 0.0;  // cm-1, levels nu*v + x*v*(v+1)
  int degeneracy = 1;          // identical oscillators
  double moment = 0.0;         // amu*A^2; 0 means the rotor is absent (ground level only)
  double symmetry = 1.0;       // divides the rotor's counts
  int dimension = 1;           // 1 or 2
  int line = 0;                // line number in the input file, for messages
};

inline constexpr int max_degeneracy = 100000;

// The fields of one line (as split_fields gives them): an optional index, the
// keyword vib, qrot or rot in any case, and three values. Throws InputError
// naming `file` and `line` for anything else or for a value out of range.
Dof parse_dof_line(std::vector<std::string> fields, const std::string& file, int line);

const char* dof_keyword(DofKind kind);

}  // namespace suite
