#include "readers/gaussian/readxyzforpelvoran.hpp"

#include <cstdint>
#include <string>
#include <string_view>

namespace x2q {

namespace {

constexpr std::string_view kHeaders[] = {
    "                         Standard orientation:",
    "                         Z-Matrix orientation:",
    "                          Input orientation:  ",
};
// The headers past their leading blanks.
constexpr LineKeys kHeaderKeys = line_keys("", "SZI");
// A blank and 45 dashes; longer dash lines match too.
constexpr std::string_view kEnd = " ---------------------------------------------";

bool is_header(std::string_view line) {
  for (std::string_view key : kHeaders)
    if (line_has_key(line, key)) return true;
  return false;
}

// The messages have always left the line out; the failure still carries it.
[[noreturn]] void end_of_file(const LineFeed& in, const char* where) {
  in.fail(std::string("end of file ") + where, false);
}

}  // namespace

Pass readxyzforpelvoran(LineFeed& in, std::vector<Atom>& atoms, int max_atoms) {
  atoms.clear();
  do {
    if (!co_await in.next(&kHeaderKeys)) end_of_file(in, "before an orientation table");
  } while (!is_header(in.line()));
  // A dash line, two lines of column titles, a dash line.
  for (int i = 0; i < 4; ++i)
    if (!co_await in.next()) end_of_file(in, "in the heading of an orientation table");

  // The first line after the heading is always an atom line; the end of the
  // table is looked for only after one.
  if (!co_await in.next()) end_of_file(in, "in an orientation table");
  for (;;) {
    std::int32_t centre = 0, atnum = 0, type = 0;
    double x = 0.0, y = 0.0, z = 0.0;
    std::vector<Ref> items = {centre, atnum, type, x, y, z};
    const Outcome got = co_await in.read_free_here(std::move(items));
    if (got == Outcome::EndOfFile) end_of_file(in, "in an orientation table");
    if (got == Outcome::BadValue)
      in.fail("bad atom line '" + std::string(in.line()) + "' in an orientation table", false);
    // Dummy and ghost centres (atomic number 0 or below) are left out.
    if (atnum >= 1) {
      if (atoms.size() >= static_cast<std::size_t>(max_atoms))
        stop_with_message("More than " + std::to_string(max_atoms) + " atoms in an orientation table of file " +
                          in.file());
      atoms.push_back({atnum, x, y, z});
    }
    if (!co_await in.next()) end_of_file(in, "in an orientation table");
    if (line_has_key(in.line(), kEnd)) co_return;
  }
}

bool OrientationTableEnd::ends_with(std::string_view line, bool may_quote) {
  if (after_header_ < 0) {
    if (is_header(line)) after_header_ = 0;
    return false;
  }
  // The heading's dash line, two lines of titles and a dash line come first;
  // the first atom line is read whatever it holds.
  if (after_header_ < 4) {
    ++after_header_;
    return false;
  }
  if (quoted_) return false;
  if (line_has_key(line, kEnd)) return true;
  quoted_ = may_quote;
  return false;
}

void readxyzforpelvoran(LogCursor& cur, std::vector<Atom>& atoms, int max_atoms) {
  LineFeed in(cur.file());
  Pass pass = readxyzforpelvoran(in, atoms, max_atoms);
  run_from_cursor(pass, in, cur);
}

}  // namespace x2q
