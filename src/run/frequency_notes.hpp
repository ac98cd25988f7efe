#pragma once
#include <string_view>

#include "chem/record.hpp"

namespace x2q {

// The number of imaginary frequencies of a species: the one count the run's
// notes and the check's findings both judge a species by.
int count_imaginary(const Species& sp);

// Notes on standard error for a species of structure type `type` ("" in
// single-file mode): an imaginary frequency in a WELL or PROD (or any species
// in single-file mode), and a TS without exactly one.
void note_frequencies(const Species& sp, std::string_view type);

}  // namespace x2q
