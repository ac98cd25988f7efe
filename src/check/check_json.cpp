#include <cctype>

#include "check/check_report.hpp"
#include "chem/atomtype.hpp"
#include "chem/constants.hpp"
#include "textio/fixed_text.hpp"

namespace x2q {

namespace {

using nlohmann::json;

// "C", "Cl": the element as chemists write it.
std::string element_symbol(int atnum) {
  std::string s(trimmed(atomtype(atnum)));
  s.erase(0, s.find_first_not_of(' '));
  for (std::size_t i = 0; i < s.size(); ++i) {
    const auto c = static_cast<unsigned char>(s[i]);
    s[i] = static_cast<char>(i == 0 ? std::toupper(c) : std::tolower(c));
  }
  return s;
}

const char* severity_name(Severity s) {
  switch (s) {
    case Severity::Error:
      return "error";
    case Severity::Warning:
      return "warning";
    case Severity::Info:
      return "info";
  }
  return "info";
}

json findings_json(const std::vector<Finding>& findings) {
  json a = json::array();
  for (const Finding& f : findings)
    a.push_back({{"severity", severity_name(f.severity)}, {"code", f.code}, {"text", f.text}});
  return a;
}

json symmetry_json(const SymmetryResult& s) {
  return {{"tolerance_angstrom", s.tolerance},
          {"point_group", s.point_group},
          {"gaussian_point_group", s.gaussian_point_group},
          {"symmetry_number", s.sigma},
          {"chiral", s.chiral},
          {"linear", s.linear},
          {"operations", s.operations.size()}};
}

json rotor_json(const RotorCheck& r) {
  json j = {{"pivots", r.rotor.pivots},
            {"top", r.rotor.top},
            {"symmetry_number", r.rotor.symmetry_number},
            {"top_symmetry_number", r.rotor.sigma},
            {"frame_symmetry_number", r.rotor.frame_sigma},
            {"top_axis_order_by_symmetry_finder", r.top_sigma_by_finder},
            {"bond_length_angstrom", r.rotor.bond_length},
            {"bond_order", r.rotor.bond_order},
            {"partial_double", r.rotor.partial_double},
            {"partial_bond", r.rotor.partial_bond},
            {"reduced_moment_amu_a2", r.moment.reduced},
            {"top_moment_about_bond_amu_a2", r.moment.top_about_bond}};
  if (r.mode)
    j["torsional_mode"] = {
        {"mode", r.mode->mode},           {"frequency_cm1", r.mode->freq},        {"overlap", r.mode->overlap},
        {"next_mode", r.mode->next_mode}, {"next_overlap", r.mode->next_overlap}, {"weak", r.mode->weak},
        {"shared", r.mode->shared}};
  if (r.scan) {
    json pts = json::array();
    for (const ScanPoint& p : r.scan->points) pts.push_back({{"angle_deg", p.angle}, {"energy_hartree", p.energy}});
    j["scan"] = {{"file", r.scan->file}, {"dihedral", r.scan->atoms}, {"relaxed", r.scan->relaxed}, {"points", pts}};
  }
  if (r.fit) {
    const FourierFit& f = r.fit->fourier;
    j["fit"] = {
        {"cosine", {{"sigma", r.fit->cosine.sigma}, {"v0_kjmol", r.fit->cosine.v0}, {"rms_kjmol", r.fit->cosine.rms}}},
        {"fourier",
         {{"terms", f.terms},
          {"c0", f.potential.c0},
          {"a", f.potential.a},
          {"b", f.potential.b},
          {"rms_kjmol", f.rms},
          {"barrier_kjmol", f.barrier},
          {"barrier_at_deg", f.barrier_at}}}};
  }
  if (!r.fit_error.empty()) j["fit_refused"] = r.fit_error;
  if (r.versus_harmonic) {
    const RotorComparison& v = *r.versus_harmonic;
    json at = json::array();
    for (const RotorVsHarmonic& a : v.at)
      at.push_back({{"temperature_k", a.t}, {"ds_jmolk", a.ds}, {"dcp_jmolk", a.dcp}, {"dh_kjmol", a.dh}});
    j["versus_harmonic"] = {{"rotor", r.free_rotor ? "free" : "hindered"}, {"dzpe_kjmol", v.dzpe}, {"at", at}};
  }
  return j;
}

json species_json(const SpeciesCheck& c) {
  json j = {{"file", c.entry.file}, {"type", c.entry.type}, {"read", c.read}};
  if (c.entry.scan) j["scan_file"] = *c.entry.scan;
  if (!c.read) {
    j["error"] = c.read_error;
    j["findings"] = findings_json(c.findings);
    return j;
  }
  const Species& sp = c.species;
  j["program"] = sp.program;
  j["version"] = sp.version;
  j["route"] = sp.route;
  j["level_of_theory"] = sp.level;
  j["charge"] = sp.charge;
  j["multiplicity"] = sp.mult;
  j["stoichiometry"] = sp.stoich;
  j["atoms"] = sp.atoms.size();
  j["linear"] = c.linear_by_moments;
  j["principal_moments_amu_a2"] = c.moments;
  j["frequencies"] = {{"real", sp.freqs.size()}, {"real_cm1", sp.freqs}, {"imaginary_cm1", sp.imag}};
  json symbols = json::array(), xyz = json::array();
  for (const Atom& a : sp.atoms) {
    symbols.push_back(element_symbol(a.atnum));
    xyz.push_back({a.x, a.y, a.z});
  }
  j["geometry"] = {{"symbols", symbols}, {"coordinates_angstrom", xyz}};
  if (sp.zpe) j["zero_point_hartree"] = *sp.zpe;
  json comp = json::array();
  for (const CompositeEnergy& e : sp.composite) comp.push_back({{"method", e.method}, {"e0_hartree", e.e0}});
  j["energies"] = {
      {"ezpe_hartree", sp.ezpe}, {"composite", comp}, {"used", c.energy_used}, {"used_hartree", c.energy_used_value}};
  if (sp.eelec) j["energies"]["electronic_hartree"] = *sp.eelec;
  json printed = {{"point_group", sp.point_group}};
  printed["symmetry_number"] = sp.symnum ? json(*sp.symnum) : json(nullptr);
  if (!sp.symnum_not_taken.empty()) printed["symmetry_number_not_taken"] = sp.symnum_not_taken;
  j["symmetry"] = {{"output", printed},
                   {"geometry", symmetry_json(c.symmetry.standard)},
                   {"depends_on_tolerance", c.symmetry.depends_on_tolerance()},
                   {"chiral_by_conformation", c.conformational_chirality},
                   {"optical_isomers", c.optical_isomers}};
  if (c.symmetry.depends_on_tolerance()) {
    j["symmetry"]["tight"] = symmetry_json(c.symmetry.tight);
    j["symmetry"]["loose"] = symmetry_json(c.symmetry.loose);
  }
  if (c.electronic) {
    json lv = json::array();
    for (const ElectronicLevel& l : c.electronic->levels)
      lv.push_back({{"label", l.label}, {"degeneracy", l.degeneracy}, {"energy_cm1", l.energy}});
    json fx = json::array();
    for (const ElectronicEffect& e : c.electronic_effects)
      fx.push_back({{"temperature_k", e.t}, {"ds_jmolk", e.ds}, {"dcp_jmolk", e.dcp}, {"q", e.q_full}});
    j["electronic"] = {{"term", c.electronic->term}, {"source", c.electronic->source}, {"levels", lv}, {"effects", fx}};
  }
  if (!c.wigner.empty()) j["wigner"] = c.wigner;
  json rot = json::array();
  for (const RotorCheck& r : c.rotors) rot.push_back(rotor_json(r));
  j["rotors"] = rot;
  json options = json::object();
  for (const auto& [word, plans] : {std::pair{"free", &c.with_free_rotors}, std::pair{"auto", &c.with_auto_rotors}}) {
    json list = json::array();
    for (const RotorPlan& p : *plans) {
      json q = {{"pivots", p.rotor.pivots}, {"applied", p.apply}, {"text", p.text}};
      if (p.free_off) q["free_rotor_off_jmolk"] = *p.free_off;
      if (p.harmonic_off) q["vibration_off_jmolk"] = *p.harmonic_off;
      list.push_back(std::move(q));
    }
    if (!list.empty()) options[word] = std::move(list);
  }
  if (!options.empty()) j["rotor_options"] = std::move(options);
  j["notes"] = c.notes;
  j["findings"] = findings_json(c.findings);
  return j;
}

const char* match_name(MatchKind k) {
  switch (k) {
    case MatchKind::Graph:
      return "bond_graph";
    case MatchKind::Formula:
      return "formula_only";
    case MatchKind::Stated:
      return "stated";
    case MatchKind::Missing:
      return "not_found";
  }
  return "not_found";
}

json network_json(const CheckReport& report) {
  const Network& net = report.network;
  const auto& members = report.network_members;
  const auto name = [&](int i) { return i >= 0 ? json(members[static_cast<std::size_t>(i)].name) : json(nullptr); };
  json channels = json::array();
  for (const Channel& c : net.channels) {
    json names = json::array();
    for (int i : c.members) names.push_back(name(i));
    channels.push_back({{"label", c.label},
                        {"species", names},
                        {"energy_0k_hartree", c.energy},
                        {"energy_0k_kjmol", c.energy * phys::hartree_kjmol},
                        {"measured_from", net.channels[static_cast<std::size_t>(c.from)].label},
                        {"mixed_levels", c.mixed}});
  }
  json ts = json::array();
  for (const TsLink& t : net.ts) {
    json sides = json::array();
    for (const SideMatch& s : t.sides) {
      json frags = json::array();
      for (std::size_t f = 0; f < s.members.size(); ++f) {
        json cands = json::array();
        for (int c : s.candidates[f]) cands.push_back(name(c));
        frags.push_back({{"formula", s.formulas[f]}, {"species", name(s.members[f])}, {"formula_candidates", cands}});
      }
      sides.push_back({{"match", match_name(s.kind)},
                       {"fragments", frags},
                       {"channel", s.channel >= 0 ? json(s.channel) : json(nullptr)}});
    }
    const auto opt = [](const std::optional<double>& v, double scale) { return v ? json(*v * scale) : json(nullptr); };
    const auto idx = [](const std::optional<int>& v) { return v ? json(*v) : json(nullptr); };
    const NetworkMember& m = members[static_cast<std::size_t>(t.member)];
    ts.push_back({{"name", m.name},
                  {"energy_0k_hartree", opt(t.energy, 1.0)},
                  {"energy_0k_kjmol", opt(t.energy, phys::hartree_kjmol)},
                  {"sides", sides},
                  {"barrier_forward_hartree", opt(t.forward, 1.0)},
                  {"barrier_reverse_hartree", opt(t.reverse, 1.0)},
                  {"barrier_forward_kjmol", opt(t.forward, phys::hartree_kjmol)},
                  {"barrier_reverse_kjmol", opt(t.reverse, phys::hartree_kjmol)},
                  {"template_indexes", {idx(t.template_index[0]), idx(t.template_index[1])}},
                  {"wigner", t.wigner},
                  {"eckart", t.eckart},
                  {"eckart_missing", t.eckart_missing},
                  {"mixed_levels", t.mixed}});
  }
  return {{"reference", name(net.reference)}, {"channels", channels}, {"transition_states", ts}};
}

}  // namespace

nlohmann::json check_json(const CheckReport& report) {
  json sp = json::array();
  for (const SpeciesCheck& c : report.species) sp.push_back(species_json(c));
  return {{"temperatures_k", report.settings.temps},
          {"energy_unit", report.settings.eunit},
          {"energy", report.settings.composite_energy ? "composite" : "ezpe"},
          {"species", sp},
          {"network", network_json(report)},
          {"findings", findings_json(report.findings)},
          {"status", report.status()}};
}

}  // namespace x2q
