#pragma once
// What every program's reader must hold to over an arbitrary file: a species
// record that holds together, or an InputError naming the file; nothing else.
#include <cmath>
#include <string>

#include "chem/record.hpp"
#include "diag/input_error.hpp"
#include "fuzzsupport.hpp"

namespace x2qfuzz {

struct ReaderRules {
  bool ezpe_is_sum = false;          // the program prints no E+ZPE: the reader adds E and ZPE
  bool positive_magnitudes = false;  // frequencies and imaginary magnitudes strictly above zero
};

template <class Reader>
void check_species_reader(const std::uint8_t* data, std::size_t size, Reader&& read, ReaderRules rules) {
  write_file("fz.out", as_text(data, size));
  clean_run([&] {
    try {
      const x2q::Species sp = read(std::string("fz.out"));
      if (sp.atoms.empty() || sp.stoich.empty()) broken("a species without atoms");
      for (const x2q::Atom& a : sp.atoms)
        if (a.atnum < 1) broken("an atom that is no element");
      if (sp.mult < 1) broken("multiplicity below 1");
      if (rules.ezpe_is_sum && (!sp.eelec || !sp.zpe || sp.ezpe != *sp.eelec + *sp.zpe))
        broken("E+ZPE is not E plus ZPE");
      for (double f : sp.freqs)
        if (!std::isfinite(f) || (rules.positive_magnitudes && !(f > 0))) broken("a real frequency not positive");
      for (double f : sp.imag)
        if (!std::isfinite(f) || !(rules.positive_magnitudes ? f > 0 : f >= 0))
          broken("an imaginary frequency that is not a magnitude");
      if (!sp.modes.empty() && sp.modes.size() != sp.freqs.size() + sp.imag.size())
        broken("modes out of step with the frequencies");
      for (const x2q::NormalMode& m : sp.modes)
        if (m.disp.size() != 3 * sp.atoms.size()) broken("a mode without 3 components per atom");
      if (sp.symnum && *sp.symnum < 1) broken("symmetry number below 1");
      if (!sp.printed_moments.empty() && sp.printed_moments.size() != 3) broken("printed moments not three");
      for (double m : sp.printed_moments)
        if (!std::isfinite(m) || m < 0) broken("a printed moment not finite and non-negative");
    } catch (const x2q::InputError& e) {
      if (e.file() != "fz.out" || e.line() < 0) broken("an error that does not name the file");
      report_end("input error", e.what());
    }
  });
}

}  // namespace x2qfuzz
