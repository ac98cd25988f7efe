// The Q-Chem reader over an arbitrary output file: it returns a
// consistent species record or throws InputError, and never crashes or hangs.
#include <cmath>
#include <cstdint>

#include "fuzzsupport.hpp"
#include "readers/inputerror.hpp"
#include "readers/read_qchem.hpp"

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  x2qfuzz::enter_private_folder();
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  x2qfuzz::write_file("fz.out", x2qfuzz::as_text(data, size));
  x2qfuzz::clean_run([] {
    try {
      const x2q::Species sp = x2q::read_qchem("fz.out");
      if (sp.atoms.empty() || sp.stoich.empty()) x2qfuzz::broken("a record without a geometry");
      if (sp.mult < 1) x2qfuzz::broken("multiplicity below 1");
      if (!sp.eelec || !sp.zpe || sp.ezpe != *sp.eelec + *sp.zpe) x2qfuzz::broken("E+ZPE is not E plus ZPE");
      for (double f : sp.freqs)
        if (!(f > 0) || !std::isfinite(f)) x2qfuzz::broken("a real frequency not positive");
      for (double f : sp.imag)
        if (!(f > 0) || !std::isfinite(f)) x2qfuzz::broken("an imaginary magnitude not positive");
      if (!sp.modes.empty() && sp.modes.size() != sp.freqs.size() + sp.imag.size())
        x2qfuzz::broken("modes out of step with the frequencies");
      for (const auto& m : sp.modes)
        if (m.disp.size() != 3 * sp.atoms.size()) x2qfuzz::broken("a mode without 3 values per atom");
      if (sp.symnum && *sp.symnum < 1) x2qfuzz::broken("symmetry number below 1");
    } catch (const x2q::InputError& e) {
      x2qfuzz::report_end("input error", e.what());
    }
  });
  return 0;
}
