#pragma once
// Physical constants of the thermochemistry checks (CODATA 2018; exact where
// the SI defines them) and the conversions built from them.
#include <numbers>

namespace x2q::phys {

inline constexpr double planck = 6.62607015e-34;  // J s
inline constexpr double hbar = planck / (2.0 * std::numbers::pi);
inline constexpr double light_speed = 299792458.0;            // m/s
inline constexpr double boltzmann = 1.380649e-23;             // J/K
inline constexpr double avogadro = 6.02214076e23;             // 1/mol
inline constexpr double gas_constant = boltzmann * avogadro;  // J/mol/K
inline constexpr double amu = 1.66053906660e-27;              // kg
inline constexpr double hartree_joule = 4.3597447222071e-18;  // J
inline constexpr double calorie = 4.184;                      // J (thermochemical)

// One wavenumber (cm-1) as an energy, J.
inline constexpr double wavenumber_joule = planck * light_speed * 100.0;
// Second radiation constant hc/k, cm K: E/kT = c2 * nu / T for nu in cm-1.
inline constexpr double c2 = wavenumber_joule / boltzmann;
// Molar energies.
inline constexpr double hartree_kjmol = hartree_joule * avogadro / 1000.0;
inline constexpr double kjmol_wavenumber = 1000.0 / (avogadro * wavenumber_joule);  // cm-1 per kJ/mol
// h / (8 pi^2 c), cm-1 amu angstrom^2: the rotational constant B = rotational_b / I.
inline constexpr double rotational_b =
    planck / (8.0 * std::numbers::pi * std::numbers::pi * light_speed * amu * 1e-20) / 100.0;

}  // namespace x2q::phys
