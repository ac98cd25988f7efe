#include "writers/writepelvoran.hpp"

#include <cstdint>
#include <string>

#include "chem/atomtype.hpp"
#include "textio/fixed_text.hpp"
#include "textio/layout.hpp"
#include "textio/text_file.hpp"

namespace x2q {

void writepelvoran(const Species& sp) {
  if (!sp.geometry_complaint.after_geometry) sp.geometry_complaint.raise_if_any();

  static const Layout kCount("(I3)");
  static const Layout kAtom("(A1,A2,A2,I3,3F12.6)");
  TextFile out("pelvoran.dat", OpenMode::CreateOrReplace);
  out.write_free({base_name(sp.file)});
  out.write_free({std::string("ANGS")});
  out.write_layout(kCount, {static_cast<std::int32_t>(sp.atoms.size())});
  std::int32_t i = 0;
  for (const Atom& a : sp.atoms)
    out.write_layout(kAtom, {std::string(" "), std::string(atomtype(a.atnum)), std::string("  "), ++i, a.x, a.y, a.z});
  out.write_free({std::string("0 , 0")});
  out.write_free({});
  out.write_free({});
  // The .coords copy keeps this reminder for the user who adds rotors by hand.
  out.write_free({std::string("Please check internal rotors")});
  out.write_free({});
  out.close();

  sp.geometry_complaint.raise_if_any();
}

}  // namespace x2q
