#include "writers/writekortal.hpp"

#include <cstdint>
#include <string>

#include "readers/calcrotor.hpp"
#include "readers/extractdatapelvoran.hpp"
#include "textio/fixed_text.hpp"
#include "textio/layout.hpp"
#include "textio/text_file.hpp"
#include "writers/writefreq.hpp"

namespace x2q {

void writekortal(const Species& sp, std::string_view grainline) {
  // Everything is gathered before kortal.dat is touched, so a species that
  // fails leaves the previous kortal.dat and the energies list alone. The
  // report comes first: its warnings show before a complaint about the log.
  const PrincipalMoments pm = extractdatapelvoran(sp.file);
  sp.data_complaint.raise_if_any();
  const RotorMoments rotors = calcrotor(pm.first, pm.second, pm.third);

  // The 2D rotor is not a degree of freedom in the count kortal reads.
  const auto nfreq = static_cast<std::int32_t>(sp.freqs.size());
  const std::int32_t dof =
      nfreq + static_cast<std::int32_t>(sp.internal_rotors.size()) + (rotors.krotor != 0.0 ? 1 : 0);
  const std::string base = base_name(sp.file);

  static const Layout kCount("(I4,A16)");
  TextFile out("kortal.dat", OpenMode::CreateOrReplace);
  out.write_free({std::string("Title")});
  out.write_free({base});
  out.write_layout(kCount, {dof, std::string("  0   HAR   AMUA")});
  out.write_free({fixed(grainline, 72)});
  writefreq(out, sp.freqs, rotors.krotor, rotors.rotor2d, sp.internal_rotors);
  out.close();

  TextFile energies("energies", OpenMode::Append);
  energies.write_free({base, std::string("  "), sp.ezpe});
  energies.close();
}

}  // namespace x2q
