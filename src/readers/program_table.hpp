#pragma once
// The programs whose outputs are read: each one's name, the banner lines that
// tell its outputs apart, and its reader. Adding a program is a reader, a row
// here and a fuzz target.
#include <string>
#include <string_view>
#include <vector>

#include "chem/record.hpp"

namespace x2q {

struct ProgramReader {
  std::string_view name;  // as Species::program holds it
  // Texts found anywhere in a line near the top of every output of the
  // program's versions we read (see detect_program.hpp).
  std::vector<std::string_view> banners;
  // The reader: a species, or an InputError (IoFailure for Gaussian) naming the
  // file; a molecule beyond `capacity` is refused where the reader has a limit.
  Species (*read)(const std::string& file, Capacity capacity);
  // A missing rotational symmetry number means 1, as it always has for this
  // program (Gaussian), rather than the geometry's.
  bool no_symnum_means_one = false;
};

// Every program, in the order their banners are looked for; the last is
// Gaussian, whose reader also takes an excerpt without a banner and refuses
// what is no output of any of them.
const std::vector<ProgramReader>& program_table();
// The row of `name`; nullptr for none.
const ProgramReader* program_named(std::string_view name);

}  // namespace x2q
