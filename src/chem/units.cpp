#include "chem/units.hpp"

#include <array>

#include "chem/constants.hpp"
#include "textio/failure.hpp"
#include "textio/fixed_text.hpp"
#include "textio/text_file.hpp"

namespace x2q {

namespace {

std::optional<std::string> one_of(std::string_view word,
                                  const std::array<const char*, 4>& units /* unused places are null */) {
  std::string up(trimmed(word));
  for (char& c : up)
    if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
  for (const char* u : units)
    if (u && up == u) return fixed(u, 4);
  return std::nullopt;
}

[[noreturn]] void bad_unit(const std::string& file, int line, const char* what, std::string_view word,
                           const char* accepted) {
  const std::string text = "Unknown " + std::string(what) + " unit '" + std::string(trimmed(word)) + "' in " + file +
                           ": use " + accepted + ".";
  TextFile::console_out().write_free({text});
  throw Stop{"STOP", file + " line " + std::to_string(line) + ": unknown " + what + " unit '" +
                         std::string(trimmed(word)) + "' (accepted: " + accepted + ", in any letter case)"};
}

}  // namespace

std::optional<std::string> energy_unit(std::string_view word) { return one_of(word, {"KCAL", "KJOU", "CM-1"}); }
std::optional<std::string> pressure_unit(std::string_view word) { return one_of(word, {"TOR", "ATM", "BAR", "MCC"}); }

std::optional<EnergyUnit> energy_unit_named(std::string_view word) {
  const auto u = energy_unit(word);
  if (!u) return std::nullopt;
  if (*u == "KCAL") return EnergyUnit::KcalPerMol;
  if (*u == "KJOU") return EnergyUnit::KjPerMol;
  return EnergyUnit::Wavenumber;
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

void check_units(std::string& eunit, std::string& punit, const std::string& file) {
  const auto e = energy_unit(eunit);
  if (!e) bad_unit(file, 1, "energy", eunit, kEnergyUnits);
  const auto p = pressure_unit(punit);
  if (!p) bad_unit(file, 4, "pressure", punit, kPressureUnits);
  eunit = *e;
  punit = *p;
}

}  // namespace x2q
