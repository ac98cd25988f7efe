#include "pelvoran/read_pelvoran_dat.hpp"

#include <cctype>
#include <optional>
#include <vector>

#include "common/fields.hpp"
#include "common/files.hpp"
#include "common/physics.hpp"

namespace pelvoran {
namespace {

std::string_view trimmed(std::string_view s) {
  while (!s.empty() && s.front() == ' ') s.remove_prefix(1);
  while (!s.empty() && s.back() == ' ') s.remove_suffix(1);
  return s;
}

struct AtomFields {
  std::string symbol;
  double x, y, z;
};

// An atom line by blank-separated tokens, which is how a hand-edited file is
// read; failing that, by the written columns (A1,A2,A2,I3,3F12.6), where a
// coordinate of -1000 or less fills its field and touches its neighbour.
std::optional<AtomFields> atom_fields(const std::string& line) {
  auto t = suite::split_fields(line);
  // The whole number in second place is part of the test: a line with five tokens but no sequence
  // number there goes on to the column reading.
  if (t.size() == 5 && suite::parse_integer(t[1])) {
    auto x = suite::parse_real(t[2]), y = suite::parse_real(t[3]), z = suite::parse_real(t[4]);
    if (x && y && z) return AtomFields{t[0], *x, *y, *z};
  }
  // The columns are 5 for the symbol, 3 for the number and 3 * 12 for the coordinates, 44 in all;
  // past them only blanks may follow. A y of -1000.000000 takes all 12 characters, so it joins x
  // into one token and only this branch can separate them.
  if (line.size() >= 44 && line.find_first_not_of(' ', 44) == std::string::npos) {
    std::string_view v(line);
    auto sym = suite::split_fields(v.substr(0, 5));
    auto x = suite::parse_real(trimmed(v.substr(8, 12))), y = suite::parse_real(trimmed(v.substr(20, 12))),
         z = suite::parse_real(trimmed(v.substr(32, 12)));
    if (sym.size() == 1 && suite::parse_integer(trimmed(v.substr(5, 3))) && x && y && z)
      return AtomFields{sym[0], *x, *y, *z};
  }
  return std::nullopt;
}

}  // namespace

Molecule parse_pelvoran_dat(std::string_view text, const std::string& file) {
  const auto lines = suite::split_lines(text);
  auto need = [&](std::size_t i, const char* what) -> const std::string& {
    if (i >= lines.size())
      throw InputError(file, static_cast<int>(i + 1), std::string("missing ") + what + " (end of file)");
    return lines[i];
  };

  Molecule mol;
  mol.title = need(0, "title line");
  while (!mol.title.empty() && (mol.title.back() == ' ' || mol.title.back() == '\t')) mol.title.pop_back();

  double scale = 1.0;
  const auto unit = suite::split_fields(need(1, "unit line"));
  if (unit.size() == 1 && suite::upper(unit[0]) == "ANGS") {
    scale = 1.0;
  } else if (unit.size() == 1 && suite::upper(unit[0]) == "BOHR") {
    scale = suite::constants::bohr;
  } else {
    throw InputError(file, 2, "unit line must read ANGS (or BOHR)");
  }

  const auto count_tokens = suite::split_fields(need(2, "atom count"));
  std::optional<long> count = count_tokens.size() == 1 ? suite::parse_integer(count_tokens[0]) : std::nullopt;
  if (!count || *count < 0) throw InputError(file, 3, "atom count must be one whole number, 0 or more");

  for (long i = 0; i < *count; ++i) {
    const std::size_t at = 3 + static_cast<std::size_t>(i);
    const auto& line = need(at, "atom line");
    const int lineno = static_cast<int>(at + 1);
    auto f = atom_fields(line);
    if (!f) throw InputError(file, lineno, "bad atom line: expected symbol, number, x, y and z");
    // Hand-typed symbols may come in any case; element symbols stay unique without it.
    std::string sym = f->symbol;
    for (std::size_t k = 0; k < sym.size(); ++k)
      sym[k] = static_cast<char>(k == 0 ? std::toupper(static_cast<unsigned char>(sym[k]))
                                        : std::tolower(static_cast<unsigned char>(sym[k])));
    auto z = suite::atomic_number(sym);
    if (!z) throw InputError(file, lineno, "unknown element symbol \"" + f->symbol + "\"");
    Atom a;
    a.symbol = std::string(*suite::element_symbol(*z));
    a.z = *z;
    a.mass = *suite::isotope_mass(*z);
    a.x = f->x * scale;
    a.y = f->y * scale;
    a.z_coord = f->z * scale;
    mol.atoms.push_back(a);
  }

  // An atom added by hand without raising the count would be lost silently.
  const std::size_t after = 3 + static_cast<std::size_t>(*count);
  if (after < lines.size() && atom_fields(lines[after]))
    throw InputError(file, static_cast<int>(after + 1), "atom line beyond the atom count of " + std::to_string(*count));
  return mol;
}

Molecule read_pelvoran_dat(const std::string& file) { return parse_pelvoran_dat(suite::read_file(file), file); }

}  // namespace pelvoran
