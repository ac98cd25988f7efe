#include "readers/read_output.hpp"

#include "readers/detect_program.hpp"
#include "readers/program_table.hpp"

namespace x2q {

Species read_species(const std::string& file, Capacity capacity) {
  // The other programs' banners are unmistakable; a Gaussian log is also
  // taken without its banner, so Gaussian's reader is the last resort.
  const ProgramReader* program = program_named(detect_program(file));
  return (program ? *program : program_table().back()).read(file, capacity);
}

}  // namespace x2q
