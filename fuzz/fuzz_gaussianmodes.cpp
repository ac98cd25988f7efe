// The normal-mode reader over an arbitrary log: a list of modes or an
// InputError, and every mode's displacements three per atom, the same atoms for all.
#include <cstdint>
#include <sstream>
#include <string>

#include "diag/input_error.hpp"
#include "fuzzsupport.hpp"
#include "readers/gaussian/read_gaussian_modes.hpp"

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  x2qfuzz::enter_private_folder();
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  x2qfuzz::clean_run([&] {
    std::istringstream in{std::string(x2qfuzz::as_text(data, size))};
    try {
      const auto modes = x2q::read_gaussian_modes(in, "fz.log");
      std::size_t width = 0;
      for (const auto& m : modes) {
        if (m.disp.size() % 3 != 0) x2qfuzz::broken("displacements not three per atom");
        if (m.disp.empty()) continue;
        if (width == 0) width = m.disp.size();
        if (m.disp.size() != width) x2qfuzz::broken("modes of one calculation over different atoms");
      }
    } catch (const x2q::InputError& e) {
      if (e.file() != "fz.log" || e.line() < 0) x2qfuzz::broken("error does not name the file and a line");
    }
  });
  return 0;
}
