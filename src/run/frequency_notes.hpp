#pragma once
#include <string_view>

#include "chem/species.hpp"

namespace x2q {

// What the frequency lines of a log hold that the reader does not say: the
// negative (imaginary) values it drops (the first of a line) and those it keeps
// (the second or third).
struct ImaginaryCount {
  int dropped = 0;
  int kept = 0;
  int total() const { return dropped + kept; }
};
// The count in the frequencies the reader took: its imaginary ones, and the
// negative values it kept among the real ones.
ImaginaryCount count_imaginary(const Species& sp);

// Notes on standard error for a species of structure type `type` ("" in
// single-file mode): an imaginary frequency in a WELL or PROD (or any species
// in single-file mode), a TS without exactly one, and a negative value kept as
// a frequency.
void note_frequencies(const Species& sp, std::string_view type);

}  // namespace x2q
