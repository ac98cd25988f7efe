// The NWChem reader over an arbitrary output file: it returns a species record
// that holds together, or throws InputError; nothing else, and never hangs.
#include <cstdint>

#include "fuzzsupport.hpp"
#include "readers/inputerror.hpp"
#include "readers/read_nwchem.hpp"

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  x2qfuzz::enter_private_folder();
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  // The reader opens a file by name, so the input has to be on disk before the run starts.
  x2qfuzz::write_file("fz.out", x2qfuzz::as_text(data, size));
  x2qfuzz::clean_run([] {
    try {
      const x2q::Species sp = x2q::read_nwchem("fz.out");
      if (sp.atoms.empty() || sp.stoich.empty()) x2qfuzz::broken("a species without atoms");
      for (const x2q::Atom& a : sp.atoms)
        if (a.atnum < 1) x2qfuzz::broken("an atom that is no element");
      if (sp.mult < 1) x2qfuzz::broken("multiplicity below 1");
      // An empty mode list passes whatever the frequencies; otherwise 8 real and 1 imaginary
      // frequency call for 9 modes.
      if (!sp.modes.empty() && sp.modes.size() != sp.freqs.size() + sp.imag.size())
        x2qfuzz::broken("modes out of step with the frequencies");
      for (const x2q::NormalMode& m : sp.modes)
        if (m.disp.size() != 3 * sp.atoms.size()) x2qfuzz::broken("a mode without 3 components per atom");
      // Written as a negated comparison so that NaN is caught too, which f < 0 would let through;
      // zero passes.
      for (double f : sp.imag)
        if (!(f >= 0)) x2qfuzz::broken("an imaginary frequency that is not a magnitude");
      // A missing symmetry number is accepted; the test for presence must come before the
      // dereference.
      if (sp.symnum && *sp.symnum < 1) x2qfuzz::broken("symmetry number below 1");
    } catch (const x2q::InputError& e) {
      if (e.file() != "fz.out" || e.line() < 0) x2qfuzz::broken("an error that does not name the file");
    }
  });
  return 0;
}
