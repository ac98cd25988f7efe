#pragma once
// Test helpers: a vimbre.dat in the layout the converter writes, the real-log
// data it is built from, and a run of the built program on it.
#include <array>
#include <filesystem>
#include <string>
#include <vector>

#include "vimbre/readthermtable.hpp"

namespace vimbretest {

// What the converter puts into vimbre.dat for one species.
struct DatSpecies {
  std::string eunit = "KCAL";
  std::string punit = "ATM ";
  std::string temperatures = "298.15";  // the temperature list as typed
  int ntemp = 1;
  std::string name = "x";
  double relative_energy = 0;
  std::string stoich;
  int symnum = 1;
  int mult = 1;
  std::vector<double> freqs;
  double k_rotor = 0;   // amu*A^2, 0 when absent
  double rotor_2d = 0;  // amu*A^2, 0 when absent
};

// The file text, CR LF lines, columns as the converter writes them.
std::string vimbre_dat(const DatSpecies& sp);

// NH2 as the converter writes it: three vibrations, both rotors quantised.
DatSpecies nh2();

// The two rotor moments from three principal moments, as the converter
// reduces them: the two closest in relative terms form the 2-D rotor.
void reduce_moments(const std::array<double, 3>& i, double& k_rotor, double& rotor_2d);

// Gaussian's own data and thermochemistry from one real log.
struct GaussianLog {
  std::string stoich;  // without a (n) suffix
  int mult = 1;
  int symnum = 1;
  std::vector<double> freqs;            // real ones, in file order
  std::array<double, 3> moments{};      // amu*bohr^2, all 0 for an atom
  double zero_point = 0;                // hartree
  double e_thermal = 0, cv = 0, s = 0;  // Total row: kcal/mol, cal/mol/K
};
GaussianLog read_gaussian_log(const std::filesystem::path& p);

struct VimbreRun {
  int status = -1;
  std::string err;
  std::string out;  // vimbre.out, empty when missing
  std::vector<vimbre::ThermTable> tables;
};
// Writes `dat` as vimbre.dat in the working directory, runs the built program
// there and reads what it left.
VimbreRun run_vimbre(const std::string& dat);

}  // namespace vimbretest
