#pragma once
// Helpers for running the built pelvoran on a geometry and reading its report.
#include <array>
#include <string>
#include <vector>

namespace pelvorantest {

struct Centre {
  int z;
  double x, y, z_coord;
};

// pelvoran.dat in the layout the converter writes: title, ANGS, (I3) count,
// (A1,A2,A2,I3,3F12.6) atom lines, then the fixed closing lines. CR LF ends.
std::string dat_text(const std::string& title, const std::vector<Centre>& atoms);

struct Report {
  std::vector<std::string> lines;   // without line ends
  std::array<double, 3> moments{};  // after the PRINCIPAL line
  int table_rows = 0;               // rows of the " NUMBER" table
};

// Reads a report the way the converter does: lines probed by their first seven
// characters, a " NUMBER" table skipped up to a line whose columns 1-8 read as
// zero, then the moments as the third of each group of three tokens after the
// line beginning "PRINCIP". Fails the current test on any departure.
Report parse_report(const std::string& text);

// Runs the built pelvoran in the current directory.
struct Outcome {
  int status;
  std::string err;
  std::string out_file;  // pelvoran.out, empty when absent
};
Outcome run_pelvoran(const std::string& dat);

}  // namespace pelvorantest
