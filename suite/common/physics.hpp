#pragma once
// Isotope masses and physical constants shared by the suite stand-ins.
#include <numbers>
#include <optional>
#include <string_view>

namespace suite {

// CODATA 2018 (exact where the SI defines them).
namespace constants {
inline constexpr double planck = 6.62607015e-34;              // J s
inline constexpr double light_speed = 299792458.0;            // m/s
inline constexpr double boltzmann = 1.380649e-23;             // J/K
inline constexpr double avogadro = 6.02214076e23;             // 1/mol
inline constexpr double gas_constant = boltzmann * avogadro;  // J/mol/K
inline constexpr double amu = 1.66053906660e-27;              // kg
inline constexpr double bohr = 0.529177210903;                // angstrom
inline constexpr double hartree_joule = 4.3597447222071e-18;  // J
inline constexpr double calorie = 4.184;                      // J (thermochemical)
inline constexpr double atm = 101325.0;                       // Pa
inline constexpr double bar = 100000.0;                       // Pa
// h / (8 pi^2 c) in cm-1 * amu * angstrom^2: B = rotational_b / I.
inline constexpr double rotational_b =
    planck / (8.0 * std::numbers::pi * std::numbers::pi * light_speed * amu * 1e-20) / 100.0;
// hc/k in cm K (second radiation constant).
inline constexpr double c2 = planck * light_speed * 100.0 / boltzmann;
}  // namespace constants

// Mass of the most abundant isotope of element z (amu); nothing for an unknown z.
std::optional<double> isotope_mass(int z);
// Atomic number of an element symbol ("C", "Cl", " H" with blanks ignored,
// first letter upper case, second lower case); nothing when unknown.
std::optional<int> atomic_number(std::string_view symbol);
// Chemical symbol of element z ("H", "Cl"), unpadded; nothing for an unknown z.
std::optional<std::string_view> element_symbol(int z);

}  // namespace suite
