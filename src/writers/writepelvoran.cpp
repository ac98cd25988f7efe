#include "writers/writepelvoran.hpp"

#include <string>

#include "readers/checkfreqlog.hpp"
#include "readers/readxyzforpelvoran.hpp"
#include "readers/records.hpp"
#include "textio/fixedtext.hpp"
#include "textio/layout.hpp"
#include "writers/atomtype.hpp"

namespace x2q {

void writepelvoran(std::string_view name) {
  TextFile log(std::string(trimmed(name)), OpenMode::MustExist);
  readout_writepelvoran(log, name);
  checkfreqlog(log, name);
  log.close();
}

void readout_writepelvoran(TextFile& log, std::string_view name) {
  AtomTable atoms;
  readxyzforpelvoran(log, atoms);

  static const Layout kCount("(I3)");
  static const Layout kAtom("(A1,A2,A2,I3,3F12.6)");
  TextFile out("pelvoran.dat", OpenMode::CreateOrReplace);
  out.write_free({base_name(name)});
  out.write_free({std::string("ANGS")});
  out.write_layout(kCount, {atoms.natom});
  for (std::int32_t i = 0; i < atoms.natom; ++i) {
    const auto k = static_cast<std::size_t>(i);
    out.write_layout(kAtom, {std::string(" "), std::string(atomtype(atoms.atnum[k])),
                             std::string("  "), i + 1, atoms.xcoord[k], atoms.ycoord[k],
                             atoms.zcoord[k]});
  }
  out.write_free({std::string("0 , 0")});
  out.write_free({});
  out.write_free({});
  // The .coords copy keeps this reminder for the user who adds rotors by hand.
  out.write_free({std::string("Please check internal rotors")});
  out.write_free({});
  out.close();
}

}  // namespace x2q
