#include "run/energy_from.hpp"

#include <filesystem>
#include <stdexcept>

#include "analysis/aligned_rmsd.hpp"
#include "chem/hill_formula.hpp"
#include "diag/notes.hpp"
#include "readers/final_energy.hpp"
#include "textio/decimal_text.hpp"
#include "textio/failure.hpp"
#include "textio/text_file.hpp"

namespace x2q {

namespace {

std::string replaced_all(std::string s, std::string_view key, const std::string& by) {
  for (std::size_t at = s.find(key); at != std::string::npos; at = s.find(key, at + by.size()))
    s.replace(at, key.size(), by);
  return s;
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

EnergyFromFile energy_from_file(const Species& sp, std::string_view pattern) {
  EnergyFromFile r;
  r.file = energy_file_name(pattern, sp.file);
  const std::string both = "'" + sp.file + "' and '" + r.file + "'";
  std::error_code ec;
  if (!std::filesystem::is_regular_file(r.file, ec)) {
    r.problem = "'" + r.file + "', the energy file of '" + sp.file + "' (--energy-from=" + std::string(pattern) +
                "), is missing";
    return r;
  }
  const FinalEnergy e = read_final_energy(r.file);
  r.program = e.program;
  r.method = e.method;
  r.line = e.line;
  r.energy = e.energy;
  // The frequency job's ZPE; without one printed, its E+ZPE less its energy.
  if (sp.zpe) {
    r.zpe = *sp.zpe;
  } else if (sp.eelec) {
    r.zpe = sp.ezpe - *sp.eelec;
  } else {
    r.problem = "'" + sp.file + "' gives no zero-point energy to add to the energy of '" + r.file + "'";
  }
  r.ezpe = r.energy + r.zpe;
  const std::string formula = hill_formula(sp.atoms);
  if (e.mult != 0 && sp.mult != 0 && e.mult != sp.mult) {
    r.problem = both + " differ in multiplicity: " + std::to_string(sp.mult) + " and " + std::to_string(e.mult);
  } else if (!e.atoms.empty() && e.stoich != formula) {
    r.problem = both + " differ in formula: " + formula + " and " + e.stoich;
  } else if (!e.atoms.empty() && !sp.atoms.empty()) {
    try {
      r.rmsd = aligned_rmsd(sp.atoms, e.atoms);
    } catch (const std::invalid_argument&) {
      r.problem = both + " do not hold the same atoms";
    }
    if (r.rmsd > kGeometryStopRmsd)
      r.problem = both + " are not one geometry: RMSD " + decimal_text(r.rmsd, 4) + " A after alignment (more than " +
                  decimal_text(kGeometryStopRmsd, 2) + ")";
  }
  return r;
}

std::string EnergyFromFile::note() const {
  return "the " + program + " " + (method.empty() ? std::string("final") : method) + " energy of '" + file + "'" +
         (line > 0 ? " (line " + std::to_string(line) + ")" : std::string()) + ", " + decimal_text(energy, 6) +
         " hartree, plus ZPE " + decimal_text(zpe, 6) + " gives E+ZPE " + decimal_text(ezpe, 6);
}

void apply_energy_from(Species& sp, std::string_view pattern, bool quiet) {
  const EnergyFromFile r = energy_from_file(sp, pattern);
  if (!r.problem.empty()) stop(r.problem);
  if (!quiet && r.rmsd > kGeometryNoteRmsd)
    note("'" + sp.file + "' and '" + r.file + "': the geometries differ by RMSD " + decimal_text(r.rmsd, 4) +
         " A after alignment");
  if (!quiet) note("'" + sp.file + "': " + r.note() + " in place of " + decimal_text(sp.ezpe, 6));
  sp.ezpe = r.ezpe;
}

}  // namespace x2q
