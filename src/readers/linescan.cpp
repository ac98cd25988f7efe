/*
 * Reads a file line by line with bounded memory and turns pieces of a line into words, numbers,
 * atomic numbers and formulas. LineSource reuses one buffer, so views cut from its line are good
 * only until the next call to next(). Failure to open the file throws; a word that does not parse
 * gives an empty optional, and an unknown symbol gives 0.
 */
#include "readers/linescan.hpp"

#include <algorithm>
#include <cctype>
#include <charconv>
#include <cmath>
#include <map>

#include "readers/inputerror.hpp"
#include "writers/atomtype.hpp"

namespace x2q::scan {

LineSource::LineSource(const std::string& file) : file_(file), in_(file, std::ios::binary) {
  if (!in_) throw InputError(file, 0, "cannot be opened for reading");
}

bool LineSource::next() {
  line_.clear();
  std::streambuf* buf = in_.rdbuf();
  // Tells an empty line from the end of the file: a lone LF sets it, and so does a last line
  // without a line end.
  bool any = false;
  for (int c = buf->sbumpc(); c != std::char_traits<char>::eof(); c = buf->sbumpc()) {
    any = true;
    if (c == '\n') break;
    // Characters past the limit are still consumed, so the following call starts at the next real
    // line and the numbering holds.
    if (line_.size() < kMaxLineChars) line_.push_back(static_cast<char>(c));
  }
  if (!any) return false;
  if (!line_.empty() && line_.back() == '\r') line_.pop_back();
  ++number_;
  return true;
}

std::vector<std::string_view> words(std::string_view line) {
  std::vector<std::string_view> w;
  std::size_t i = 0;
  while (i < line.size()) {
    while (i < line.size() && std::isspace(static_cast<unsigned char>(line[i]))) ++i;
    const std::size_t b = i;
    while (i < line.size() && !std::isspace(static_cast<unsigned char>(line[i]))) ++i;
    if (i > b) w.push_back(line.substr(b, i - b));
  }
  return w;
}

std::string_view trim(std::string_view s) {
  const auto b = s.find_first_not_of(" \t");
  if (b == std::string_view::npos) return {};
  const auto e = s.find_last_not_of(" \t");
  return s.substr(b, e - b + 1);
}

bool starts_with_word(std::string_view line, std::string_view key) { return trim(line).substr(0, key.size()) == key; }

std::optional<double> real(std::string_view word) {
  // The length cap keeps overlong junk from being copied and parsed.
  if (word.empty() || word.size() > 64) return std::nullopt;
  std::string w(word);
  for (char& c : w)
    if (c == 'D' || c == 'd') c = 'E';
  const char* b = w.data();
  // from_chars accepts a minus sign but no leading plus, so the plus is stepped over here.
  if (*b == '+') ++b;
  double v = 0;
  const auto [p, ec] = std::from_chars(b, w.data() + w.size(), v);
  // The whole word must be used up, so "1.5x" gives nothing. Overflow shows up in ec, whereas the
  // words "inf" and "nan" parse without error and need the isfinite test.
  if (ec != std::errc() || p != w.data() + w.size() || !std::isfinite(v)) return std::nullopt;
  return v;
}

std::optional<int> integer(std::string_view word) {
  int v = 0;
  const auto [p, ec] = std::from_chars(word.data(), word.data() + word.size(), v);
  // A leading plus or a trailing character, as in "+3" or "3.", gives nothing, and so does a value
  // too large for int.
  if (word.empty() || ec != std::errc() || p != word.data() + word.size()) return std::nullopt;
  return v;
}

namespace {
// The first word after `key`, past blanks, '=' and ':'.
std::string_view word_after(std::string_view line, std::string_view key) {
  const auto at = line.find(key);
  if (at == std::string_view::npos) return {};
  std::string_view rest = line.substr(at + key.size());
  const auto b = rest.find_first_not_of(" \t=:");
  if (b == std::string_view::npos) return {};
  rest = rest.substr(b);
  // When no terminator follows, find_first_of returns npos and min takes the rest of the line. For
  // key "Charge", "Charge = -1, x" gives "-1".
  return rest.substr(0, std::min(rest.size(), rest.find_first_of(" \t,):")));
}
}  // namespace

std::optional<int> integer_after(std::string_view line, std::string_view key) { return integer(word_after(line, key)); }

int atomic_number(std::string_view symbol) {
  if (symbol.empty() || symbol.size() > 2) return 0;
  std::string s(2, ' ');
  // Builds the two-character, right-aligned form that atomtype is compared in: "c" becomes " C"
  // and "CL" becomes "Cl".
  s[symbol.size() == 1 ? 1 : 0] = static_cast<char>(std::toupper(static_cast<unsigned char>(symbol[0])));
  if (symbol.size() == 2) s[1] = static_cast<char>(std::tolower(static_cast<unsigned char>(symbol[1])));
  for (int z = 1; z <= 98; ++z)
    if (atomtype(z) == s) return z;
  return 0;
}

std::string hill_formula(const std::vector<Atom>& atoms) {
  std::map<std::string, int> count;  // ordered by symbol, as the others are
  for (const Atom& a : atoms) ++count[std::string(trim(atomtype(a.atnum)))];
  std::string out;
  auto put = [&out](const std::string& el, int n) { out += el + (n > 1 ? std::to_string(n) : ""); };
  const bool carbon = count.count("C") > 0;
  if (carbon) {
    put("C", count["C"]);
    count.erase("C");
    if (count.count("H")) {
      put("H", count["H"]);
      count.erase("H");
    }
  }
  for (const auto& [el, n] : count) put(el, n);
  return out;
}

}  // namespace x2q::scan
