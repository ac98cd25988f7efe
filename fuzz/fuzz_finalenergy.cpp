// The final-energy reader over an arbitrary output: an energy with its method
// and a geometry that holds together, or an InputError naming the file, and
// never a crash or a hang. Each input is read as it is and behind each
// program's banner, so that every program's reading sees every input.
#include <cmath>
#include <cstdint>
#include <string>

#include "chem/hill_formula.hpp"
#include "diag/input_error.hpp"
#include "fuzzsupport.hpp"
#include "readers/final_energy.hpp"

namespace {

void check(const std::string& file) {
  x2qfuzz::clean_run([&] {
    try {
      const x2q::FinalEnergy e = x2q::read_final_energy(file);
      if (!std::isfinite(e.energy)) x2qfuzz::broken("a final energy that is not finite");
      if (e.mult < 0) x2qfuzz::broken("a negative multiplicity");
      for (const x2q::Atom& a : e.atoms)
        if (a.atnum < 1 || !std::isfinite(a.x) || !std::isfinite(a.y) || !std::isfinite(a.z))
          x2qfuzz::broken("an atom without an element or a finite position");
      if (e.stoich != x2q::hill_formula(e.atoms)) x2qfuzz::broken("a formula that is not the geometry's");
    } catch (const x2q::InputError&) {
    }
  });
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  x2qfuzz::enter_private_folder();
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string_view text = x2qfuzz::as_text(data, size);
  x2qfuzz::write_file("input.out", text);
  check("input.out");
  for (const char* banner :
       {" ***  PROGRAM SYSTEM MOLPRO  ***", "* O   R   C   A *", "Welcome to Q-Chem",
        "Psi4: An Open-Source Ab Initio Electronic Structure Package", "Northwest Computational Chemistry Package"}) {
    x2qfuzz::write_file("banner.out", std::string(banner) + "\n" + std::string(text));
    check("banner.out");
  }
  return 0;
}
