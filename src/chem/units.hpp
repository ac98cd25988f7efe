#pragma once
// The energy and pressure units of a run: accepted in any letter case, used and
// written in upper case from then on.
#include <optional>
#include <string>
#include <string_view>

namespace x2q {

// The 4-character upper-case unit, or nothing when the word is none of the accepted ones.
std::optional<std::string> energy_unit(std::string_view word);    // KCAL, KJOU, CM-1
std::optional<std::string> pressure_unit(std::string_view word);  // TOR, ATM, BAR, MCC
inline constexpr const char* kEnergyUnits = "KCAL, KJOU or CM-1";
inline constexpr const char* kPressureUnits = "TOR, ATM, BAR or MCC";

// The run's energy unit as the numbers of the check report use it.
enum class EnergyUnit { KcalPerMol, KjPerMol, Wavenumber };

// The unit a word names (the same words energy_unit() accepts); nothing otherwise.
std::optional<EnergyUnit> energy_unit_named(std::string_view word);
// A molar energy in kJ/mol expressed in `unit`.
double from_kjmol(double kjmol, EnergyUnit unit);
// "kcal/mol", "kJ/mol", "cm-1".
std::string_view unit_label(EnergyUnit unit);

// The configuration's units in upper case; a unit that is none of the accepted
// ones stops the run with a message quoting it and listing the accepted ones.
void check_units(std::string& eunit, std::string& punit, const std::string& file);

}  // namespace x2q
