/*
 * Parses a thermal-functions input with text helpers of its own and defines the InputError
 * constructor. The helpers cut the text into lines, drop '!' comments, split tokens and convert
 * numbers. Reader builds on them with a cursor that moves on one line per take(), and its higher
 * methods add the checks and the error positions. readvimbredat drives it in file order: header,
 * temperatures, species blocks, then a test that nothing is left.
 */
#include <algorithm>
#include <cctype>
#include <cerrno>
#include <cmath>
#include <cstdlib>
#include <string_view>

#include "vimbre/vimbre.hpp"

namespace vimbre {

namespace {
std::string where(const std::string& file, int line, const std::string& what) {
  std::string s = file.empty() ? std::string("input") : file;
  if (line > 0) s += ", line " + std::to_string(line);
  return s + ": " + what;
}
}  // namespace

// what() returns the composed text, while the parts are also kept apart in the members.
InputError::InputError(const std::string& file, int line, const std::string& what)
    : std::runtime_error(where(file, line, what)), file_(file), line_(line), message_(what) {}

namespace {

std::vector<std::string> split_lines(const std::string& text) {
  std::vector<std::string> lines;
  std::size_t start = 0;
  // Testing start against the size means a final newline adds no empty line: "a\nb\n" gives two
  // lines. Empty lines in between are kept, which the line numbers rely on.
  while (start < text.size()) {
    std::size_t end = text.find('\n', start);
    if (end == std::string::npos) end = text.size();
    std::string line = text.substr(start, end - start);
    if (!line.empty() && line.back() == '\r') line.pop_back();
    lines.push_back(std::move(line));
    start = end + 1;
  }
  return lines;
}

std::string without_comment(const std::string& s) {
  std::size_t bang = s.find('!');
  return bang == std::string::npos ? s : s.substr(0, bang);
}

// Commas separate just like blanks, and a run of separators yields no empty token: "1,,2" gives
// two.
std::vector<std::string> tokens(std::string_view s) {
  std::vector<std::string> out;
  std::size_t i = 0;
  while (i < s.size()) {
    while (i < s.size() && (s[i] == ' ' || s[i] == '\t' || s[i] == '\r' || s[i] == ',')) ++i;
    std::size_t j = i;
    while (j < s.size() && s[j] != ' ' && s[j] != '\t' && s[j] != '\r' && s[j] != ',') ++j;
    if (j > i) out.emplace_back(s.substr(i, j - i));
    i = j;
  }
  return out;
}

std::string upper(std::string s) {
  for (char& c : s) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
  return s;
}

bool all_stars(const std::string& t) {
  return !t.empty() && std::all_of(t.begin(), t.end(), [](char c) { return c == '*'; });
}

// A real as a Fortran program would write it (D exponents included).
bool parse_real(std::string t, double& v) {
  // strtod knows no D exponent, so 1.5D+02 is read as 1.5E+02, that is 150. The change is made on
  // a copy, and the callers' messages still show the token as written.
  for (char& c : t)
    if (c == 'D' || c == 'd') c = 'E';
  if (t.empty()) return false;
  // A successful strtod leaves errno alone, so an older error must be cleared before the test.
  errno = 0;
  char* end = nullptr;
  v = std::strtod(t.c_str(), &end);
  // The end test refuses trailing text as in 12x, errno refuses 1E999, and isfinite refuses the
  // inf and nan that strtod accepts.
  return errno == 0 && end == t.c_str() + t.size() && std::isfinite(v);
}

bool parse_int(const std::string& t, long& v) {
  if (t.empty()) return false;
  errno = 0;
  char* end = nullptr;
  // strtol stops at the point of 1.0, so that form fails here and is left to integer().
  v = std::strtol(t.c_str(), &end, 10);
  return errno == 0 && end == t.c_str() + t.size();
}

class Reader {
 public:
  Reader(const std::string& text, const std::string& file)
      : lines_(split_lines(text)), file_(file) {}

  const std::vector<std::string>& lines() const { return lines_; }

  // The next line (as it stands) and its number; the end of the file is an error.
  const std::string& take(const std::string& expected, int& number) {
    if (next_ >= lines_.size())
      throw InputError(file_, 0,
                       "the file ends after line " + std::to_string(lines_.size()) +
                           "; expected " + expected);
    // next_ is 0-based, so its value after the increment is the 1-based number of the line
    // returned.
    number = static_cast<int>(++next_);
    return lines_[next_ - 1];
  }

  // The tokens of the next line that holds any outside a '!' comment.
  std::vector<std::string> take_tokens(const std::string& expected, int& number) {
    for (;;) {
      auto t = tokens(without_comment(take(expected, number)));
      if (!t.empty()) return t;
    }
  }

  double real(const std::string& t, int line, const std::string& what) const {
    if (all_stars(t))
      throw InputError(file_, line, what + " does not fit its field (" + t + ")");
    double v = 0;
    if (!parse_real(t, v)) throw InputError(file_, line, what + " is not a number: " + t);
    return v;
  }

  long integer(const std::string& t, int line, const std::string& what) const {
    if (all_stars(t))
      throw InputError(file_, line, what + " does not fit its field (" + t + ")");
    long v = 0;
    if (parse_int(t, v)) return v;
    double r = 0;
    // A whole number written as a real (1.0) is accepted.
    if (parse_real(t, r) && r == std::floor(r) && std::fabs(r) < 1e9) return static_cast<long>(r);
    throw InputError(file_, line, what + " is not a whole number: " + t);
  }

  // n numbers that may run over several lines; nothing may follow the last.
  std::vector<double> reals(std::size_t n, const std::string& what, int& first_line) {
    std::vector<double> out;
    first_line = 0;
    while (out.size() < n) {
      int line = 0;
      auto t = take_tokens(what, line);
      // Stays on the first line that gave values, which is where callers report a value out of
      // range.
      if (first_line == 0) first_line = line;
      for (const auto& tok : t) {
        if (out.size() == n)
          throw InputError(file_, line,
                           "more values than the " + std::to_string(n) + " expected (" + what +
                               "): " + tok);
        out.push_back(real(tok, line, what));
      }
    }
    return out;
  }

  // The single whole number on the next line.
  long lone_integer(const std::string& what, int& line) {
    auto t = take_tokens(what, line);
    if (t.size() != 1) throw InputError(file_, line, "expected only " + what);
    return integer(t[0], line, what);
  }

  Species species_block();
  void expect_end() {
    while (next_ < lines_.size()) {
      int line = 0;
      // The loop condition rules out the end of the file, so the empty description can never show
      // in a message.
      const std::string& s = take("", line);
      if (!tokens(without_comment(s)).empty())
        throw InputError(file_, line,
                         "unexpected text after the last degree of freedom (check the "
                         "degree-of-freedom count): " + s);
    }
  }

  // Being noreturn, it lets the checks below go on without an else or return after a failure.
  [[noreturn]] void fail(int line, const std::string& what) const {
    throw InputError(file_, line, what);
  }

 private:
  Dof dof_line(int& line);

  std::vector<std::string> lines_;
  std::string file_;
  std::size_t next_ = 0;
};

Dof Reader::dof_line(int& line) {
  auto t = take_tokens("a degree-of-freedom line", line);
  long index = 0;
  // The index in front is optional for a hand-written line.
  double number = 0;
  // The first token goes only if it is an integer and the next is not a number: "3 vib 500 0 1"
  // loses its 3, while "vib 500 0 1" is left whole. Both end with four tokens.
  if (t.size() > 1 && parse_int(t[0], index) && !parse_real(t[1], number)) t.erase(t.begin());
  if (t.size() != 4)
    fail(line, "expected a degree-of-freedom line: index, vib, qrot or rot, and three numbers");
  Dof d;
  d.line = line;
  std::string kw = upper(t[0]);
  if (kw == "VIB") {
    d.kind = DofKind::vib;
    d.frequency = real(t[1], line, "the frequency");
    d.anharmonicity = real(t[2], line, "the anharmonicity");
    long deg = integer(t[3], line, "the degeneracy");
    if (!(d.frequency > 0)) fail(line, "the frequency must be positive: " + t[1]);
    if (deg < 1 || deg > 100000) fail(line, "the degeneracy must be at least 1: " + t[3]);
    // The first level lies frequency + 2 * anharmonicity above the ground level, and that gap must
    // be positive: 1000 with -499 leaves 2 and passes, -500 leaves 0 and fails.
    if (d.frequency + 2 * d.anharmonicity <= 0)
      fail(line, "the anharmonicity leaves no level above the ground level");
    d.degeneracy = static_cast<int>(deg);
  } else if (kw == "QROT" || kw == "ROT") {
    // Both rotor keywords take the same three numbers and checks and differ only in kind.
    d.kind = kw == "QROT" ? DofKind::qrot : DofKind::rot;
    d.moment = real(t[1], line, "the moment of inertia");
    d.symmetry = real(t[2], line, "the rotor symmetry number");
    long dim = integer(t[3], line, "the rotor dimension");
    // Zero is allowed for the moment but not for the symmetry number.
    if (d.moment < 0) fail(line, "the moment of inertia must not be negative: " + t[1]);
    if (!(d.symmetry > 0)) fail(line, "the rotor symmetry number must be positive: " + t[2]);
    if (dim != 1 && dim != 2) fail(line, "the rotor dimension must be 1 or 2: " + t[3]);
    d.dimension = static_cast<int>(dim);
  } else {
    fail(line, "unknown degree-of-freedom keyword (vib, qrot or rot): " + t[0]);
  }
  return d;
}

Species Reader::species_block() {
  Species sp;
  int line = 0;

  // Species line: a keyword, the name (possibly blank) and the relative energy.
  auto t = tokens(without_comment(take("the species line", line)));
  if (t.size() < 2) fail(line, "expected the species line: keyword, name and relative energy");
  sp.relative_energy = real(t.back(), line, "the relative energy");
  for (std::size_t i = 1; i + 1 < t.size(); ++i) sp.name += (i > 1 ? " " : "") + t[i];

  auto f = tokens(without_comment(take("the stoichiometry line", line)));
  // The stoichiometry must be a single token on this very line, since take() does not pass over
  // blank ones.
  if (f.size() != 1 || !formulamass(f[0], sp.mass)) {
    std::string shown = f.empty() ? std::string("(blank)") : lines_[line - 1];
    fail(line, "cannot read the stoichiometry: " + shown);
  }
  sp.formula = f[0];

  for (int i = 0; i < 3; ++i) take("a comment line", line);

  int first = 0;
  auto sym = reals(3, "symmetry number, optical isomers and number of electronic levels", first);
  if (!(sym[0] > 0)) fail(first, "the symmetry number must be positive");
  if (!(sym[1] > 0)) fail(first, "the number of optical isomers must be positive");
  // Checked before the cast, which would cut 2.5 to 2; the upper bound also limits how many
  // numbers the next read asks for.
  if (sym[2] != std::floor(sym[2]) || sym[2] < 1 || sym[2] > 10000)
    fail(first, "the number of electronic levels must be a whole number of at least 1");
  long nlev = static_cast<long>(sym[2]);
  sp.symmetry_number = sym[0];
  sp.optical_isomers = sym[1];

  auto lev = reals(2 * static_cast<std::size_t>(nlev), "electronic levels: energy and degeneracy", first);
  for (long i = 0; i < nlev; ++i) {
    ElectronicLevel l{lev[2 * i], lev[2 * i + 1]};
    if (!(l.degeneracy > 0)) fail(first, "an electronic degeneracy must be positive");
    sp.levels.push_back(l);
  }

  auto c = take_tokens("the degree-of-freedom count", line);
  long n = integer(c[0], line, "the degree-of-freedom count");
  if (n < 0) fail(line, "the degree-of-freedom count must not be negative");
  // The level kind and the unit may be left out; if given, they must be HAR, with or without
  // quotes, and then AMUA, in upper or lower case.
  if (c.size() > 1) {
    std::string kind = upper(c[1]);
    kind.erase(std::remove(kind.begin(), kind.end(), '\''), kind.end());
    if (kind != "HAR") fail(line, "unsupported level kind (only 'HAR'): " + c[1]);
  }
  if (c.size() > 2 && upper(c[2]) != "AMUA")
    fail(line, "unsupported unit of the moments of inertia (only AMUA): " + c[2]);
  if (c.size() > 3) fail(line, "unexpected text after the unit: " + c[3]);

  for (long i = 0; i < n; ++i) sp.dofs.push_back(dof_line(line));
  return sp;
}

}  // namespace

ThermInput readvimbredat(const std::string& text, const std::string& file) {
  Reader r(text, file);
  ThermInput in;
  in.lines = r.lines();

  int line = 0;
  auto head = r.take_tokens("the energy unit and pressure keyword", line);
  if (head.size() != 2) r.fail(line, "expected the energy unit and the pressure keyword");
  std::string u = upper(head[0]), p = upper(head[1]);
  if (u == "KCAL") in.unit = EnergyUnit::kcal;
  else if (u == "KJOU") in.unit = EnergyUnit::kjou;
  else if (u == "CM-1") in.unit = EnergyUnit::cm1;
  else r.fail(line, "unknown energy unit (KCAL, KJOU or CM-1): " + head[0]);
  if (p == "ATM") in.pressure = Pressure::atm;
  else if (p == "BAR") in.pressure = Pressure::bar;
  else if (p == "MCC") in.pressure = Pressure::mcc;
  else r.fail(line, "unknown pressure keyword (ATM, BAR or MCC): " + head[1]);

  long ntemp = r.lone_integer("the number of temperatures", line);
  // The range is tested before the count is turned into a size, where a negative one would become
  // huge.
  if (ntemp < 1 || ntemp > 100000) r.fail(line, "the number of temperatures must be at least 1");
  int first = 0;
  in.temperatures = r.reals(static_cast<std::size_t>(ntemp), "temperatures", first);
  for (double t : in.temperatures)
    if (!(t > 0)) r.fail(first, "a temperature must be positive");

  long nsp = r.lone_integer("the number of species blocks", line);
  if (nsp < 1 || nsp > 10000) r.fail(line, "the number of species blocks must be at least 1");
  // A wrong count inside one block shifts the reading of all that follows, so the error may show
  // up some lines later.
  for (long i = 0; i < nsp; ++i) in.species.push_back(r.species_block());
  r.expect_end();
  return in;
}

}  // namespace vimbre
