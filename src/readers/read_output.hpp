#pragma once
#include <string>

#include "chem/record.hpp"

namespace x2q {
// Reads a frequency-calculation output into a species with the reader of the
// program that wrote it, told by the file's content (never its name). A file
// that no reader recognises throws InputError naming it and the programs read.
// A species past `capacity` is a stop at the step that needs the part.
Species read_species(const std::string& file, Capacity capacity = kRunCapacity);
}  // namespace x2q
