/*
 * Writes one numbered line per frequency, then up to two rotor lines, through fixed layouts into a
 * file the caller opens and closes. One running index numbers them all, and a moment of zero means
 * that the rotor has no line.
 */
#include "writers/writefreq.hpp"

#include <cstdint>
#include <string>

#include "textio/layout.hpp"

namespace x2q {

namespace {
// Light rotors are treated quantum-mechanically by the companion programs.
std::string rotor_keyword(double moment) { return moment < 11.0 ? "qrot" : "rot "; }
}  // namespace

void writefreq(TextFile& out, const std::vector<double>& freqs, double krotor, double rotor2d) {
  static const Layout kVib("(I3,A9,F12.4,A10)");
  static const Layout kKRotor("(I3,A2,A5,F10.4,A29)");
  static const Layout k2DRotor("(I3,A2,A5,F10.4,A40)");

  std::int32_t index = 1;
  for (double f : freqs) out.write_layout(kVib, {index++, std::string("   vib   "), f, std::string("  0.0    1")});
  if (krotor != 0.0) {
    out.write_layout(kKRotor, {index, std::string("  "), rotor_keyword(krotor), krotor,
                               std::string("      1.0    1      ! K-rotor")});
    // Moves on only when the K-rotor line was written: after three frequencies the 2D rotor is
    // number 5, or 4 without a K-rotor.
    ++index;
  }
  if (rotor2d == 0.0) return;
  out.write_layout(k2DRotor, {index, std::string("  "), rotor_keyword(rotor2d), rotor2d,
                              std::string("     1.0    2      ! 2D adiabatic rotor")});
  // An empty line ends the block only when a 2D rotor was written.
  out.write_free({});
}

}  // namespace x2q
