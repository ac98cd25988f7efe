#include "chem/energy_unit.hpp"

#include <cctype>
#include <string>

#include "chem/constants.hpp"

namespace x2q {

std::optional<EnergyUnit> energy_unit_named(std::string_view name) {
  const auto first = name.find_first_not_of(' ');
  if (first == std::string_view::npos) return std::nullopt;
  name = name.substr(first, name.find_last_not_of(' ') - first + 1);
  std::string up(name);
  for (char& c : up) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
  if (up == "KCAL") return EnergyUnit::KcalPerMol;
  if (up == "KJOU") return EnergyUnit::KjPerMol;
  if (up == "CM-1") return EnergyUnit::Wavenumber;
  return std::nullopt;
}

double from_kjmol(double kjmol, EnergyUnit unit) {
  switch (unit) {
    case EnergyUnit::KcalPerMol:
      return kjmol / phys::calorie;
    case EnergyUnit::KjPerMol:
      return kjmol;
    case EnergyUnit::Wavenumber:
      return kjmol * phys::kjmol_wavenumber;
  }
  return kjmol;
}

std::string_view unit_label(EnergyUnit unit) {
  switch (unit) {
    case EnergyUnit::KcalPerMol:
      return "kcal/mol";
    case EnergyUnit::KjPerMol:
      return "kJ/mol";
    case EnergyUnit::Wavenumber:
      return "cm-1";
  }
  return "";
}

}  // namespace x2q
