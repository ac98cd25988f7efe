#include "readers/read_qchem.hpp"

#include <algorithm>
#include <cctype>
#include <cmath>

#include "chem/atomic_number.hpp"
#include "chem/hill_formula.hpp"
#include "diag/input_error.hpp"
#include "readers/output_lines.hpp"
#include "readers/output_text.hpp"

namespace x2q {

namespace {

// CODATA 2018: kcal/mol per hartree.
constexpr double kKcalPerHartree = 627.5094740631;

// Index of the first line in [from, to) whose trimmed, lower-cased text is `key`.
std::optional<std::size_t> find_section(const LogText& out, std::string_view key, std::size_t from, std::size_t to) {
  to = std::min(to, out.size());
  for (std::size_t i = from; i < to; ++i)
    if (lower_case(trim(out[i])) == key) return i;
  return std::nullopt;
}

// The number after "=" on a line ("... total energy =   -382.30827 au").
std::optional<double> value_after_equals(std::string_view line) {
  const auto eq = line.rfind('=');
  if (eq == std::string_view::npos) return std::nullopt;
  const auto w = split_words(line.substr(eq + 1));
  return w.empty() ? std::nullopt : parse_real(w[0]);
}

// "<first> energy in the final basis set = ...", however the words are spaced.
bool final_basis_energy_line(std::string_view line, std::string_view first) {
  const auto w = split_words(line.substr(0, line.find('=')));
  constexpr std::string_view kRest[] = {"energy", "in", "the", "final", "basis", "set"};
  if (w.size() != 7 || w[0] != first || line.find('=') == std::string_view::npos) return false;
  return std::equal(std::begin(kRest), std::end(kRest), w.begin() + 1);
}

// A $rem line "key = value", "key value" or "key=value", with a "!" comment dropped.
std::pair<std::string, std::string> rem_entry(std::string_view line) {
  std::string text(line.substr(0, line.find('!')));
  std::replace(text.begin(), text.end(), '=', ' ');
  const auto w = split_words(text);
  if (w.empty()) return {};
  return {lower_case(w[0]), w.size() > 1 ? lower_case(w[1]) : std::string()};
}

}  // namespace

Species read_qchem(const std::string& file) {
  const LogText out = read_output_lines(file);
  const std::size_t n = out.size();
  Species sp;
  sp.file = file;
  sp.program = "Q-Chem";

  if (auto bad = out.find("Q-Chem fatal error", 0, n)) out.fail_at(*bad, "Q-Chem fatal error");

  // Version: " Q-Chem 5.4.1 for Intel X86 EM64T Linux", else the banner's
  // " Q-Chem 5.4 (devel), Q-Chem, Inc., Pleasanton, CA (2021)".
  const std::size_t head = std::min<std::size_t>(n, 300);
  for (std::size_t i = 0; i < head && sp.version.empty(); ++i) {
    const auto w = split_words(out[i]);
    if (w.size() >= 3 && w[0] == "Q-Chem" && w[2] == "for" && std::isdigit(static_cast<unsigned char>(w[1][0])))
      sp.version = std::string(w[1]);
  }
  for (std::size_t i = 0; i < head && sp.version.empty(); ++i) {
    const auto w = split_words(out[i]);
    if (w.size() >= 2 && w[0] == "Q-Chem" && std::isdigit(static_cast<unsigned char>(w[1][0]))) {
      std::string v(w[1]);
      while (!v.empty() && (v.back() == ',' || v.back() == ';')) v.pop_back();
      sp.version = v;
    }
  }

  // The job of the last vibrational analysis: from its "User input:" echo on.
  const auto vib = out.rfind("VIBRATIONAL ANALYSIS", 0, n);
  if (!vib) out.fail(std::string(kNotFrequencyOutput) + " (or cut short): no VIBRATIONAL ANALYSIS");
  const std::size_t job = out.rfind("User input:", 0, *vib).value_or(0);

  // Reference geometry: "Standard Nuclear Orientation (Angstroms)", a column
  // header and a dashed line, rows "    1      C    x  y  z", a dashed line.
  const auto geo = out.find("Standard Nuclear Orientation", job, *vib);
  if (!geo) out.fail_at(*vib, "no Standard Nuclear Orientation in the job of the frequencies");
  std::size_t i = *geo + 3;
  for (; i < *vib; ++i) {
    const auto w = split_words(out[i]);
    if (w.size() == 1 && w[0].find_first_not_of('-') == std::string::npos) break;
    Atom a;
    std::optional<double> x, y, z;
    if (w.size() == 5) {
      a.atnum = atomic_number(w[1]);
      x = parse_real(w[2]), y = parse_real(w[3]), z = parse_real(w[4]);
    }
    if (a.atnum == 0 || !x || !y || !z || parse_int(w[0]) != static_cast<int>(sp.atoms.size()) + 1)
      out.fail_at(i, "unreadable atom line in the Standard Nuclear Orientation");
    a.x = *x;
    a.y = *y;
    a.z = *z;
    sp.atoms.push_back(a);
  }
  if (i >= *vib) out.fail_at(*geo, "the Standard Nuclear Orientation table is not closed");
  if (sp.atoms.empty()) out.fail_at(*geo, "no atoms in the Standard Nuclear Orientation");
  sp.stoich = hill_formula(sp.atoms);
  const std::size_t natom = sp.atoms.size();
  if (auto pg = out.find("Molecular Point Group", i, std::min(*vib, i + 5))) {
    const auto w = split_words(text_after(out[*pg], "Molecular Point Group"));
    if (!w.empty()) sp.point_group = std::string(w[0]);
  }

  // Input echo of the job: route and level from $rem; charge and multiplicity
  // from $molecule, or from an earlier job's when this one reads the geometry.
  std::string method, basis;
  if (auto rem = find_section(out, "$rem", job, *geo)) {
    const auto end = find_section(out, "$end", *rem, *geo).value_or(*geo);
    for (std::size_t k = *rem + 1; k < end; ++k) {
      const std::string t(trim(out[k]));
      if (t.empty()) continue;
      sp.route += (sp.route.empty() ? "" : "; ") + t;
      const auto [key, value] = rem_entry(t);
      if (key == "method" || (key == "exchange" && method.empty())) method = value;
      if (key == "basis") basis = value;
    }
  }
  // The method upper-cased as Gaussian writes it; the basis as Q-Chem names it.
  if (auto b = out.find("Requested basis set is", i, std::min(*vib, i + 30)))
    basis = text_after(out[*b], "Requested basis set is");
  else
    basis = upper_case(basis);
  if (!method.empty()) sp.level = upper_case(method) + (basis.empty() ? "" : "/" + basis);
  {
    bool found = false;
    std::size_t to = *geo;
    while (!found) {
      std::optional<std::size_t> mol;
      for (std::size_t k = to; k > 0 && !mol; --k)
        if (lower_case(trim(out[k - 1])) == "$molecule") mol = k - 1;
      if (!mol) out.fail_at(*geo, "no $molecule with charge and multiplicity in the input echo");
      std::size_t k = *mol + 1;
      while (k < *geo && trim(out[k]).empty()) ++k;
      const auto w = k < *geo ? split_words(out[k]) : std::vector<std::string_view>{};
      if (w.size() == 1 && lower_case(w[0]) == "read") {
        to = *mol;
        continue;
      }
      const auto c = w.size() >= 2 ? parse_int(w[0]) : std::nullopt;
      const auto m = w.size() >= 2 ? parse_int(w[1]) : std::nullopt;
      if (!c || !m || *m < 1) out.fail_at(k, "unreadable charge and multiplicity in $molecule");
      sp.charge = *c;
      sp.mult = *m;
      found = true;
    }
  }

  // The SCF of the reference geometry: the first energy after it; a correlated
  // method's total follows the SCF's.
  const std::size_t next_geo = out.find("Standard Nuclear Orientation", i, *vib).value_or(*vib);
  if (auto bad = out.find("SCF failed to converge", *geo, next_geo))
    out.fail_at(*bad, "SCF not converged at the reference geometry");
  // " Total energy in the final basis set = ...", which some 5.x jobs print
  // only as " SCF   energy in the final basis set = ..."; failing both, a line
  // "Total energy = ..." (a shorter SCF summary).
  std::optional<std::size_t> scf;
  for (const std::string_view first : {"Total", "SCF"})
    for (std::size_t k = *geo; !scf && k < next_geo; ++k)
      if (final_basis_energy_line(out[k], first)) scf = k;
  for (std::size_t k = *geo; !scf && k < next_geo; ++k)
    if (trim(out[k]).rfind("Total energy =", 0) == 0) scf = k;
  if (!scf) out.fail_at(*geo, "no SCF energy (Total or SCF energy in the final basis set) for the reference geometry");
  sp.eelec = value_after_equals(out[*scf]);
  if (!sp.eelec) out.fail_at(*scf, "unreadable SCF energy");
  const bool correlated = method.rfind("mp", 0) == 0 || method.rfind("rimp", 0) == 0 || method.rfind("ccsd", 0) == 0 ||
                          method.rfind("qcisd", 0) == 0 || method.rfind("rilmp", 0) == 0;
  if (correlated) {
    std::optional<std::size_t> line;
    const std::string want = upper_case(method);
    for (std::size_t k = *scf + 1; k < next_geo; ++k) {
      const std::string l = upper_case(out[k]);
      if (l.find("TOTAL ENERGY") != std::string::npos && l.find(want) != std::string::npos &&
          l.find('=') != std::string::npos) {
        line = k;
        break;
      }
    }
    if (!line) out.fail_at(*scf, "no " + want + " total energy for the reference geometry");
    sp.eelec = value_after_equals(out[*line]);
    if (!sp.eelec) out.fail_at(*line, "unreadable " + want + " total energy");
  }

  // Frequencies and normal modes: blocks of up to three modes, "Frequency:"
  // values, then after an "X Y Z" header one row per atom, "C  dx dy dz  dx dy dz ...".
  const auto thermo = out.find("STANDARD THERMODYNAMIC QUANTITIES", *vib, n);
  if (!thermo) out.fail_at(*vib, "no STANDARD THERMODYNAMIC QUANTITIES after the frequencies (truncated)");
  for (std::size_t k = *vib; k < *thermo; ++k) {
    const auto w = split_words(out[k]);
    if (w.empty() || w[0] != "Frequency:") continue;
    std::vector<double> block;
    for (std::size_t c = 1; c < w.size(); ++c) {
      std::string_view t = w[c];
      bool imaginary = false;
      if (!t.empty() && t.back() == 'i') {  // some builds print 123.45i
        imaginary = true;
        t.remove_suffix(1);
      }
      const auto f = parse_real(t);
      if (!f || *f == 0.0) out.fail_at(k, "unreadable frequency");
      block.push_back(imaginary ? -std::fabs(*f) : *f);
    }
    if (block.empty() || block.size() > 3) out.fail_at(k, "unreadable Frequency line");
    std::vector<NormalMode> modes;
    for (double f : block) {
      modes.push_back({f, {}});
      if (f < 0)
        sp.imag.push_back(-f);
      else
        sp.freqs.push_back(f);
    }
    std::size_t h = k + 1;
    for (; h < *thermo && h < k + 12; ++h) {
      const auto hw = split_words(out[h]);
      if (!hw.empty() && hw.size() == 3 * block.size() && hw[0] == "X" && hw[1] == "Y" && hw[2] == "Z") break;
    }
    // The run never needs the displacements: rows that cannot be read leave
    // no modes, and the check says why.
    const auto unread = [&](std::size_t line, const char* what) {
      if (sp.modes_unread.empty()) sp.modes_unread = InputError(file, static_cast<long>(line) + 1, what).what();
    };
    if (h < *thermo && h < k + 12) {
      if (h + natom >= *thermo) unread(h, "normal-mode table cut short");
      for (std::size_t r = 0; r < natom && sp.modes_unread.empty(); ++r) {
        const auto rw = split_words(out[h + 1 + r]);
        bool ok = rw.size() == 1 + 3 * block.size() && atomic_number(rw[0]) == sp.atoms[r].atnum;
        for (std::size_t c = 0; ok && c < 3 * block.size(); ++c) {
          const auto v = parse_real(rw[1 + c]);
          if (v) modes[c / 3].disp.push_back(*v);
          ok = v.has_value();
        }
        if (!ok) unread(h + 1 + r, "unreadable normal-mode row");
      }
      if (sp.modes_unread.empty()) k = h + natom;
    }
    for (auto& m : modes) sp.modes.push_back(std::move(m));
  }
  const std::size_t nvib = sp.freqs.size() + sp.imag.size();
  if (nvib + 6 != 3 * natom && nvib + 5 != 3 * natom)
    out.fail_at(*thermo, std::to_string(nvib) + " frequencies for " + std::to_string(natom) +
                             " atoms: the vibrational analysis is incomplete");
  if (!sp.modes_unread.empty() ||
      std::any_of(sp.modes.begin(), sp.modes.end(), [](const NormalMode& m) { return m.disp.empty(); }))
    sp.modes.clear();  // displacements that cannot be read, or a build that prints none

  const std::size_t thermo_end = std::min(n, *thermo + 200);
  if (auto im = out.find("Imaginary Frequencies", *thermo, thermo_end)) {
    const auto w = split_words(out[*im]);
    if (w.size() >= 4 && parse_int(w[3]) != static_cast<int>(sp.imag.size()))
      out.fail_at(*im, "the count of imaginary frequencies differs from the frequencies read");
  }
  const auto zpe = out.find("Zero point vibrational energy:", *thermo, thermo_end);
  if (!zpe) out.fail_at(*thermo, "no Zero point vibrational energy in the thermochemistry");
  {
    const auto w = split_words(text_after(out[*zpe], "Zero point vibrational energy:"));
    const auto z = w.size() >= 2 && w[1] == "kcal/mol" ? parse_real(w[0]) : std::nullopt;
    if (!z) out.fail_at(*zpe, "unreadable Zero point vibrational energy");
    sp.zpe = *z / kKcalPerHartree;
  }
  if (auto sym = out.find("Rotational Symmetry Number is", *thermo, thermo_end)) {
    const auto w = split_words(text_after(out[*sym], "Rotational Symmetry Number is"));
    const auto s = w.empty() ? std::nullopt : parse_int(w[0]);
    if (!s || *s < 1) out.fail_at(*sym, "unreadable rotational symmetry number");
    sp.symnum = *s;
  }
  // "Principal axes and moments of inertia in amu*Bohr^2:", the column numbers,
  // then "Eigenvalues --  390.81956  2631.73358  3022.55314".
  if (auto axes = out.find("moments of inertia", *thermo, thermo_end))
    for (std::size_t k = *axes + 1; k < std::min(thermo_end, *axes + 4); ++k) {
      const auto w = split_words(text_after(out[k], "Eigenvalues --"));
      if (w.size() != 3) continue;
      constexpr double kBohr2 = 0.52917721092 * 0.52917721092;  // angstrom^2
      std::vector<double> m;
      for (auto word : w)
        if (const auto v = parse_real(word); v && *v >= 0) m.push_back(*v * kBohr2);
      if (m.size() == 3) sp.printed_moments = m;
      break;
    }
  sp.ezpe = *sp.eelec + *sp.zpe;

  if (!out.find("Thank you very much for using Q-Chem", *thermo, n))
    out.fail("no 'Thank you very much for using Q-Chem' (the run failed or the file is truncated)");
  return sp;
}

}  // namespace x2q
