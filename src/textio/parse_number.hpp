#pragma once
// Number texts shared by layout fields and free-form values. The text holds the
// value alone (no surrounding blanks).
#include <cstdint>
#include <string_view>

namespace x2q {

// An optional sign followed by decimal digits, within the 32-bit range.
bool parse_int(std::string_view s, std::int32_t& out);

// An optional sign, digits with an optional point, and an optional exponent
// (E or D in either case followed by an optionally signed integer, or a sign
// followed by an integer). Without a point the last `implied_decimals` digits
// are the fraction. With `words`, Inf, Infinity and NaN (any case, optionally
// signed) are taken too. Conversion is correctly rounded; a magnitude beyond
// the double range gives an infinity.
bool parse_real(std::string_view s, double& out, int implied_decimals, bool words);

}  // namespace x2q
