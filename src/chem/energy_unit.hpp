#pragma once
// The run's energy unit (the configuration's KCAL / KJOU / CM-1) for the
// numbers the check report gives in it.
#include <optional>
#include <string_view>

namespace x2q {

enum class EnergyUnit { KcalPerMol, KjPerMol, Wavenumber };

// "KCAL", "KJOU" or "CM-1" in any case, blanks around ignored; nothing otherwise.
std::optional<EnergyUnit> energy_unit_named(std::string_view name);
// A molar energy in kJ/mol expressed in `unit`.
double from_kjmol(double kjmol, EnergyUnit unit);
// "kcal/mol", "kJ/mol", "cm-1".
std::string_view unit_label(EnergyUnit unit);

}  // namespace x2q
