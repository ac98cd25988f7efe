#include <cstdio>
#include <string>

#include "check/check_report.hpp"
#include "chem/units.hpp"
#include "textio/decimal_text.hpp"
#include "textio/fixed_text.hpp"
#include "writers/network_table.hpp"

namespace x2q {

namespace {

std::string sci(double v) {
  char buf[64];
  std::snprintf(buf, sizeof buf, "%.4e", v);
  return buf;
}

const char* severity_word(Severity s) {
  switch (s) {
    case Severity::Error:
      return "error";
    case Severity::Warning:
      return "warning";
    case Severity::Info:
      return "note";
  }
  return "note";
}

void row(std::ostream& out, const std::string& label, const std::string& text) {
  std::string l = "  " + label;
  if (l.size() < 21) l.resize(21, ' ');
  out << l << text << '\n';
}

std::string temps_text(const std::vector<double>& temps) {
  std::string s;
  for (double t : temps) s += (s.empty() ? "" : ", ") + decimal_text(t, 2);
  return s + " K";
}

// The run's energy unit for barriers and energy changes.
EnergyUnit run_unit(const CheckSettings& s) {
  const auto u = energy_unit_named(s.eunit);
  return u ? *u : EnergyUnit::KcalPerMol;
}

void write_rotor(std::ostream& out, const SpeciesCheck& c, const RotorCheck& r, const CheckSettings& settings,
                 std::size_t number) {
  const EnergyUnit unit = run_unit(settings);
  std::string top;
  for (int a : r.rotor.top) top += (top.empty() ? "" : " ") + std::to_string(a);
  out << "  rotor " << number << ": bond " << r.rotor.pivots[0] << "-" << r.rotor.pivots[1] << " ("
      << decimal_text(r.rotor.bond_length, 3) << " A"
      << (r.rotor.partial_double ? ", partly double: judge whether it turns" : "")
      << (r.rotor.partial_bond ? ", a bond forming or breaking" : "") << "), top " << top << ", rotor symmetry number "
      << r.rotor.symmetry_number;
  // Both ends count: say so where the frame adds to the top's own count.
  if (r.rotor.symmetry_number != r.rotor.sigma)
    out << " (top " << r.rotor.sigma << ", frame " << r.rotor.frame_sigma << " about the bond)";
  out << '\n';
  out << "    reduced moment I(2,3) " << decimal_text(r.moment.reduced, 4) << " amu A^2; top about the bond "
      << decimal_text(r.moment.top_about_bond, 4) << " amu A^2\n";
  if (r.mode) {
    out << "    torsional mode " << r.mode->mode << " at "
        << (r.mode->freq < 0 ? decimal_text(-r.mode->freq, 2) + "i cm-1 (imaginary)"
                             : decimal_text(r.mode->freq, 2) + " cm-1")
        << ", overlap " << decimal_text(r.mode->overlap, 3);
    if (r.mode->weak)
      out << " (weak: next mode " << r.mode->next_mode << ", overlap " << decimal_text(r.mode->next_overlap, 3) << ")";
    if (r.mode->shared) out << " (shared with another rotor)";
    out << '\n';
  } else if (!c.species.modes_unread.empty()) {
    out << "    torsional mode: the normal modes cannot be read\n";
  } else if (c.species.modes.empty()) {
    out << "    torsional mode: the output prints no normal modes\n";
  }
  if (r.fit) {
    const FourierFit& f = r.fit->fourier;
    out << "    scan: " << r.scan->points.size() << " points; V0/2 (1 - cos " << r.fit->cosine.sigma << " phi): V0 "
        << decimal_text(r.fit->cosine.v0, 3) << " kJ/mol (" << decimal_text(from_kjmol(r.fit->cosine.v0, unit), 3)
        << " " << unit_label(unit) << "), rms " << decimal_text(r.fit->cosine.rms, 3) << " kJ/mol\n";
    out << "    Fourier series, " << f.terms << " terms: c0 " << decimal_text(f.potential.c0, 4);
    for (std::size_t k = 0; k < f.potential.a.size(); ++k)
      out << ", a" << k + 1 << " " << decimal_text(f.potential.a[k], 4) << " b" << k + 1 << " "
          << decimal_text(f.potential.b[k], 4);
    out << " kJ/mol; rms " << decimal_text(f.rms, 4) << " kJ/mol; barrier " << decimal_text(f.barrier, 3) << " kJ/mol ("
        << decimal_text(from_kjmol(f.barrier, unit), 3) << " " << unit_label(unit) << ") at "
        << decimal_text(f.barrier_at, 1) << " deg\n";
  } else if (!r.fit_error.empty()) {
    out << "    scan: no fit (" << r.fit_error << ")\n";
  }
  if (r.versus_harmonic) {
    const RotorComparison& v = *r.versus_harmonic;
    out << "    as a " << (r.free_rotor ? "free" : "hindered") << " rotor "
        << (r.mode && r.mode->freq < 0 ? "added (the imaginary mode is no vibration)" : "instead of a vibration")
        << ": ZPE change " << decimal_text(from_kjmol(v.dzpe, unit), 4) << " " << unit_label(unit) << '\n';
    for (const RotorVsHarmonic& a : v.at)
      out << "      T " << decimal_text(a.t, 2) << " K: dS " << decimal_text(a.ds / 4.184, 3) << " cal/mol/K, dCp "
          << decimal_text(a.dcp / 4.184, 3) << " cal/mol/K, d(H-H0) " << decimal_text(from_kjmol(a.dh, unit), 4) << " "
          << unit_label(unit) << '\n';
  }
}

// The plain instruction the closing advice lacks: which line to take out, what to put in.
void write_instruction(std::ostream& out, const SpeciesCheck& c, const CheckSettings& settings) {
  if (c.rotors.empty()) return;
  const EnergyUnit unit = run_unit(settings);
  // The copies the batch makes are named after the base name, as there.
  const std::string base = base_name_trimmed(c.entry.file);
  out << "  To treat the internal rotors:\n";
  for (const RotorCheck& r : c.rotors) {
    out << "    - bond " << r.rotor.pivots[0] << "-" << r.rotor.pivots[1] << ": ";
    if (r.mode && r.mode->freq < 0) {
      out << "the torsion is the imaginary mode " << r.mode->mode << " (" << decimal_text(-r.mode->freq, 2)
          << "i cm-1), which the batch already leaves out of " << base << ".vibs and " << base
          << ".therm: remove nothing";
    } else if (r.mode) {
      // The vibration lines of .vibs and .therm number the real frequencies in file order.
      int line = 0;
      for (std::size_t k = 0; k < c.species.freqs.size(); ++k)
        if (std::abs(c.species.freqs[k] - r.mode->freq) < 1e-6) line = static_cast<int>(k) + 1;
      out << "take the frequency " << decimal_text(r.mode->freq, 4) << " cm-1";
      if (line > 0) out << " (vibration line " << line << ")";
      out << " out of " << base << ".vibs and " << base << ".therm";
    } else {
      out << "find the torsional frequency by hand ("
          << (c.species.modes_unread.empty() ? "no normal modes printed" : "the normal modes cannot be read")
          << ") and take it out of " << base << ".vibs and " << base << ".therm";
    }
    out << (r.mode && r.mode->freq < 0 ? ", and add" : ", and put in its place")
        << " a one-dimensional internal rotor with reduced moment " << decimal_text(r.moment.reduced, 4)
        << " amu A^2 and symmetry number " << r.rotor.symmetry_number;
    if (r.fit)
      out << ", barrier " << decimal_text(from_kjmol(r.fit->fourier.barrier, unit), 3) << " " << unit_label(unit)
          << " (the Fourier series above)";
    else
      out << " (free rotor: no scan given; a scan with --scan gives its barrier)";
    out << '\n';
  }
}

// What the run's --rotors option would change, rotor by rotor.
void write_rotor_options(std::ostream& out, const SpeciesCheck& c) {
  for (const auto& [word, plans] : {std::pair{"free", &c.with_free_rotors}, std::pair{"auto", &c.with_auto_rotors}}) {
    if (plans->empty()) continue;
    out << "  With --rotors=" << word << ", a run would do this:\n";
    for (const RotorPlan& p : *plans) out << "    - " << p.text << '\n';
  }
}

void write_species(std::ostream& out, const SpeciesCheck& c, const CheckSettings& settings) {
  out << "== " << c.entry.file;
  if (!c.entry.type.empty()) out << " (" << c.entry.type << ")";
  out << '\n';
  if (!c.read) {
    row(out, "cannot read", c.read_error);
    for (const Finding& f : c.findings) out << "  " << severity_word(f.severity) << ": " << f.text << '\n';
    out << '\n';
    return;
  }
  const Species& sp = c.species;
  row(out, "program", sp.program + (sp.version.empty() ? "" : " " + sp.version));
  if (!sp.route.empty()) row(out, "route", sp.route);
  row(out, "level", sp.level.empty() ? "(not printed)" : sp.level);
  row(out, "charge, mult.", std::to_string(sp.charge) + ", " + std::to_string(sp.mult));
  std::string shape = sp.atoms.size() == 1 ? "an atom" : c.linear_by_moments ? "linear" : "non-linear";
  row(out, "stoichiometry",
      sp.stoich + ", " + std::to_string(sp.atoms.size()) + (sp.atoms.size() == 1 ? " atom, " : " atoms, ") + shape +
          "; principal moments " + decimal_text(c.moments[0], 4) + " " + decimal_text(c.moments[1], 4) + " " +
          decimal_text(c.moments[2], 4) + " amu A^2");
  std::string freqs = std::to_string(sp.freqs.size()) + " real";
  if (sp.imag.empty()) {
    freqs += ", no imaginary";
  } else {
    freqs += ", imaginary:";
    for (double v : sp.imag) freqs += " " + decimal_text(v, 2) + "i";
  }
  row(out, "frequencies", freqs + " (cm-1)");
  if (sp.zpe) row(out, "zero-point", decimal_text(*sp.zpe, 6) + " hartree");
  std::string energies = "E+ZPE " + decimal_text(sp.ezpe, 6);
  if (sp.eelec) energies += ", E(elec) " + decimal_text(*sp.eelec, 6);
  for (const CompositeEnergy& e : sp.composite) energies += ", " + e.method + " (0 K) " + decimal_text(e.e0, 6);
  row(out, "energies", energies + " hartree");
  row(out, "batch uses", c.energy_used + " = " + decimal_text(c.energy_used_value, 6) + " hartree");
  const SymmetryResult& s = c.symmetry.standard;
  row(out, "symmetry (output)",
      (sp.point_group.empty() ? std::string("point group not printed") : sp.point_group) + ", symmetry number " +
          (sp.symnum                     ? std::to_string(*sp.symnum)
           : sp.symnum_not_taken.empty() ? std::string("not printed")
                                         : "not taken (" + sp.symnum_not_taken + ")"));
  row(out, "symmetry (geom.)",
      s.point_group + ", symmetry number " + std::to_string(s.sigma) + ", " +
          (s.chiral ? (c.conformational_chirality ? "chiral by conformation" : "chiral") : "not chiral") +
          " (tolerance " + decimal_text(s.tolerance, 2) + " A)");
  if (c.symmetry.depends_on_tolerance())
    row(out, "",
        "at 0.01 A: " + c.symmetry.tight.point_group + " (sigma " + std::to_string(c.symmetry.tight.sigma) +
            "); at 0.1 A: " + c.symmetry.loose.point_group + " (sigma " + std::to_string(c.symmetry.loose.sigma) + ")");
  row(out, "optical isomers", std::to_string(c.optical_isomers));
  if (c.electronic) {
    std::string lv;
    for (const ElectronicLevel& l : c.electronic->levels)
      lv += (lv.empty() ? "" : ", ") + l.label + " g=" + std::to_string(l.degeneracy) + " at " +
            decimal_text(l.energy, 3);
    row(out, "electronic", c.electronic->term + ": " + lv + " cm-1 (" + c.electronic->source + ")");
    for (const ElectronicEffect& e : c.electronic_effects)
      row(out, "",
          "T " + decimal_text(e.t, 2) + " K: S " + decimal_text(e.ds / 4.184, 3) + " cal/mol/K above R ln(2S+1), Cp +" +
              decimal_text(e.dcp / 4.184, 3) + " cal/mol/K");
  }
  if (!c.wigner.empty()) {
    std::string w;
    for (std::size_t k = 0; k < c.wigner.size(); ++k)
      w += (w.empty() ? "" : ", ") + decimal_text(settings.temps[k], 2) + " K: " + decimal_text(c.wigner[k], 4);
    row(out, "Wigner factor", w);
  }
  if (c.rotors.empty()) {
    row(out, "internal rotors", "none");
  } else {
    row(out, "internal rotors", std::to_string(c.rotors.size()));
    for (std::size_t k = 0; k < c.rotors.size(); ++k) write_rotor(out, c, c.rotors[k], settings, k + 1);
  }
  for (const std::string& n : c.notes) out << "  note: " << n << '\n';
  for (const Finding& f : c.findings) out << "  " << severity_word(f.severity) << ": " << f.text << '\n';
  write_instruction(out, c, settings);
  write_rotor_options(out, c);
  out << '\n';
}

const char* match_words(MatchKind k) {
  switch (k) {
    case MatchKind::Graph:
      return "matched by bond graph";
    case MatchKind::Formula:
      return "matched by formula only";
    case MatchKind::Stated:
      return "as stated by --channel";
    case MatchKind::Missing:
      return "not found";
  }
  return "not found";
}

std::string factors_text(const std::vector<double>& k, const std::vector<double>& temps) {
  std::string w;
  for (std::size_t i = 0; i < k.size() && i < temps.size(); ++i)
    w +=
        (w.empty() ? "" : ", ") + decimal_text(temps[i], 2) + " K: " + (k[i] < 1e4 ? decimal_text(k[i], 4) : sci(k[i]));
  return w;
}

// What each TS joins, how sure that is, its barriers, tunnelling and the
// numbers of its template line.
void write_network(std::ostream& out, const CheckReport& report) {
  const Network& net = report.network;
  const auto& members = report.network_members;
  if (net.channels.empty() && net.ts.empty()) return;
  const EnergyUnit unit = run_unit(report.settings);
  out << "== network (energies at 0 K, " << unit_label(unit) << ")\n";
  write_network_table(out, net, members, unit, "  ");
  for (const TsLink& t : net.ts) {
    out << "  " << members[static_cast<std::size_t>(t.member)].name << ":\n";
    for (std::size_t k = 0; k < 2; ++k) {
      const SideMatch& s = t.sides[k];
      out << "    side " << k + 1 << ": " << side_label(s, members) << " (" << match_words(s.kind);
      for (std::size_t f = 0; f < s.members.size(); ++f) {
        if (s.members[f] < 0) out << "; looked for " << s.formulas[f];
        if (!s.candidates[f].empty()) {
          out << "; " << s.formulas[f] << " candidates:";
          for (int c : s.candidates[f]) out << " " << members[static_cast<std::size_t>(c)].name;
        }
      }
      out << ")\n";
    }
    const auto index = [](const std::optional<int>& i) { return i ? std::to_string(*i) : std::string("-"); };
    out << "    template line: X Y = " << index(t.template_index[0]) << " " << index(t.template_index[1])
        << "; Del-E forward " << (t.forward ? decimal_text(in_unit(*t.forward, unit), 4) : "-") << ", reverse "
        << (t.reverse ? decimal_text(in_unit(*t.reverse, unit), 4) : "-") << " " << unit_label(unit) << "\n";
    if (!t.wigner.empty()) out << "    Wigner factor: " << factors_text(t.wigner, report.settings.temps) << "\n";
    if (!t.eckart.empty())
      out << "    Eckart factor: " << factors_text(t.eckart, report.settings.temps) << "\n";
    else
      out << "    Eckart factor: none (" << t.eckart_missing << ")\n";
  }
  out << '\n';
}

}  // namespace

void write_check_text(const CheckReport& report, std::ostream& out) {
  out << "x2quindarol check: " << report.species.size() << " species; temperatures "
      << temps_text(report.settings.temps) << "; energy unit " << report.settings.eunit << "\n\n";
  for (const SpeciesCheck& c : report.species) write_species(out, c, report.settings);
  write_network(out, report);
  for (const Finding& f : report.findings) out << severity_word(f.severity) << ": " << f.text << '\n';
}

}  // namespace x2q
