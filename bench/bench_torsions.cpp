// The torsional-mode assignment on n-alkanes up to about 2,000 atoms, and
// --check's work on a 300-atom alkane against reading its log.
//
//   bench_torsions [largest atom count]
//
// The first table gives the best time of torsional_modes() for each size and
// the growth exponent from the size before (goal: no more than 2, the cost of
// reading the modes themselves). Then a 302-atom alkane is written as a
// Gaussian frequency log (every mode with its displacements) and read, then
// checked: the check's time over the reading time (goal: within 3x).
#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <random>
#include <string>
#include <vector>

#include "analysis/molecule_builders.hpp"
#include "analysis/rotors/find_rotors.hpp"
#include "analysis/rotors/torsional_mode.hpp"
#include "check/check_report.hpp"
#include "chem/hill_formula.hpp"
#include "readers/read_output.hpp"

namespace {

double best_ms(int reps, const std::function<void()>& f) {
  double best = 1e300;
  for (int r = 0; r < reps; ++r) {
    const auto t0 = std::chrono::steady_clock::now();
    f();
    best = std::min(best, std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - t0).count());
  }
  return best;
}

// 3N - 6 modes of made-up displacements: the assignment's cost does not depend on them.
std::vector<x2q::NormalMode> made_up_modes(std::size_t atoms, unsigned seed) {
  std::mt19937 rng(seed);
  std::uniform_real_distribution<double> d(-0.3, 0.3);
  std::vector<x2q::NormalMode> modes(3 * atoms - 6);
  for (std::size_t k = 0; k < modes.size(); ++k) {
    modes[k].freq = 20.0 + 3000.0 * static_cast<double>(k) / static_cast<double>(modes.size());
    modes[k].disp.resize(3 * atoms);
    for (double& x : modes[k].disp) x = d(rng);
  }
  return modes;
}

// A Gaussian frequency log of the geometry with these modes, as the program lays it out.
void write_log(const std::string& path, const std::vector<x2q::Atom>& atoms,
               const std::vector<x2q::NormalMode>& modes) {
  std::ofstream out(path);
  char buf[256];
  out << " Made-up frequency output for the benchmark: an all-trans n-alkane\n\n";
  out << " #P B3LYP/6-31G(d) freq\n\n Charge =  0 Multiplicity = 1\n";
  out << "                         Standard orientation:\n"
         " ---------------------------------------------------------------------\n"
         " Center     Atomic     Atomic              Coordinates (Angstroms)\n"
         " Number     Number      Type              X           Y           Z\n"
         " ---------------------------------------------------------------------\n";
  for (std::size_t i = 0; i < atoms.size(); ++i) {
    std::snprintf(buf, sizeof buf, " %6zu %10d %13d %15.6f %11.6f %11.6f\n", i + 1, atoms[i].atnum, 0, atoms[i].x,
                  atoms[i].y, atoms[i].z);
    out << buf;
  }
  out << " ---------------------------------------------------------------------\n";
  out << " Stoichiometry    " << x2q::hill_formula(atoms) << "\n";
  out << " Harmonic frequencies (cm**-1), IR intensities (KM/Mole), Raman scattering\n";
  for (std::size_t k = 0; k < modes.size(); k += 3) {
    const std::size_t m = std::min<std::size_t>(3, modes.size() - k);
    std::string nums, syms, freqs = " Frequencies --", head = "  Atom  AN";
    for (std::size_t j = 0; j < m; ++j) {
      std::snprintf(buf, sizeof buf, "%23zu", k + j + 1);
      nums += buf;
      syms += "                      A";
      std::snprintf(buf, sizeof buf, "%s%10.4f", j == 0 ? "" : "             ", modes[k + j].freq);
      freqs += buf;
      head += std::string(j == 0 ? "" : "  ") + "      X      Y      Z";
    }
    out << nums << "\n" << syms << "\n" << freqs << "\n" << head << "\n";
    for (std::size_t i = 0; i < atoms.size(); ++i) {
      std::snprintf(buf, sizeof buf, "%6zu %3d  ", i + 1, atoms[i].atnum);
      std::string line = buf;
      for (std::size_t j = 0; j < m; ++j) {
        const auto& d = modes[k + j].disp;
        std::snprintf(buf, sizeof buf, "  %7.2f%7.2f%7.2f", d[3 * i], d[3 * i + 1], d[3 * i + 2]);
        line += buf;
      }
      out << line << "\n";
    }
  }
  out << " - Thermochemistry -\n Temperature   298.150 Kelvin.  Pressure   1.00000 Atm.\n"
         " Rotational symmetry number  1.\n"
         " Zero-point correction=                           0.500000 (Hartree/Particle)\n"
         " Sum of electronic and zero-point Energies=          -3900.000000\n Normal termination.\n";
}

}  // namespace

int main(int argc, char** argv) {
  const int largest = argc > 1 ? std::atoi(argv[1]) : 2000;
  // "floor": one pass that adds up every displacement, the least any use of the
  // modes costs (also N^2, with the same cache misses on large molecules).
  std::printf("%8s %8s %8s %12s %10s %10s %8s\n", "atoms", "rotors", "modes", "best ms", "exponent", "floor ms",
              "/floor");
  double prev_ms = 0, prev_n = 0, worst = 0;
  for (const int carbons : {33, 66, 100, 166, 333, 666}) {
    const auto atoms = symtest::alkane(carbons);
    if (static_cast<int>(atoms.size()) > largest + 10) break;
    const auto rotors = x2q::find_rotors(atoms);
    const auto modes = made_up_modes(atoms.size(), 7);
    std::size_t assigned = 0;
    const double ms = best_ms(atoms.size() > 1000 ? 1 : 3, [&] {
      assigned = 0;
      for (const auto& t : x2q::torsional_modes(atoms, modes, rotors)) assigned += t.mode > 0 ? 1 : 0;
    });
    double sink = 0;
    const double floor_ms = best_ms(3, [&] {
      for (const auto& m : modes)
        for (const double x : m.disp) sink += x;
    });
    const double n = static_cast<double>(atoms.size());
    char exponent[32] = "";
    if (prev_n > 0 && prev_ms > 1.0) {
      const double e = std::log(ms / prev_ms) / std::log(n / prev_n);
      worst = std::max(worst, e);
      std::snprintf(exponent, sizeof exponent, "%.2f", e);
    }
    std::printf("%8zu %8zu %8zu %12.2f %10s %10.2f %8.1f%s\n", atoms.size(), rotors.size(), modes.size(), ms, exponent,
                floor_ms, ms / floor_ms, assigned == rotors.size() ? "" : "  (a rotor without a mode!)");
    if (sink == 12345.678) std::printf(" ");  // keeps the floor's pass
    prev_ms = ms;
    prev_n = n;
  }
  std::printf("torsional assignment, largest growth exponent: %.2f (goal <= 2)\n", worst);

  const auto atoms = symtest::alkane(100);
  const std::string path = (std::filesystem::temp_directory_path() / "x2q_bench_alkane302.log").string();
  write_log(path, atoms, made_up_modes(atoms.size(), 11));
  x2q::Species sp;
  const double read_ms = best_ms(3, [&] { sp = x2q::read_species(path); });
  x2q::SpeciesCheck c;
  const double check_ms = best_ms(3, [&] { c = x2q::check_species({path, "WELL", std::nullopt}, {}); });
  std::filesystem::remove(path);
  std::size_t with_mode = 0;
  for (const auto& r : c.rotors) with_mode += r.mode ? 1 : 0;
  std::printf("302-atom alkane: %zu modes read, %zu rotors (%zu with a mode); reading %.1f ms, --check %.1f ms\n",
              sp.modes.size(), c.rotors.size(), with_mode, read_ms, check_ms);
  std::printf("check/read ratio, 302-atom alkane: %.2f (goal <= 3)\n", check_ms / read_ms);
  std::printf("RESULT exponent=%.3f check_read_ratio=%.3f\n", worst, check_ms / read_ms);
  return 0;
}
