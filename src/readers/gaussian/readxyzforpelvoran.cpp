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
// A blank and 45 dashes; longer dash lines match too.
constexpr std::string_view kEnd = " ---------------------------------------------";

bool is_header(std::string_view line) {
  for (std::string_view key : kHeaders)
    if (line_has_key(line, key)) return true;
  return false;
}

// The messages have always left the line out; the failure still carries it.
[[noreturn]] void end_of_file(const LogCursor& cur, const char* where) {
  cur.fail(std::string("end of file ") + where, false);
}

}  // namespace

void readxyzforpelvoran(LogCursor& cur, std::vector<Atom>& atoms, int max_atoms) {
  atoms.clear();
  do {
    if (!cur.next()) end_of_file(cur, "before an orientation table");
  } while (!is_header(cur.line()));
  // A dash line, two lines of column titles, a dash line.
  for (int i = 0; i < 4; ++i)
    if (!cur.next()) end_of_file(cur, "in the heading of an orientation table");

  // The first line after the heading is always an atom line; the end of the
  // table is looked for only after one.
  if (!cur.next()) end_of_file(cur, "in an orientation table");
  for (;;) {
    std::int32_t centre = 0, atnum = 0, type = 0;
    double x = 0.0, y = 0.0, z = 0.0;
    const Outcome got = cur.read_free_here({centre, atnum, type, x, y, z});
    if (got == Outcome::EndOfFile) end_of_file(cur, "in an orientation table");
    if (got == Outcome::BadValue)
      cur.fail("bad atom line '" + std::string(cur.line()) + "' in an orientation table", false);
    // Dummy and ghost centres (atomic number 0 or below) are left out.
    if (atnum >= 1) {
      if (atoms.size() >= static_cast<std::size_t>(max_atoms))
        stop_with_message("More than " + std::to_string(max_atoms) + " atoms in an orientation table of file " +
                          cur.file());
      atoms.push_back({atnum, x, y, z});
    }
    if (!cur.next()) end_of_file(cur, "in an orientation table");
    if (line_has_key(cur.line(), kEnd)) return;
  }
}

}  // namespace x2q
