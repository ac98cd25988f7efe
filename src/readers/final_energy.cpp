#include "readers/final_energy.hpp"

#include <algorithm>
#include <cctype>
#include <cmath>
#include <cstdlib>
#include <optional>
#include <string_view>

#include "chem/atomic_number.hpp"
#include "chem/hill_formula.hpp"
#include "diag/input_error.hpp"
#include "readers/detect_program.hpp"
#include "readers/output_lines.hpp"
#include "readers/output_text.hpp"
#include "readers/read_output.hpp"

namespace x2q {

namespace {

constexpr double kBohrAngstrom = 0.529177210903;  // CODATA 2018

// The value after "key=" in an input card such as "wf,spin=1,charge=0;".
std::optional<int> card_value(std::string_view card, std::string_view key) {
  const std::size_t at = card.find(key);
  if (at == std::string::npos) return std::nullopt;
  const std::size_t from = at + key.size();
  std::size_t end = from;
  if (end < card.size() && (card[end] == '-' || card[end] == '+')) ++end;
  while (end < card.size() && std::isdigit(static_cast<unsigned char>(card[end]))) ++end;
  return parse_int(std::string_view(card).substr(from, end - from));
}

// The last "ATOMIC COORDINATES" table: number, label, nuclear charge, x y z in bohr.
std::vector<Atom> molpro_geometry(const std::vector<std::string_view>& lines, double& nuclear_charge) {
  std::vector<Atom> atoms;
  std::size_t head = lines.size();
  for (std::size_t i = lines.size(); i-- > 0;)
    if (lines[i].find("ATOMIC COORDINATES") != std::string::npos) {
      head = i;
      break;
    }
  nuclear_charge = 0;
  for (std::size_t i = head + 1; i < lines.size(); ++i) {
    const auto w = split_words(lines[i]);
    const bool row = w.size() >= 6 && parse_real(w[0]) && parse_real(w[2]) && parse_real(w[3]) && parse_real(w[4]) &&
                     parse_real(w[5]);
    if (!row) {
      if (!atoms.empty()) break;  // the blank line after the table
      if (i > head + 4) break;    // no table under the heading
      continue;
    }
    Atom a;
    a.atnum = element_of_label(w[1]);
    // A label that names no element: the nuclear charge, when it can be one.
    const double z = *parse_real(w[2]);
    if (a.atnum == 0 && z >= 0.5 && z < 118.5) a.atnum = static_cast<int>(std::lround(z));
    if (a.atnum == 0) break;
    a.x = *parse_real(w[3]) * kBohrAngstrom;
    a.y = *parse_real(w[4]) * kBohrAngstrom;
    a.z = *parse_real(w[5]) * kBohrAngstrom;
    nuclear_charge += *parse_real(w[2]);
    atoms.push_back(a);
  }
  return atoms;
}

}  // namespace

bool is_molpro_output(const std::vector<std::string_view>& lines) {
  const std::size_t n = std::min<std::size_t>(lines.size(), 500);
  for (std::size_t i = 0; i < n; ++i)
    if (lines[i].find("PROGRAM SYSTEM MOLPRO") != std::string::npos) return true;
  return false;
}

FinalEnergy read_molpro_final_energy(const std::string& file, const std::vector<std::string_view>& lines) {
  FinalEnergy f;
  f.file = file;
  f.program = "Molpro";
  // Each program step ends with a summary "METHOD/BASIS energy=  value"; the
  // last is the highest method of the job. Without one, the last energy the
  // output marks as a result ("!RHF STATE 1.1 Energy  value").
  for (std::size_t i = lines.size(); i-- > 0 && f.line == 0;) {
    const auto w = split_words(lines[i]);
    if (w.size() == 3 && w[1] == "energy=" && parse_real(w[2])) {
      f.method = std::string(w[0]);
      f.energy = *parse_real(w[2]);
      f.line = static_cast<long>(i) + 1;
    }
  }
  for (std::size_t i = lines.size(); i-- > 0 && f.line == 0;) {
    const std::string_view l = lines[i];
    const std::size_t bang = l.find_first_not_of(' ');
    if (bang == std::string_view::npos || l[bang] != '!') continue;
    const std::string low = lower_case(l);
    const std::size_t at = low.rfind(" energy");
    const auto w = split_words(l);
    if (at == std::string::npos || w.size() < 2 || !parse_real(w.back())) continue;
    std::string method(l.substr(bang + 1, at - bang - 1));
    while (!method.empty() && method.back() == ' ') method.pop_back();
    if (method.ends_with(" total")) method.resize(method.size() - 6);
    f.method = method;
    f.energy = *parse_real(w.back());
    f.line = static_cast<long>(i) + 1;
  }
  if (f.line == 0) throw InputError(file, 0, "no final energy (no \"energy=\" summary line or marked energy)");

  double nuclear = 0;
  f.atoms = molpro_geometry(lines, nuclear);
  f.stoich = hill_formula(f.atoms);
  // The wave-function card of the input echo sets spin (2S) and charge; the
  // last one is that of the last method. Without one Molpro takes the lowest spin.
  std::optional<int> spin, charge;
  for (std::string_view l : lines) {
    const std::string low = lower_case(l);
    if (low.find("wf,") == std::string::npos && low.find("wf ,") == std::string::npos) continue;
    if (const auto s = card_value(low, "spin=")) spin = s;
    if (const auto c = card_value(low, "charge=")) charge = c;
  }
  f.charge = charge.value_or(0);
  if (spin && *spin >= 0 && *spin < 100) {
    f.mult = *spin + 1;
  } else if (!f.atoms.empty()) {
    const long electrons = std::lround(nuclear) - f.charge;
    f.mult = electrons % 2 == 0 ? 1 : 2;
  }
  return f;
}

namespace {

// Where an output of a program with no final-energy summary of its own keeps
// what a single point needs. Energy lines: the last line holding one of the
// keys (lower case) whose last word is a number; the program prints its
// highest method last. The coordinate table: rows after the last heading,
// the element label and x, y, z in the given words.
struct SinglePointLayout {
  std::string program;
  std::vector<std::string_view> energy_keys;
  std::string_view geometry_heading;
  std::size_t label_word = 0, x_word = 1;
};

const std::vector<SinglePointLayout>& layouts() {
  static const std::vector<SinglePointLayout> l = {
      {"ORCA", {"final single point energy"}, "CARTESIAN COORDINATES (ANGSTROEM)", 0, 1},
      {"Q-Chem", {"total energy in the final basis set", "total energy ="}, "Standard Nuclear Orientation", 1, 2},
      {"Psi4", {"final energy:", "total energy ="}, "    Geometry (in ", 0, 1},
      {"NWChem",
       {"total dft energy", "total scf energy", "total energy / hartree", "total mp2 energy"},
       "Output coordinates in angstroms",
       1,
       3},
  };
  return l;
}

std::vector<Atom> table_after(const std::vector<std::string_view>& lines, std::size_t head, const SinglePointLayout& l,
                              double to_angstrom) {
  std::vector<Atom> atoms;
  for (std::size_t i = head + 1; i < lines.size(); ++i) {
    const auto w = split_words(lines[i]);
    const bool row = w.size() >= l.x_word + 3 && parse_real(w[l.x_word]) && parse_real(w[l.x_word + 1]) &&
                     parse_real(w[l.x_word + 2]) && element_of_label(w[l.label_word]) > 0;
    if (!row) {
      if (!atoms.empty() || i > head + 4) break;
      continue;
    }
    atoms.push_back({element_of_label(w[l.label_word]), *parse_real(w[l.x_word]) * to_angstrom,
                     *parse_real(w[l.x_word + 1]) * to_angstrom, *parse_real(w[l.x_word + 2]) * to_angstrom});
  }
  return atoms;
}

// The last number of the last line holding `key` (any case), if any.
std::optional<int> last_integer_after(const std::vector<std::string_view>& lines, std::string_view key) {
  for (std::size_t i = lines.size(); i-- > 0;)
    if (lower_case(lines[i]).find(key) != std::string::npos) {
      const auto w = split_words(lines[i]);
      if (!w.empty()) return parse_int(w.back());
    }
  return std::nullopt;
}

FinalEnergy read_single_point(const std::string& file, const std::vector<std::string_view>& lines,
                              const SinglePointLayout& l) {
  FinalEnergy f;
  f.file = file;
  f.program = l.program;
  for (std::size_t i = lines.size(); i-- > 0 && f.line == 0;) {
    const std::string low = lower_case(lines[i]);
    const auto w = split_words(lines[i]);
    if (w.empty() || !parse_real(w.back())) continue;
    for (std::string_view key : l.energy_keys) {
      const std::size_t at = low.find(key);
      if (at == std::string::npos) continue;
      // The words before the number name the method once the words of the
      // label are gone: "CCSD(T) total energy" is CCSD(T), "@DF-RKS Final
      // Energy:" DF-RKS, "Total DFT energy" DFT; none left: the SCF.
      std::string method;
      for (std::string_view word : split_words(std::string_view(lines[i]).substr(0, lines[i].rfind(w.back())))) {
        static const std::vector<std::string_view> label = {"total",   "energy", "energy:", "final", "=",   "/",
                                                            "hartree", "in",     "the",     "basis", "set", ":"};
        if (std::find(label.begin(), label.end(), lower_case(word)) != label.end()) continue;
        while (!word.empty() && (word.front() == '*' || word.front() == '@')) word.remove_prefix(1);
        if (!word.empty()) method += (method.empty() ? "" : " ") + std::string(word);
      }
      // Psi4 repeats an SCF energy as the total of its energy components: the
      // line it repeats names the method.
      if (method.empty() && l.program == "Psi4") continue;
      if (method.empty()) method = "SCF";
      f.method = method;
      f.energy = *parse_real(w.back());
      f.line = static_cast<long>(i) + 1;
      break;
    }
  }
  if (f.line == 0) throw InputError(file, 0, "no final energy of a " + l.program + " job found");
  // ORCA names its method in the keyword line only.
  if (l.program == "ORCA")
    for (std::string_view line : lines)
      if (const std::size_t at = line.find("> !"); at != std::string::npos) {
        f.method = std::string(trim(std::string_view(line).substr(at + 3)));
        break;
      }
  for (std::size_t i = lines.size(); i-- > 0;)
    if (lines[i].find(l.geometry_heading) != std::string::npos) {
      const bool bohr = lines[i].find("Bohr") != std::string::npos;
      f.atoms = table_after(lines, i, l, bohr ? kBohrAngstrom : 1.0);
      if (l.program == "Psi4") {
        f.charge = card_value(lines[i], "charge = ").value_or(0);
        f.mult = card_value(lines[i], "multiplicity = ").value_or(0);
      }
      break;
    }
  f.stoich = hill_formula(f.atoms);
  if (l.program == "ORCA") {
    f.mult = last_integer_after(lines, "multiplicity           mult").value_or(0);
    f.charge = last_integer_after(lines, "total charge           charge").value_or(0);
  } else if (l.program == "Q-Chem") {
    for (std::size_t i = 0; i + 1 < lines.size(); ++i)
      if (trim(lines[i]) == "$molecule") {
        const auto w = split_words(lines[i + 1]);
        if (w.size() == 2 && parse_int(w[0]) && parse_int(w[1])) {
          f.charge = *parse_int(w[0]);
          f.mult = *parse_int(w[1]);
        }
      }
  } else if (l.program == "NWChem") {
    f.mult = last_integer_after(lines, "spin multiplicity:").value_or(0);
  }
  if (f.mult < 1) f.mult = 0;  // none that can be one: not stated
  return f;
}

}  // namespace

FinalEnergy read_final_energy(const std::string& file) {
  const LogText out = read_output_lines(file);
  if (is_molpro_output(out.lines)) return read_molpro_final_energy(file, out.lines);
  const std::string program = detect_program(file);
  for (const SinglePointLayout& l : layouts())
    if (l.program == program) return read_single_point(file, out.lines, l);
  // Gaussian: its reader takes single points too (what a frequency job would
  // add is missing, not wrong), and its electronic energy is the post-SCF one.
  const Species sp = read_species(file);
  FinalEnergy f;
  f.file = file;
  f.program = sp.program;
  f.method = sp.level;
  if (!sp.eelec) throw InputError(file, 0, "no electronic energy found");
  f.energy = *sp.eelec;
  f.atoms = sp.atoms;
  f.charge = sp.charge;
  f.mult = sp.mult;
  f.stoich = hill_formula(sp.atoms);
  return f;
}

}  // namespace x2q
