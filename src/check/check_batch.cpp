#include <Eigen/Dense>
#include <algorithm>
#include <cmath>
#include <exception>
#include <new>
#include <sstream>

#include "analysis/bonds.hpp"
#include "analysis/principal_moments.hpp"
#include "analysis/symmetry/conformational_chirality.hpp"
#include "analysis/thermochemistry/scale_factors.hpp"
#include "analysis/thermochemistry/wigner.hpp"
#include "check/check_report.hpp"
#include "chem/constants.hpp"
#include "chem/isotope_mass.hpp"
#include "chem/units.hpp"
#include "config/structure_type.hpp"
#include "diag/input_error.hpp"
#include "readers/read_output.hpp"
#include "run/energy_from.hpp"
#include "run/frequency_notes.hpp"
#include "run/same_origin.hpp"
#include "textio/failure.hpp"
#include "textio/fixed_text.hpp"
#include "writers/writequindaroldat.hpp"

namespace x2q {

namespace {

// Below this a principal moment counts as zero (amu angstrom^2): a linear
// molecule's smallest moment comes out at rounding level of the coordinates.
constexpr double kZeroMoment = 1e-3;

std::string fmt(double v, int decimals) {
  std::ostringstream s;
  s.setf(std::ios::fixed);
  s.precision(decimals);
  s << v;
  return s.str();
}

void add(SpeciesCheck& c, Severity sev, std::string code, std::string text) {
  c.findings.push_back({sev, std::move(code), std::move(text)});
}

// The highest C_n along the pivot bond among the operations the symmetry
// finder finds in the top alone: a check on the rotor's own count.
int top_sigma_by_finder(const std::vector<Atom>& atoms, const Rotor& rotor) {
  std::vector<Atom> top;
  for (int a : rotor.top) top.push_back(atoms[static_cast<std::size_t>(a - 1)]);
  if (top.size() < 2) return 1;
  const Atom& p = atoms[static_cast<std::size_t>(rotor.pivots[0] - 1)];
  const Atom& q = atoms[static_cast<std::size_t>(rotor.pivots[1] - 1)];
  const Eigen::Vector3d axis = Eigen::Vector3d(q.x - p.x, q.y - p.y, q.z - p.z).normalized();
  int n = 1;
  try {
    for (const SymmetryOperation& op : find_symmetry(top, kRotorSymmetryTolerance).operations)
      if (op.kind == OperationKind::Rotation && std::abs(op.axis.dot(axis)) > 0.99) n = std::max(n, op.n);
  } catch (const std::exception&) {
    return 0;  // a top the finder cannot take: not checked
  }
  return n;
}

// A scan point below the scan's start: the frequency geometry is not the
// lowest conformer along that torsion, and the lowest point is where to
// reoptimise from.
void note_lower_conformer(SpeciesCheck& c, const GaussianScan& scan, const CheckSettings& settings) {
  if (scan.points.size() < 2) return;
  const ScanPoint& start = scan.points.front();
  const auto low = std::min_element(scan.points.begin(), scan.points.end(),
                                    [](const ScanPoint& a, const ScanPoint& b) { return a.energy < b.energy; });
  const double below = (start.energy - low->energy) * phys::hartree_kjmol;
  if (!(below > kBelowStartTolerance)) return;
  const EnergyUnit unit = energy_unit_named(settings.eunit).value_or(EnergyUnit::KcalPerMol);
  add(c, Severity::Warning, "scan-lower-conformer",
      "the scan '" + *c.entry.scan + "' finds a lower conformer: point " + std::to_string(low->index) + ", " +
          fmt(low->angle - start.angle, 1) + " deg from the start, lies " + fmt(from_kjmol(below, unit), 3) + " " +
          std::string(unit_label(unit)) + " below it; reoptimise from there");
}

// The rotors of the geometry with their moments, torsional modes, and the
// scan's fit for the rotor whose pivots are the scanned dihedral's middle atoms.
void check_rotors(SpeciesCheck& c, const CheckSettings& settings) {
  const Species& sp = c.species;
  // The displacements' own frame, where it differs from the batch's geometry.
  const std::vector<Atom>& atoms = sp.mode_atoms.size() == sp.atoms.size() ? sp.mode_atoms : sp.atoms;
  const std::vector<Rotor> rotors = find_rotors(atoms);
  std::vector<TorsionalMode> modes;
  // A minimum's imaginary mode may be its torsion; a transition state's is its reaction coordinate.
  const StructureType kind = structure_type(c.entry.type);
  const TorsionCandidates candidates = kind == StructureType::Well || kind == StructureType::Prod
                                           ? TorsionCandidates::RealAndImaginary
                                           : TorsionCandidates::Real;
  if (!sp.modes.empty() && !rotors.empty()) modes = torsional_modes(atoms, sp.modes, rotors, candidates);
  if (!sp.modes_unread.empty() && !rotors.empty())
    add(c, Severity::Warning, "modes-unreadable",
        "the normal modes cannot be read, so no torsional mode is assigned: " + sp.modes_unread);

  std::optional<GaussianScan> scan;
  if (c.entry.scan) {
    try {
      scan = read_gaussian_scan(*c.entry.scan);
    } catch (const InputError& e) {
      add(c, Severity::Error, "scan-unreadable", std::string("the scan cannot be read: ") + e.what());
    } catch (const IoFailure& e) {
      add(c, Severity::Error, "scan-unreadable", std::string("the scan cannot be read: ") + e.what());
    }
  }
  if (scan) {
    for (const DroppedPoint& d : scan->dropped)
      c.notes.push_back("scan point " + std::to_string(d.index) + " of '" + *c.entry.scan +
                        "' left out: its optimisation stopped (" + d.reason + ")");
  }
  bool scan_used = false;
  for (std::size_t k = 0; k < rotors.size(); ++k) {
    RotorCheck r;
    r.rotor = rotors[k];
    r.moment = reduced_moment(atoms, r.rotor);
    r.top_sigma_by_finder = top_sigma_by_finder(atoms, r.rotor);
    if (r.top_sigma_by_finder > 0 && r.top_sigma_by_finder != r.rotor.sigma)
      add(c, Severity::Warning, "rotor-symmetry",
          "the top of the rotor about atoms " + std::to_string(r.rotor.pivots[0]) + "-" +
              std::to_string(r.rotor.pivots[1]) + " turns onto itself " + std::to_string(r.rotor.sigma) +
              " times by its own count but has a C" + std::to_string(r.top_sigma_by_finder) +
              " axis along the bond by the symmetry finder: check the rotor symmetry number");
    if (k < modes.size() && modes[k].mode > 0) r.mode = modes[k];
    HinderedRotor hr;
    hr.inertia = r.moment.reduced;
    hr.sigma = r.rotor.symmetry_number;
    if (scan) {
      const int b = scan->atoms[1], cc = scan->atoms[2];
      const auto& p = r.rotor.pivots;
      if ((p[0] == b && p[1] == cc) || (p[0] == cc && p[1] == b)) {
        scan_used = true;
        r.scan = scan;
        std::vector<double> angles, energies;
        for (const ScanPoint& pt : scan->points) {
          angles.push_back(pt.angle);
          energies.push_back(pt.energy);
        }
        note_lower_conformer(c, *scan, settings);
        try {
          r.fit = fit_torsion(angles, energies, r.rotor.symmetry_number);
          hr.potential = r.fit->fourier.potential;
          r.free_rotor = false;
        } catch (const std::exception& e) {
          r.fit_error = e.what();
          add(c, Severity::Warning, "scan-fit-refused",
              "the scan '" + *c.entry.scan + "' gives no usable torsional potential: " + r.fit_error);
        }
      }
    }
    if (r.mode) r.versus_harmonic = compare_rotor_with_harmonic(hr, r.mode->freq, settings.temps);
    if (r.mode && r.mode->weak)
      add(c, Severity::Warning, "torsion-mode-weak",
          "the torsion about atoms " + std::to_string(r.rotor.pivots[0]) + "-" + std::to_string(r.rotor.pivots[1]) +
              " has no clear normal mode (largest overlap " + fmt(r.mode->overlap, 2) + " with mode " +
              std::to_string(r.mode->mode) + "): check which frequency to take out");
    c.rotors.push_back(std::move(r));
  }
  if (scan && !scan_used)
    add(c, Severity::Error, "scan-without-rotor",
        "the scan '" + *c.entry.scan + "' turns the bond " + std::to_string(scan->atoms[1]) + "-" +
            std::to_string(scan->atoms[2]) + ", which is not a rotor of this species");
}

void check_symmetry(SpeciesCheck& c) {
  const Species& sp = c.species;
  c.symmetry = find_symmetry_across_tolerances(sp.atoms);
  const SymmetryResult& s = c.symmetry.standard;
  c.optical_isomers = s.chiral ? 2 : 1;
  if (s.chiral && sp.atoms.size() > 1)
    c.conformational_chirality = chiral_only_by_conformation(sp.atoms, bond_adjacency(sp.atoms));

  if (sp.symnum && *sp.symnum != s.sigma)
    add(c, Severity::Warning, "symmetry-number",
        "the output gives rotational symmetry number " + std::to_string(*sp.symnum) + ", the geometry has " +
            std::to_string(s.sigma) + " (" + s.point_group + "): use --symmetry=geometry");
  if (s.chiral) {
    if (c.conformational_chirality)
      add(c, Severity::Info, "chiral-by-conformation",
          "chiral (" + s.point_group +
              ", optical isomers 2) only by its conformation: no stereocentre, a torsion "
              "inverts it; modellers count such species either way");
    else
      add(c, Severity::Info, "chiral", "chiral (" + s.point_group + "): the optical-isomer count is 2, not 1");
  }
  if (c.symmetry.depends_on_tolerance())
    add(c, Severity::Warning, "symmetry-tolerance",
        "the symmetry depends on the tolerance: " + c.symmetry.tight.point_group + " at 0.01 A, " + s.point_group +
            " at 0.05 A, " + c.symmetry.loose.point_group + " at 0.1 A");
}

void check_frequencies(SpeciesCheck& c, const CheckSettings& settings) {
  const Species& sp = c.species;
  const std::string& type = c.entry.type;
  const StructureType kind = structure_type(type);
  // The batch takes the types as written: anything else stops its template.
  if (!type.empty() && kind == StructureType::Unknown)
    add(c, Severity::Error, "unknown-type",
        "structure type '" + type + "' is not WELL, TS or PROD (in upper case): the batch's template stops on it");
  const int imaginary = count_imaginary(sp);
  if ((kind == StructureType::Well || kind == StructureType::Prod) && imaginary > 0)
    add(c, Severity::Error, "imaginary-in-minimum",
        "a " + type + " with " + std::to_string(imaginary) + " imaginary frequenc" + (imaginary == 1 ? "y" : "ies") +
            " (" + fmt(sp.imag.front(), 1) + "i cm-1): not a minimum; the batch leaves it out");
  if (kind == StructureType::TS && imaginary != 1)
    add(c, Severity::Error, "ts-imaginary-count",
        "a TS with " + std::to_string(imaginary) + " imaginary frequencies, not one");
  if (!sp.imag.empty() && (kind == StructureType::TS || type.empty()))
    c.wigner = wigner_factors(sp.imag.front(), settings.temps);

  const std::size_t n = sp.atoms.size();
  const std::size_t modes = sp.freqs.size() + sp.imag.size();
  c.linear_by_modes = n == 2 || (n > 2 && modes == 3 * n - 5);
  if (n > 1) {
    if (c.linear_by_modes && !c.linear_by_moments)
      add(c, Severity::Warning, "linear-moments",
          "the output counts 3N-5 vibrations (linear), but the smallest moment is " + fmt(c.moments[0], 4) +
              " amu A^2, not near zero");
    if (!c.linear_by_modes && c.linear_by_moments && n > 2)
      add(c, Severity::Warning, "linear-moments",
          "the smallest moment is near zero (linear), but the output counts " + std::to_string(modes) +
              " vibrations, not 3N-5");
  }
}

void check_energy(SpeciesCheck& c, const CheckSettings& settings) {
  const Species& sp = c.species;
  c.energy_used = "E+ZPE";
  c.energy_used_value = sp.ezpe;
  if (!sp.composite.empty()) {
    const CompositeEnergy& last = sp.composite.back();
    if (settings.composite_energy) {
      c.energy_used = last.method + " (0 K)";
      c.energy_used_value = last.e0;
    } else {
      add(c, Severity::Warning, "composite-unused",
          "the output holds the " + last.method + " 0 K energy " + fmt(last.e0, 6) +
              " hartree, but the batch uses the E+ZPE line " + fmt(sp.ezpe, 6) + ": use --energy=composite");
    }
  }
  if (!settings.energy_from.empty()) {
    try {
      const EnergyFromFile e = energy_from_file(sp, settings.energy_from);
      if (!e.problem.empty()) {
        add(c, Severity::Error, "energy-from", e.problem + ": a run with --energy-from stops here");
      } else {
        c.energy_used = e.method + " of " + e.file + " + ZPE";
        c.energy_used_value = e.ezpe;
        add(c, Severity::Info, "energy-from",
            "--energy-from: " + e.note() + " in place of " + fmt(sp.ezpe, 6) +
                (e.rmsd >= 0 ? "; geometries " + fmt(e.rmsd, 4) + " A apart after alignment" : std::string()));
      }
    } catch (const InputError& x) {
      add(c, Severity::Error, "energy-from", std::string("--energy-from: ") + x.what());
    }
  }
  // What --scale=auto would do with this level of theory.
  if (const ScaleFactors* row = find_scale_factors(sp.level)) {
    std::string text = "published scale factors for " + row->level + ": frequencies " + fmt(row->frequency, 4) +
                       ", ZPE " + fmt(row->zpe, 4) + " (" + row->source + ")";
    if (sp.zpe && !(settings.composite_energy && !sp.composite.empty()))
      text += "; --scale=auto makes E+ZPE " + fmt(sp.ezpe - *sp.zpe + row->zpe * *sp.zpe, 6) + " hartree in place of " +
              fmt(sp.ezpe, 6);
    else
      text += "; --scale=auto scales the frequencies only";
    add(c, Severity::Info, "scale-factors", text);
  } else if (!sp.freqs.empty()) {
    add(c, Severity::Info, "scale-factors",
        "no published scale factors for " + (sp.level.empty() ? std::string("this level") : sp.level) +
            ": --scale=auto would warn and not scale; --scale=FACTOR scales by FACTOR");
  }
}

// The network of the species read, its warnings among the batch's findings.
void build_check_network(CheckReport& r) {
  for (const SpeciesCheck& c : r.species) {
    if (!c.read) continue;
    std::string name = base_name_trimmed(c.entry.file);
    if (const std::size_t slash = name.find_last_of('/'); slash != std::string::npos) name = name.substr(slash + 1);
    r.network_members.push_back({name, c.entry.type, &c.species, c.energy_used_value, c.energy_used});
  }
  r.network = build_network(r.network_members, r.settings.channels, r.settings.temps);
  for (NetworkMember& m : r.network_members) m.species = nullptr;
  for (const NetworkWarning& w : r.network.warnings) r.findings.push_back({Severity::Warning, w.code, w.text});
}

}  // namespace

SpeciesCheck check_species(const CheckEntry& entry, const CheckSettings& settings) {
  SpeciesCheck c;
  c.entry = entry;
  try {
    c.species = read_species(entry.file, kCheckCapacity);
  } catch (const InputError& e) {
    c.read_error = e.what();
    return c;
  } catch (const IoFailure& e) {
    c.read_error = e.what();
    return c;
  } catch (const std::bad_alloc&) {
    c.read_error = "not enough memory to process '" + entry.file + "'";
    return c;
  }
  Species& sp = c.species;
  // The Gaussian reader keeps what it found wrong for the step that needs it;
  // here that is now.
  for (const Complaint* k : {&sp.geometry_complaint, &sp.data_complaint}) {
    if (!*k) continue;
    std::string text;
    for (const std::string& l : k->lines) text += (text.empty() ? "" : " ") + l;
    try {
      std::rethrow_exception(k->error);
    } catch (const IoFailure& e) {
      text += (text.empty() ? "" : ": ") + std::string(e.what());
    } catch (const Stop& s) {
      // The run's words on standard error, not its message lines for the screen.
      if (!s.detail.empty())
        text = s.detail.find(c.entry.file) == std::string::npos ? c.entry.file + ": " + s.detail : s.detail;
    } catch (...) {
    }
    c.read_error = text.empty() ? "the output lacks data the batch needs" : text;
    return c;
  }
  c.read = true;
  for (const std::string& w : sp.warnings) add(c, Severity::Warning, "reader-warning", w);
  if (sp.atoms.empty()) {
    c.read_error = "no geometry";
    c.read = false;
    return c;
  }
  // The geometry's analysis needs every atom's isotope mass.
  int unknown = 0;
  for (const Atom& a : sp.atoms)
    if (a.atnum < 1 || a.atnum > kIsotopeMassElements) unknown = a.atnum;
  const bool geometry_usable = unknown == 0;
  if (!geometry_usable) {
    add(c, Severity::Error, "geometry-unusable",
        "atomic number " + std::to_string(unknown) + " has no isotope mass: the geometry is not analysed");
  } else {
    c.moments = principal_moments(sp.atoms);
    c.linear_by_moments = sp.atoms.size() > 1 && c.moments[0] < kZeroMoment;
    if (const std::string differ = moments_disagreement(c.moments, sp.printed_moments); !differ.empty())
      add(c, Severity::Error, "moments-differ", differ);
    try {
      check_symmetry(c);
    } catch (const std::exception& e) {
      // Two atoms of one element nearly on top of each other, an element past the tables.
      add(c, Severity::Error, "geometry-unusable", std::string("the geometry's symmetry cannot be found: ") + e.what());
    }
  }
  check_frequencies(c, settings);
  check_energy(c, settings);
  c.electronic = find_electronic_term(sp.stoich, sp.mult);
  if (c.electronic) {
    c.electronic_effects = electronic_effects(*c.electronic, settings.temps);
    add(c, Severity::Warning, "electronic-levels",
        "the multiplicity alone gives degeneracy " + std::to_string(sp.mult) + "; " + sp.stoich + " " +
            c.electronic->term +
            " has low-lying levels that change S and Cp (see the levels above): use "
            "--electronic=table to write its " +
            std::to_string(c.electronic->levels.size()) + " levels on the .therm copy (ground-level degeneracy " +
            std::to_string(c.electronic->levels.front().degeneracy) + ")");
  }
  try {
    if (geometry_usable) check_rotors(c, settings);
  } catch (const std::exception& e) {
    add(c, Severity::Error, "rotors-not-analysed",
        std::string("the internal rotors cannot be worked out: ") + e.what());
  }
  if (!c.rotors.empty()) {
    const StructureType kind = structure_type(entry.type);
    try {
      c.with_free_rotors = plan_rotors(sp, kind, RotorTreatment::Free, entry.scan, settings.temps);
      c.with_auto_rotors = plan_rotors(sp, kind, RotorTreatment::Auto, entry.scan, settings.temps);
    } catch (const std::exception&) {
      // A scan that cannot be read or a geometry past the tables: said above already.
    }
  }
  // A rotor turned over a full turn passes through both mirror forms of a
  // species chiral only by its conformation: they are one species then.
  if (c.conformational_chirality && !c.rotors.empty()) {
    const Rotor& r = c.rotors.front().rotor;
    add(c, Severity::Info, "optical-isomers-with-rotor",
        "with the torsion about atoms " + std::to_string(r.pivots[0]) + "-" + std::to_string(r.pivots[1]) +
            " treated as a rotor over a full turn, which passes through both mirror forms, the optical-isomer "
            "count is 1, not 2");
  }
  return c;
}

namespace {

// A program and its version, less the revision: revisions of one version
// (Gaussian 03 B.05 and D.01) give the same energies for one input.
std::string program_version(const Species& sp) {
  const std::string v = sp.version.substr(0, sp.version.find(" Revision "));
  return sp.program + (v.empty() ? "" : " " + v);
}

}  // namespace

CheckReport check_batch(const std::vector<CheckEntry>& entries, const CheckSettings& settings) {
  CheckReport r;
  r.settings = settings;
  for (const CheckEntry& e : entries) r.species.push_back(check_species(e, settings));
  Origins origins;
  for (const SpeciesCheck& c : r.species)
    if (c.read) origins.add(program_version(c.species), c.species.level);
  if (const std::string levels = origins.levels_differ(); !levels.empty())
    r.findings.push_back({Severity::Warning, "levels-differ", levels});
  build_check_network(r);
  if (origins.programs.size() > 1)
    r.findings.push_back(
        {Severity::Warning, "programs-differ",
         "the species come from different programs or versions (" + Origins::joined(origins.programs) + ")"});
  // The batch's template numbers the wells and products in two columns.
  int numbered = 0;
  for (const CheckEntry& e : entries) {
    const StructureType kind = structure_type(e.type);
    numbered += kind == StructureType::Well || kind == StructureType::Prod ? 1 : 0;
  }
  if (numbered > kMaxNumbered)
    r.findings.push_back({Severity::Error, "too-many-numbered",
                          "more than " + std::to_string(kMaxNumbered) + " wells and products (" +
                              std::to_string(numbered) + "): the batch stops before its template"});
  return r;
}

int CheckReport::status() const {
  int s = 0;
  auto seen = [&s](const std::vector<Finding>& f) {
    for (const Finding& x : f)
      if (x.severity == Severity::Error) s = std::max(s, 1);
  };
  seen(findings);
  for (const SpeciesCheck& c : species) {
    if (!c.read) s = 2;
    seen(c.findings);
  }
  return s;
}

}  // namespace x2q
