#include "readers/read_terachem.hpp"

#include <algorithm>
#include <cmath>
#include <optional>
#include <vector>

#include "chem/atomic_number.hpp"
#include "chem/hill_formula.hpp"
#include "readers/output_lines.hpp"
#include "readers/output_text.hpp"

namespace x2q {

namespace {

// TeraChem prints its geometries in bohr without the factor; CODATA 2010, as
// the programs of its time.
constexpr double kBohrAngstrom = 0.52917721092;

}  // namespace

Species read_terachem(const std::string& file) {
  const LogText out = read_output_lines(file);
  const std::size_t n = out.size();
  Species sp;
  sp.file = file;
  sp.program = "TeraChem";

  // "*   TeraChem v1.9-2018.07-dev   *".
  if (auto v = out.find("TeraChem v", 0, std::min<std::size_t>(n, 200))) {
    const auto w = split_words(text_after(out[*v], "TeraChem v"));
    if (!w.empty()) sp.version = std::string(w[0]);
  }

  // The last analysis: a table of modes after the translations and rotations are removed.
  const auto analysis = out.rfind("After Removing Rotation and Translation", 0, n);
  if (!analysis) out.fail("no vibrational frequency analysis (not a frequency calculation, or cut short)");
  const std::size_t begin = out.rfind("Vibrational Frequency Analysis", 0, *analysis).value_or(*analysis);

  // The reference geometry of the Hessian: "*** Reference Geometry ***", then
  // "Molecular Geometry (bohr)" and rows "N  x y z" up to a blank line.
  auto geo = out.rfind("*** Reference Geometry ***", 0, begin);
  if (geo) geo = out.find("Molecular Geometry", *geo, begin);
  if (!geo) out.fail_at(*analysis, "no reference geometry (Molecular Geometry) before the frequency analysis");
  {
    const std::string unit = lower_case(out[*geo]);
    const bool bohr = unit.find("bohr") != std::string::npos;
    if (!bohr && unit.find("ang") == std::string::npos)
      out.fail_at(*geo, "geometry in a unit other than bohr or angstrom");
    const double f = bohr ? kBohrAngstrom : 1.0;
    for (std::size_t i = *geo + 1; i < begin; ++i) {
      const auto w = split_words(out[i]);
      if (w.empty()) break;
      const auto x = w.size() == 4 ? parse_real(w[1]) : std::nullopt;
      const auto y = w.size() == 4 ? parse_real(w[2]) : std::nullopt;
      const auto z = w.size() == 4 ? parse_real(w[3]) : std::nullopt;
      Atom a;
      a.atnum = w.size() == 4 ? element_of_label(w[0]) : 0;
      if (!x || !y || !z || a.atnum == 0) out.fail_at(i, "unreadable atom line in the reference geometry");
      a.x = *x * f;
      a.y = *y * f;
      a.z = *z * f;
      sp.atoms.push_back(a);
      if (sp.atoms.size() > 10000) out.fail_at(i, "too many atoms in the reference geometry");
    }
  }
  if (sp.atoms.empty()) out.fail_at(*geo, "no atoms in the reference geometry");
  sp.stoich = hill_formula(sp.atoms);
  const std::size_t natom = sp.atoms.size();

  // The energy of that geometry: a FINAL ENERGY before the next geometry.
  const std::size_t next_geo = out.find("Molecular Geometry", *geo + 1, begin).value_or(begin);
  const auto fe = out.find("FINAL ENERGY:", *geo, next_geo);
  if (!fe) out.fail_at(*geo, "no FINAL ENERGY for the reference geometry");
  {
    const auto w = split_words(text_after(out[*fe], "FINAL ENERGY:"));
    sp.eelec = w.empty() ? std::nullopt : parse_real(w[0]);
    if (!sp.eelec) out.fail_at(*fe, "unreadable FINAL ENERGY");
  }

  // Charge and multiplicity as the job set them up.
  {
    const auto charge = out.rfind("Total charge:", 0, *geo);
    const auto mult = out.rfind("Spin multiplicity:", 0, *geo);
    if (!charge || !mult) out.fail_at(*geo, "no Total charge / Spin multiplicity before the geometry");
    const auto c = integer_after(out[*charge], "Total charge:");
    const auto m = integer_after(out[*mult], "Spin multiplicity:");
    if (!c) out.fail_at(*charge, "unreadable charge");
    if (!m || *m < 1) out.fail_at(*mult, "unreadable multiplicity");
    sp.charge = *c;
    sp.mult = *m;
  }

  // Level of theory: "Method: B3LYP" and "Basis set:  6-31gs".
  {
    std::string method, basis;
    if (auto m = out.rfind("Method:", 0, *geo)) method = std::string(text_after(out[*m], "Method:"));
    if (auto b = out.rfind("Basis set:", 0, *geo)) basis = std::string(text_after(out[*b], "Basis set:"));
    if (!method.empty()) sp.level = upper_case(method) + (basis.empty() ? "" : "/" + basis);
  }

  // The table: a header naming its columns ("Mode Eigenvalue(AU)
  // Frequency(cm-1) ..."), then one row per vibration. A negative
  // eigenvalue, a negative frequency or one written "123.4i" is imaginary.
  const auto header = out.find("Frequency(cm-1)", *analysis, std::min(n, *analysis + 5));
  if (!header) out.fail_at(*analysis, "no Frequency(cm-1) column in the frequency table");
  const auto cols = split_words(out[*header]);
  std::size_t fcol = 0, ecol = cols.size();
  for (std::size_t c = 0; c < cols.size(); ++c) {
    if (cols[c].rfind("Frequency", 0) == 0) fcol = c;
    if (cols[c].rfind("Eigenvalue", 0) == 0) ecol = c;
  }
  std::size_t i = *header + 1;
  for (int k = 1; i < n; ++i, ++k) {
    const auto w = split_words(out[i]);
    if (w.empty() || parse_int(w[0]) != k) break;
    if (w.size() <= fcol) out.fail_at(i, "unreadable frequency row");
    std::string_view fw = w[fcol];
    bool imaginary = false;
    if (!fw.empty() && fw.back() == 'i') {
      imaginary = true;
      fw.remove_suffix(1);
    }
    const auto f = parse_real(fw);
    if (!f) out.fail_at(i, "unreadable frequency row");
    if (ecol < w.size())
      if (const auto e = parse_real(w[ecol]); e && *e < 0) imaginary = true;
    if (imaginary || *f < 0)
      sp.imag.push_back(std::fabs(*f));
    else
      sp.freqs.push_back(*f);
  }
  const std::size_t nvib = sp.freqs.size() + sp.imag.size();
  if (natom < 2 || (nvib + 6 != 3 * natom && nvib + 5 != 3 * natom))
    out.fail_at(i - 1, std::to_string(nvib) + " frequencies for " + std::to_string(natom) +
                           " atoms: the frequency table is incomplete");

  // "Vibrational zero-point energy (ZPE) = 243113.46 J/mol =  0.09259703 AU".
  const auto zpe = out.find("zero-point energy (ZPE)", i, n);
  if (!zpe) out.fail_at(*analysis, "no Vibrational zero-point energy after the frequencies: cut short");
  {
    const auto w = split_words(out[*zpe]);
    const auto z = w.size() >= 2 && w.back() == "AU" ? parse_real(w[w.size() - 2]) : std::nullopt;
    if (!z) out.fail_at(*zpe, "unreadable zero-point energy");
    sp.zpe = *z;
  }
  sp.ezpe = *sp.eelec + *sp.zpe;

  // "Point Group Symmetry: C1h" as printed; its symmetry number is not the
  // molecule's (3 for C2v formaldehyde, 2 for Cs ethanol).
  if (auto pg = out.find("Point Group Symmetry:", begin, *analysis)) {
    const auto w = split_words(text_after(out[*pg], "Point Group Symmetry:"));
    if (!w.empty()) sp.point_group = std::string(w[0]);
  }
  if (auto s = out.find("Rotational symmetry number:", begin, *analysis))
    sp.symnum_not_taken = "TeraChem's printed rotational symmetry number, " +
                          std::string(text_after(out[*s], "Rotational symmetry number:")) + ", is not the molecule's";

  if (!out.find("Job finished", *zpe, n)) out.fail("ends before TeraChem's closing line (Job finished): cut short");
  return sp;
}

}  // namespace x2q
