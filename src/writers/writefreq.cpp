#include "writers/writefreq.hpp"

#include <cstdint>
#include <string>

#include "textio/layout.hpp"

namespace x2q {

namespace {
// Light rotors are treated quantum-mechanically by the companion programs.
std::string rotor_keyword(double moment) { return moment < 11.0 ? "qrot" : "rot "; }
}  // namespace

void writefreq(TextFile& out, const std::vector<double>& freqs, double krotor, double rotor2d,
               const std::vector<InternalRotor>& internal_rotors) {
  static const Layout kVib("(I3,A9,F12.4,A10)");
  static const Layout kInternal("(I3,A2,A5,F10.4,F9.1,A30)");
  static const Layout kKRotor("(I3,A2,A5,F10.4,A29)");
  static const Layout k2DRotor("(I3,A2,A5,F10.4,A40)");

  std::int32_t index = 1;
  for (double f : freqs) out.write_layout(kVib, {index++, std::string("   vib   "), f, std::string("  0.0    1")});
  // Before the K-rotor: kortal counts these, and the 2D rotor stays the last line the template reads.
  for (const InternalRotor& r : internal_rotors)
    out.write_layout(kInternal, {index++, std::string("  "), rotor_keyword(r.moment), r.moment,
                                 static_cast<double>(r.sigma), std::string("    1      ! 1D internal rotor")});
  if (krotor != 0.0) {
    out.write_layout(kKRotor, {index, std::string("  "), rotor_keyword(krotor), krotor,
                               std::string("      1.0    1      ! K-rotor")});
    ++index;
  }
  if (rotor2d == 0.0) return;
  out.write_layout(k2DRotor, {index, std::string("  "), rotor_keyword(rotor2d), rotor2d,
                              std::string("     1.0    2      ! 2D adiabatic rotor")});
  out.write_free({});
}

}  // namespace x2q
