#include "run/rotor_choices.hpp"

#include <algorithm>
#include <cmath>
#include <exception>
#include <stdexcept>

#include "analysis/bonds.hpp"
#include "analysis/rotors/hindered_rotor.hpp"
#include "analysis/rotors/reduced_moment.hpp"
#include "analysis/rotors/torsion_fit.hpp"
#include "analysis/symmetry/conformational_chirality.hpp"
#include "chem/constants.hpp"
#include "diag/notes.hpp"
#include "readers/gaussian/read_gaussian_scan.hpp"
#include "textio/decimal_text.hpp"

namespace x2q {

namespace {

std::string bond(const Rotor& r) { return std::to_string(r.pivots[0]) + "-" + std::to_string(r.pivots[1]); }

// The index in sp.freqs of a real mode's frequency (the modes may carry more decimals).
std::optional<std::size_t> frequency_line(const Species& sp, double freq) {
  std::optional<std::size_t> best;
  for (std::size_t k = 0; k < sp.freqs.size(); ++k)
    if (std::fabs(sp.freqs[k] - freq) < 0.01 &&
        (!best || std::fabs(sp.freqs[k] - freq) < std::fabs(sp.freqs[*best] - freq)))
      best = k;
  return best;
}

// The largest |S - S_ref| or |Cp - Cp_ref| over the temperatures, J/mol/K.
double largest_gap(const std::vector<ModeThermo>& x, const std::vector<ModeThermo>& ref) {
  double gap = 0.0;
  for (std::size_t k = 0; k < x.size(); ++k)
    gap = std::max({gap, std::fabs(x[k].s - ref[k].s), std::fabs(x[k].cp - ref[k].cp)});
  return gap;
}

std::vector<ModeThermo> rotor_at(const HinderedRotor& h, const std::vector<double>& temps) {
  const RotorSpectrum spectrum = rotor_levels(h, *std::max_element(temps.begin(), temps.end()));
  std::vector<ModeThermo> out;
  for (double t : temps) out.push_back(rotor_thermo(spectrum, h.sigma, t));
  return out;
}

// The hindered rotor for auto: the scan's Fourier series when the scan turns
// this bond and fits, else the cosine barrier V0 = (nu / sigma)^2 / B that
// gives the torsional frequency nu as its harmonic limit. Empty: neither.
std::optional<HinderedRotor> hindered(const RotorPlan& p, const std::optional<GaussianScan>& scan, std::string& what) {
  HinderedRotor h;
  h.inertia = p.moment;
  h.sigma = p.rotor.symmetry_number;
  if (scan) {
    const int b = scan->atoms[1], c = scan->atoms[2];
    if ((p.rotor.pivots[0] == b && p.rotor.pivots[1] == c) || (p.rotor.pivots[0] == c && p.rotor.pivots[1] == b)) {
      std::vector<double> angles, energies;
      for (const ScanPoint& pt : scan->points) {
        angles.push_back(pt.angle);
        energies.push_back(pt.energy);
      }
      try {
        h.potential = fit_torsion(angles, energies, h.sigma).fourier.potential;
        what = "the hindered rotor of the scan '" + scan->file + "'";
        return h;
      } catch (const std::exception& e) {
        what = std::string("the scan gives no potential (") + e.what() + "), so ";
      }
    }
  }
  if (!(p.mode->freq > 0)) return std::nullopt;
  const double b = phys::rotational_b / p.moment;
  const double v0 = std::pow(p.mode->freq / h.sigma, 2) / b / phys::kjmol_wavenumber;
  h.potential = TorsionPotential::cosine(v0, h.sigma);
  what += "the hindered rotor of barrier " + decimal_text(v0, 3) + " kJ/mol estimated from the torsional frequency";
  return h;
}

// Whether the free rotor is closer to the hindered rotor than the vibration,
// and the comparison in words.
std::string decide_auto(RotorPlan& p, const std::optional<GaussianScan>& scan, const std::vector<double>& temps) {
  std::string what;
  const std::optional<HinderedRotor> h = hindered(p, scan, what);
  if (!h)
    return "no barrier to compare with (no scan of this bond, and an imaginary frequency gives no estimate), so the "
           "free rotor is used";
  const std::vector<ModeThermo> ref = rotor_at(*h, temps);
  HinderedRotor free_rotor = *h;
  free_rotor.potential = {};
  std::vector<ModeThermo> harmonic;
  for (double t : temps)
    harmonic.push_back(p.mode->freq > 0 ? harmonic_thermo(p.mode->freq, t) : ModeThermo{1.0, 0.0, 0.0, 0.0});
  p.free_off = largest_gap(rotor_at(free_rotor, temps), ref);
  p.harmonic_off = largest_gap(harmonic, ref);
  p.apply = *p.free_off <= *p.harmonic_off;
  const double cal = phys::calorie;
  return "against " + what + ", S or Cp differ by at most " + decimal_text(*p.free_off / cal, 3) +
         " cal/mol/K for the free rotor and " + decimal_text(*p.harmonic_off / cal, 3) + " for the " +
         (p.mode->freq > 0 ? "vibration" : "imaginary mode left out");
}

}  // namespace

std::vector<RotorPlan> plan_rotors(const Species& sp, StructureType kind, RotorTreatment how,
                                   const std::optional<std::string>& scan_file, const std::vector<double>& temps) {
  std::vector<RotorPlan> plans;
  if (how == RotorTreatment::None || sp.atoms.size() < 4) return plans;
  const std::vector<Atom>& atoms = sp.mode_atoms.size() == sp.atoms.size() ? sp.mode_atoms : sp.atoms;
  const std::vector<Rotor> rotors = find_rotors(atoms);
  if (rotors.empty()) return plans;
  const TorsionCandidates candidates = kind == StructureType::Well || kind == StructureType::Prod
                                           ? TorsionCandidates::RealAndImaginary
                                           : TorsionCandidates::Real;
  std::vector<TorsionalMode> modes;
  if (!sp.modes.empty()) modes = torsional_modes(atoms, sp.modes, rotors, candidates);
  std::optional<GaussianScan> scan;
  if (scan_file && how == RotorTreatment::Auto) scan = read_gaussian_scan(*scan_file);

  for (std::size_t k = 0; k < rotors.size(); ++k) {
    RotorPlan p;
    p.rotor = rotors[k];
    p.moment = reduced_moment(atoms, p.rotor).reduced;
    p.text = "the rotor about atoms " + bond(p.rotor);
    if (k < modes.size() && modes[k].mode > 0) p.mode = modes[k];
    if (kind == StructureType::TS && p.rotor.partial_bond) {
      p.text += " is not applied: in a transition state it is a bond forming or breaking";
    } else if (!p.mode) {
      p.text += " is not applied: no torsional mode (the output prints no normal modes that can be read)";
    } else if (p.mode->shared) {
      p.text += " is not applied: its torsion is shared with another rotor's (mode " + std::to_string(p.mode->mode) +
                ", overlap " + decimal_text(p.mode->overlap, 2) + ")";
    } else if (p.mode->weak) {
      p.text += " is not applied: its torsion is no clear normal mode (largest overlap " +
                decimal_text(p.mode->overlap, 2) + " with mode " + std::to_string(p.mode->mode) + ", below " +
                decimal_text(kClearTorsionOverlap, 1) + ")";
    } else if (p.mode->freq > 0 && !frequency_line(sp, p.mode->freq)) {
      p.text += " is not applied: its torsional frequency " + decimal_text(p.mode->freq, 4) +
                " cm-1 is not among the frequencies";
    } else {
      const std::string rotor_text = "a free rotor (reduced moment " + decimal_text(p.moment, 4) +
                                     " amu A^2, symmetry number " + std::to_string(p.rotor.symmetry_number) + ")";
      const std::string mode = "mode " + std::to_string(p.mode->mode);
      p.apply = true;
      const std::string compared = how == RotorTreatment::Auto ? decide_auto(p, scan, temps) : "";
      if (p.mode->freq > 0 && p.apply)
        p.text += ": the vibration " + decimal_text(p.mode->freq, 4) + " cm-1 (" + mode + ") becomes " + rotor_text;
      else if (p.apply)
        p.text += ": its torsion is the imaginary " + mode + " (" + decimal_text(-p.mode->freq, 2) +
                  "i cm-1), left out as before; " + rotor_text + " is added, no vibration removed";
      else
        p.text +=
            ": the vibration " + decimal_text(p.mode->freq, 4) + " cm-1 (" + mode + ") is kept, as without --rotors";
      if (!compared.empty()) p.text += "; " + compared;
    }
    plans.push_back(std::move(p));
  }
  return plans;
}

void apply_rotor_choices(Species& sp, std::string_view type, const RunChoices& choices,
                         const std::vector<double>& temps, bool quiet) {
  if (choices.rotors == RotorTreatment::None) return;
  const auto scan = choices.scans.find(sp.file);
  const std::optional<std::string> scan_file =
      scan == choices.scans.end() ? std::nullopt : std::optional<std::string>(scan->second);
  const std::string file = "'" + sp.file + "': ";
  std::vector<RotorPlan> plans;
  try {
    plans = plan_rotors(sp, structure_type(type), choices.rotors, scan_file, temps);
  } catch (const std::logic_error& e) {
    // An element beyond the radius or mass tables: the species stays as printed.
    if (!quiet) note(file + "the internal rotors cannot be worked out (" + e.what() + "); none is applied");
    return;
  }
  bool applied = false;
  for (const RotorPlan& p : plans) {
    if (!quiet) note(file + p.text);
    if (!p.apply) continue;
    if (p.mode->freq > 0) sp.freqs.erase(sp.freqs.begin() + static_cast<long>(*frequency_line(sp, p.mode->freq)));
    sp.internal_rotors.push_back({p.moment, p.rotor.symmetry_number});
    applied = true;
  }
  if (applied && sp.optical_isomers == 2 && chiral_only_by_conformation(sp.atoms, bond_adjacency(sp.atoms))) {
    if (!quiet)
      note(file + "optical isomers 1 in place of 2: the rotor turns over a full turn, through both mirror forms");
    sp.optical_isomers = 1;
  }
}

}  // namespace x2q
