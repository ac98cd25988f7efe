#include <cmath>
#include <cstdio>

#include "common/failure.hpp"
#include "common/fields.hpp"
#include "common/files.hpp"
#include "common/physics.hpp"
#include "kortal.hpp"

namespace kortal {

namespace {

std::string trim(const std::string& s) {
  const char* ws = " \t\r\n\f\v";
  auto b = s.find_first_not_of(ws);
  if (b == std::string::npos) return {};
  return s.substr(b, s.find_last_not_of(ws) - b + 1);
}

std::string shown(double v) {
  char buf[40];
  std::snprintf(buf, sizeof buf, "%g", v);
  return buf;
}

// Cursor over the split text. number_ counts the lines handed out, so it is both the 1-based
// number of the current line, used in messages, and the index of the line to come.
class Lines {
 public:
  Lines(const std::string& text, const std::string& file) : lines_(suite::split_lines(text)), file_(file) {}
  // The next line as it stands; false at end of file.
  bool next(std::string& line) {
    if (number_ >= static_cast<int>(lines_.size())) return false;
    line = lines_[static_cast<size_t>(number_++)];
    return true;
  }
  // The fields of the next line that holds any, skipping blank and comment lines.
  std::vector<std::string> fields(const std::string& what) {
    std::string line;
    while (next(line)) {
      auto t = suite::split_fields(line);
      if (!t.empty()) return t;
    }
    throw suite::InputError(file_, number_ + 1, "end of file where " + what + " was expected");
  }
  [[noreturn]] void fail(const std::string& what) const { throw suite::InputError(file_, number_, what); }
  int number() const { return number_; }
  const std::string& file() const { return file_; }

 private:
  std::vector<std::string> lines_;
  std::string file_;
  int number_ = 0;
};

double real(Lines& in, const std::string& t, const std::string& what) {
  auto v = suite::parse_real(t);
  if (!v) in.fail("expected " + what + ", found \"" + t + "\"");
  return *v;
}

int integer(Lines& in, const std::string& t, const std::string& what) {
  auto v = suite::parse_integer(t);
  // The range is cut to what an int holds, so the cast below cannot change the value.
  if (!v || *v < -2147483647L || *v > 2147483647L)
    in.fail("expected " + what + " (a whole number), found \"" + t + "\"");
  return static_cast<int>(*v);
}

// Energy of the last row of the table.
double top_energy(const Grain& g) { return g.isize > g.imax1 ? g.emax2 : (g.imax1 - 1) * g.egrain; }

Grain read_grain(Lines& in) {
  auto t = in.fields("the grain line (Egrain Imax1 Isize Emax2)");
  if (t.size() != 4) in.fail("expected the four grain values Egrain Imax1 Isize Emax2");
  Grain g;
  g.egrain = real(in, t[0], "the energy grain Egrain");
  g.imax1 = integer(in, t[1], "Imax1");
  g.isize = integer(in, t[2], "Isize");
  g.emax2 = real(in, t[3], "Emax2");
  if (!(g.egrain > 0.0)) in.fail("the energy grain must be above zero, found " + t[0]);
  if (g.imax1 < 1) in.fail("Imax1 must be at least 1, found " + t[1]);
  if (g.isize < g.imax1) in.fail("Isize (" + t[2] + ") must be at least Imax1 (" + t[1] + ")");
  if (g.isize > max_rows)
    in.fail("Isize " + t[2] + " asks for more table rows than the limit of " + std::to_string(max_rows));
  if (g.isize > g.imax1 && !(g.emax2 > (g.imax1 - 1) * g.egrain))
    in.fail("Emax2 (" + t[3] + ") must lie above the last row on the grain, " + shown((g.imax1 - 1) * g.egrain) +
            " cm-1");
  const double grains = std::floor(top_energy(g) / g.egrain + 0.5) + 2.0;
  if (!(grains <= static_cast<double>(max_grains)))
    in.fail("the grain line asks for " + shown(grains) + " grains up to the last row (" + shown(top_energy(g)) +
            " cm-1 on a grain of " + t[0] + " cm-1), more than the limit of " + std::to_string(max_grains) +
            "; use a coarser grain or a lower Emax2");
  return g;
}

// Passes over the grains that the count of one degree of freedom costs, in
// oscillators: one per harmonic oscillator, one per level otherwise.
double oscillators(const Dof& d, double top, double budget) {
  if (d.kind == DofKind::vib) {
    if (d.anharmonicity == 0.0) return d.degeneracy;
    double levels = 0.0, prev = -1.0;
    // Counts levels until one passes top or stops rising, as a negative anharmonicity makes them
    // do. Frequency 1000, anharmonicity -10 and top 2000 give 0, 980 and 1940; then 2880 ends the
    // loop with 3 levels. The budget ends it early, once the levels alone put the total over
    // max_steps.
    for (long v = 0; levels <= budget; ++v) {
      const double e = d.frequency * v + d.anharmonicity * v * (v + 1);
      if (e > top || e <= prev) break;
      levels += 1.0;
      prev = e;
    }
    return levels * d.degeneracy;
  }
  // Solving j * j * rotational_b / moment = top for j gives the highest level up to top; the one
  // added is for the ground level.
  if (d.kind == DofKind::qrot && d.moment > 0.0)
    return std::sqrt(top * d.moment / suite::constants::rotational_b) + 1.0;
  return 0.0;
}

Dof read_dof(Lines& in, const Grain& grain, int k, int n) {
  auto t = in.fields("degree of freedom " + std::to_string(k) + " of " + std::to_string(n));
  Dof d = suite::parse_dof_line(std::move(t), in.file(), in.number());
  // Such a frequency would round to zero grains. On a grain of 10 the limit is 5, and 5 itself
  // passes.
  if (d.kind == DofKind::vib && d.frequency < 0.5 * grain.egrain)
    in.fail("the frequency " + shown(d.frequency) + " cm-1 is below half a grain (" + shown(0.5 * grain.egrain) +
            " cm-1)");
  return d;
}

}  // namespace

KortalInput parse_kortal_dat(const std::string& text, const std::string& file) {
  Lines in(text, file);
  KortalInput r;
  std::string line;
  if (!in.next(line)) throw suite::InputError(file, 1, "end of file where the title was expected");
  r.title = trim(line);
  if (!in.next(line)) throw suite::InputError(file, 2, "end of file where the species name was expected");
  r.name = trim(line);

  auto t = in.fields("the degree-of-freedom count");
  // Saved now because reading on moves the cursor, and the step limit below is reported against
  // this line.
  const int count_line = in.number();
  r.count = integer(in, t[0], "the degree-of-freedom count");
  if (r.count < 0) in.fail("the degree-of-freedom count must not be negative, found " + t[0]);
  if (t.size() > 4) in.fail("unexpected text \"" + t[4] + "\" after the count and its keywords");
  if (t.size() > 1) integer(in, t[1], "a number after the count");
  if (t.size() > 2 && suite::lower(t[2]) != "har")
    in.fail("only harmonic-oscillator input (HAR) is understood, found \"" + t[2] + "\"");
  if (t.size() > 3 && suite::lower(t[3]) != "amua")
    in.fail("rotors must be given as moments in amu*A^2 (AMUA), found \"" + t[3] + "\"");

  r.grain = read_grain(in);
  for (int k = 1; k <= r.count; ++k) r.dofs.push_back(read_dof(in, r.grain, k, r.count));
  // Whatever follows the counted lines (the 2-D rotor line of the writer) is not ours.

  const double steps = count_steps(r);
  if (steps > max_steps)
    throw suite::InputError(file, count_line,
                            "the count asks for " + shown(steps) +
                                " oscillator-grain steps (grains times oscillators), more than the limit of " +
                                shown(max_steps) + "; use a coarser grain or a lower Emax2");
  return r;
}

double count_steps(const KortalInput& in) {
  const double top = top_energy(in.grain);
  const double grains = std::floor(top / in.grain.egrain + 0.5) + 2.0;
  double steps = 0.0;
  // An oscillator costs one pass over all grains: with 102 grains, harmonic degeneracies 1 and 3
  // cost 102 + 306 = 408 steps. The budget passed on is the number of levels at which one degree
  // of freedom alone reaches max_steps.
  for (const Dof& d : in.dofs) steps += grains * oscillators(d, top, max_steps / grains);
  // With classical rotors each row of the table folds them over every grain below it.
  if (combine_rotors(in.dofs).dimension > 0)
    for (double e : row_energies(in.grain)) steps += std::floor(e / in.grain.egrain + 0.5) + 1.0;
  return steps;
}

KortalInput read_kortal_dat(const std::string& path) { return parse_kortal_dat(suite::read_file(path), path); }

}  // namespace kortal
