#include "vimbredat.hpp"

#include <cmath>
#include <cstdio>
#include <fstream>
#include <sstream>
#include <stdexcept>

#include "support/test_dirs.hpp"

namespace vimbretest {

namespace {
// The type of the value picks the overload, so a double needs a floating format and an int needs
// %d.
std::string fmt(const char* f, double v) {
  char b[64];
  std::snprintf(b, sizeof b, f, v);
  return b;
}
std::string fmt(const char* f, int v) {
  char b[64];
  std::snprintf(b, sizeof b, f, v);
  return b;
}
// Also cuts text longer than n, so the columns that follow keep their place.
std::string pad(std::string s, std::size_t n) {
  s.resize(n, ' ');
  return s;
}
// Moments below 11.0 are quantised, and 11.0 itself is classical. The Gaussian comparison applies
// the same limit to its offset, so the two must change together.
std::string keyword(double moment) { return moment < 11.0 ? " qrot" : " rot "; }
}  // namespace

std::string vimbre_dat(const DatSpecies& sp) {
  std::vector<std::string> l;
  l.push_back(" " + pad(sp.eunit, 4) + "  " + pad(sp.punit, 4));
  l.push_back(fmt(" %11d", sp.ntemp));
  l.push_back(" " + pad(sp.temperatures, 72));
  l.push_back(fmt(" %11d", 1));
  std::string name = sp.name.substr(0, 11);
  l.push_back("none  " + std::string(11 - name.size(), ' ') + name + " " + fmt("%13.6f", sp.relative_energy));
  l.push_back(" " + pad(sp.stoich, 50));
  for (int i = 0; i < 3; ++i) l.push_back("  Comment line...");
  l.push_back(fmt("%3d", sp.symnum) + "   1   1 ");
  l.push_back(" 0.0  " + fmt("%11d", sp.mult));
  int count = static_cast<int>(sp.freqs.size()) + (sp.k_rotor != 0) + (sp.rotor_2d != 0);
  l.push_back(fmt("%4d", count) + " 'HAR'     AMUA");
  int index = 1;
  for (double f : sp.freqs) l.push_back(fmt("%3d", index++) + "   vib   " + fmt("%12.4f", f) + "  0.0    1");
  if (sp.k_rotor != 0)
    l.push_back(fmt("%3d", index++) + "  " + keyword(sp.k_rotor) + fmt("%10.4f", sp.k_rotor) +
                "      1.0    1      ! K-rotor");
  if (sp.rotor_2d != 0) {
    l.push_back(fmt("%3d", index++) + "  " + keyword(sp.rotor_2d) + fmt("%10.4f", sp.rotor_2d) +
                "      1.0    2      ! 2D adiabatic rotor");
    l.push_back("");
  }
  return x2qtest::crlf(l);
}

// Moments 1, 2 and 2.2 have relative gaps 0.33, 0.38 and 0.05, so 2 and 2.2 pair up as sqrt(4.4) =
// 2.10 and 1 is the K-rotor. Ties take the last branch. So do the zero moments of an atom, whose
// 0/0 gaps compare false, and both results stay 0.
void reduce_moments(const std::array<double, 3>& i, double& k_rotor, double& rotor_2d) {
  auto d = [](double a, double b) { return std::fabs(a - b) / (a + b); };
  double d12 = d(i[0], i[1]), d13 = d(i[0], i[2]), d23 = d(i[1], i[2]);
  if (d12 < d13 && d12 < d23) {
    k_rotor = i[2];
    rotor_2d = std::sqrt(i[0] * i[1]);
  } else if (d13 < d12 && d13 < d23) {
    k_rotor = i[1];
    rotor_2d = std::sqrt(i[0] * i[2]);
  } else {
    k_rotor = i[0];
    rotor_2d = std::sqrt(i[1] * i[2]);
  }
}

namespace {
bool starts(const std::string& s, const char* p) { return s.rfind(p, 0) == 0; }
std::vector<std::string> words(const std::string& s) {
  std::istringstream in(s);
  std::vector<std::string> w;
  std::string t;
  while (in >> t) w.push_back(t);
  return w;
}
}  // namespace

GaussianLog read_gaussian_log(const std::filesystem::path& p) {
  std::ifstream in(p);
  if (!in) throw std::runtime_error("cannot read " + p.string());
  GaussianLog g;
  bool have_mult = false, have_stoich = false, thermo = false;
  bool moments_next = false, total_next = false;
  std::string line;
  while (std::getline(in, line)) {
    if (!have_mult && line.find("Multiplicity =") != std::string::npos) {
      g.mult = std::stoi(line.substr(line.find("Multiplicity =") + 14));
      have_mult = true;
    } else if (!have_stoich && starts(line, " Stoichiometry")) {
      std::string s = words(line).at(1);
      g.stoich = s.substr(0, s.find('('));
      have_stoich = true;
    } else if (!thermo && starts(line, " Frequencies --")) {
      auto w = words(line);
      for (std::size_t k = 2; k < w.size(); ++k) {
        double f = std::stod(w[k]);
        if (f > 0) g.freqs.push_back(f);
      }
    } else if (starts(line, " Temperature  ")) {
      thermo = true;
    } else if (thermo && line.find("moments of inertia in atomic units") != std::string::npos) {
      moments_next = true;
    } else if (moments_next &&
               (line.find("Eigenvalues --") != std::string::npos || line.find("EIGENVALUES --") != std::string::npos)) {
      // Three F10.5 fields from column 22; large moments run into each other.
      for (int k = 0; k < 3; ++k) g.moments[k] = std::stod(line.substr(21 + 10 * k, 10));
      moments_next = false;
    } else if (thermo && (starts(line, " Rotational symmetry number") || starts(line, " ROTATIONAL SYMMETRY NUMBER"))) {
      g.symnum = std::stoi(line.substr(27));
    } else if (thermo && starts(line, " Zero-point correction=")) {
      g.zero_point = std::stod(words(line).at(2));
    } else if (thermo && line.find("E (Thermal)") != std::string::npos) {
      total_next = true;
    } else if (total_next && starts(line, " Total")) {
      auto w = words(line);
      g.e_thermal = std::stod(w.at(1));
      g.cv = std::stod(w.at(2));
      g.s = std::stod(w.at(3));
      break;
    }
  }
  if (!have_mult || !have_stoich || !total_next)
    throw std::runtime_error("not a frequency log with thermochemistry: " + p.string());
  return g;
}

VimbreRun run_vimbre(const std::string& dat) {
  x2qtest::write_file("vimbre.dat", dat);
  auto r = x2qtest::run_program({(x2qtest::bin_dir() / "vimbre").string()});
  VimbreRun run;
  run.status = r.status;
  run.err = r.err;
  if (std::filesystem::exists("vimbre.out")) run.out = x2qtest::read_file("vimbre.out");
  run.tables = vimbre::readthermtable(run.out);
  return run;
}

}  // namespace vimbretest

namespace vimbretest {

DatSpecies nh2() {
  DatSpecies sp;
  sp.name = "nh2";
  sp.stoich = "H2N";
  sp.mult = 2;
  sp.symnum = 2;
  sp.freqs = {1543.1799, 3377.0186, 3473.4366};
  sp.k_rotor = 0.7117;
  sp.rotor_2d = 1.6228;
  return sp;
}

}  // namespace vimbretest
