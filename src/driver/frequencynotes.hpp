#pragma once
#include <string_view>

namespace x2q {

// What the frequency lines of a log hold that the reader does not say: the
// negative (imaginary) values it drops (the first of a line) and those it keeps
// (the second or third).
struct ImaginaryCount {
  int dropped = 0;
  int kept = 0;
  int total() const { return dropped + kept; }
};
// The count over the frequency lines the reader takes (from the stoichiometry
// after the charge line to the thermochemistry's Temperature line).
ImaginaryCount count_imaginary(std::string_view log);

// Notes on standard error for a species of structure type `type` ("" in
// single-file mode): an imaginary frequency in a WELL or PROD (or any species
// in single-file mode), a TS without exactly one, and a negative value kept as
// a frequency.
void note_frequencies(std::string_view log, std::string_view type);

}  // namespace x2q
