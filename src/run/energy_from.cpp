#include "run/energy_from.hpp"

#include <cstdio>
#include <filesystem>
#include <stdexcept>

#include "analysis/aligned_rmsd.hpp"
#include "chem/hill_formula.hpp"
#include "diag/notes.hpp"
#include "readers/final_energy.hpp"
#include "textio/failure.hpp"
#include "textio/text_file.hpp"

namespace x2q {

namespace {

std::string replaced_all(std::string s, std::string_view key, const std::string& by) {
  for (std::size_t at = s.find(key); at != std::string::npos; at = s.find(key, at + by.size()))
    s.replace(at, key.size(), by);
  return s;
}

std::string fixed(double v, int decimals) {
  char buf[48];
  std::snprintf(buf, sizeof buf, "%.*f", decimals, v);
  return buf;
}

[[noreturn]] void stop(const std::string& text) {
  TextFile::console_out().write_free({" " + text});
  throw Stop{"STOP", text};
}

}  // namespace

std::string energy_file_name(std::string_view pattern, std::string_view entry_file) {
  const std::filesystem::path p{std::string(entry_file)};
  const std::string dir = p.has_parent_path() ? p.parent_path().string() : std::string(".");
  return replaced_all(replaced_all(std::string(pattern), "{dir}", dir), "{stem}", p.stem().string());
}

void apply_energy_from(Species& sp, std::string_view pattern, bool quiet) {
  const std::string name = energy_file_name(pattern, sp.file);
  const std::string both = "'" + sp.file + "' and '" + name + "'";
  std::error_code ec;
  if (!std::filesystem::is_regular_file(name, ec))
    stop("'" + name + "', the energy file of '" + sp.file + "' (--energy-from=" + std::string(pattern) +
         "), is missing");
  const FinalEnergy e = read_final_energy(name);
  if (e.mult != 0 && sp.mult != 0 && e.mult != sp.mult)
    stop(both + " differ in multiplicity: " + std::to_string(sp.mult) + " and " + std::to_string(e.mult));
  const std::string formula = hill_formula(sp.atoms);
  if (!e.atoms.empty() && e.stoich != formula) stop(both + " differ in formula: " + formula + " and " + e.stoich);
  if (!e.atoms.empty() && !sp.atoms.empty()) {
    double rmsd = 0;
    try {
      rmsd = aligned_rmsd(sp.atoms, e.atoms);
    } catch (const std::invalid_argument&) {
      stop(both + " do not hold the same atoms");
    }
    if (rmsd > kGeometryStopRmsd)
      stop(both + " are not one geometry: RMSD " + fixed(rmsd, 4) + " A after alignment (more than " +
           fixed(kGeometryStopRmsd, 2) + ")");
    if (rmsd > kGeometryNoteRmsd && !quiet)
      note(both + ": the geometries differ by RMSD " + fixed(rmsd, 4) + " A after alignment");
  }
  // The frequency job's ZPE; without one printed, its E+ZPE less its energy.
  double zpe = 0;
  if (sp.zpe) {
    zpe = *sp.zpe;
  } else if (sp.eelec) {
    zpe = sp.ezpe - *sp.eelec;
  } else {
    stop("'" + sp.file + "' gives no zero-point energy to add to the energy of '" + name + "'");
  }
  const double ezpe = e.energy + zpe;
  if (!quiet)
    note("'" + sp.file + "': the " + e.program + " " + (e.method.empty() ? std::string("final") : e.method) +
         " energy of '" + name + "'" + (e.line > 0 ? " (line " + std::to_string(e.line) + ")" : std::string()) + ", " +
         fixed(e.energy, 6) + " hartree, plus ZPE " + fixed(zpe, 6) + " gives E+ZPE " + fixed(ezpe, 6) +
         " in place of " + fixed(sp.ezpe, 6));
  sp.ezpe = ezpe;
}

}  // namespace x2q
