#include <cstdio>
#include <string>

#include "vimbre/vimbre.hpp"

namespace vimbre {

const char* entropy_unit(EnergyUnit u) {
  switch (u) {
    case EnergyUnit::kcal:
      return "cal/mol/K";
    case EnergyUnit::kjou:
      return "J/mol/K";
    case EnergyUnit::cm1:
      return "cm-1/K per molecule";
  }
  return "";
}

const char* energy_unit(EnergyUnit u) {
  switch (u) {
    case EnergyUnit::kcal:
      return "kcal/mol";
    case EnergyUnit::kjou:
      return "kJ/mol";
    case EnergyUnit::cm1:
      return "cm-1 per molecule";
  }
  return "";
}

namespace {

const char* unit_word(EnergyUnit u) {
  switch (u) {
    case EnergyUnit::kcal:
      return "KCAL";
    case EnergyUnit::kjou:
      return "KJOU";
    case EnergyUnit::cm1:
      return "CM-1";
  }
  return "";
}

const char* standard_state(Pressure p) {
  switch (p) {
    case Pressure::atm:
      return "ATM, ideal gas at 1 atm";
    case Pressure::bar:
      return "BAR, ideal gas at 1 bar";
    case Pressure::mcc:
      return "MCC, ideal gas at 1 molecule per cm3";
  }
  return "";
}

// `fmt` must take exactly one double; snprintf cuts the text at 63 characters instead of
// overrunning the buffer.
std::string format(const char* fmt, double v) {
  char buf[64];
  std::snprintf(buf, sizeof buf, fmt, v);
  return buf;
}

}  // namespace

// Plain columns under one title line, ten significant digits in every value,
// so that a reader or a plotting tool takes the table as it stands.
std::string write_vimbre_out(const ThermInput& in, const std::string& file,
                             const std::vector<std::vector<ThermRow>>& rows) {
  const std::string eol = "\r\n";
  std::string out;
  out += " Thermal functions from " + file + eol;
  out += eol + " Input:" + eol;
  for (const auto& l : in.lines) out += "   " + l + eol;
  out += eol;
  out += std::string(" Energy unit: ") + unit_word(in.unit) + "; Cp and S in " + entropy_unit(in.unit) +
         ", H(T)-H(0) and G(T)-H(0) in " + energy_unit(in.unit) + eol;
  out += std::string(" Standard state: ") + standard_state(in.pressure) + eol;
  out += " Zero of energy: the zero-point level; H(T)-H(0) is the thermal part only" + eol;
  for (std::size_t i = 0; i < in.species.size(); ++i) {
    const Species& sp = in.species[i];
    out += eol;
    out += " Species " + std::to_string(i + 1) + ": " + (sp.name.empty() ? "(no name)" : sp.name) + ", formula " +
           sp.formula + ", mass " + format("%.6f", sp.mass) + " amu" + eol;
    out += " Relative energy: " + format("%.6f", sp.relative_energy) + " " + energy_unit(in.unit) + eol;
    out += "T(K)  Cp  S  H(T)-H(0)  G(T)-H(0)" + eol;
    for (const ThermRow& r : rows[i]) {
      out += format(" %16.9E", r.temperature) + format(" %16.9E", r.cp) + format(" %16.9E", r.s) +
             format(" %16.9E", r.h) + format(" %16.9E", r.g) + eol;
    }
  }
  return out;
}

}  // namespace vimbre
