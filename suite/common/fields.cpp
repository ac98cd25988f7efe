#include "common/fields.hpp"

#include <algorithm>
#include <cctype>
#include <charconv>
#include <cmath>

namespace suite {

// Blank lines inside the text are kept, so position i in the result is line i + 1 of the file.
std::vector<std::string> split_lines(std::string_view text) {
  std::vector<std::string> lines;
  std::size_t start = 0;
  while (start < text.size()) {
    std::size_t end = text.find('\n', start);
    if (end == std::string_view::npos) end = text.size();
    std::string line(text.substr(start, end - start));
    if (!line.empty() && line.back() == '\r') line.pop_back();
    lines.push_back(std::move(line));
    start = end + 1;
  }
  return lines;
}

std::vector<std::string> split_fields(std::string_view line) {
  line = line.substr(0, line.find('!'));
  auto separator = [](char c) { return c == ',' || std::isspace(static_cast<unsigned char>(c)); };
  std::vector<std::string> out;
  std::size_t i = 0;
  while (i < line.size()) {
    while (i < line.size() && separator(line[i])) ++i;
    std::size_t j = i;
    while (j < line.size() && !separator(line[j])) ++j;
    // Separators at the end of the line leave j equal to i, and no empty field is added. Repeated
    // commas also count as one separator: "1,,2" gives two fields.
    if (j > i) out.emplace_back(line.substr(i, j - i));
    i = j;
  }
  return out;
}

std::optional<double> parse_real(std::string_view field) {
  if (!field.empty() && field.front() == '+') {
    field.remove_prefix(1);
    if (!field.empty() && (field.front() == '+' || field.front() == '-')) return std::nullopt;
  }
  if (field.empty()) return std::nullopt;
  std::string t(field);
  std::replace_if(
      t.begin(), t.end(), [](char c) { return c == 'd' || c == 'D'; }, 'e');
  double v = 0.0;
  auto [p, ec] = std::from_chars(t.data(), t.data() + t.size(), v);
  if (ec != std::errc() || p != t.data() + t.size() || !std::isfinite(v)) return std::nullopt;
  return v;
}

std::optional<long> parse_integer(std::string_view field) {
  std::string_view digits = field;
  if (!digits.empty() && digits.front() == '+') {
    digits.remove_prefix(1);
    if (!digits.empty() && (digits.front() == '+' || digits.front() == '-')) return std::nullopt;
  }
  long v = 0;
  auto [p, ec] = std::from_chars(digits.data(), digits.data() + digits.size(), v);
  if (!digits.empty() && ec == std::errc() && p == digits.data() + digits.size()) return v;
  auto r = parse_real(field);
  // Reached for forms such as "1.0" or "2E3". Below 1e15 a double still holds whole numbers
  // exactly, so the cast loses nothing.
  if (r && *r == std::floor(*r) && std::fabs(*r) < 1e15) return static_cast<long>(*r);
  return std::nullopt;
}

bool all_stars(std::string_view field) {
  return !field.empty() && std::all_of(field.begin(), field.end(), [](char c) { return c == '*'; });
}

std::string upper(std::string s) {
  // The cast to unsigned char is needed because toupper is undefined for negative char values.
  for (char& c : s) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
  return s;
}

std::string lower(std::string s) {
  for (char& c : s) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  return s;
}

}  // namespace suite
