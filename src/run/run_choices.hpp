#pragma once
// What the command line chose for a run, handed down from the command line to
// every step that depends on it (no step keeps a choice of its own).
#include <optional>

namespace x2q {

struct RunChoices {
  bool symmetry_from_geometry = false;      // --symmetry=geometry
  bool composite_energy = false;            // --energy=composite
  std::optional<double> companion_timeout;  // --companion-timeout, seconds; none: no limit
  bool electronic_table = false;            // --electronic=table: tabulated levels of atoms and radicals
  bool from_copies = false;                 // --from-copies: kortal and vimbre on the kept copies, no log read
};

}  // namespace x2q
