#include "writers/writekortal.hpp"

#include <string>

#include "readers/calcrotor.hpp"
#include "readers/extractdataout.hpp"
#include "readers/extractdatapelvoran.hpp"
#include "readers/records.hpp"
#include "textio/fixedtext.hpp"
#include "textio/layout.hpp"
#include "textio/textfile.hpp"
#include "writers/writefreq.hpp"

namespace x2q {

void writekortal(std::string_view name, std::string_view grainline) {
  // Everything is gathered before kortal.dat is touched, so a species that
  // fails leaves the previous kortal.dat and the energies list alone.
  const PrincipalMoments pm = extractdatapelvoran(name);
  SpeciesRecord rec;
  extractdataout(name, rec);
  const RotorMoments rotors = calcrotor(pm.first, pm.second, pm.third);

  // The 2D rotor is not a degree of freedom in the count kortal reads.
  const std::int32_t dof = rec.nfreq + (rotors.krotor != 0.0 ? 1 : 0);
  const std::string base = base_name(name);

  static const Layout kCount("(I4,A16)");
  TextFile out("kortal.dat", OpenMode::CreateOrReplace);
  out.write_free({std::string("Title")});
  out.write_free({base});
  out.write_layout(kCount, {dof, std::string("  0   HAR   AMUA")});
  out.write_free({fixed(grainline, 72)});
  writefreq(out, rec.nfreq, rec.freqs, rotors.krotor, rotors.rotor2d);
  out.close();

  TextFile energies("energies", OpenMode::Append);
  energies.write_free({base, std::string("  "), rec.ezpe});
  energies.close();
}

}  // namespace x2q
