// The moments-of-inertia report read back from its copy (extractdatapelvoran)
// and its reduction to the two rotor moments (calcrotor).
#include <cstdint>

#include "fuzzsupport.hpp"
#include "readers/calcrotor.hpp"
#include "readers/extractdatapelvoran.hpp"
#include "textio/fixed_text.hpp"

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  x2qfuzz::enter_private_folder();
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  x2qfuzz::write_file("fz.coords.out", x2qfuzz::as_text(data, size));
  x2qfuzz::clean_run([&] {
    const x2q::PrincipalMoments m = x2q::extractdatapelvoran(x2q::fixed("fz.log", 72));
    const x2q::RotorMoments r = x2q::calcrotor(m.first, m.second, m.third);
    // Keep the result alive without asserting on values the input chose.
    volatile double sink = r.krotor + r.rotor2d;
    (void)sink;
  });
  return 0;
}
