// The Molpro reader over an arbitrary output file: a species record that holds
// together or an InputError naming the file, and never a crash or a hang.
#include <cstdint>

#include "readerinvariants.hpp"
#include "readers/read_molpro.hpp"

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  x2qfuzz::enter_private_folder();
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  x2qfuzz::check_species_reader(data, size, [](const std::string& f) { return x2q::read_molpro(f); }, {false, false});
  return 0;
}
