#pragma once
// Test helpers for the readers of other programs' outputs: a species record
// taken through the suite stand-ins (pelvoran's principal moments, vimbre's
// thermal functions) as the converter takes a Gaussian log, files written in
// the layouts the converter writes; and cuts and edits of a fixture's lines.
#include <gtest/gtest.h>

#include <array>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <optional>
#include <string>
#include <vector>

#include "chem/atomtype.hpp"
#include "chem/record.hpp"
#include "readers/calcrotor.hpp"
#include "readers/extractdatapelvoran.hpp"
#include "support/test_dirs.hpp"
#include "textio/fixed_text.hpp"
#ifdef X2Q_HAVE_VIMBRE_CORE
#include "vimbre/readthermtable.hpp"
#endif

namespace qmcheck {

namespace fs = std::filesystem;

inline std::vector<std::string> read_lines(const fs::path& p) {
  std::ifstream in(p);
  std::vector<std::string> lines;
  for (std::string l; std::getline(in, l);) lines.push_back(l);
  return lines;
}

inline std::string join_lf(const std::vector<std::string>& lines) {
  std::string s;
  for (const auto& l : lines) s += l + "\n";
  return s;
}

// The 1-based number of the first line containing `key`, from line `from`; 0 when none.
inline long line_of(const std::vector<std::string>& lines, const std::string& key, long from = 1) {
  for (long i = from; i <= static_cast<long>(lines.size()); ++i)
    if (lines[static_cast<std::size_t>(i - 1)].find(key) != std::string::npos) return i;
  return 0;
}

inline std::string fmt(const char* f, double v) {
  char b[96];
  std::snprintf(b, sizeof b, f, v);
  return b;
}

inline std::string fmt(const char* f, int v) {
  char b[96];
  std::snprintf(b, sizeof b, f, v);
  return b;
}

// pelvoran.dat as the converter writes it (title, ANGS, (I3) count,
// (A1,A2,A2,I3,3F12.6) atoms, the fixed closing lines), CR LF line ends.
inline std::string pelvoran_dat(const std::string& title, const std::vector<x2q::Atom>& atoms) {
  std::vector<std::string> l{" " + title, " ANGS", fmt("%3d", static_cast<int>(atoms.size()))};
  for (std::size_t i = 0; i < atoms.size(); ++i) {
    const auto& a = atoms[i];
    std::string row = " " + std::string(x2q::atomtype(a.atnum)) + "  " + fmt("%3d", static_cast<int>(i + 1));
    row += fmt("%12.6f", a.x) + fmt("%12.6f", a.y) + fmt("%12.6f", a.z);
    l.push_back(row);
  }
  for (const char* tail : {" 0 , 0", "", "", " Please check internal rotors", ""}) l.push_back(tail);
  return x2qtest::crlf(l);
}

// pelvoran's principal moments (amu*A^2) of the species' geometry: the
// stand-in run in the working folder on its pelvoran.dat, the report read back
// by the converter's own report reader. Nothing when pelvoran is not built.
inline std::optional<std::array<double, 3>> pelvoran_moments(const x2q::Species& sp) {
  const fs::path pelvoran = x2qtest::bin_dir() / "pelvoran";
  if (!fs::exists(pelvoran)) return std::nullopt;
  x2qtest::write_file("pelvoran.dat", pelvoran_dat("species", sp.atoms));
  const x2qtest::RunResult run = x2qtest::run_program({pelvoran.string()});
  EXPECT_EQ(run.status, 0) << run.err;
  fs::copy_file("pelvoran.out", "species.coords.out", fs::copy_options::overwrite_existing);
  const x2q::PrincipalMoments m = x2q::extractdatapelvoran(x2q::fixed("species.out", 72));
  return std::array<double, 3>{m.first, m.second, m.third};
}

// vimbre.dat as the converter writes it for one species in single-file mode
// (relative energy 0), with its temperature list and pressure keyword.
inline std::string vimbre_dat(const x2q::Species& sp, const std::array<double, 3>& moments,
                              const std::string& temperatures, const std::string& punit) {
  const x2q::RotorMoments r = x2q::calcrotor(moments[0], moments[1], moments[2]);
  auto pad = [](std::string s, std::size_t n) {
    s.resize(n, ' ');
    return s;
  };
  std::vector<std::string> l{" KCAL  " + pad(punit, 4),
                             fmt(" %11d", 1),
                             " " + pad(temperatures, 72),
                             fmt(" %11d", 1),
                             "none  " + std::string(11 - 7, ' ') + "species" + fmt(" %13.6f", 0.0),
                             " " + pad(sp.stoich, 50)};
  for (int i = 0; i < 3; ++i) l.push_back("  Comment line...");
  l.push_back(fmt("%3d", sp.symnum.value_or(1)) + "   1   1 ");
  l.push_back(" 0.0 " + fmt(" %11d", sp.mult));
  const int count = static_cast<int>(sp.freqs.size()) + (r.krotor != 0) + (r.rotor2d != 0);
  l.push_back(fmt("%4d", count) + " 'HAR'     AMUA");
  int index = 1;
  for (double f : sp.freqs) l.push_back(fmt("%3d", index++) + "   vib   " + fmt("%12.4f", f) + "  0.0    1");
  auto keyword = [](double m) { return std::string(m < 11.0 ? " qrot" : " rot "); };
  if (r.krotor != 0)
    l.push_back(fmt("%3d", index++) + "  " + keyword(r.krotor) + fmt("%10.4f", r.krotor) +
                "      1.0    1      ! K-rotor");
  if (r.rotor2d != 0) {
    l.push_back(fmt("%3d", index++) + "  " + keyword(r.rotor2d) + fmt("%10.4f", r.rotor2d) +
                "      1.0    2      ! 2D adiabatic rotor");
    l.push_back("");
  }
  return x2qtest::crlf(l);
}

#ifdef X2Q_HAVE_VIMBRE_CORE
// vimbre's row at the one temperature of `dat`, run in the working folder.
inline std::optional<vimbre::ThermRow> vimbre_row(const std::string& dat) {
  const fs::path vimbre = x2qtest::bin_dir() / "vimbre";
  if (!fs::exists(vimbre)) return std::nullopt;
  x2qtest::write_file("vimbre.dat", dat);
  const x2qtest::RunResult run = x2qtest::run_program({vimbre.string()});
  EXPECT_EQ(run.status, 0) << run.err;
  const auto tables = vimbre::readthermtable(x2qtest::read_file("vimbre.out"));
  if (tables.size() != 1 || tables[0].rows.size() != 1) {
    ADD_FAILURE() << "vimbre.out does not hold one table of one row";
    return std::nullopt;
  }
  return tables[0].rows[0];
}
#endif

}  // namespace qmcheck
