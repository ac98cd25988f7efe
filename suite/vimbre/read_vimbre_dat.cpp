#include <algorithm>
#include <cmath>

#include "common/fields.hpp"
#include "vimbre/vimbre.hpp"

namespace vimbre {

namespace {

class Reader {
 public:
  Reader(const std::string& text, const std::string& file) : lines_(suite::split_lines(text)), file_(file) {}

  const std::vector<std::string>& lines() const { return lines_; }

  // The next line (as it stands) and its number; the end of the file is an error.
  const std::string& take(const std::string& expected, int& number) {
    if (next_ >= lines_.size())
      throw InputError(file_, 0,
                       "the file ends after line " + std::to_string(lines_.size()) + "; expected " + expected);
    number = static_cast<int>(++next_);
    return lines_[next_ - 1];
  }

  // The tokens of the next line that holds any outside a '!' comment.
  std::vector<std::string> take_tokens(const std::string& expected, int& number) {
    // Leaves by returning tokens or by the exception from take() at the end of the file.
    for (;;) {
      auto t = suite::split_fields(take(expected, number));
      if (!t.empty()) return t;
    }
  }

  double real(const std::string& t, int line, const std::string& what) const {
    if (suite::all_stars(t)) throw InputError(file_, line, what + " does not fit its field (" + t + ")");
    auto v = suite::parse_real(t);
    if (!v) throw InputError(file_, line, what + " is not a number: " + t);
    return *v;
  }

  long integer(const std::string& t, int line, const std::string& what) const {
    if (suite::all_stars(t)) throw InputError(file_, line, what + " does not fit its field (" + t + ")");
    // A whole number written as a real (1.0) is accepted.
    auto v = suite::parse_integer(t);
    if (!v) throw InputError(file_, line, what + " is not a whole number: " + t);
    return *v;
  }

  // n numbers that may run over several lines; nothing may follow the last.
  std::vector<double> reals(std::size_t n, const std::string& what, int& first_line) {
    std::vector<double> out;
    first_line = 0;
    while (out.size() < n) {
      int line = 0;
      auto t = take_tokens(what, line);
      if (first_line == 0) first_line = line;
      for (const auto& tok : t) {
        if (out.size() == n)
          throw InputError(file_, line,
                           "more values than the " + std::to_string(n) + " expected (" + what + "): " + tok);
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
      const std::string& s = take("", line);
      if (!suite::split_fields(s).empty())
        throw InputError(file_, line,
                         "unexpected text after the last degree of freedom (check the "
                         "degree-of-freedom count): " +
                             s);
    }
  }

  [[noreturn]] void fail(int line, const std::string& what) const { throw InputError(file_, line, what); }

 private:
  Dof dof_line(int& line);

  // Not changed after construction, so the references take() returns stay valid as long as the
  // Reader.
  std::vector<std::string> lines_;
  std::string file_;
  // Index of the next unread line, which is also the 1-based number of the last line taken.
  std::size_t next_ = 0;
};

Dof Reader::dof_line(int& line) {
  auto t = take_tokens("a degree-of-freedom line", line);
  return suite::parse_dof_line(std::move(t), file_, line);
}

Species Reader::species_block() {
  Species sp;
  int line = 0;

  // Species line: a keyword, the name (possibly blank) and the relative energy.
  auto t = suite::split_fields(take("the species line", line));
  // Two tokens are enough, as the name may be blank; with more, everything between the first and
  // last is the name, joined by single blanks.
  if (t.size() < 2) fail(line, "expected the species line: keyword, name and relative energy");
  sp.relative_energy = real(t.back(), line, "the relative energy");
  for (std::size_t i = 1; i + 1 < t.size(); ++i) sp.name += (i > 1 ? " " : "") + t[i];

  auto f = suite::split_fields(take("the stoichiometry line", line));
  // take() does not skip blank lines, so an empty line here is an error. formula_mass sets sp.mass
  // only when it succeeds.
  if (f.size() != 1 || !formula_mass(f[0], sp.mass)) {
    std::string shown = f.empty() ? std::string("(blank)") : lines_[line - 1];
    fail(line, "cannot read the stoichiometry: " + shown);
  }
  sp.formula = f[0];

  // These three lines are dropped whatever they hold, so a missing one would swallow the numbers
  // that follow.
  for (int i = 0; i < 3; ++i) take("a comment line", line);

  int first = 0;
  auto sym = reals(3, "symmetry number, optical isomers and number of electronic levels", first);
  if (!(sym[0] > 0)) fail(first, "the symmetry number must be positive");
  if (!(sym[1] > 0)) fail(first, "the number of optical isomers must be positive");
  // The count arrives as a real with the other two, so 2.0 passes and 2.5 does not; the bounds are
  // checked before it is cast and sizes the next read.
  if (sym[2] != std::floor(sym[2]) || sym[2] < 1 || sym[2] > 10000)
    fail(first, "the number of electronic levels must be a whole number of at least 1");
  long nlev = static_cast<long>(sym[2]);
  sp.symmetry_number = sym[0];
  sp.optical_isomers = sym[1];

  // Energies and degeneracies alternate: 2 levels need 4 numbers, with level 1 at indices 2 and 3.
  auto lev = reals(2 * static_cast<std::size_t>(nlev), "electronic levels: energy and degeneracy", first);
  for (long i = 0; i < nlev; ++i) {
    ElectronicLevel l{lev[2 * i], lev[2 * i + 1]};
    if (!(l.degeneracy > 0)) fail(first, "an electronic degeneracy must be positive");
    sp.levels.push_back(l);
  }

  auto c = take_tokens("the degree-of-freedom count", line);
  long n = integer(c[0], line, "the degree-of-freedom count");
  if (n < 0) fail(line, "the degree-of-freedom count must not be negative");
  if (c.size() > 1) {
    std::string kind = suite::upper(c[1]);
    // Quotes are removed so that 'HAR' and HAR count as the same.
    kind.erase(std::remove(kind.begin(), kind.end(), '\''), kind.end());
    if (kind != "HAR") fail(line, "unsupported level kind (only 'HAR'): " + c[1]);
  }
  if (c.size() > 2 && suite::upper(c[2]) != "AMUA")
    fail(line, "unsupported unit of the moments of inertia (only AMUA): " + c[2]);
  if (c.size() > 3) fail(line, "unexpected text after the unit: " + c[3]);

  for (long i = 0; i < n; ++i) sp.dofs.push_back(dof_line(line));
  return sp;
}

}  // namespace

ThermInput read_vimbre_dat(const std::string& text, const std::string& file) {
  Reader r(text, file);
  ThermInput in;
  in.lines = r.lines();

  int line = 0;
  auto head = r.take_tokens("the energy unit and pressure keyword", line);
  if (head.size() != 2) r.fail(line, "expected the energy unit and the pressure keyword");
  std::string u = suite::upper(head[0]), p = suite::upper(head[1]);
  if (u == "KCAL")
    in.unit = EnergyUnit::kcal;
  else if (u == "KJOU")
    in.unit = EnergyUnit::kjou;
  else if (u == "CM-1")
    in.unit = EnergyUnit::cm1;
  else
    r.fail(line, "unknown energy unit (KCAL, KJOU or CM-1): " + head[0]);
  if (p == "ATM")
    in.pressure = Pressure::atm;
  else if (p == "BAR")
    in.pressure = Pressure::bar;
  else if (p == "MCC")
    in.pressure = Pressure::mcc;
  else
    r.fail(line, "unknown pressure keyword (ATM, BAR or MCC): " + head[1]);

  long ntemp = r.lone_integer("the number of temperatures", line);
  if (ntemp < 1 || ntemp > 100000) r.fail(line, "the number of temperatures must be at least 1");
  int first = 0;
  in.temperatures = r.reals(static_cast<std::size_t>(ntemp), "temperatures", first);
  for (double t : in.temperatures)
    if (!(t > 0)) r.fail(first, "a temperature must be positive");

  long nsp = r.lone_integer("the number of species blocks", line);
  if (nsp < 1 || nsp > 10000) r.fail(line, "the number of species blocks must be at least 1");
  for (long i = 0; i < nsp; ++i) in.species.push_back(r.species_block());
  r.expect_end();
  return in;
}

}  // namespace vimbre
