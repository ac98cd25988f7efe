#pragma once
// Which normal mode is a rotor's torsion: the one that best matches the top
// turning rigidly about its pivot bond, both seen in mass-weighted coordinates
// with the molecule's translations and rotations taken out.
#include <vector>

#include "analysis/rotors/find_rotors.hpp"
#include "chem/record.hpp"

namespace x2q {

// Below this overlap the torsion is shared among modes, or no mode is one.
inline constexpr double kClearTorsionOverlap = 0.8;

struct TorsionalMode {
  int mode = 0;        // 1-based number of the mode in the log's order; 0 when no mode qualifies
  double freq = 0;     // cm-1
  double overlap = 0;  // |cosine| between the mode and the top's turn, 0..1
  int next_mode = 0;   // the runner-up (1-based; 0 when none)
  double next_overlap = 0;
  bool weak = false;    // overlap < kClearTorsionOverlap: report the assignment as shared or weak
  bool shared = false;  // (torsional_modes) another rotor has the same best mode: their torsions mix
};

// The overlap of every mode with the rotor's torsion, in the modes' order; 0
// for a mode without displacements. Each displacement vector must hold 3 per
// atom of `atoms` (std::invalid_argument otherwise). Masses from isotope_mass().
std::vector<double> torsion_overlaps(const std::vector<Atom>& atoms, const std::vector<NormalMode>& modes,
                                     const Rotor& rotor);
std::vector<double> torsion_overlaps(const std::vector<Atom>& atoms, const std::vector<double>& masses,
                                     const std::vector<NormalMode>& modes, const Rotor& rotor);

// Which modes may be a torsion: the real ones, and with `imaginary` also the
// imaginary ones. A transition state's imaginary mode is its reaction
// coordinate, never a torsion; a minimum's may be one (ethyl's CH2 torsion
// comes out imaginary where its barrier is tiny).
enum class TorsionCandidates { Real, RealAndImaginary };

// The candidate mode of largest overlap. Not the lowest frequency: in a ring
// compound the lowest mode is often the ring's.
TorsionalMode torsional_mode(const std::vector<Atom>& atoms, const std::vector<NormalMode>& modes, const Rotor& rotor,
                             TorsionCandidates candidates = TorsionCandidates::Real);
TorsionalMode torsional_mode(const std::vector<Atom>& atoms, const std::vector<double>& masses,
                             const std::vector<NormalMode>& modes, const Rotor& rotor,
                             TorsionCandidates candidates = TorsionCandidates::Real);

// One mode for each rotor and no mode for two, as the rotors replace them in
// the vibrations: the rotor-mode pairs of largest overlap are taken first, so
// a rotor whose best mode went to another gets its best free one, marked shared
// (and most often weak).
std::vector<TorsionalMode> torsional_modes(const std::vector<Atom>& atoms, const std::vector<NormalMode>& modes,
                                           const std::vector<Rotor>& rotors,
                                           TorsionCandidates candidates = TorsionCandidates::Real);

}  // namespace x2q
