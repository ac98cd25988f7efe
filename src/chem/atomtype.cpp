#include "chem/atomtype.hpp"

#include <array>

namespace x2q {

namespace {
// Hydrogen to californium; entry 99 is the catch-all "XX".
constexpr std::array<std::string_view, 99> kSymbols = {
    " H", "He", "Li", "Be", " B", " C", " N", " O", " F", "Ne",  //
    "Na", "Mg", "Al", "Si", " P", " S", "Cl", "Ar", " K", "Ca",  //
    "Sc", "Ti", " V", "Cr", "Mn", "Fe", "Co", "Ni", "Cu", "Zn",  //
    "Ga", "Ge", "As", "Se", "Br", "Kr", "Rb", "Sr", " Y", "Zr",  //
    "Nb", "Mo", "Tc", "Ru", "Rh", "Pd", "Ag", "Cd", "In", "Sn",  //
    "Sb", "Te", " I", "Xe", "Cs", "Ba", "La", "Ce", "Pr", "Nd",  //
    "Pm", "Sm", "Eu", "Gd", "Tb", "Dy", "Ho", "Er", "Tm", "Yb",  //
    "Lu", "Hf", "Ta", " W", "Re", "Os", "Ir", "Pt", "Au", "Hg",  //
    "Tl", "Pb", "Bi", "Po", "At", "Rn", "Fr", "Ra", "Ac", "Th",  //
    "Pa", " U", "Np", "Pu", "Am", "Cm", "Bk", "Cf", "XX",
};
}  // namespace

std::string_view atomtype(std::int32_t atnum) {
  if (atnum < 1 || atnum > 99) return "XX";
  return kSymbols[static_cast<std::size_t>(atnum - 1)];
}

}  // namespace x2q
