#include "run/species_choices.hpp"

#include <cstdio>
#include <string>

#include "analysis/bonds.hpp"
#include "analysis/symmetry/conformational_chirality.hpp"
#include "analysis/symmetry/symmetry.hpp"
#include "companions/host_command.hpp"
#include "diag/notes.hpp"

namespace x2q {

namespace {

SpeciesChoices g_choices;

std::string hartree(double e) {
  char buf[32];
  std::snprintf(buf, sizeof buf, "%.6f", e);
  return buf;
}

}  // namespace

void set_species_choices(const SpeciesChoices& choices) { g_choices = choices; }
const SpeciesChoices& species_choices() { return g_choices; }

void apply_species_choices(Species& sp, bool quiet) {
  const auto note = [quiet](const std::string& text) {
    if (!quiet) x2q::note(text);
  };
  const std::string file = "'" + sp.file + "'";
  if (g_choices.composite_energy && !sp.composite.empty()) {
    const CompositeEnergy& e = sp.composite.back();
    note(file + ": the " + e.method + " 0 K energy " + hartree(e.e0) + " hartree is used in place of E+ZPE " +
         hartree(sp.ezpe));
    sp.ezpe = e.e0;
  }
  if (sp.atoms.empty()) return;
  const bool fill = !sp.symnum && sp.program != "Gaussian";
  if (!g_choices.symmetry_from_geometry && !fill) return;
  SymmetryResult s;
  try {
    s = find_symmetry(sp.atoms);
  } catch (const std::exception&) {
    return;  // a geometry the finder cannot take keeps what the output says
  }
  if (fill && !g_choices.symmetry_from_geometry) {
    note(file + ": " + sp.program + " printed no rotational symmetry number; the geometry's, " +
         std::to_string(s.sigma) + " (" + s.point_group + "), is used");
    sp.symnum = s.sigma;
    return;
  }
  if (!sp.symnum || *sp.symnum != s.sigma)
    note(file + ": rotational symmetry number " + std::to_string(s.sigma) + " (" + s.point_group +
         ") from the geometry in place of " + (sp.symnum ? std::to_string(*sp.symnum) : std::string("none printed")));
  sp.symnum = s.sigma;
  const int isomers = s.chiral ? 2 : 1;
  if (isomers == 2) {
    bool conformational = false;
    try {
      conformational = chiral_only_by_conformation(sp.atoms, bond_adjacency(sp.atoms));
    } catch (const std::exception&) {
      // no covalent radius for an element: say nothing of the conformation
    }
    note(file + ": chiral (" + s.point_group + "): 2 optical isomers" +
         (conformational ? "; chiral only by its conformation (no stereocentre): a torsion inverts it, "
                           "so it may be counted as 1"
                         : ""));
  }
  sp.optical_isomers = isomers;
}

}  // namespace x2q
