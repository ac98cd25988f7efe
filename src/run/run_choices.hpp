#pragma once
// What the command line chose for a run, handed down from the command line to
// every step that depends on it (no step keeps a choice of its own).
#include <optional>
#include <string>

namespace x2q {

// --scale: the level of theory's published factors (auto), or one factor for
// the frequencies and the zero-point energy alike.
struct ScaleChoice {
  bool from_table = false;
  double factor = 1.0;  // when not from the table
};

struct RunChoices {
  bool symmetry_from_geometry = false;      // --symmetry=geometry
  bool composite_energy = false;            // --energy=composite
  std::optional<double> companion_timeout;  // --companion-timeout, seconds; none: no limit
  bool electronic_table = false;            // --electronic=table: tabulated levels of atoms and radicals
  std::optional<ScaleChoice> scale;         // --scale; none: the frequencies and ZPE as printed
  std::string energy_from;                  // --energy-from PATTERN; empty: the frequency job's own energy
  bool from_copies = false;                 // --from-copies: kortal and vimbre on the kept copies, no log read
};

}  // namespace x2q
