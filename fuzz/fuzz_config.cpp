// The configuration readers over an arbitrary sorvantelic.cfg: the first-WELL
// lookup (which reads the named Gaussian file), the seven header reads and the
// entry reads of a batch, and the template writer, which reads the file again
// together with the entries' .therm copies. Slashes in the input become
// underscores, so that every name it gives stays inside the private folder.
// A small frequency output w1.log and its w1.therm are there for entries to name.
#include <algorithm>
#include <cstdint>
#include <string>

#include "fuzzsupport.hpp"
#include "run/entry_name.hpp"
#include "run/find1stwell.hpp"
#include "textio/fixed_text.hpp"
#include "writers/writequindaroldat.hpp"

namespace {

constexpr const char* kLog =
    " Charge =  0 Multiplicity = 1\n"
    " Stoichiometry    H2O\n"
    "                         Standard orientation:                         \n"
    " ---------------------------------------------------------------------\n"
    " Center     Atomic      Atomic             Coordinates (Angstroms)\n"
    " Number     Number       Type             X           Y           Z\n"
    " ---------------------------------------------------------------------\n"
    "      1          8           0        0.000000    0.000000    0.117300\n"
    "      2          1           0        0.000000    0.757200   -0.469200\n"
    "      3          1           0        0.000000   -0.757200   -0.469200\n"
    " ---------------------------------------------------------------------\n"
    " Frequencies --   1648.1000              3832.2000              3942.5000\n"
    " - Thermochemistry -\n"
    " Temperature   298.150 Kelvin.  Pressure   1.00000 Atm.\n"
    " Rotational symmetry number  2.\n"
    " Zero-point correction=                           0.021000 (Hartree/Particle)\n"
    " Sum of electronic and zero-point Energies=            -76.400000\n";

constexpr const char* kTherm =
    "KCAL  ATM \n"
    "           1\n"
    " 298.\n"
    "           1\n"
    "none  w1          0.000000\n"
    " H2O\n"
    " Comment line...\n"
    " Comment line...\n"
    " Comment line...\n"
    "  2   1   1 \n"
    " 0.0            1\n"
    "   4 'HAR'     AMUA\n"
    " vib  HAR  1648.1 1\n"
    " vib  HAR  3832.2 1\n"
    " vib  HAR  3942.5 1\n"
    " qro  AMUA  0.61 1\n";

// The header and entry reads of a batch run, without running the pipeline.
void batch_reads() {
  x2q::TextFile cfg("sorvantelic.cfg", x2q::OpenMode::MustExist);
  (void)x2q::find1stwell(cfg);
  const x2q::RunSettings s = x2q::read_cfg_header(cfg, x2q::HeaderReader::Batch);
  for (int line : {1, 2, 4}) s.need(line);
  for (x2q::CfgEntry e; x2q::try_read_cfg_entry(cfg, e) == x2q::Outcome::Done;) {
    const std::string name = x2q::species_name(e.name);
    if (!name.empty() && name.back() == ' ') x2qfuzz::broken("a species name with a trailing blank");
    (void)x2q::base_name_trimmed(name);
  }
  cfg.close();
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  x2qfuzz::enter_private_folder();
  x2qfuzz::write_file("w1.log", kLog);
  x2qfuzz::write_file("w1.therm", kTherm);
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  std::string cfg(x2qfuzz::as_text(data, size));
  std::replace(cfg.begin(), cfg.end(), '/', '_');
  x2qfuzz::write_file("sorvantelic.cfg", cfg);
  x2qfuzz::clean_run(batch_reads);
  x2qfuzz::clean_run([] { x2q::writequindaroldat([] { return std::int64_t{1234567}; }); });
  return 0;
}
