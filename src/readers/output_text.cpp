#include "readers/output_text.hpp"

#include <algorithm>
#include <cctype>
#include <cmath>
#include <cstdint>
#include <cstring>

#include "textio/parse_number.hpp"

namespace x2q {

namespace {
// What isspace takes for a blank, without a call per character: every line of
// an output goes through here.
constexpr bool blank(char c) { return is_blank(c); }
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
  while (i < line.size()) {
    // Tables line their columns up with runs of spaces: eight at a time.
    while (i + 8 <= line.size() && std::memcmp(line.data() + i, "        ", 8) == 0) i += 8;
    while (i < line.size() && blank(line[i])) ++i;
    const std::size_t b = i;
    while (i < line.size() && !blank(line[i])) ++i;
    if (i > b) {
      if (n < max) out[n] = line.substr(b, i - b);
      ++n;
    }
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

namespace {

std::optional<double> parse_real_fully(std::string_view word) {
  double v = 0;
  if (word.empty() || !x2q::parse_real(word, v, 0, false) || !std::isfinite(v)) return std::nullopt;
  return v;
}

}  // namespace

// A short way for the numbers the output tables are made of ("-0.23680554",
// "4.4749758D-01"): up to 15 digits and a power of ten up to 22 are exact
// doubles, so that one product or quotient rounds them as the full conversion
// does. Any other word goes the full way.
std::optional<double> parse_real(std::string_view w) {
  static constexpr double kTen[] = {1e0,  1e1,  1e2,  1e3,  1e4,  1e5,  1e6,  1e7,  1e8,  1e9,  1e10, 1e11,
                                    1e12, 1e13, 1e14, 1e15, 1e16, 1e17, 1e18, 1e19, 1e20, 1e21, 1e22};
  std::size_t i = 0;
  const bool neg = !w.empty() && w[0] == '-';
  if (!w.empty() && (w[0] == '-' || w[0] == '+')) ++i;
  std::uint64_t m = 0;
  int digits = 0, scale = 0;
  bool point = false;
  for (; i < w.size(); ++i) {
    const char c = w[i];
    if (c >= '0' && c <= '9') {
      m = m * 10 + static_cast<std::uint64_t>(c - '0');
      ++digits;
      if (point) --scale;
    } else if (c == '.' && !point) {
      point = true;
    } else {
      break;
    }
  }
  if (digits == 0 || digits > 15) return parse_real_fully(w);
  if (i < w.size()) {
    // An exponent: E or D, or only its sign (Fortran's three-digit ones).
    const char c = w[i];
    if (c == 'E' || c == 'e' || c == 'D' || c == 'd') ++i;
    bool eneg = false;
    if (i < w.size() && (w[i] == '+' || w[i] == '-')) eneg = w[i++] == '-';
    const std::size_t first = i;
    int e = 0;
    for (; i < w.size() && i - first < 3 && w[i] >= '0' && w[i] <= '9'; ++i) e = e * 10 + (w[i] - '0');
    if (i == first || i < w.size()) return parse_real_fully(w);
    scale += eneg ? -e : e;
  }
  if (scale < -22 || scale > 22) return parse_real_fully(w);
  const double x = static_cast<double>(m);
  const double v = scale < 0 ? x / kTen[-scale] : x * kTen[scale];
  return neg ? -v : v;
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
