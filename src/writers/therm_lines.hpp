#pragma once
// The lines of vimbre.dat (kept as the species' .therm copy) that the template
// reads back: their numbers and layouts, shared by writevimbre, which writes
// them, and writequindaroldat, which reads them.
#include "textio/layout.hpp"

namespace x2q::therm {

// Line numbers from 1. Lines 1 to 4 are the header (units, the number of
// temperatures, their list, the number of species blocks), 7 to 9 comments.
inline constexpr int kSpeciesLine = 5;      // "none", the base name, the relative energy
inline constexpr int kStoichLine = 6;       // the stoichiometry
inline constexpr int kSymmetryLine = 10;    // symmetry number, optical isomers, the number of electronic levels
inline constexpr int kElectronicLine = 11;  // the electronic ground level: 0.0 and its degeneracy
// The number of lines of the frequency-and-rotor block, then the block: on the
// line after the last electronic level (12 with the ground level alone).
inline constexpr int kBlockCountLine = 12;

// With tabulated levels the ground level's degeneracy is not the
// multiplicity; the line carries it after this comment mark.
inline constexpr const char* kMultiplicityComment = " ! multiplicity ";

inline const Layout& species_layout() {
  static const Layout l("(A6,A11,A1,F13.6)");
  return l;
}
inline const Layout& symmetry_layout() {
  static const Layout l("(I3,A9)");
  return l;
}
inline const Layout& block_count_layout() {
  static const Layout l("(I4,A15)");
  return l;
}

}  // namespace x2q::therm
