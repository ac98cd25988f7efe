#include "run/apply_choices.hpp"

#include <algorithm>
#include <cstdio>
#include <functional>
#include <string>

#include "analysis/bonds.hpp"
#include "analysis/symmetry/conformational_chirality.hpp"
#include "analysis/symmetry/symmetry.hpp"
#include "analysis/thermochemistry/electronic_levels.hpp"
#include "analysis/thermochemistry/scale_factors.hpp"
#include "companions/host_command.hpp"
#include "diag/notes.hpp"
#include "readers/program_table.hpp"
#include "run/energy_from.hpp"
#include "textio/decimal_text.hpp"

namespace x2q {

namespace {

std::string hartree(double e) { return decimal_text(e, 6); }

// "0 (5), 158.265 (3), 226.977 (1) cm-1": energies and, in brackets, degeneracies.
std::string level_list(const std::vector<ElectronicLevel>& levels) {
  std::string s;
  for (const ElectronicLevel& l : levels) {
    char buf[64];
    std::snprintf(buf, sizeof buf, "%g (%d)", l.energy, l.degeneracy);
    s += (s.empty() ? "" : ", ") + std::string(buf);
  }
  return s + " cm-1";
}

std::string cm1(double f) {
  char buf[32];
  std::snprintf(buf, sizeof buf, "%.4f", f);
  return buf;
}

// The frequencies (and the modes' values with them) and the zero-point energy
// scaled; E+ZPE becomes E(elec) + s ZPE, with E(elec) the output's own E+ZPE
// less its ZPE, unless a composite energy, which has its own ZPE, is in use.
void scale_species(Species& sp, const ScaleChoice& choice, bool composite_used,
                   const std::function<void(const std::string&)>& note,
                   const std::function<void(const std::string&)>& warn) {
  const std::string file = "'" + sp.file + "'";
  double sf = choice.factor, sz = choice.factor;
  std::string why = "as asked";
  if (choice.from_table) {
    const ScaleFactors* row = find_scale_factors(sp.level);
    if (!row) {
      warn(file + ": no published scale factors for the level of theory " +
           (sp.level.empty() ? std::string("(none printed)") : sp.level) + ": frequencies and ZPE not scaled");
      return;
    }
    sf = row->frequency;
    sz = row->zpe;
    why = row->level + ", " + row->source;
  }
  if (!sp.freqs.empty()) {
    const auto [lo, hi] = std::minmax_element(sp.freqs.begin(), sp.freqs.end());
    note(file + ": frequencies scaled by " + cm1(sf) + " (" + why + "): " + cm1(*lo) + " to " + cm1(*hi) +
         " cm-1 become " + cm1(*lo * sf) + " to " + cm1(*hi * sf));
    for (double& f : sp.freqs) f *= sf;
    for (double& f : sp.imag) f *= sf;
    for (NormalMode& m : sp.modes) m.freq *= sf;
  }
  if (!sp.zpe) {
    if (!sp.freqs.empty()) warn(file + ": the output gives no zero-point energy: E+ZPE not scaled");
    return;
  }
  const double zpe = *sp.zpe * sz;
  if (composite_used) {
    note(file + ": the composite energy has its own zero-point energy and is not scaled");
  } else {
    const double scaled = sp.ezpe - *sp.zpe + zpe;
    note(file + ": zero-point energy scaled by " + cm1(sz) + ": E+ZPE " + hartree(sp.ezpe) + " hartree becomes " +
         hartree(scaled) + " (ZPE " + hartree(*sp.zpe) + " to " + hartree(zpe) + ")");
    sp.ezpe = scaled;
  }
  sp.zpe = zpe;
}

}  // namespace

void apply_species_choices(Species& sp, const RunChoices& choices, bool quiet) {
  const auto note = [quiet](const std::string& text) {
    if (!quiet) x2q::note(text);
  };
  const std::string file = "'" + sp.file + "'";
  const bool composite_used = choices.composite_energy && !sp.composite.empty();
  if (composite_used) {
    const CompositeEnergy& e = sp.composite.back();
    note(file + ": the " + e.method + " 0 K energy " + hartree(e.e0) + " hartree is used in place of E+ZPE " +
         hartree(sp.ezpe));
    sp.ezpe = e.e0;
  } else if (!sp.composite.empty()) {
    const CompositeEnergy& e = sp.composite.back();
    note(file + ": the output holds the " + e.method + " 0 K energy " + hartree(e.e0) + " hartree; E+ZPE " +
         hartree(sp.ezpe) + " is used (--energy=composite uses the " + e.method + " energy)");
  }
  if (choices.scale)
    scale_species(sp, *choices.scale, composite_used, note, [quiet](const std::string& text) {
      if (!quiet) x2q::warn(text);
    });
  // After the scaling: the ZPE added is the scaled one.
  if (!choices.energy_from.empty()) apply_energy_from(sp, choices.energy_from, quiet);
  if (choices.electronic_table) {
    if (const ElectronicTerm* t = find_electronic_term(sp.stoich, sp.mult)) {
      note(file + ": electronic levels of " + t->stoich + " " + t->term + " from the table, " + level_list(t->levels) +
           ", in place of the ground level alone of degeneracy " + std::to_string(sp.mult) + " (" + t->source + ")");
      sp.electronic_levels.clear();
      for (const ElectronicLevel& l : t->levels) sp.electronic_levels.push_back({l.energy, l.degeneracy});
    }
  }
  if (sp.atoms.empty()) return;
  const ProgramReader* program = program_named(sp.program);
  const bool fill = !sp.symnum && !(program && program->no_symnum_means_one);
  // A plain run keeps the printed number, and says when the geometry has another.
  const bool compare = !choices.symmetry_from_geometry && !fill && sp.symnum && !quiet;
  if (!choices.symmetry_from_geometry && !fill && !compare) return;
  SymmetryResult s;
  try {
    s = find_symmetry(sp.atoms);
  } catch (const std::exception&) {
    return;  // a geometry the finder cannot take keeps what the output says
  }
  if (compare) {
    if (*sp.symnum != s.sigma)
      note(file + ": the output gives rotational symmetry number " + std::to_string(*sp.symnum) +
           ", the geometry has " + std::to_string(s.sigma) + " (" + s.point_group +
           "); the output's is used (--symmetry=geometry uses the geometry's)");
    return;
  }
  if (fill && !choices.symmetry_from_geometry) {
    const std::string why =
        sp.symnum_not_taken.empty() ? sp.program + " printed no rotational symmetry number" : sp.symnum_not_taken;
    note(file + ": " + why + "; the geometry's, " + std::to_string(s.sigma) + " (" + s.point_group + "), is used");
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
