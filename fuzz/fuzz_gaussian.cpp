// The Gaussian readers over an arbitrary output file: the species record
// (extractdataout) and the geometry with the job check (writepelvoran, which
// drives readxyzforpelvoran and checkfreqlog and writes pelvoran.dat).
#include <cstdint>

#include "fuzzsupport.hpp"
#include "readers/extractdataout.hpp"
#include "readers/records.hpp"
#include "textio/fixedtext.hpp"
#include "writers/writepelvoran.hpp"

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  x2qfuzz::enter_private_folder();
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  x2qfuzz::write_file("fz.log", x2qfuzz::as_text(data, size));
  const std::string name = x2q::fixed("fz.log", 72);

  x2qfuzz::clean_run([&] {
    x2q::SpeciesRecord rec;
    x2q::extractdataout(name, rec);
    if (rec.nfreq < 0 || rec.nfreq > x2q::kMaxFreqs || static_cast<std::size_t>(rec.nfreq) != rec.freqs.size())
      x2qfuzz::broken("frequency count out of step with the frequencies");
    if (rec.stoich.size() != 50) x2qfuzz::broken("stoichiometry is not 50 characters");
  });
  x2qfuzz::clean_run([&] { x2q::writepelvoran(name); });
  return 0;
}
