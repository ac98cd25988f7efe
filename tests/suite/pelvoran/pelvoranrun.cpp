#include "pelvoranrun.hpp"

#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <sstream>

#include "common/physics.hpp"
#include "support/test_dirs.hpp"

namespace pelvorantest {

std::string dat_text(const std::string& title, const std::vector<Centre>& atoms) {
  std::vector<std::string> lines{" " + title, " ANGS"};
  char buf[128];
  std::snprintf(buf, sizeof buf, "%3zu", atoms.size());
  lines.push_back(buf);
  for (std::size_t i = 0; i < atoms.size(); ++i) {
    const auto& a = atoms[i];
    std::string sym(suite::element_symbol(a.z).value_or("XX"));
    std::snprintf(buf, sizeof buf, " %2s  %3zu%12.6f%12.6f%12.6f", sym.c_str(), i + 1, a.x, a.y, a.z_coord);
    lines.push_back(buf);
  }
  for (const char* tail : {" 0 , 0", "", "", " Please check internal rotors", ""}) lines.push_back(tail);
  return x2qtest::crlf(lines);
}

Report parse_report(const std::string& text) {
  Report r;
  std::size_t start = 0;
  while (start < text.size()) {
    const std::size_t end = text.find("\r\n", start);
    if (end == std::string::npos) {
      ADD_FAILURE() << "report line without CR LF: " << text.substr(start);
      break;
    }
    r.lines.push_back(text.substr(start, end - start));
    start = end + 2;
  }
  std::size_t i = 0;
  for (; i < r.lines.size(); ++i) {
    const std::string probe = r.lines[i].substr(0, 7);
    if (probe == " NUMBER") {
      // Shares i with the outer scan, which resumes after the table. A blank or zero number field
      // ends the rows.
      for (++i;; ++i) {
        if (i >= r.lines.size()) {
          ADD_FAILURE() << "atom table not ended";
          return r;
        }
        const std::string field = r.lines[i].substr(0, 8);
        if (field.find_first_not_of(' ') == std::string::npos) break;
        std::size_t used = 0;
        const int n = std::stoi(field, &used);
        EXPECT_EQ(field.find_first_not_of(' ', used), std::string::npos) << "row: " << r.lines[i];
        if (n == 0) break;
        ++r.table_rows;
      }
    } else if (probe == "PRINCIP") {
      break;
    }
  }
  if (i >= r.lines.size()) {
    ADD_FAILURE() << "no PRINCIP line";
    return r;
  }
  std::istringstream rest;
  std::string tail;
  // Joined so that the three "label = value" groups can be read as tokens, whatever the spacing.
  for (std::size_t j = i + 1; j < r.lines.size(); ++j) tail += r.lines[j] + "\n";
  rest.str(tail);
  for (int k = 0; k < 3; ++k) {
    std::string label, eq, value;
    rest >> label >> eq >> value;
    std::size_t used = 0;
    r.moments[k] = std::stod(value, &used);
    // stod stops at the first character it cannot use: "1.0D+01" would read as 1.0 with three of
    // seven characters used.
    EXPECT_EQ(used, value.size()) << "moment token " << value;
  }
  return r;
}

Outcome run_pelvoran(const std::string& dat) {
  x2qtest::write_file("pelvoran.dat", dat);
  auto res = x2qtest::run_program({(x2qtest::bin_dir() / "pelvoran").string()});
  Outcome o{res.status, res.err, ""};
  // With no report written, out_file stays empty, which the tests check after refused input.
  if (std::filesystem::exists("pelvoran.out")) o.out_file = x2qtest::read_file("pelvoran.out");
  return o;
}

}  // namespace pelvorantest
