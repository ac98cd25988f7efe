#include "pelvoran/write_pelvoran_out.hpp"

#include <cstdio>

#include "common/files.hpp"
#include "common/physics.hpp"

namespace pelvoran {
namespace {

template <typename... Args>
std::string format(const char* fmt, Args... args) {
  // snprintf cuts longer text to 255 characters here; the title is joined as a string instead, so
  // its length is not limited by this buffer.
  char buf[256];
  std::snprintf(buf, sizeof buf, fmt, args...);
  return buf;
}

// Eleven significant digits in exponent form, so a tiny moment keeps its value.
std::string real(double v) { return format("%.10E", v); }

// Each constant is per_moment divided by its moment, so ascending moments give A >= B >= C.
std::string constant_line(const char* unit, const std::array<double, 3>& moments, double per_moment) {
  std::string line = std::string("ROTATIONAL CONSTANTS (") + unit + ")\r\n";
  const char* names[3] = {"A", "B", "C"};
  for (int k = 0; k < 3; ++k) {
    if (k > 0) line += ' ';
    line += std::string(names[k]) + " = ";
    // A zero moment (an atom, the axis of a linear molecule) has no finite constant.
    line += moments[k] > 0.0 ? real(per_moment / moments[k]) : std::string("infinite");
  }
  return line + "\r\n";
}

}  // namespace

std::string format_pelvoran_out(const Molecule& mol, const Inertia& inertia) {
  std::string out;
  // Prefixed so that no title can be taken for one of the report's markers.
  out += " Title:" + mol.title + "\r\n";
  out += "\r\n";
  out += " Masses of the most abundant isotopes (amu); coordinates from the centre of mass (Angstrom)\r\n";
  out += " NUMBER  SYMBOL            MASS                 X                 Y                 Z\r\n";
  for (std::size_t i = 0; i < mol.atoms.size(); ++i) {
    const auto& a = mol.atoms[i];
    const auto& r = inertia.centred[i];
    out +=
        format("%8zu  %-6s%16.10f  %16.10f  %16.10f  %16.10f\r\n", i + 1, a.symbol.c_str(), a.mass, r[0], r[1], r[2]);
  }
  out += "\r\n";
  out += format(" Centre of mass in the input frame (Angstrom): %.10f %.10f %.10f\r\n", inertia.com[0], inertia.com[1],
                inertia.com[2]);
  out += "\r\n";
  out += "PRINCIPAL MOMENTS OF INERTIA (amu*Angstrom**2)\r\n";
  out += "IA = " + real(inertia.moments[0]) + " IB = " + real(inertia.moments[1]) +
         " IC = " + real(inertia.moments[2]) + "\r\n";
  out += "\r\n";
  const double ghz_per_wavenumber = suite::constants::light_speed * 100.0 / 1e9;
  out += constant_line("cm-1", inertia.moments, suite::constants::rotational_b);
  out += constant_line("GHz", inertia.moments, suite::constants::rotational_b * ghz_per_wavenumber);
  return out;
}

void write_pelvoran_out(const std::string& file, const Molecule& mol, const Inertia& inertia) {
  suite::write_file(file, format_pelvoran_out(mol, inertia));
}

}  // namespace pelvoran
