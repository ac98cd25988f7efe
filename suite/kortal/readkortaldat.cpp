/*
 * Reads a kortal input file straight from disk into a KortalInput, stopping at the first error
 * with an InputError that names the file and, where there is one, the line. readkortaldat drives a
 * Lines reader through title, species name, count, grain line and degrees of freedom, in that
 * order. Lines cuts each line into fields, and toreal and toint convert them strictly, so a field
 * is either a complete number or an error. readdof needs the finished Grain, since the lowest
 * frequency allowed depends on it.
 */
#include <algorithm>
#include <cctype>
#include <charconv>
#include <cmath>
#include <fstream>
#include <optional>
#include <sstream>

#include "kortal.hpp"

namespace kortal {

InputError::InputError(const std::string& f, int l, const std::string& what)
    : std::runtime_error(l > 0 ? f + ", line " + std::to_string(l) + ": " + what : f + ": " + what),
      file(f),
      line(l) {}

namespace {

std::string trim(const std::string& s) {
  const char* ws = " \t\r\n\f\v";
  auto b = s.find_first_not_of(ws);
  if (b == std::string::npos) return {};
  return s.substr(b, s.find_last_not_of(ws) - b + 1);
}

// Fields are separated by blanks, tabs or commas; a '!' starts a comment.
std::vector<std::string> tokens(const std::string& line) {
  std::string s = line.substr(0, line.find('!'));
  for (char& c : s)
    if (c == ',' || std::isspace(static_cast<unsigned char>(c))) c = ' ';
  std::istringstream in(s);
  std::vector<std::string> out;
  // Extraction skips runs of blanks, so "1,,2" gives two fields with no empty one between them.
  for (std::string t; in >> t;) out.push_back(t);
  return out;
}

std::optional<double> toreal(std::string t) {
  // Fortran writes exponents with D as well as E.
  std::replace_if(t.begin(), t.end(), [](char c) { return c == 'd' || c == 'D'; }, 'e');
  // std::from_chars accepts a leading minus sign but not a plus sign.
  if (!t.empty() && t[0] == '+') t.erase(0, 1);
  double v = 0.0;
  auto [p, ec] = std::from_chars(t.data(), t.data() + t.size(), v);
  // The whole text must be used up, so "12x" fails. from_chars also reads "inf" and "nan", which
  // isfinite turns away.
  if (ec != std::errc() || p != t.data() + t.size() || !std::isfinite(v)) return std::nullopt;
  return v;
}

// "5.0" is refused because parsing stops at the point, and so is a number beyond the range of int.
std::optional<int> toint(std::string t) {
  if (!t.empty() && t[0] == '+') t.erase(0, 1);
  int v = 0;
  auto [p, ec] = std::from_chars(t.data(), t.data() + t.size(), v);
  if (ec != std::errc() || p != t.data() + t.size()) return std::nullopt;
  return v;
}

std::string lower(std::string s) {
  for (char& c : s) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  return s;
}

std::string shown(double v) {
  std::ostringstream s;
  s << v;
  return s.str();
}

class Lines {
 public:
  // Binary mode hands over line ends untranslated on every platform; next then strips the CR
  // itself, so files with CR LF and with LF read alike.
  explicit Lines(const std::string& path) : path_(path), in_(path, std::ios::binary) {
    if (!in_) throw InputError(path, 0, "cannot open the file");
  }
  // The next line as it stands (CR removed); false at end of file.
  bool next(std::string& line) {
    if (!std::getline(in_, line)) return false;
    ++number_;
    if (!line.empty() && line.back() == '\r') line.pop_back();
    return true;
  }
  // The fields of the next line that holds any, skipping blank and comment lines.
  std::vector<std::string> fields(const std::string& what) {
    std::string line;
    while (next(line)) {
      auto t = tokens(line);
      if (!t.empty()) return t;
    }
    throw InputError(path_, number_ + 1, "end of file where " + what + " was expected");
  }
  [[noreturn]] void fail(const std::string& what) const { throw InputError(path_, number_, what); }
  int number() const { return number_; }

 private:
  std::string path_;
  std::ifstream in_;
  int number_ = 0;
};

double real(Lines& in, const std::string& t, const std::string& what) {
  auto v = toreal(t);
  if (!v) in.fail("expected " + what + ", found \"" + t + "\"");
  return *v;
}

int integer(Lines& in, const std::string& t, const std::string& what) {
  auto v = toint(t);
  if (!v) in.fail("expected " + what + " (a whole number), found \"" + t + "\"");
  return *v;
}

Grain readgrain(Lines& in) {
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
  // Egrain 5 and Imax1 201 end the evenly spaced rows at 1000, so Emax2 must be larger. With Isize
  // equal to Imax1 it only has to be a number.
  if (g.isize > g.imax1 && !(g.emax2 > (g.imax1 - 1) * g.egrain))
    in.fail("Emax2 (" + t[3] + ") must lie above the last row on the grain, " +
            shown((g.imax1 - 1) * g.egrain) + " cm-1");
  return g;
}

Dof readdof(Lines& in, const Grain& grain, int k, int n) {
  auto t = in.fields("degree of freedom " + std::to_string(k) + " of " + std::to_string(n));
  // The index in front is optional on a line written by hand.
  if (!t.empty() && !toint(t[0])) t.insert(t.begin(), std::to_string(k));
  if (t.size() < 5) in.fail("expected index, keyword and three values on a degree-of-freedom line");
  if (t.size() > 5) in.fail("unexpected text \"" + t[5] + "\" after the degree-of-freedom values");
  Dof d;
  d.line = in.number();
  std::string key = lower(t[1]);
  if (key == "vib") {
    d.kind = DofKind::vib;
    d.frequency = real(in, t[2], "a frequency");
    d.anharmonicity = real(in, t[3], "an anharmonicity");
    d.degeneracy = integer(in, t[4], "a degeneracy");
    if (d.frequency < 0.5 * grain.egrain)
      in.fail("frequency " + t[2] + " cm-1 is below half a grain (" + shown(0.5 * grain.egrain) +
              " cm-1)");
    // The left side is the first level above the ground level, frequency * v + anharmonicity * v *
    // (v + 1) at v = 1. Frequency 1000 with anharmonicity -10 puts it at 980; 100 with -50 brings
    // it down to 0 and is refused.
    if (d.frequency + 2.0 * d.anharmonicity <= 0.0)
      in.fail("the anharmonicity " + t[3] + " leaves no level above the ground level");
    if (d.degeneracy < 1 || d.degeneracy > 100000)
      in.fail("the degeneracy must be a whole number from 1 to 100000, found " + t[4]);
  } else if (key == "qrot" || key == "rot") {
    d.kind = key == "qrot" ? DofKind::qrot : DofKind::rot;
    d.moment = real(in, t[2], "a moment of inertia");
    d.symmetry = real(in, t[3], "a symmetry number");
    d.dimension = integer(in, t[4], "a rotor dimension");
    // Zero is allowed: the report marks such a rotor as having its ground level only.
    if (d.moment < 0.0) in.fail("the moment of inertia must not be negative, found " + t[2]);
    if (!(d.symmetry > 0.0)) in.fail("the symmetry number must be above zero, found " + t[3]);
    if (d.dimension != 1 && d.dimension != 2)
      in.fail("the rotor dimension must be 1 or 2, found " + t[4]);
  } else {
    // fail does not return, so the return below is reached only with a known kind and checked
    // values.
    in.fail("unknown degree-of-freedom keyword \"" + t[1] + "\" (vib, qrot or rot)");
  }
  return d;
}

}  // namespace

KortalInput readkortaldat(const std::string& path) {
  Lines in(path);
  KortalInput r;
  std::string line;
  // The first two lines are taken by position, so a blank first line is an empty title. From the
  // count on, fields skips blank and comment lines.
  if (!in.next(line)) throw InputError(path, 1, "end of file where the title was expected");
  r.title = trim(line);
  if (!in.next(line)) throw InputError(path, 2, "end of file where the species name was expected");
  r.name = trim(line);

  auto t = in.fields("the degree-of-freedom count");
  r.count = integer(in, t[0], "the degree-of-freedom count");
  if (r.count < 0) in.fail("the degree-of-freedom count must not be negative, found " + t[0]);
  if (t.size() > 4) in.fail("unexpected text \"" + t[4] + "\" after the count and its keywords");
  // The number has to parse but is then dropped.
  if (t.size() > 1) integer(in, t[1], "a number after the count");
  if (t.size() > 2 && lower(t[2]) != "har")
    in.fail("only harmonic-oscillator input (HAR) is understood, found \"" + t[2] + "\"");
  if (t.size() > 3 && lower(t[3]) != "amua")
    in.fail("rotors must be given as moments in amu*A^2 (AMUA), found \"" + t[3] + "\"");

  r.grain = readgrain(in);
  for (int k = 1; k <= r.count; ++k) r.dofs.push_back(readdof(in, r.grain, k, r.count));
  // Whatever follows the counted lines (the 2-D rotor line of the writer) is not ours.
  return r;
}

}  // namespace kortal
