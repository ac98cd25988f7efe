#pragma once
// What the Psi4 and NWChem readers share: a file read one bounded line at a
// time with its line number, words and numbers cut from a line, element
// symbols, and the stoichiometry of a geometry as Gaussian writes it.
#include <fstream>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "readers/species.hpp"

namespace x2q::scan {

// Longest line kept; the rest of a longer line is dropped (no output line we
// read comes near it, so a longer one is binary junk or a pasted blob).
inline constexpr std::size_t kMaxLineChars = 4096;

// The lines of a file in order, without their line ends (LF, CR LF).
class LineSource {
 public:
  // Throws InputError when the file cannot be opened.
  explicit LineSource(const std::string& file);
  bool next();  // false at end of file
  const std::string& line() const { return line_; }
  long number() const { return number_; }  // 1 for the first line
  const std::string& file() const { return file_; }

 private:
  std::string file_;
  std::ifstream in_;
  std::string line_;
  long number_ = 0;
};

std::vector<std::string_view> words(std::string_view line);
std::vector<std::string_view> words(std::string&&) = delete;  // the views would dangle
std::string_view trim(std::string_view s);
bool starts_with_word(std::string_view line, std::string_view key);  // after leading blanks
// A whole word as a real: "1.5", "-2.3E-01", Fortran's "4.47D-01"; nothing otherwise.
std::optional<double> real(std::string_view word);
std::optional<int> integer(std::string_view word);
// The integer after `key` on the line (blanks, '=' and ':' allowed between; it
// ends at a blank, ',', ')' or ':'); nothing when the key or the number is missing.
std::optional<int> integer_after(std::string_view line, std::string_view key);

// Atomic number of a symbol ("C", "cl", "CL"); 0 when it is no element.
int atomic_number(std::string_view symbol);
// Hill order as Gaussian writes it: C, then H, then the others alphabetically;
// counts of 1 omitted ("C10H10", "H2O", "CHBrClF"). Without carbon, every
// element alphabetically (H among them), as Gaussian does ("H3N").
std::string hill_formula(const std::vector<Atom>& atoms);

}  // namespace x2q::scan
