#include "common/physics.hpp"

#include <array>
#include <cctype>
#include <string>

namespace suite {
namespace {

// A row holds no atomic number, so inserting, removing or reordering rows shifts the elements
// after them. The array size must match the number of rows: too few would leave null symbols at
// the end, which atomic_number would then compare.
struct Element {
  const char* symbol;
  double mass;  // most abundant (or, without a stable one, longest-lived) isotope, amu
};

// Atomic mass evaluation values, atomic numbers 1 to 98.
constexpr std::array<Element, 98> kElements{{
    {"H", 1.00782503223},  {"He", 4.00260325413}, {"Li", 7.0160034366},  {"Be", 9.012183065},    {"B", 11.00930536},
    {"C", 12.0},           {"N", 14.00307400443}, {"O", 15.99491461957}, {"F", 18.99840316273},  {"Ne", 19.9924401762},
    {"Na", 22.989769282},  {"Mg", 23.985041697},  {"Al", 26.98153853},   {"Si", 27.97692653465}, {"P", 30.97376199842},
    {"S", 31.9720711744},  {"Cl", 34.968852682},  {"Ar", 39.9623831237}, {"K", 38.9637064864},   {"Ca", 39.962590863},
    {"Sc", 44.95590828},   {"Ti", 47.94794198},   {"V", 50.94395704},    {"Cr", 51.94050623},    {"Mn", 54.93804391},
    {"Fe", 55.93493633},   {"Co", 58.93319429},   {"Ni", 57.93534241},   {"Cu", 62.92959772},    {"Zn", 63.92914201},
    {"Ga", 68.9255735},    {"Ge", 73.921177761},  {"As", 74.92159457},   {"Se", 79.9165218},     {"Br", 78.9183376},
    {"Kr", 83.9114977282}, {"Rb", 84.9117897379}, {"Sr", 87.9056125},    {"Y", 88.9058403},      {"Zr", 89.9046977},
    {"Nb", 92.906373},     {"Mo", 97.90540482},   {"Tc", 97.9072124},    {"Ru", 101.9043441},    {"Rh", 102.905498},
    {"Pd", 105.9034804},   {"Ag", 106.9050916},   {"Cd", 113.90336509},  {"In", 114.903878776},  {"Sn", 119.90220163},
    {"Sb", 120.903812},    {"Te", 129.906222748}, {"I", 126.9044719},    {"Xe", 131.9041550856}, {"Cs", 132.905451961},
    {"Ba", 137.905247},    {"La", 138.9063563},   {"Ce", 139.9054431},   {"Pr", 140.9076576},    {"Nd", 141.907729},
    {"Pm", 144.9127559},   {"Sm", 151.9197397},   {"Eu", 152.921238},    {"Gd", 157.9241123},    {"Tb", 158.9253547},
    {"Dy", 163.9291819},   {"Ho", 164.9303288},   {"Er", 165.9302995},   {"Tm", 168.9342179},    {"Yb", 173.9388664},
    {"Lu", 174.9407752},   {"Hf", 179.946557},    {"Ta", 180.9479958},   {"W", 183.95093092},    {"Re", 186.9557501},
    {"Os", 191.961477},    {"Ir", 192.9629216},   {"Pt", 194.9647917},   {"Au", 196.96656879},   {"Hg", 201.9706434},
    {"Tl", 204.9744278},   {"Pb", 207.9766525},   {"Bi", 208.9803991},   {"Po", 208.9824308},    {"At", 209.9871479},
    {"Rn", 222.0175782},   {"Fr", 223.019736},    {"Ra", 226.0254103},   {"Ac", 227.0277523},    {"Th", 232.0380558},
    {"Pa", 231.0358842},   {"U", 238.0507884},    {"Np", 237.0481736},   {"Pu", 244.0642053},    {"Am", 243.0613813},
    {"Cm", 247.0703541},   {"Bk", 247.0703073},   {"Cf", 251.0795886},
}};

}  // namespace

// The range test comes first because z - 1 is cast to an unsigned index, where z = 0 would wrap to
// a huge value. z = 6 reads index 5, carbon, and gives 12.0.
std::optional<double> isotope_mass(int z) {
  if (z < 1 || z > static_cast<int>(kElements.size())) return std::nullopt;
  return kElements[static_cast<std::size_t>(z - 1)].mass;
}

// Blanks are dropped wherever they stand, so " H" and "H " both match "H" at index 0 and give 1.
// Case must agree with the table: "CL" finds nothing.
std::optional<int> atomic_number(std::string_view symbol) {
  std::string s;
  for (char c : symbol)
    if (c != ' ') s += c;
  // No symbol in the table is longer than two letters, so longer text is refused without a search.
  if (s.empty() || s.size() > 2) return std::nullopt;
  for (std::size_t i = 0; i < kElements.size(); ++i)
    if (s == kElements[i].symbol) return static_cast<int>(i + 1);
  return std::nullopt;
}

// The view points at a string literal in the table, so it stays valid for the whole run and the
// caller need not copy it.
std::optional<std::string_view> element_symbol(int z) {
  if (z < 1 || z > static_cast<int>(kElements.size())) return std::nullopt;
  return std::string_view(kElements[static_cast<std::size_t>(z - 1)].symbol);
}

}  // namespace suite
