#pragma once
// Records shared by the reader, the solver and the report writer.
#include <stdexcept>
#include <string>
#include <vector>

namespace pelvoran {

struct Atom {
  std::string symbol;  // as the periodic table spells it: "C", "Cl"
  int z = 0;
  double mass = 0.0;   // amu
  double x = 0.0, y = 0.0, z_coord = 0.0;  // angstrom
};

struct Molecule {
  std::string title;  // line 1 of the input, trailing blanks removed
  std::vector<Atom> atoms;
};

// A fault in the input file, with the file and 1-based line it concerns.
class InputError : public std::runtime_error {
 public:
  InputError(std::string file, int line, const std::string& what)
      : std::runtime_error(file + ", line " + std::to_string(line) + ": " + what),
        file_(std::move(file)), line_(line) {}
  const std::string& file() const { return file_; }
  int line() const { return line_; }

 private:
  std::string file_;
  int line_;
};

// The file could not be opened, read or written.
class FileError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

}  // namespace pelvoran
