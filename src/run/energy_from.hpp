#pragma once
// The electronic energy from a second calculation on the frequency job's
// geometry (a higher-level single point), plus the frequency job's ZPE.
#include <string>
#include <string_view>

#include "chem/record.hpp"

namespace x2q {

// Past these RMSDs (angstrom, after alignment) the two geometries differ
// enough for a note, and too much for the energies to belong together.
inline constexpr double kGeometryNoteRmsd = 0.01;
inline constexpr double kGeometryStopRmsd = 0.1;

// The second file's name from a pattern: {dir} is the entry's folder ("."
// when it names none), {stem} its file name less the extension.
std::string energy_file_name(std::string_view pattern, std::string_view entry_file);

// What the second file gives a species, before anything is applied.
struct EnergyFromFile {
  std::string file;  // the second file's name
  std::string program, method;
  long line = 0;
  double energy = 0.0;       // its final energy, hartree
  double zpe = 0.0;          // the species' ZPE
  double ezpe = 0.0;         // energy + zpe
  double rmsd = -1.0;        // angstrom after alignment; negative when a geometry is missing
  std::string problem;       // why the pair cannot be taken ("" when it can); a stop in a run
  std::string note() const;  // the note a run gives when it takes it
};
// Throws InputError when the second file cannot be read.
EnergyFromFile energy_from_file(const Species& sp, std::string_view pattern);

// E+ZPE becomes the second file's final energy plus the species' ZPE (as the
// species holds it: scaled when asked), with a note naming the method. Stops
// when the file is missing or has no energy, when the multiplicities or the
// formulas differ, or when the geometries lie more than kGeometryStopRmsd
// apart. `quiet`: no notes.
void apply_energy_from(Species& sp, std::string_view pattern, bool quiet);

}  // namespace x2q
