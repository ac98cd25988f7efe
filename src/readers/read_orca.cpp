#include "readers/read_orca.hpp"

#include <algorithm>
#include <cmath>

#include "chem/atomic_number.hpp"
#include "chem/hill_formula.hpp"
#include "diag/input_error.hpp"
#include "readers/output_lines.hpp"
#include "readers/output_text.hpp"

namespace x2q {

namespace {

// The number after the last "...." or "..." of a settings or summary line,
// e.g. " Multiplicity           Mult            ....    1".
std::optional<double> value_after_dots(std::string_view line) {
  const auto at = line.rfind("...");
  if (at == std::string_view::npos) return std::nullopt;
  const auto w = split_words(line.substr(at + 3));
  if (w.empty()) return std::nullopt;
  std::string_view first = w[0];
  while (!first.empty() && first.front() == '.') first.remove_prefix(1);
  return parse_real(first);
}

// Keywords of the "!" lines that set the job or the numerics, not the level of
// theory; what is left after them and the basis names the method.
bool is_job_keyword(const std::string& k) {
  static const char* const kJob[] = {
      "freq",        "numfreq",      "anfreq",     "opt",          "copt",        "zopt",       "gdiis-opt",
      "tightopt",    "verytightopt", "looseopt",   "optts",        "scants",      "irc",        "neb",
      "neb-ts",      "engrad",       "numgrad",    "sp",           "rks",         "uks",        "roks",
      "rhf",         "uhf",          "rohf",       "usesym",       "nousesym",    "ri",         "rijcosx",
      "rijk",        "rijonx",       "nori",       "nocosx",       "cosx",        "tightscf",   "verytightscf",
      "extremescf",  "normalscf",    "loosescf",   "sloppyscf",    "strongscf",   "slowconv",   "veryslowconv",
      "kdiis",       "diis",         "soscf",      "nososcf",      "trah",        "notrah",     "moread",
      "noautostart", "autoaux",      "miniprint",  "smallprint",   "normalprint", "largeprint", "printbasis",
      "printmos",    "nopop",        "xyzfile",    "pdbfile",      "d2",          "d3",         "d3bj",
      "d3zero",      "d4",           "gcp",        "defgrid1",     "defgrid2",    "defgrid3",   "grid1",
      "grid2",       "grid3",        "grid4",      "grid5",        "grid6",       "grid7",      "finalgrid1",
      "finalgrid2",  "finalgrid3",   "finalgrid4", "finalgrid5",   "finalgrid6",  "finalgrid7", "nofinalgrid",
      "hirshfeld",   "chelpg",       "mulliken",   "loewdin",      "nbo",         "uno",        "uco",
      "allpop",      "keepdens",     "frozencore", "nofrozencore", "conv",        "direct",     "semidirect",
      "pmodel",      "hueckel",      "hcore",      "pal2",         "pal3",        "pal4",       "pal5",
      "pal6",        "pal7",         "pal8",       "pal16",        "pal32",       "pal64"};
  for (const char* j : kJob)
    if (k == j) return true;
  // Auxiliary basis sets ("def2/J", "cc-pVTZ/C") and solvent models with arguments.
  return k.find('/') != std::string::npos || k.rfind("cpcm", 0) == 0 || k.rfind("smd", 0) == 0 ||
         k.rfind("alpb", 0) == 0 || k.rfind("pal", 0) == 0;
}

}  // namespace

Species read_orca(const std::string& file) {
  const LogText out = read_output_lines(file);
  const std::size_t n = out.size();
  Species sp;
  sp.file = file;
  sp.program = "ORCA";

  // Version: " Program Version 5.0.1 -  RELEASE  -".
  if (auto v = out.find("Program Version", 0, std::min<std::size_t>(n, 500))) {
    const auto w = split_words(std::string_view(out[*v]).substr(out[*v].find("Program Version") + 15));
    if (!w.empty()) sp.version = std::string(w[0]);
  }

  // The keyword lines of the input echo: "|  1> ! rks b3lyp sto-3g usesym freq".
  std::vector<std::string> keywords;
  if (auto input = out.find("INPUT FILE", 0, n)) {
    const auto end = out.find("****END OF INPUT****", *input, n).value_or(n);
    for (std::size_t i = *input; i < end; ++i) {
      const std::string_view l = out[i];
      const auto gt = l.find("> ");
      if (l.rfind("|", 0) != 0 || gt == std::string::npos) continue;
      const std::string text(trim(std::string_view(l).substr(gt + 2)));
      if (text.empty() || text[0] != '!') continue;
      sp.route += (sp.route.empty() ? "" : " ") + text;
      for (auto w : split_words(std::string_view(text).substr(1))) keywords.emplace_back(w);
    }
  }

  // The last frequency calculation, and where its reference calculation ends:
  // at the first displaced geometry of a numerical Hessian, else at the block.
  const auto vib = out.rfind("VIBRATIONAL FREQUENCIES", 0, n);
  if (!vib) out.fail(std::string(kNotFrequencyOutput) + " (or cut short): no VIBRATIONAL FREQUENCIES block");
  const std::size_t prev_vib = out.rfind("VIBRATIONAL FREQUENCIES", 0, *vib).value_or(0);
  std::size_t limit = *vib;
  for (std::size_t i = prev_vib; i < *vib; ++i)
    if (out[i].find("displaced geometry") != std::string::npos) {
      limit = i;
      break;
    }

  // Geometry: "CARTESIAN COORDINATES (ANGSTROEM)", a dashed line, rows of
  // symbol x y z up to a blank line.
  const auto geo = out.rfind("CARTESIAN COORDINATES (ANGSTROEM)", 0, limit);
  if (!geo) {
    // "The coordinates will be read from file: water.xyz": the geometry stayed
    // in that file, and this output alone does not give it.
    if (auto from = out.find("The coordinates will be read from file:", 0, limit)) {
      const std::string name(text_after(out[*from], "The coordinates will be read from file:"));
      out.fail_at(*from,
                  "no CARTESIAN COORDINATES (ANGSTROEM) before the frequencies: the job read its "
                  "coordinates from the file '" +
                      name + "', and ORCA printed none, so the geometry is not in this output");
    }
    out.fail_at(*vib, "no CARTESIAN COORDINATES (ANGSTROEM) before the frequencies");
  }
  for (std::size_t i = *geo + 2; i < limit; ++i) {
    const auto w = split_words(out[i]);
    if (w.empty()) break;
    if (w.size() != 4) out.fail_at(i, "unreadable atom line in the coordinates");
    Atom a;
    a.atnum = atomic_number(w[0]);
    const auto x = parse_real(w[1]), y = parse_real(w[2]), z = parse_real(w[3]);
    if (a.atnum == 0 || !x || !y || !z) out.fail_at(i, "unreadable atom line in the coordinates");
    a.x = *x;
    a.y = *y;
    a.z = *z;
    sp.atoms.push_back(a);
    if (sp.atoms.size() > 10000) out.fail_at(i, "too many atoms in the coordinates");
  }
  if (sp.atoms.empty()) out.fail_at(*geo, "no atoms in the coordinates");
  sp.stoich = hill_formula(sp.atoms);
  const std::size_t ncoord = 3 * sp.atoms.size();

  // The reference calculation at that geometry: converged SCF, final energy.
  if (auto bad = out.find("SCF NOT CONVERGED", *geo, limit))
    out.fail_at(*bad, "SCF not converged at the geometry of the frequencies");
  if (auto bad = out.find("The SCF is NOT converged", *geo, limit))
    out.fail_at(*bad, "SCF not converged at the geometry of the frequencies");
  const auto fsp = out.rfind("FINAL SINGLE POINT ENERGY", *geo, limit);
  if (!fsp) out.fail_at(*geo, "no FINAL SINGLE POINT ENERGY for the geometry of the frequencies");
  {
    const auto w = split_words(out[*fsp]);
    const auto e = w.empty() ? std::nullopt : parse_real(w.back());
    if (!e) out.fail_at(*fsp, "unreadable FINAL SINGLE POINT ENERGY");
    sp.eelec = *e;
  }

  // Charge and multiplicity from the SCF settings of that calculation (the last
  // before its energy; an opt+freq job prints them once, at the start).
  {
    const auto mult = out.rfind("Multiplicity           Mult", 0, *fsp);
    const auto charge = out.rfind("Total Charge           Charge", 0, *fsp);
    if (!mult || !charge) out.fail_at(*fsp, "no Total Charge / Multiplicity in the SCF settings");
    const auto m = value_after_dots(out[*mult]);
    const auto c = value_after_dots(out[*charge]);
    if (!m || *m < 1 || *m != std::floor(*m) || *m > 1000) out.fail_at(*mult, "unreadable multiplicity");
    if (!c || *c != std::floor(*c) || std::fabs(*c) > 1000) out.fail_at(*charge, "unreadable charge");
    sp.mult = static_cast<int>(*m);
    sp.charge = static_cast<int>(*c);
  }

  // Level of theory: the method keyword and the basis ORCA names.
  {
    std::string basis;
    if (auto b = out.find("Your calculation utilizes the basis:", 0, *fsp))
      basis = text_after(out[*b], "Your calculation utilizes the basis:");
    // The method upper-cased as Gaussian writes it; the basis as ORCA names it
    // or, where it does not (ORCA 4), as typed.
    std::string method;
    for (const std::string& k : keywords)
      if (!is_job_keyword(lower_case(k)) && lower_case(basis) != lower_case(k)) {
        method = k;
        break;
      }
    if (basis.empty())
      for (const std::string& k : keywords)
        if (!is_job_keyword(lower_case(k)) && k != method) {
          basis = k;
          break;
        }
    if (!method.empty()) sp.level = upper_case(method) + (basis.empty() ? "" : "/" + basis);
  }

  // Frequencies: "   6:        45.66 cm**-1" (imaginary ones negative, with a
  // "***imaginary mode***" tail), one per Cartesian coordinate.
  std::vector<double> all;
  std::size_t i = *vib + 1;
  for (; i < n && all.size() < ncoord; ++i) {
    const auto w = split_words(out[i]);
    if (w.size() < 3 || w[0].back() != ':' || w[2] != "cm**-1") {
      if (!all.empty()) break;
      continue;
    }
    const auto f = parse_real(w[1]);
    if (!f || parse_int(w[0].substr(0, w[0].size() - 1)) != static_cast<int>(all.size()))
      out.fail_at(i, "unreadable frequency line");
    all.push_back(*f);
  }
  if (all.size() != ncoord)
    out.fail_at(i - 1, "the frequency list ends after " + std::to_string(all.size()) + " of " + std::to_string(ncoord) +
                           " entries");
  // ORCA zeroes the translations and rotations (six, or five for a linear
  // molecule; three for an atom) and lists them first; every other entry is a
  // vibration.
  std::vector<std::size_t> vibs;
  for (std::size_t k = 0; k < all.size(); ++k)
    if (all[k] != 0.0) vibs.push_back(k);
  const std::size_t zeros = all.size() - vibs.size();
  if (sp.atoms.size() == 1 ? zeros != 3 : zeros != 5 && zeros != 6)
    out.fail_at(*vib,
                std::to_string(zeros) + " zero entries in the frequency list: not the translations and rotations");
  for (std::size_t k : vibs) {
    if (all[k] < 0)
      sp.imag.push_back(-all[k]);
    else
      sp.freqs.push_back(all[k]);
  }

  // Normal modes: blocks of up to six columns, each a header of mode indices
  // and then one row per Cartesian coordinate ("      0       0.000000 ...").
  if (auto nm = out.find("NORMAL MODES", i, n)) {
    std::vector<std::vector<double>> cols(ncoord);
    std::size_t have = 0;   // columns complete
    std::size_t width = 0;  // columns of the current block, 0 between blocks
    std::size_t row = 0;
    bool ok = true;
    std::size_t j = *nm + 1;
    for (; j < n && have < ncoord && ok; ++j) {
      const auto w = split_words(out[j]);
      if (w.empty()) continue;
      if (width == 0) {
        // A header "  0  1  2  3  4  5"; before the first, ORCA's explanation.
        bool header = w.size() <= 6 && have + w.size() <= ncoord;
        for (std::size_t c = 0; c < w.size() && header; ++c) header = parse_int(w[c]) == static_cast<int>(have + c);
        if (header) {
          width = w.size();
        } else if (have > 0 || j > *nm + 12) {
          ok = false;
        }
        continue;
      }
      // With UseSym, a row of irreps under the column numbers: "1-Au  1-Bu  2-Bu ...".
      if (row == 0 && w.size() == width &&
          std::none_of(w.begin(), w.end(), [](std::string_view t) { return parse_real(t).has_value(); }))
        continue;
      if (w.size() != width + 1 || parse_int(w[0]) != static_cast<int>(row)) {
        ok = false;
        break;
      }
      for (std::size_t c = 0; c < width && ok; ++c) {
        const auto v = parse_real(w[c + 1]);
        if (v)
          cols[have + c].push_back(*v);
        else
          ok = false;
      }
      if (++row == ncoord) {
        have += width;
        width = 0;
        row = 0;
      }
    }
    // The run never needs the modes: a table that cannot be read leaves none,
    // and the check says why.
    if (!ok || have != ncoord)
      sp.modes_unread = InputError(file, static_cast<long>(j), "the NORMAL MODES table is incomplete").what();
    else
      for (std::size_t k : vibs) sp.modes.push_back({all[k], std::move(cols[k])});
  }

  // The first thermochemistry block after the frequencies.
  const auto thermo = out.find("THERMOCHEMISTRY AT", *vib, n);
  if (!thermo) out.fail_at(*vib, "no THERMOCHEMISTRY after the frequencies (truncated)");
  const std::size_t thermo_end = out.find("THERMOCHEMISTRY AT", *thermo + 1, n).value_or(n);
  const auto zpe = out.find("Zero point energy", *thermo, thermo_end);
  if (!zpe) out.fail_at(*thermo, "no Zero point energy in the thermochemistry");
  {
    const auto w = split_words(out[*zpe]);
    const auto at = std::find(w.begin(), w.end(), "Eh");
    const auto z = (at == w.begin() || at == w.end()) ? std::nullopt : parse_real(*(at - 1));
    if (!z) out.fail_at(*zpe, "unreadable Zero point energy");
    sp.zpe = *z;
  }
  // "Point Group:  C2h, Symmetry Number:   2".
  if (auto pg = out.find("Symmetry Number:", *thermo, thermo_end)) {
    const std::string_view l = out[*pg];
    const std::string_view after = text_after(l, "Point Group:");
    const std::string group(trim(after.substr(0, after.find(','))));
    const auto w = split_words(text_after(l, "Symmetry Number:"));
    const auto s = w.empty() ? std::nullopt : parse_int(w[0]);
    if (!s || *s < 1) out.fail_at(*pg, "unreadable symmetry number");
    sp.symnum = *s;
    sp.point_group = group;
  }
  sp.ezpe = *sp.eelec + *sp.zpe;

  // An output may end without ORCA's closing line after complete frequencies
  // and thermochemistry (a later step of the job failed, or the file was cut
  // after them): read, with a warning; a thermochemistry cut short is refused.
  if (!out.find("ORCA TERMINATED NORMALLY", *thermo, n)) {
    if (!out.find("Final Gibbs free", *thermo, thermo_end))
      out.fail("no ORCA TERMINATED NORMALLY (the run failed or the file is truncated)");
    std::size_t last = n;
    while (last > 0 && trim(out[last - 1]).empty()) --last;
    sp.warnings.push_back("'" + file + "' ends without ORCA TERMINATED NORMALLY, after complete frequencies and " +
                          "thermochemistry; its last line (" + std::to_string(last) + ") is '" +
                          std::string(trim(out[last - 1])) + "'");
  }
  return sp;
}

}  // namespace x2q
