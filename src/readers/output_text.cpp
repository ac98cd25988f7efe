#include "readers/output_text.hpp"

#include <algorithm>
#include <cctype>
#include <cmath>
#include <cstdint>
#include <cstring>

#include "textio/parse_number.hpp"

namespace x2q {

namespace {
// What isspace takes for a blank in the C locale the program runs in, without
// a call per character: every line of an output goes through here.
constexpr bool blank(char c) { return c == ' ' || (c >= '\t' && c <= '\r'); }
}  // namespace

std::vector<std::string_view> split_words(std::string_view line) {
  std::vector<std::string_view> w;
  w.reserve(16);  // one allocation for the rows of most tables
  std::size_t i = 0;
  while (i < line.size()) {
    while (i < line.size() && blank(line[i])) ++i;
    const std::size_t b = i;
    while (i < line.size() && !blank(line[i])) ++i;
    if (i > b) w.push_back(line.substr(b, i - b));
  }
  return w;
}

std::size_t split_words_into(std::string_view line, std::string_view* out, std::size_t max) {
  std::size_t n = 0, i = 0;
  while (i < line.size() && n < max) {
    // Tables line their columns up with runs of spaces: eight at a time.
    while (i + 8 <= line.size() && std::memcmp(line.data() + i, "        ", 8) == 0) i += 8;
    while (i < line.size() && blank(line[i])) ++i;
    const std::size_t b = i;
    while (i < line.size() && !blank(line[i])) ++i;
    if (i > b) out[n++] = line.substr(b, i - b);
  }
  return n;
}

std::string_view first_word(std::string_view line) {
  std::size_t b = 0;
  while (b < line.size() && blank(line[b])) ++b;
  std::size_t e = b;
  while (e < line.size() && !blank(line[e])) ++e;
  return line.substr(b, e - b);
}

std::string_view trim(std::string_view s) {
  const auto b = s.find_first_not_of(" \t");
  if (b == std::string_view::npos) return {};
  const auto e = s.find_last_not_of(" \t");
  return s.substr(b, e - b + 1);
}

bool starts_with_word(std::string_view line, std::string_view key) { return trim(line).substr(0, key.size()) == key; }

std::string_view text_after(std::string_view line, std::string_view key) {
  const auto at = line.find(key);
  if (at == std::string_view::npos) return {};
  return trim(line.substr(at + key.size()));
}

bool is_rule(std::string_view line, std::string_view chars) {
  const auto t = trim(line);
  return t.size() >= 3 && t.find_first_not_of(chars) == std::string_view::npos;
}

std::string lower_case(std::string_view s) {
  std::string r(s);
  for (char& c : r) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  return r;
}

std::string upper_case(std::string_view s) {
  std::string r(s);
  for (char& c : r) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
  return r;
}

std::optional<double> parse_real(std::string_view word) {
  double v = 0;
  if (word.empty() || !x2q::parse_real(word, v, 0, false) || !std::isfinite(v)) return std::nullopt;
  return v;
}

std::optional<int> parse_int(std::string_view word) {
  std::int32_t v = 0;
  if (!x2q::parse_int(word, v)) return std::nullopt;
  return v;
}

std::optional<double> number_after(std::string_view line, std::string_view key) {
  const auto at = line.find(key);
  if (at == std::string_view::npos) return std::nullopt;
  return parse_real(first_word(line.substr(at + key.size())));
}

std::optional<double> number_before(std::string_view line, std::string_view unit) {
  const auto w = split_words(line);
  for (std::size_t i = 1; i < w.size(); ++i)
    if (w[i] == unit) return parse_real(w[i - 1]);
  return std::nullopt;
}

std::optional<int> integer_after(std::string_view line, std::string_view key) {
  const auto at = line.find(key);
  if (at == std::string_view::npos) return std::nullopt;
  std::string_view rest = line.substr(at + key.size());
  const auto b = rest.find_first_not_of(" \t=:");
  if (b == std::string_view::npos) return std::nullopt;
  rest = rest.substr(b);
  return parse_int(rest.substr(0, std::min(rest.size(), rest.find_first_of(" \t,):"))));
}

}  // namespace x2q
