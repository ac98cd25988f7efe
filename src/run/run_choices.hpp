#pragma once
// What the command line chose for a run, handed down from the command line to
// every step that depends on it (no step keeps a choice of its own).
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "analysis/network/network.hpp"

namespace x2q {

// --rotors: what a run does with the internal rotors it finds.
enum class RotorTreatment {
  None,  // as printed: every torsion stays a vibration
  Free,  // each clearly assigned torsion becomes a one-dimensional free rotor
  Auto,  // per rotor, the vibration or the free rotor, whichever is closer to the hindered rotor
};

// --scale: the level of theory's published factors (auto), or one factor for
// the frequencies and the zero-point energy alike.
struct ScaleChoice {
  bool from_table = false;
  double factor = 1.0;  // when not from the table
};

struct RunChoices {
  bool symmetry_from_geometry = false;           // --symmetry=geometry
  bool composite_energy = false;                 // --energy=composite
  std::optional<double> companion_timeout;       // --companion-timeout, seconds; none: no limit
  bool lock_folders = true;                      // false: --no-lock
  RotorTreatment rotors = RotorTreatment::None;  // --rotors
  std::map<std::string, std::string> scans;      // --scan ENTRY=SCANFILE: entry file name -> its scan
  std::vector<StatedChannel> channels;           // --channel: the sides of a TS as the user states them
  std::string diagram;                           // --diagram FILE.svg: the network's energy diagram; empty: none
  bool electronic_table = false;                 // --electronic=table: tabulated levels of atoms and radicals
  std::optional<ScaleChoice> scale;              // --scale; none: the frequencies and ZPE as printed
  std::string energy_from;                       // --energy-from PATTERN; empty: the frequency job's own energy
  bool from_copies = false;                      // --from-copies: kortal and vimbre on the kept copies, no log read
};

}  // namespace x2q
