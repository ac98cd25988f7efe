#include "readers/read_molpro.hpp"

#include <algorithm>
#include <cmath>
#include <optional>
#include <vector>

#include "chem/atomic_number.hpp"
#include "chem/hill_formula.hpp"
#include "readers/output_lines.hpp"
#include "readers/output_text.hpp"

namespace x2q {

namespace {

// Molpro's bohr (its "toang", CODATA 2010): the printed coordinates in both
// units agree with it to their ten digits.
constexpr double kBohrAngstrom = 0.52917721092;

// The first number after the key's colon, e.g. "Electronic Energy at 0 [K]:  -114.342934 [H]".
std::optional<double> number_after_colon(std::string_view line, std::string_view key) {
  const auto at = line.find(key);
  if (at == std::string_view::npos) return std::nullopt;
  const auto colon = line.find(':', at + key.size());
  if (colon == std::string_view::npos) return std::nullopt;
  const auto w = split_words(line.substr(colon + 1));
  return w.empty() ? std::nullopt : parse_real(w[0]);
}

// A row "k value" of a vibration list; nothing for any other line.
std::optional<double> list_row(std::string_view line, int k) {
  const auto w = split_words(line);
  if (w.size() != 2 || parse_int(w[0]) != k) return std::nullopt;
  return parse_real(w[1]);
}

// The marked energy of a program's result: "!RKS STATE 1.1 Energy  -382.05",
// "!CCSD(T) total energy  -114.34" (not a dipole moment or a basis setting).
std::optional<double> marked_energy(std::string_view line) {
  const auto t = trim(line);
  if (t.empty() || t[0] != '!') return std::nullopt;
  const std::string l = lower_case(t);
  if (l.find("energy") == std::string::npos || l.find('=') != std::string::npos) return std::nullopt;
  const auto w = split_words(t);
  return w.size() >= 3 ? parse_real(w.back()) : std::nullopt;
}

// Reads the normal modes that follow `at` ("Normal Modes"): blocks of a
// column header, a "Wavenumbers [cm-1]" row, intensity rows, then one row per
// Cartesian coordinate ("CX1  0.00001 ..."). Empty with `why` set when the
// table cannot be read.
std::vector<NormalMode> normal_modes(const LogText& out, std::size_t at, std::size_t to, std::size_t natom,
                                     std::string& why) {
  std::vector<NormalMode> modes;
  std::size_t first = 0;  // the block's first mode
  std::size_t row = 0;    // coordinate rows of the block so far
  for (std::size_t i = at + 1; i < to; ++i) {
    const std::string_view l = out[i];
    if (l.find("Normal Modes") != std::string::npos || l.find("Zero point energy") != std::string::npos ||
        l.find("FREQUENCIES *") != std::string::npos)
      break;
    const auto w = split_words(l);
    if (w.empty()) continue;
    if (w[0] == "Wavenumbers") {
      if (row != 0 && row != 3 * natom) {
        why = "line " + std::to_string(i + 1) + ": a normal-mode block ends before its " + std::to_string(3 * natom) +
              " coordinates";
        return {};
      }
      first = modes.size();
      row = 0;
      for (std::size_t c = 2; c < w.size(); ++c) {
        const auto f = parse_real(w[c]);
        if (!f) {
          why = "line " + std::to_string(i + 1) + ": unreadable wavenumber";
          return {};
        }
        modes.push_back({*f, {}});
      }
      continue;
    }
    if (w[0] == "Intensities" || modes.empty()) continue;
    // A coordinate row: element, X/Y/Z, atom number, then one value per column.
    const std::string_view label = w[0];
    const std::size_t axis = label.find_first_of("XYZ");
    const bool is_row = axis != std::string_view::npos && axis > 0 && axis + 1 < label.size() &&
                        parse_int(label.substr(axis + 1)).has_value();
    if (!is_row) continue;  // a column header "1 Au 2 Bg ..."
    if (w.size() != 1 + modes.size() - first || row >= 3 * natom) {
      why = "line " + std::to_string(i + 1) + ": a normal-mode row does not match its block";
      return {};
    }
    for (std::size_t c = 1; c < w.size(); ++c) {
      const auto d = parse_real(w[c]);
      if (!d) {
        why = "line " + std::to_string(i + 1) + ": unreadable normal-mode component";
        return {};
      }
      modes[first + c - 1].disp.push_back(*d);
    }
    ++row;
  }
  for (const NormalMode& m : modes)
    if (m.disp.size() != 3 * natom) {
      why = "a normal mode without its " + std::to_string(3 * natom) + " coordinates";
      return {};
    }
  return modes;
}

}  // namespace

Species read_molpro(const std::string& file) {
  const LogText out = read_output_lines(file);
  const std::size_t n = out.size();
  Species sp;
  sp.file = file;
  sp.program = "Molpro";

  // " Version 2015.1 linked Aug 10 2018" under the banner.
  if (auto banner = out.find("PROGRAM SYSTEM MOLPRO", 0, n))
    if (auto v = out.find(" Version ", *banner, std::min(n, *banner + 6))) {
      const auto w = split_words(text_after(out[*v], "Version"));
      if (!w.empty()) sp.version = std::string(w[0]);
    }

  // The last frequency calculation: its vibration lists ("Vibration
  // Wavenumber", "Low Vibration ...", "Imaginary Vibration ..."), then the
  // normal-mode analysis with its geometry.
  std::optional<std::size_t> last_list;
  for (std::size_t i = n; i > 0 && !last_list; --i)
    if (out[i - 1].find("Vibration") != std::string::npos && out[i - 1].find("Wavenumber") != std::string::npos)
      last_list = i - 1;
  if (!last_list) {
    if (!out.find("FREQUENCIES", 0, n) && !out.find("PROGRAM * HESSIAN", 0, n))
      out.fail("not a frequency calculation: no frequency program ran (a single point or an optimisation)");
    out.fail("no vibration list (Vibration Wavenumber) after the frequency program: cut short");
  }
  // Where this calculation's frequency program begins (after the previous
  // calculation's normal modes).
  std::size_t start = *last_list;
  {
    const std::size_t prev = out.rfind("CALCULATION OF NORMAL MODES", 0, *last_list).value_or(0);
    for (const char* key : {"PROGRAM * FREQUENCIES", "FREQUENCIES * CALCULATION OF HARMONIC"})
      if (auto s = out.find(key, prev, *last_list)) start = std::min(start, *s);
  }
  // The calculation whose Hessian it is ends where the Hessian program begins.
  std::size_t job_end = start;
  if (auto h = out.rfind("PROGRAM * HESSIAN", 0, start))
    if (*h >= out.rfind("CALCULATION OF NORMAL MODES", 0, start).value_or(0)) job_end = *h;

  // The geometry of the normal modes: "Atomic Coordinates" (bohr) after the
  // lists; failing that the last integral program's "ATOMIC COORDINATES".
  const std::size_t modes_heading = out.find("CALCULATION OF NORMAL MODES", *last_list, n).value_or(*last_list);
  auto geo = out.find("Atomic Coordinates", modes_heading, n);
  if (!geo) geo = out.rfind("ATOMIC COORDINATES", 0, job_end);
  if (!geo) out.fail_at(*last_list, "no atomic coordinates for the frequencies");
  {
    bool rows = false;
    for (std::size_t i = *geo + 1; i < n; ++i) {
      const auto w = split_words(out[i]);
      if (w.empty()) {
        if (rows) break;
        continue;
      }
      if (!rows && w[0] == "NR") continue;  // "NR  ATOM  CHARGE  X  Y  Z"
      if (!rows && w[0] == "Nr") continue;
      const auto k = w.size() == 6 ? parse_int(w[0]) : std::nullopt;
      const auto x = w.size() == 6 ? parse_real(w[3]) : std::nullopt;
      const auto y = w.size() == 6 ? parse_real(w[4]) : std::nullopt;
      const auto z = w.size() == 6 ? parse_real(w[5]) : std::nullopt;
      Atom a;
      a.atnum = w.size() == 6 ? element_of_label(w[1]) : 0;
      if (!k || *k != static_cast<int>(sp.atoms.size()) + 1 || !x || !y || !z || a.atnum == 0)
        out.fail_at(i, "unreadable atom line in the atomic coordinates");
      a.x = *x * kBohrAngstrom;
      a.y = *y * kBohrAngstrom;
      a.z = *z * kBohrAngstrom;
      sp.atoms.push_back(a);
      rows = true;
      if (sp.atoms.size() > 10000) out.fail_at(i, "too many atoms in the atomic coordinates");
    }
  }
  if (sp.atoms.empty()) out.fail_at(*geo, "no atoms in the atomic coordinates");
  sp.stoich = hill_formula(sp.atoms);
  const std::size_t natom = sp.atoms.size();

  // The vibration lists of this calculation.
  for (std::size_t i = start; i <= *last_list; ++i) {
    const std::string_view l = out[i];
    if (l.find("Vibration") == std::string::npos || l.find("Wavenumber") == std::string::npos) continue;
    const bool is_low = l.find("Low") != std::string::npos;
    const bool imaginary = l.find("Imaginary") != std::string::npos;
    std::size_t j = i + 1;
    while (j < n && split_words(out[j]).size() != 2) ++j;  // past "Nr [1/cm]"
    if (j < n && split_words(out[j])[0] == "Nr") ++j;
    for (int k = 1; j < n; ++j, ++k) {
      const auto f = list_row(out[j], k);
      if (!f) break;
      if (is_low) continue;  // the translations and rotations
      if (imaginary)
        sp.imag.push_back(std::fabs(*f));
      else if (*f < 0)
        sp.imag.push_back(-*f);
      else
        sp.freqs.push_back(*f);
    }
  }
  const std::size_t nvib = sp.freqs.size() + sp.imag.size();
  if (natom < 2 || (nvib + 6 != 3 * natom && nvib + 5 != 3 * natom))
    out.fail_at(*last_list, std::to_string(nvib) + " vibrations for " + std::to_string(natom) +
                                " atoms: the vibration lists are incomplete");

  // The normal modes, as far as they can be read: the block of the
  // vibrations and a block of the imaginary ones, where printed (not that of
  // the low ones, the translations and rotations); a mode printed with a
  // negative wavenumber, or with the magnitude of an imaginary one where no
  // block of its own holds them, is imaginary.
  if (auto nm = out.find("Normal Modes", *geo, n)) {
    std::string why;
    std::vector<NormalMode> modes;
    std::size_t imaginary_blocks = 0;  // modes of the imaginary blocks, which come first
    for (std::size_t i = *nm; i < n && why.empty(); ++i) {
      const std::string_view l = out[i];
      if (l.find("Zero point energy") != std::string_view::npos || l.find("FREQUENCIES *") != std::string_view::npos)
        break;
      if (l.find("Normal Modes") == std::string_view::npos || l.find("low") != std::string_view::npos) continue;
      const bool imaginary = l.find("imaginary") != std::string_view::npos;
      auto block = normal_modes(out, i, n, natom, why);
      for (NormalMode& m : block) {
        if (imaginary) m.freq = -std::fabs(m.freq);
        modes.insert(imaginary ? modes.begin() + static_cast<long>(imaginary_blocks++) : modes.end(), std::move(m));
      }
    }
    if (why.empty() && modes.size() != nvib)
      why = "the normal modes are not the " + std::to_string(nvib) + " vibrations";
    if (!why.empty()) {
      sp.modes_unread = "'" + file + "' " + why;
    } else {
      std::vector<double> imag = sp.imag;  // not yet matched to a mode
      const auto near = [](double a, double b) { return std::fabs(a - b) < 0.005; };
      for (NormalMode& m : modes) {
        const auto it = std::find_if(imag.begin(), imag.end(), [&](double v) { return near(v, std::fabs(m.freq)); });
        const bool real = std::any_of(sp.freqs.begin(), sp.freqs.end(), [&](double v) { return near(v, m.freq); });
        if (m.freq < 0 || (it != imag.end() && !real)) {
          m.freq = -std::fabs(m.freq);
          if (it != imag.end()) imag.erase(it);
        }
      }
      sp.modes = std::move(modes);
    }
  }

  // The energy of the method whose Hessian it is: the last marked result
  // before the Hessian program.
  std::optional<std::size_t> energy_line;
  for (std::size_t i = job_end; i > 0 && !energy_line; --i)
    if (marked_energy(out[i - 1])) energy_line = i - 1;
  if (!energy_line) out.fail_at(start, "no marked (!) energy before the frequencies");
  sp.eelec = marked_energy(out[*energy_line]);

  // Multiplicity and charge of that calculation: "NUMBER OF ELECTRONS: 35+ 35-"
  // (to 2015), "NELEC= 9 SYM=1 MS2= 1" (later), and the nuclear charge.
  {
    std::optional<int> alpha, beta, nelec, ms2;
    for (std::size_t i = job_end; i > 0 && !nelec; --i) {
      const std::string_view l = out[i - 1];
      if (l.find("NUMBER OF ELECTRONS:") != std::string::npos) {
        const auto w = split_words(text_after(l, "NUMBER OF ELECTRONS:"));
        for (auto word : w) {
          if (word.size() < 2) continue;
          if (word.back() == '+' && !alpha) alpha = parse_int(word.substr(0, word.size() - 1));
          if (word.back() == '-' && !beta) beta = parse_int(word.substr(0, word.size() - 1));
        }
        if (!alpha || !beta || *alpha < *beta) out.fail_at(i - 1, "unreadable number of electrons");
        nelec = *alpha + *beta;
        ms2 = *alpha - *beta;
      } else if (l.find("NELEC=") != std::string::npos && l.find("MS2=") != std::string::npos) {
        nelec = integer_after(l, "NELEC=");
        ms2 = integer_after(l, "MS2=");
        if (!nelec || !ms2 || *ms2 < 0) out.fail_at(i - 1, "unreadable NELEC and MS2");
      }
    }
    if (!nelec)
      out.fail_at(start, "no number of electrons (NUMBER OF ELECTRONS, or NELEC and MS2) before the frequencies");
    sp.mult = *ms2 + 1;
    if (auto nc = out.rfind("NUCLEAR CHARGE:", 0, job_end))
      if (auto z = integer_after(out[*nc], "NUCLEAR CHARGE:")) sp.charge = *z - *nelec;
  }

  // Level of theory: the method the frequencies are for ("... FOR CCSD(T)";
  // a Kohn-Sham one by its functional, "ks,b3lyp" in the input) and the basis.
  {
    std::string method(text_after(out[start], " FOR "));
    if (method.empty()) method = std::string(text_after(out[modes_heading], " FOR "));
    if (method.find("KS") != std::string::npos)
      for (std::size_t i = 0; i < std::min(n, *geo); ++i) {
        const std::string l = lower_case(trim(out[i]));
        for (const char* ks : {"ks,", "rks,", "uks,", "{ks,", "{rks,", "{uks,"})
          if (l.rfind(ks, 0) == 0) {
            const std::string rest = l.substr(std::string(ks).size());
            const std::string f = rest.substr(0, rest.find_first_of(",;} "));
            if (!f.empty()) method = f;
          }
        if (method.find("KS") == std::string::npos) break;
      }
    std::string basis;
    if (auto b = out.rfind("SETTING BASIS", 0, job_end)) basis = text_after(out[*b], "=");
    if (!method.empty()) sp.level = upper_case(method) + (basis.empty() ? "" : "/" + basis);
  }

  // Zero-point energy: "Zero point energy:  0.17746077 [H]", or the
  // thermochemistry's E+ZPE less its electronic energy at 0 K.
  const std::size_t after = *last_list;
  std::optional<double> e0, sum;
  if (auto z = out.find("Zero point energy:", after, n)) {
    sp.zpe = number_before(out[*z], "[H]");
    if (!sp.zpe) out.fail_at(*z, "unreadable zero-point energy");
  }
  if (auto t = out.find("Electronic Energy + Zero-Point correction:", after, n)) {
    sum = number_after_colon(out[*t], "Zero-Point correction");
    if (!sum) out.fail_at(*t, "unreadable Electronic Energy + Zero-Point correction");
  }
  if (auto t = out.find("Electronic Energy at 0 [K]:", after, n)) {
    e0 = number_after_colon(out[*t], "at 0 [K]");
    if (!e0) out.fail_at(*t, "unreadable Electronic Energy at 0 [K]");
    // The thermochemistry's energy, to its six decimals, is the one it paired.
    if (std::fabs(*e0 - *sp.eelec) > 6e-7) sp.eelec = *e0;
  }
  if (!sp.zpe && sum && e0) sp.zpe = *sum - *e0;
  if (!sp.zpe) out.fail_at(*last_list, "no zero-point energy after the frequencies: cut short");
  sp.ezpe = sum ? *sum : *sp.eelec + *sp.zpe;

  // The thermochemistry's point group and symmetry factor, else the integral
  // program's point group.
  if (auto f = out.find("Rotational Symmetry factor", after, n)) {
    const auto w = split_words(text_after(out[*f], "factor"));
    const auto s = w.empty() ? std::nullopt : parse_real(w[0]);
    if (!s || *s < 1 || *s != std::floor(*s) || *s > 1000) out.fail_at(*f, "unreadable rotational symmetry factor");
    sp.symnum = static_cast<int>(*s);
  }
  if (auto pg = out.find("Point Group", after, n)) {
    const auto w = split_words(text_after(out[*pg], "Point Group"));
    if (!w.empty()) sp.point_group = std::string(w[0]);
  } else if (auto pg2 = out.rfind("Point group", 0, job_end)) {
    const auto w = split_words(text_after(out[*pg2], "Point group"));
    if (!w.empty()) sp.point_group = std::string(w[0]);
  }

  if (!out.find("Molpro calculation terminated", after, n) && !out.find("Variable memory released", after, n))
    out.fail("ends before Molpro's closing line (Variable memory released): cut short");
  return sp;
}

}  // namespace x2q
