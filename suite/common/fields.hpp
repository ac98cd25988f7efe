#pragma once
// Lines, fields and numbers as the stand-ins read them: one tokenizer and one
// number parser for every input of the suite.
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace suite {

// The lines of a text, LF or CR LF ended (the CR is dropped); no empty last line
// for a text that ends in a line end.
std::vector<std::string> split_lines(std::string_view text);

// The fields of a line: separated by blanks, tabs or commas; a '!' starts a comment.
std::vector<std::string> split_fields(std::string_view line);

// A real as a Fortran program writes it (E or D exponent, a leading '+');
// nothing unless the whole field is a finite number.
std::optional<double> parse_real(std::string_view field);

// A whole number; a real with no fraction (1.0) counts as one. Nothing when
// the field is anything else or beyond what a long holds.
std::optional<long> parse_integer(std::string_view field);

// A field of asterisks only: a number that did not fit its written field.
bool all_stars(std::string_view field);

std::string upper(std::string s);
std::string lower(std::string s);

}  // namespace suite
