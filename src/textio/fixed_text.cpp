#include "textio/fixed_text.hpp"

#include <algorithm>

namespace x2q {

std::string blanks(std::size_t n) { return std::string(n, ' '); }

std::string fixed(std::string_view value, std::size_t n) {
  std::string s(value.substr(0, std::min(value.size(), n)));
  s.resize(n, ' ');
  return s;
}

std::size_t len_trim(std::string_view s) {
  std::size_t n = s.size();
  while (n > 0 && s[n - 1] == ' ') --n;
  return n;
}

std::string_view trimmed(std::string_view s) { return s.substr(0, len_trim(s)); }

int text_compare(std::string_view a, std::string_view b) {
  const std::size_t n = std::max(a.size(), b.size());
  for (std::size_t i = 0; i < n; ++i) {
    const unsigned char ca = i < a.size() ? static_cast<unsigned char>(a[i]) : ' ';
    const unsigned char cb = i < b.size() ? static_cast<unsigned char>(b[i]) : ' ';
    if (ca != cb) return ca < cb ? -1 : 1;
  }
  return 0;
}

bool text_equal(std::string_view a, std::string_view b) { return text_compare(a, b) == 0; }

std::string adjustl(std::string_view s) {
  const std::size_t first = s.find_first_not_of(' ');
  if (first == std::string_view::npos) return std::string(s);
  std::string out(s.substr(first));
  out.resize(s.size(), ' ');
  return out;
}

std::string base_name(std::string_view species_file_name) {
  const std::size_t t = len_trim(species_file_name);
  return std::string(species_file_name.substr(0, t > 4 ? t - 4 : 0));
}

std::string base_name_trimmed(std::string_view species_file_name) {
  return std::string(trimmed(base_name(species_file_name)));
}

}  // namespace x2q
