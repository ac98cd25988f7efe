// The reads of a species after its moments-of-inertia run: the report copy and
// the Gaussian file together, through writekortal and writevimbre, which hand
// what they read to the frequency-and-rotor block and the energy conversion.
// The input is the report, a line "%%", then the Gaussian file; the first
// byte of the report picks the energy unit.
#include <cstdint>
#include <cstdio>
#include <string>

#include "fuzzsupport.hpp"
#include "readers/gaussian/read_gaussian.hpp"
#include "writers/writekortal.hpp"
#include "writers/writevimbre.hpp"

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  x2qfuzz::enter_private_folder();
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string_view input = x2qfuzz::as_text(data, size);
  const std::size_t cut = input.find("\n%%\n");
  if (cut == std::string_view::npos) return 0;
  x2qfuzz::write_file("fz.coords.out", input.substr(0, cut + 1));
  x2qfuzz::write_file("fz.log", input.substr(cut + 4));
  std::remove("energies");  // appended to by every run

  static const char* const kUnits[] = {"KCAL", "KJOU", "CM-1", "kcal"};
  const char* unit = kUnits[size > 0 ? data[0] % 4 : 0];
  x2qfuzz::clean_run([&] { x2q::writekortal(x2q::read_gaussian("fz.log"), "10    400     900     50000"); });
  x2qfuzz::clean_run([&] { x2q::writevimbre(x2q::read_gaussian("fz.log"), -40.5, unit, 2, "298. 1000.", "BAR"); });
  return 0;
}
