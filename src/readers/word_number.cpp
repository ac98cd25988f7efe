#include "readers/word_number.hpp"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <string>
#include <system_error>

namespace x2q {

std::optional<double> parse_real(std::string_view word) {
  if (word.empty() || word.size() > 64) return std::nullopt;
  std::string w(word);
  // from_chars knows only E as the exponent letter, hence the change in a private copy.
  for (char& c : w)
    if (c == 'D' || c == 'd') c = 'E';
  const char* b = w.data();
  // from_chars accepts a leading minus but no plus.
  if (*b == '+') ++b;
  double v = 0;
  const auto [p, ec] = std::from_chars(b, w.data() + w.size(), v);
  if (ec != std::errc() || p != w.data() + w.size() || !std::isfinite(v)) return std::nullopt;
  return v;
}

std::optional<int> parse_int(std::string_view word) {
  int v = 0;
  const auto [p, ec] = std::from_chars(word.data(), word.data() + word.size(), v);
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
  return rest.substr(0, std::min(rest.size(), rest.find_first_of(" \t,):")));
}
}  // namespace

std::optional<int> integer_after(std::string_view line, std::string_view key) {
  return parse_int(word_after(line, key));
}

}  // namespace x2q
