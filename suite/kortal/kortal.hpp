#pragma once
// Sums and densities of states from a kortal.dat: the reader, the state count on
// an energy grain, the table of rows and the .dens writer.
#include <stdexcept>
#include <string>
#include <vector>

namespace kortal {

enum class DofKind { vib, qrot, rot };

// One degree-of-freedom line. Vibrations use frequency, anharmonicity and
// degeneracy; rotors use moment, symmetry and dimension.
struct Dof {
  DofKind kind = DofKind::vib;
  double frequency = 0.0;      // cm-1
  double anharmonicity = 0.0;  // cm-1
  int degeneracy = 1;
  double moment = 0.0;         // amu*A^2; 0 means the rotor is absent
  double symmetry = 1.0;
  int dimension = 1;
  int line = 0;                // line number in the input file
};

struct Grain {
  double egrain = 10.0;  // cm-1
  int imax1 = 400;       // rows on the grain itself
  int isize = 500;       // rows in all
  double emax2 = 50000.0;  // cm-1, energy of the last row
};

struct KortalInput {
  std::string title;
  std::string name;
  int count = 0;
  Grain grain;
  std::vector<Dof> dofs;
};

// A malformed or unreadable input: what() names the file and the line.
struct InputError : std::runtime_error {
  InputError(const std::string& file, int line, const std::string& what);
  std::string file;
  int line;
};

KortalInput readkortaldat(const std::string& path);

// Classical rotors folded into one: W(E) = coefficient * E^(dimension/2).
// A dimension of 0 means no classical rotor (W is a unit step).
struct ClassicalRotors {
  int dimension = 0;
  double coefficient = 1.0;
};
ClassicalRotors combinerotors(const std::vector<Dof>& dofs);
// W of the combined classical rotors at energy x (0 below zero).
double classicalsum(const ClassicalRotors& rot, double x);

// Discrete states per grain (index floor(E/g + 0.5)) up to the top energy, plus the
// classical rotors still to be folded in.
struct StateCount {
  double grain = 0.0;
  std::vector<double> counts;
  ClassicalRotors classical;
};
StateCount countstates(const std::vector<Dof>& dofs, double grain, double top);

// Level ladder of one degree of freedom on the grain: (grain index, states),
// indexes up to `maxindex`, merged per index and in increasing order.
struct Level {
  long index;
  double states;
};
std::vector<Level> ladder(const Dof& dof, double grain, long maxindex);
// counts <- counts folded with the ladder (out of place, any ladder).
void foldladder(std::vector<double>& counts, const std::vector<Level>& levels);
// counts <- counts folded with an evenly spaced ladder of unit steps (in place).
void foldharmonic(std::vector<double>& counts, long step);
// The same result as foldladder, found through running sums over runs of evenly
// spaced levels when the ladder has one state per level and few such runs.
void foldunitladder(std::vector<double>& counts, const std::vector<Level>& levels);

struct Sums {
  double rho = 0.0;  // states per cm-1 in the grain centred on E
  double w = 0.0;    // states with energy <= E
};
Sums sumsat(const StateCount& sc, double energy);

// Energies of the table rows: Imax1 on the grain, the rest evenly up to Emax2.
std::vector<double> rowenergies(const Grain& grain);

struct DensRow {
  int index;
  double energy;
  double rho;
  double w;
};
std::vector<DensRow> densitytable(const StateCount& sc, const Grain& grain);

// Writes the .dens file (CR LF lines).
void writedens(const std::string& path, const KortalInput& in, const std::vector<DensRow>& rows);

}  // namespace kortal
