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
#include "readers/line_text.hpp"
#include "readers/output_lines.hpp"
#include "readers/read_output.hpp"
#include "readers/word_number.hpp"

namespace x2q {

namespace {

constexpr double kBohrAngstrom = 0.529177210903;  // CODATA 2018

// The value after "key=" in an input card such as "wf,spin=1,charge=0;".
std::optional<int> card_value(const std::string& card, std::string_view key) {
  const std::size_t at = card.find(key);
  if (at == std::string::npos) return std::nullopt;
  const std::size_t from = at + key.size();
  std::size_t end = from;
  if (end < card.size() && (card[end] == '-' || card[end] == '+')) ++end;
  while (end < card.size() && std::isdigit(static_cast<unsigned char>(card[end]))) ++end;
  return parse_int(std::string_view(card).substr(from, end - from));
}

// The last "ATOMIC COORDINATES" table: number, label, nuclear charge, x y z in bohr.
std::vector<Atom> molpro_geometry(const std::vector<std::string>& lines, double& nuclear_charge) {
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
    if (a.atnum == 0) a.atnum = static_cast<int>(std::lround(*parse_real(w[2])));
    a.x = *parse_real(w[3]) * kBohrAngstrom;
    a.y = *parse_real(w[4]) * kBohrAngstrom;
    a.z = *parse_real(w[5]) * kBohrAngstrom;
    nuclear_charge += *parse_real(w[2]);
    atoms.push_back(a);
  }
  return atoms;
}

}  // namespace

bool is_molpro_output(const std::vector<std::string>& lines) {
  const std::size_t n = std::min<std::size_t>(lines.size(), 500);
  for (std::size_t i = 0; i < n; ++i)
    if (lines[i].find("PROGRAM SYSTEM MOLPRO") != std::string::npos) return true;
  return false;
}

FinalEnergy read_molpro_final_energy(const std::string& file, const std::vector<std::string>& lines) {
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
  for (const std::string& l : lines) {
    const std::string low = lower_case(l);
    if (low.find("wf,") == std::string::npos && low.find("wf ,") == std::string::npos) continue;
    if (const auto s = card_value(low, "spin=")) spin = s;
    if (const auto c = card_value(low, "charge=")) charge = c;
  }
  f.charge = charge.value_or(0);
  if (spin) {
    f.mult = *spin + 1;
  } else if (!f.atoms.empty()) {
    const long electrons = std::lround(nuclear) - f.charge;
    f.mult = electrons % 2 == 0 ? 1 : 2;
  }
  return f;
}

FinalEnergy read_final_energy(const std::string& file) {
  const OutputLines out = read_output_lines(file);
  if (is_molpro_output(out.lines)) return read_molpro_final_energy(file, out.lines);
  // Any program with a frequency reader: the reader's electronic energy.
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
