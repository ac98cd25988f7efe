#pragma once
// Fixed-length blank-padded texts. A text variable of declared length n is a
// std::string whose size is n; these helpers keep it that way.
#include <cstddef>
#include <string>
#include <string_view>

namespace x2q {

// A text of n blanks (a fresh text variable).
std::string blanks(std::size_t n);
// Assignment into a text of length n: left-aligned, blank-padded or cut.
std::string fixed(std::string_view value, std::size_t n);
// Length without trailing blanks; 0 for an all-blank text.
std::size_t len_trim(std::string_view s);
// The text without its trailing blanks.
std::string_view trimmed(std::string_view s);
// Comparison with the shorter text extended by blanks; case matters.
bool text_equal(std::string_view a, std::string_view b);
// Order by the first differing byte, blank-extended; <0, 0, >0.
int text_compare(std::string_view a, std::string_view b);
// Leading blanks moved to the end; same length.
std::string adjustl(std::string_view s);
// Species file name helpers: the first n characters of the name, n being its
// trimmed length minus 4, floored at 0 (the name without an ending like .log).
// base_name keeps those characters as they stand (the "name prefix").
std::string base_name(std::string_view species_file_name);
// base_name without its trailing blanks.
std::string base_name_trimmed(std::string_view species_file_name);

// Room for a file name read from a line: names are never cut to 72 characters.
inline constexpr std::size_t kNameRoom = 4096;

}  // namespace x2q
