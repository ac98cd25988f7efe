#pragma once
// What a species is to the rest of the program, whichever quantum-chemistry
// program computed it: each program's reader fills one of these from a
// frequency-calculation output, and the writers, the template and the check
// report take it from there.
#include <exception>
#include <optional>
#include <string>
#include <vector>

namespace x2q {

// Capacities of a species: beyond them a reader stops the run with a message
// naming the file.
inline constexpr int kMaxFreqs = 900;
inline constexpr int kMaxAtoms = 900;

// How large a species a reader takes: a run keeps to what the suite's files
// hold; the read-only check takes molecules far larger.
struct Capacity {
  int atoms = kMaxAtoms;
  int freqs = kMaxFreqs;
};
inline constexpr Capacity kRunCapacity{};
inline constexpr Capacity kCheckCapacity{10000, 3 * 10000};

struct Atom {
  int atnum = 0;               // atomic number (>= 1)
  double x = 0, y = 0, z = 0;  // angstrom, in the program's printed orientation
};

// One normal mode: its frequency (negative for an imaginary one) and the
// Cartesian displacement of each atom, in the geometry's atom order, as printed
// (not mass-weighted); empty when the output prints no displacements.
struct NormalMode {
  double freq = 0.0;         // cm-1
  std::vector<double> disp;  // 3 per atom: dx, dy, dz
};

// A composite method's own 0 K energy (e.g. "CBS-QB3 (0 K)").
struct CompositeEnergy {
  std::string method;  // as the output names it: "CBS-QB3", "G4", "W1BD", ...
  double e0 = 0.0;     // hartree
};

// What a reader found wrong with one part of an output, kept until the step
// that uses that part. The Gaussian reader reads the whole log at once, but the
// log used to be read part by part at different steps of a species' pipeline,
// and each part still stops the run at its own step: a missing geometry when
// pelvoran.dat is written, missing species data when the energies are. Other
// readers stop at once and leave these empty.
struct Complaint {
  std::vector<std::string> lines;  // message lines for standard output, written first
  std::exception_ptr error;        // then this is thrown (a Stop or an IoFailure)
  // The geometry chosen before the reader met the fault still stands:
  // pelvoran.dat is written from it before the complaint is raised.
  bool after_geometry = false;

  explicit operator bool() const { return error != nullptr; }
  // Writes the lines and throws; does nothing when there is no complaint.
  void raise_if_any() const;
};

// A one-dimensional free internal rotor written in place of a torsional
// vibration (--rotors), in the suite's own rotor line.
struct InternalRotor {
  double moment = 0.0;  // reduced moment I(2,3), amu angstrom^2
  int sigma = 1;        // the rotor's symmetry number: equivalent minima in a full turn
};

// An electronic level as the thermal-functions input takes it.
struct LevelLine {
  double energy = 0.0;  // cm-1 above the lowest level
  int degeneracy = 1;
};

struct Species {
  std::string file;     // the file name as opened
  std::string program;  // "Gaussian", "ORCA", "Q-Chem", "Psi4", "NWChem", "Molpro", "TeraChem"
  std::string version;  // as printed, e.g. "5.0.3", "16 Revision C.01"
  std::string route;    // the route or input keywords that set the job, as printed (may be empty)
  std::string level;    // level of theory, e.g. "B3LYP/6-31G(d)" (may be empty)

  int charge = 0;
  int mult = 0;
  std::string stoich;  // Hill order as Gaussian writes it, without a charge suffix: "C2H4", "H2O", "CHBrClF"

  std::vector<Atom> atoms;        // the geometry of the frequency calculation
  std::vector<double> freqs;      // real frequencies, cm-1, file order
  std::vector<double> imag;       // imaginary frequencies, cm-1, as positive magnitudes, file order
  std::vector<NormalMode> modes;  // every mode with its displacements, when printed
  std::string modes_unread;       // why printed modes could not be read (file, line, what); then no modes
  std::vector<Atom> mode_atoms;   // the geometry in the frame of the displacements, when not `atoms`'s

  // Free rotors written after the frequencies, in place of torsions taken out of them (none unless --rotors).
  std::vector<InternalRotor> internal_rotors;
  // The principal moments of inertia the program printed with its
  // thermochemistry (or worked out from the rotational constants it printed
  // there), amu angstrom^2, in its own masses; empty when it printed none.
  std::vector<double> printed_moments;

  std::optional<int> symnum;           // rotational symmetry number the program printed (or assumed)
  std::string symnum_not_taken;        // why a printed one is not taken (not the molecule's); then no symnum
  std::string point_group;             // the program's point group as printed (may be empty)
  std::optional<int> optical_isomers;  // worked out from the geometry on request; none: counted by hand
  // Electronic levels from a table on request, lowest first; empty: the
  // ground level alone, of degeneracy `mult`.
  std::vector<LevelLine> electronic_levels;

  double ezpe = 0.0;                       // E + ZPE, hartree: the program's own sum when it prints one
  std::optional<double> eelec;             // electronic energy of that geometry, hartree
  std::optional<double> zpe;               // zero-point energy, hartree
  std::vector<CompositeEnergy> composite;  // composite 0 K energies, in file order

  // What a reader read but doubts, each naming the file (and the line): a run
  // warns of each, the check reports each.
  std::vector<std::string> warnings;

  Complaint geometry_complaint;  // atoms (and, for Gaussian, the frequency-job check)
  Complaint data_complaint;      // mult, stoich, freqs, symnum, ezpe
};

}  // namespace x2q
