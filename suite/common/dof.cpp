#include "common/dof.hpp"

#include "common/failure.hpp"
#include "common/fields.hpp"

namespace suite {

namespace {

// Asterisks are tested before parsing, because parse_real would refuse them as well and the
// message would then lose the real cause, a number too wide for its field.
double real_field(const std::string& t, const std::string& file, int line, const char* what) {
  if (all_stars(t)) throw InputError(file, line, std::string(what) + " does not fit its field (" + t + ")");
  auto v = parse_real(t);
  if (!v) throw InputError(file, line, std::string(what) + " is not a number: \"" + t + "\"");
  return *v;
}

// Returns a long so that the caller can check the range before narrowing to int; "1.0" passes as
// 1.
long whole_field(const std::string& t, const std::string& file, int line, const char* what) {
  if (all_stars(t)) throw InputError(file, line, std::string(what) + " does not fit its field (" + t + ")");
  auto v = parse_integer(t);
  if (!v) throw InputError(file, line, std::string(what) + " is not a whole number: \"" + t + "\"");
  return *v;
}

}  // namespace

const char* dof_keyword(DofKind kind) { return kind == DofKind::vib ? "vib" : kind == DofKind::qrot ? "qrot" : "rot"; }

Dof parse_dof_line(std::vector<std::string> t, const std::string& file, int line) {
  // The index in front is optional on a line written by hand.
  if (t.size() > 1 && parse_integer(t[0]) && !parse_real(t[1])) t.erase(t.begin());
  auto fail = [&](const std::string& what) { throw InputError(file, line, what); };
  if (t.size() < 4)
    fail(
        "expected a keyword (vib, qrot or rot) and three values on a degree-of-freedom line "
        "(three numbers after the keyword)");
  if (t.size() > 4) fail("unexpected text \"" + t[4] + "\" after the degree-of-freedom values");
  Dof d;
  d.line = line;
  const std::string key = lower(t[0]);
  if (key == "vib") {
    d.kind = DofKind::vib;
    d.frequency = real_field(t[1], file, line, "the frequency");
    d.anharmonicity = real_field(t[2], file, line, "the anharmonicity");
    const long deg = whole_field(t[3], file, line, "the degeneracy");
    if (!(d.frequency > 0.0)) fail("the frequency must be positive, found " + t[1]);
    if (d.frequency + 2.0 * d.anharmonicity <= 0.0)
      fail("the anharmonicity " + t[2] + " leaves no level above the ground level");
    if (deg < 1 || deg > max_degeneracy)
      fail("the degeneracy must be a whole number from 1 to " + std::to_string(max_degeneracy) + ", found " + t[3]);
    d.degeneracy = static_cast<int>(deg);
  } else if (key == "qrot" || key == "rot") {
    d.kind = key == "qrot" ? DofKind::qrot : DofKind::rot;
    d.moment = real_field(t[1], file, line, "the moment of inertia");
    d.symmetry = real_field(t[2], file, line, "the rotor symmetry number");
    const long dim = whole_field(t[3], file, line, "the rotor dimension");
    if (d.moment < 0.0) fail("the moment of inertia must not be negative, found " + t[1]);
    if (!(d.symmetry > 0.0)) fail("the rotor symmetry number must be above zero, found " + t[2]);
    if (dim != 1 && dim != 2) fail("the rotor dimension must be 1 or 2, found " + t[3]);
    d.dimension = static_cast<int>(dim);
  } else {
    fail("unknown degree-of-freedom keyword \"" + t[0] + "\" (vib, qrot or rot)");
  }
  return d;
}

}  // namespace suite
