/*
 * Cuts and compares pieces of one output line. The view-returning functions hand back slices of
 * the caller's text without copying, while the case functions build new strings.
 */
#include "readers/line_text.hpp"

#include <cctype>

namespace x2q {

std::vector<std::string_view> split_words(std::string_view line) {
  std::vector<std::string_view> w;
  std::size_t i = 0;
  while (i < line.size()) {
    while (i < line.size() && std::isspace(static_cast<unsigned char>(line[i]))) ++i;
    const std::size_t b = i;
    while (i < line.size() && !std::isspace(static_cast<unsigned char>(line[i]))) ++i;
    // Blanks at the end of the line leave i equal to b, so no empty word is added.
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

// substr stops at the end of the text, so a line shorter than the key compares unequal.
bool starts_with_word(std::string_view line, std::string_view key) { return trim(line).substr(0, key.size()) == key; }

std::string_view text_after(std::string_view line, std::string_view key) {
  const auto at = line.find(key);
  if (at == std::string_view::npos) return {};
  return trim(line.substr(at + key.size()));
}

bool is_rule(std::string_view line, std::string_view chars) {
  const auto t = trim(line);
  // With chars "-", " ---- " is a rule, while "--" is too short and "-- --" fails on its inner
  // blank.
  return t.size() >= 3 && t.find_first_not_of(chars) == std::string_view::npos;
}

std::string lower_case(std::string_view s) {
  std::string r(s);
  // The cast matters because tolower is undefined for negative char values, which bytes above 127
  // can be.
  for (char& c : r) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  return r;
}

std::string upper_case(std::string_view s) {
  std::string r(s);
  for (char& c : r) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
  return r;
}

}  // namespace x2q
