#include "chem/atomic_number.hpp"

#include <cctype>
#include <string>

#include "chem/atomtype.hpp"

namespace x2q {

int atomic_number(std::string_view symbol) {
  if (symbol.empty() || symbol.size() > 2) return 0;
  // As the table holds it: "Cl", and " C" for a one-letter symbol.
  std::string s(2, ' ');
  s[symbol.size() == 1 ? 1 : 0] = static_cast<char>(std::toupper(static_cast<unsigned char>(symbol[0])));
  if (symbol.size() == 2) s[1] = static_cast<char>(std::tolower(static_cast<unsigned char>(symbol[1])));
  for (int z = 1; z <= 98; ++z)
    if (atomtype(z) == s) return z;
  return 0;
}

int element_of_label(std::string_view label) {
  auto letter = [](char c) { return std::isalpha(static_cast<unsigned char>(c)) != 0; };
  if (label.size() >= 2 && letter(label[0]) && letter(label[1]))
    if (const int z = atomic_number(label.substr(0, 2))) return z;
  return label.empty() ? 0 : atomic_number(label.substr(0, 1));
}

}  // namespace x2q
