// The Gaussian reader over an arbitrary output file, then the geometry writer
// (writepelvoran) on what it read, which raises the reader's complaints.
#include <cstdint>

#include "fuzzsupport.hpp"
#include "readers/gaussian/read_gaussian.hpp"
#include "writers/writepelvoran.hpp"

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  x2qfuzz::enter_private_folder();
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  x2qfuzz::write_file("fz.log", x2qfuzz::as_text(data, size));
  x2qfuzz::clean_run([&] {
    const x2q::Species sp = x2q::read_gaussian("fz.log");
    if (sp.freqs.size() > static_cast<std::size_t>(x2q::kMaxFreqs)) x2qfuzz::broken("more frequencies than room");
    if (sp.atoms.size() > static_cast<std::size_t>(x2q::kMaxAtoms)) x2qfuzz::broken("more atoms than room");
    if (sp.geometry_complaint.after_geometry && !sp.geometry_complaint)
      x2qfuzz::broken("a geometry kept for a complaint that is not there");
    sp.data_complaint.raise_if_any();
  });
  x2qfuzz::clean_run([&] { x2q::writepelvoran(x2q::read_gaussian("fz.log")); });
  return 0;
}
