#pragma once
// Numbers as the quantum-chemistry programs print them, taken strictly: the
// whole word or nothing, so that a damaged line is noticed.
#include <optional>
#include <string_view>

namespace x2q {

// A whole word as a real: "1.5", "-2.3E-01", Fortran's "4.47D-01"; nothing
// otherwise, and nothing for an infinity or NaN.
std::optional<double> parse_real(std::string_view word);
std::optional<int> parse_int(std::string_view word);
// The integer after `key` on the line (blanks, '=' and ':' allowed between; it
// ends at a blank, ',', ')' or ':'); nothing when the key or the number is missing.
std::optional<int> integer_after(std::string_view line, std::string_view key);

}  // namespace x2q
