#pragma once
// Small Gaussian-like outputs, built line by line in Gaussian's own layouts.
#include <gtest/gtest.h>

#include <cstdio>
#include <functional>
#include <string>
#include <vector>

#include "support/run_text.hpp"
#include "support/stdout_of.hpp"
#include "textio/failure.hpp"
#include "textio/text_file.hpp"

namespace x2qtest {

using Lines = std::vector<std::string>;

inline std::string fmt(const char* format, double v) {
  char buf[64];
  std::snprintf(buf, sizeof buf, format, v);
  return buf;
}

inline void append(Lines& to, const Lines& more) { to.insert(to.end(), more.begin(), more.end()); }

inline std::string charge_line(int mult) { return " Charge =  0 Multiplicity = " + std::to_string(mult); }
inline std::string stoich_line(const std::string& s) { return " Stoichiometry    " + s; }

struct FixtureAtom {
  int atnum;
  double x, y, z;
};

enum class Orientation { Standard, ZMatrix, Input };

inline Lines orientation_table(Orientation kind, const std::vector<FixtureAtom>& atoms) {
  const char* header =
      kind == Orientation::Standard  ? "                         Standard orientation:                         "
      : kind == Orientation::ZMatrix ? "                         Z-Matrix orientation:                         "
                                     : "                          Input orientation:                          ";
  const std::string dash = " ---------------------------------------------------------------------";
  Lines t = {header, dash, " Center     Atomic      Atomic             Coordinates (Angstroms)",
             " Number     Number       Type             X           Y           Z", dash};
  int centre = 0;
  for (const auto& a : atoms) {
    char buf[128];
    std::snprintf(buf, sizeof buf, " %6d %10d %11d %15.6f %11.6f %11.6f", ++centre, a.atnum, 0, a.x, a.y, a.z);
    t.push_back(buf);
  }
  t.push_back(dash);
  t.push_back(" Rotational constants (GHZ):    158.9619984    158.9619984    158.9619984");
  return t;
}

// Frequency lines three to a line, each followed by some of the mode lines
// that the readers must pass over.
inline Lines frequency_block(const std::vector<double>& freqs) {
  Lines t = {" Harmonic frequencies (cm**-1), IR intensities (KM/Mole), Raman scattering"};
  for (std::size_t i = 0; i < freqs.size(); i += 3) {
    std::string l = " Frequencies --";
    for (std::size_t k = i; k < freqs.size() && k < i + 3; ++k) l += fmt(k == i ? "%11.4f" : "%23.4f", freqs[k]);
    t.push_back(l);
    t.push_back(" Red. masses --     1.0078                 1.0078                 1.0078");
    t.push_back(" Frc consts  --     1.0900                 1.0900                 1.0900");
    t.push_back("   1   6     0.00   0.00   0.00     0.00   0.00   0.00     0.00   0.00   0.00");
  }
  t.push_back("");
  return t;
}

// The thermochemistry section up to the energy line (the number ending in
// column 65, as Gaussian prints it); symnum 0 leaves the symmetry line out.
inline Lines thermochemistry(int symnum, double ezpe) {
  Lines t = {" - Thermochemistry -", " Temperature   298.150 Kelvin.  Pressure   1.00000 Atm.",
             " Atom     1 has atomic number  6 and mass  12.00000"};
  if (symnum > 0) t.push_back(" Rotational symmetry number " + fmt("%2.0f", symnum) + ".");
  t.push_back(" Zero-point correction=                           0.045034 (Hartree/Particle)");
  t.push_back(" Thermal correction to Energy=                    0.047901");
  t.push_back(" Sum of electronic and zero-point Energies=" + fmt("%22.6f", ezpe));
  t.push_back(" Sum of electronic and thermal Energies=" + fmt("%25.6f", ezpe + 0.003));
  return t;
}

// A frequency calculation alone: charge, stoichiometry, one geometry, frequencies, thermochemistry.
inline Lines frequency_log(int mult, const std::string& stoich, const std::vector<FixtureAtom>& atoms,
                           const std::vector<double>& freqs, int symnum, double ezpe) {
  Lines t = {" Entering Gaussian System, Link 0=g09", " #P B3LYP/6-31G(d) Freq", "", charge_line(mult),
             " C                     0.        0.        0. "};
  append(t, orientation_table(Orientation::Input, atoms));
  t.push_back(stoich_line(stoich));
  append(t, orientation_table(Orientation::Standard, atoms));
  append(t, frequency_block(freqs));
  append(t, thermochemistry(symnum, ezpe));
  t.push_back(" Normal termination of Gaussian 09");
  return t;
}

}  // namespace x2qtest
