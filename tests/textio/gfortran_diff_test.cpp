// Compares the text layer with gfortran's runtime, which implements the same
// field and free-form rules, over generated values. The Fortran program is
// written and compiled at test time; without gfortran on PATH the test skips.
//
// Left out on purpose, where our rules differ from gfortran or are ours to choose:
// - values that lie exactly halfway between two roundings (F fields at d
//   digits, free-form reals at 17 significant digits);
// - repeat counts such as 3*5 (a bad value here, a repetition there), NaN(...)
//   and the Q exponent letter, which gfortran takes and we do not: no such
//   tokens are generated (the unit tests cover them);
// - the sign and payload of a NaN read: only NaN-ness is compared.
// Over the rest, free-form writes included (the 25-column real, Infinity and
// NaN right-aligned in 25 columns, the separators around texts), no
// difference is known: every generated line is compared as it stands.
#include <gtest/gtest.h>
#include <unistd.h>

#include <cinttypes>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <limits>
#include <map>
#include <random>
#include <sstream>

#include "support/test_dirs.hpp"
#include "textio/fixed_text.hpp"
#include "textio/free_form.hpp"
#include "textio/layout.hpp"
#include "textio/text_file.hpp"

namespace x2q {
namespace {

namespace fs = std::filesystem;

constexpr const char* kProgram = R"(program textcheck
  implicit none
  integer :: ios, w, d, p, iv, ia, ib, ic
  integer(8) :: bits, ba, bb, bc
  real(8) :: x, a, b, c
  character(len=64) :: fmt
  character(len=600) :: line
  character(len=1) :: kind
  character(len=8) :: sa, sb, sc

  open(10, file='i_in.txt', status='old')
  open(20, file='i_out.txt', status='replace')
  do
    read(10, *, iostat=ios) w, iv
    if (ios /= 0) exit
    write(fmt, '(A,I0,A)') '(I', w, ')'
    write(20, fmt) iv
  end do
  close(10)
  close(20)

  open(10, file='f_in.txt', status='old')
  open(20, file='f_out.txt', status='replace')
  do
    read(10, '(I3,1X,I3,1X,Z16)', iostat=ios) w, d, bits
    if (ios /= 0) exit
    x = transfer(bits, x)
    write(fmt, '(A,I0,A,I0,A)') '(F', w, '.', d, ')'
    write(20, fmt) x
  end do
  close(10)
  close(20)

  open(10, file='w_in.txt', status='old')
  open(20, file='w_out.txt', status='replace')
  do
    read(10, '(I1,1X,Z16,1X,I11)', iostat=ios) p, bits, iv
    if (ios /= 0) exit
    x = transfer(bits, x)
    select case (p)
    case (0)
      write(20, *) x
    case (1)
      write(20, *) iv
    case (2)
      write(20, *) 'ab', x
    case (3)
      write(20, *) x, 'ab'
    case (4)
      write(20, *) iv, x, 'ab', 'cd', iv
    case default
      write(20, *) 'ab', 'cd', iv, 'ef', x, x
    end select
  end do
  close(10)
  close(20)

  open(10, file='r_in.txt', status='old')
  open(20, file='r_out.txt', status='replace')
  do
    read(10, '(A1,A)', iostat=ios) kind, line
    if (ios /= 0) exit
    if (kind == 'R') then
      a = -1.5d0
      b = -2.5d0
      c = -3.5d0
      read(line, *, iostat=ios) a, b, c
      write(20, '(I2,3(1X,Z16.16))') sign(min(abs(ios), 1), ios), transfer(a, ba), &
        transfer(b, bb), transfer(c, bc)
    else if (kind == 'I') then
      ia = -11
      ib = -22
      ic = -33
      read(line, *, iostat=ios) ia, ib, ic
      write(20, '(I2,3(1X,I0))') sign(min(abs(ios), 1), ios), ia, ib, ic
    else
      sa = '????????'
      sb = '????????'
      sc = '????????'
      read(line, *, iostat=ios) sa, sb, sc
      write(20, '(I2,6A)') sign(min(abs(ios), 1), ios), '|', sa, '|', sb, '|', sc
    end if
  end do
  close(10)
  close(20)

  open(10, file='x_in.txt', status='old')
  open(20, file='x_out.txt', status='replace')
  do
    a = -1.5d0
    b = -2.5d0
    c = -3.5d0
    read(10, *, iostat=ios) a, b, c
    write(20, '(I2,3(1X,Z16.16))') sign(min(abs(ios), 1), ios), transfer(a, ba), &
      transfer(b, bb), transfer(c, bc)
    if (ios /= 0) exit
  end do
  close(10)
  close(20)
end program textcheck
)";

std::string find_on_path(const std::string& program) {
  const char* path = std::getenv("PATH");
  if (!path) return {};
  std::stringstream dirs(path);
  std::string dir;
  while (std::getline(dirs, dir, ':')) {
    const fs::path p = fs::path(dir.empty() ? "." : dir) / program;
    if (::access(p.c_str(), X_OK) == 0) return p.string();
  }
  return {};
}

std::uint64_t bits_of(double v) {
  std::uint64_t b;
  std::memcpy(&b, &v, sizeof b);
  return b;
}

double from_bits(std::uint64_t b) {
  double v;
  std::memcpy(&v, &b, sizeof v);
  return v;
}

std::string hex16(double v) {
  char buf[20];
  std::snprintf(buf, sizeof buf, "%016" PRIX64, bits_of(v));
  return buf;
}

std::vector<std::string> lines_of(const fs::path& p) {
  std::ifstream in(p);
  std::vector<std::string> out;
  std::string line;
  while (std::getline(in, line)) out.push_back(line);
  return out;
}

// True when the exact decimal value of v stops right at a 5 after `digits`
// significant digits (scientific) or after `digits` places (fixed).
bool is_exact_tie(double v, int digits, bool fixed) {
  if (!std::isfinite(v)) return false;
  std::vector<char> buf(1500);
  if (fixed)
    std::snprintf(buf.data(), buf.size(), "%.1100f", std::fabs(v));
  else
    std::snprintf(buf.data(), buf.size(), "%.1100e", std::fabs(v));
  const char* dot = std::strchr(buf.data(), '.');
  const char* after = fixed ? dot + 1 + digits : dot + digits;  // d.ddd: first digit stands before the point
  if (*after != '5') return false;
  for (const char* p = after + 1; *p && *p != 'e'; ++p)
    if (*p != '0') return false;
  return true;
}

class Generator {
 public:
  explicit Generator(std::uint64_t seed) : rng_(seed) {}
  std::uint64_t next() { return rng_(); }
  int pick(int lo, int hi) { return std::uniform_int_distribution<int>(lo, hi)(rng_); }
  bool chance(double p) { return std::uniform_real_distribution<double>(0, 1)(rng_) < p; }

  std::int32_t integer() {
    switch (pick(0, 3)) {
      case 0:
        return static_cast<std::int32_t>(static_cast<std::uint32_t>(next()));
      case 1:
        return pick(-1000, 1000);
      case 2: {
        std::int64_t p = 1;
        for (int i = pick(0, 9); i > 0; --i) p *= 10;
        const std::int64_t v = (chance(0.5) ? p : -p) + pick(-1, 1);
        return static_cast<std::int32_t>(std::clamp<std::int64_t>(v, INT32_MIN, INT32_MAX));
      }
      default:
        return chance(0.5) ? INT32_MAX - pick(0, 2) : INT32_MIN + pick(0, 2);
    }
  }

  // Reals of every kind of size, with extra weight near the places where a
  // rounding changes the width or the form.
  double real() {
    const double sgn = chance(0.5) ? -1.0 : 1.0;
    switch (pick(0, 7)) {
      case 0: {  // any finite double
        double v;
        do v = from_bits(next());
        while (!std::isfinite(v));
        return v;
      }
      case 1:
        return sgn * std::pow(10.0, std::uniform_real_distribution<double>(-10, 20)(rng_));
      case 2:
        return sgn * pick(0, 100000) / std::pow(10.0, pick(0, 8));
      case 3: {  // neighbours of a power of ten
        double v = std::pow(10.0, pick(-20, 20));
        for (int i = pick(-3, 3); i != 0; i += i > 0 ? -1 : 1) v = std::nextafter(v, i > 0 ? INFINITY : 0.0);
        return sgn * v;
      }
      case 4: {  // just around a rounding step of a few decimals
        const double step = std::pow(10.0, -pick(0, 8));
        return sgn * (pick(0, 99999) + 0.5) * step * (1 + (chance(0.5) ? 1e-15 : -1e-15));
      }
      case 5:
        return sgn * std::uniform_real_distribution<double>(0, 1e-3)(rng_);
      case 6: {  // subnormals and the smallest normals
        return sgn * from_bits(next() % 0x0020000000000000ULL);
      }
      default:
        return chance(0.5) ? sgn * 0.0 : sgn * std::uniform_real_distribution<double>(0, 1e6)(rng_);
    }
  }

  std::string digits(int n) {
    std::string s;
    for (int i = 0; i < n; ++i) s += static_cast<char>('0' + pick(0, 9));
    return s;
  }

  // A real as a free-form read may meet it; with `bad`, now and then one it must refuse.
  std::string real_token(bool bad = true) {
    std::string t;
    if (chance(0.3)) t += chance(0.5) ? '-' : '+';
    if (chance(0.06)) {
      static const char* words[] = {"inf", "Inf", "INF", "infinity", "Infinity", "INFINITY", "nan", "NaN", "NAN"};
      return t + words[pick(0, 8)];
    }
    if (bad && chance(0.05)) {
      static const char* wrong[] = {"1.2.3", "e5", "abc", "1e", "1e+", "--1", "1x", ".", "+", "1.5f", "0x10"};
      return wrong[pick(0, 10)];
    }
    switch (pick(0, 3)) {
      case 0:
        t += digits(pick(1, 20));
        break;
      case 1:
        t += digits(pick(1, 10)) + ".";
        break;
      case 2:
        t += "." + digits(pick(1, 20));
        break;
      default:
        t += digits(pick(1, 10)) + "." + digits(pick(1, 20));
        break;
    }
    if (chance(0.5)) {
      const int e = pick(0, 5);
      if (e < 4) t += "eEdD"[e];
      if (e >= 4 || chance(0.5)) t += chance(0.5) ? '-' : '+';
      t += digits(pick(1, 3));
    }
    return t;
  }

  std::string int_token() {
    if (chance(0.05)) {
      static const char* bad[] = {"2.", "1e3", "abc", "+", "-", "1.0", "12a", "inf"};
      return bad[pick(0, 7)];
    }
    std::string t;
    if (chance(0.3)) t += chance(0.5) ? '-' : '+';
    return t + digits(pick(1, 11));
  }

  std::string text_token() {
    static const std::string plain = "abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789._-";
    std::string body;
    if (chance(0.3)) {
      const char q = chance(0.5) ? '\'' : '"';
      static const std::string inner = plain + " ,/;";
      for (int i = pick(0, 12); i > 0; --i) {
        if (chance(0.1))
          body += std::string(2, q);
        else
          body += inner[static_cast<std::size_t>(pick(0, static_cast<int>(inner.size()) - 1))];
      }
      return q + body + q;
    }
    body += plain[static_cast<std::size_t>(pick(0, 51))];  // a letter first: a digit run could be read as a count
    for (int i = pick(0, 11); i > 0; --i)
      body += plain[static_cast<std::size_t>(pick(0, static_cast<int>(plain.size()) - 1))];
    return body;
  }

  std::string separator() {
    static const char* seps[] = {" ", "  ", "\t", ",", " , ", ";", " ; ", ",,", " ,  , ", "\t,"};
    return seps[pick(0, 9)];
  }

  // A line of up to four values with separators, and now and then a slash.
  template <class Token>
  std::string line(Token token) {
    std::string s;
    if (chance(0.2)) s += chance(0.5) ? " " : ",";
    const int n = pick(0, 4);
    for (int i = 0; i < n; ++i) {
      if (i > 0) s += separator();
      s += token();
    }
    if (chance(0.05)) s += separator() + "/ 9 9 9";
    if (chance(0.1)) s += " ";
    return s;
  }

 private:
  std::mt19937_64 rng_;
};

// Differences found, with the first few of each kind shown.
struct Mismatches {
  int count = 0;
  std::map<std::string, int> per_kind;
  std::string shown;
  void add(const std::string& kind, const std::string& what) {
    ++count;
    if (++per_kind[kind] <= 6) shown += kind + ": " + what + "\n";
  }
};

TEST(GfortranRuntime, FieldsAndFreeFormAgree) {
  const std::string gfortran = find_on_path("gfortran");
  if (gfortran.empty()) GTEST_SKIP() << "gfortran is not on PATH: comparison with its runtime skipped";

  x2qtest::TempCwd tmp;
  x2qtest::write_file("textcheck.f90", kProgram);
  const auto built = x2qtest::run_program({gfortran, "-O0", "-o", "textcheck", "textcheck.f90"});
  ASSERT_EQ(built.status, 0) << "gfortran failed:\n" << built.out << built.err;

  Generator gen(20261222);
  constexpr int kCount = 12000;

  // I fields.
  std::vector<std::pair<int, std::int32_t>> ints;
  {
    std::ofstream out("i_in.txt");
    for (int k = 0; k < kCount; ++k) {
      ints.emplace_back(gen.pick(1, 12), gen.integer());
      out << ints.back().first << ' ' << ints.back().second << '\n';
    }
  }
  // F fields, with exact ties left out.
  struct FCase {
    int w, d;
    double v;
  };
  std::vector<FCase> fs_cases;
  {
    std::ofstream out("f_in.txt");
    while (static_cast<int>(fs_cases.size()) < kCount) {
      const int w = gen.pick(1, 30);
      const int d = gen.pick(0, std::min(w - 1, 16));
      double v = gen.real();
      if (gen.chance(0.01)) v = gen.chance(0.5) ? INFINITY : -INFINITY;
      if (gen.chance(0.005)) v = std::nan("");
      if (is_exact_tie(v, d, true)) continue;
      fs_cases.push_back({w, d, v});
      char buf[64];
      std::snprintf(buf, sizeof buf, "%3d %3d %s\n", w, d, hex16(v).c_str());
      out << buf;
    }
  }
  // Free-form writes: a real alone, an integer alone, and mixed lines.
  struct WCase {
    int pattern;
    double v;
    std::int32_t i;
  };
  std::vector<WCase> ws;
  {
    std::ofstream out("w_in.txt");
    int reals = 0;
    while (static_cast<int>(ws.size()) < 3 * kCount) {
      const int pattern =
          ws.size() < 2 * static_cast<std::size_t>(kCount) ? static_cast<int>(ws.size() % 2) : gen.pick(2, 5);
      double v = gen.real();
      if (gen.chance(0.002)) v = gen.chance(0.5) ? INFINITY : -INFINITY;
      if (gen.chance(0.001)) v = std::nan("");
      if (is_exact_tie(v, 17, false)) continue;
      reals += pattern != 1;
      ws.push_back({pattern, v, gen.integer()});
      char buf[64];
      std::snprintf(buf, sizeof buf, "%d %s %11d\n", pattern, hex16(v).c_str(), ws.back().i);
      out << buf;
    }
    ASSERT_GE(reals, kCount);
  }
  // Free-form reads of single lines: three reals, three integers or three texts.
  std::vector<std::pair<char, std::string>> reads;
  {
    std::ofstream out("r_in.txt");
    for (int k = 0; k < kCount; ++k) reads.emplace_back('R', gen.line([&] { return gen.real_token(); }));
    for (int k = 0; k < kCount; ++k) reads.emplace_back('I', gen.line([&] { return gen.int_token(); }));
    for (int k = 0; k < kCount / 2; ++k) reads.emplace_back('T', gen.line([&] { return gen.text_token(); }));
    for (const auto& [kind, line] : reads) out << kind << line << '\n';
  }
  // Free-form reads over a file, three reals at a time, values spread over lines.
  {
    std::ofstream out("x_in.txt");
    for (int k = 0; k < kCount / 4; ++k) {
      std::string s;
      const int n = gen.pick(0, 5);
      for (int i = 0; i < n; ++i) {
        if (i > 0) s += gen.chance(0.8) ? " " : ", ";
        s += gen.real_token(false);
      }
      if (gen.chance(0.03)) s += " / 7";
      out << s << '\n';
    }
  }

  const auto ran = x2qtest::run_program({(tmp.path() / "textcheck").string()});
  ASSERT_EQ(ran.status, 0) << ran.out << ran.err;

  Mismatches bad;
  int compared_i = 0, compared_f = 0, compared_wr = 0, compared_wi = 0, compared_r = 0, compared_x = 0;

  const auto i_out = lines_of("i_out.txt");
  ASSERT_EQ(i_out.size(), ints.size());
  for (std::size_t k = 0; k < ints.size(); ++k, ++compared_i) {
    const std::string ours = format_i(ints[k].second, ints[k].first);
    if (ours != i_out[k])
      bad.add("I field", "I" + std::to_string(ints[k].first) + " " + std::to_string(ints[k].second) + ": ours [" +
                             ours + "] gfortran [" + i_out[k] + "]");
  }

  const auto f_out = lines_of("f_out.txt");
  ASSERT_EQ(f_out.size(), fs_cases.size());
  for (std::size_t k = 0; k < fs_cases.size(); ++k, ++compared_f) {
    const auto& c = fs_cases[k];
    const std::string ours = format_f(c.v, c.w, c.d);
    if (ours != f_out[k]) {
      char v[40];
      std::snprintf(v, sizeof v, "%.17g", c.v);
      bad.add("F field", "F" + std::to_string(c.w) + "." + std::to_string(c.d) + " " + v + ": ours [" + ours +
                             "] gfortran [" + f_out[k] + "]");
    }
  }

  const auto w_out = lines_of("w_out.txt");
  ASSERT_EQ(w_out.size(), ws.size());
  for (std::size_t k = 0; k < ws.size(); ++k) {
    const auto& c = ws[k];
    const std::string ab = "ab", cd = "cd", ef = "ef";
    std::vector<Item> items;
    switch (c.pattern) {
      case 0:
        items = {c.v};
        break;
      case 1:
        items = {c.i};
        break;
      case 2:
        items = {ab, c.v};
        break;
      case 3:
        items = {c.v, ab};
        break;
      case 4:
        items = {c.i, c.v, ab, cd, c.i};
        break;
      default:
        items = {ab, cd, c.i, ef, c.v, c.v};
        break;
    }
    (c.pattern == 1 ? compared_wi : compared_wr)++;
    const std::string ours = write_free(items);
    if (ours != w_out[k]) {
      char v[40];
      std::snprintf(v, sizeof v, "%.17g", c.v);
      bad.add("free write",
              "pattern " + std::to_string(c.pattern) + " " + v + ": ours [" + ours + "] gfortran [" + w_out[k] + "]");
    }
  }

  auto outcome_code = [](Outcome o) { return o == Outcome::Done ? 0 : o == Outcome::EndOfFile ? -1 : 1; };
  auto same_real = [](double ours, const std::string& hex) {
    const double theirs = from_bits(std::strtoull(hex.c_str(), nullptr, 16));
    return std::isnan(ours) ? std::isnan(theirs) : bits_of(ours) == bits_of(theirs);
  };

  const auto r_out = lines_of("r_out.txt");
  ASSERT_EQ(r_out.size(), reads.size());
  for (std::size_t k = 0; k < reads.size(); ++k, ++compared_r) {
    const auto& [kind, line] = reads[k];
    std::istringstream theirs(r_out[k]);
    int code = 0;
    theirs >> code;
    std::string got;
    bool same = true;
    int our_code = 0;
    if (kind == 'R') {
      double a = -1.5, b = -2.5, c = -3.5;
      our_code = outcome_code(read_free_text(line, {a, b, c}));
      std::string ha, hb, hc;
      theirs >> ha >> hb >> hc;
      // After a bad value, what gfortran leaves in the variables is its own affair.
      same = our_code == code && (code == 1 || (same_real(a, ha) && same_real(b, hb) && same_real(c, hc)));
      char buf[160];
      std::snprintf(buf, sizeof buf, "%d %.17g %.17g %.17g", our_code, a, b, c);
      got = buf;
    } else if (kind == 'I') {
      std::int32_t a = -11, b = -22, c = -33;
      our_code = outcome_code(read_free_text(line, {a, b, c}));
      std::int32_t ta = 0, tb = 0, tc = 0;
      theirs >> ta >> tb >> tc;
      same = our_code == code && (code == 1 || (a == ta && b == tb && c == tc));
      got = std::to_string(our_code) + " " + std::to_string(a) + " " + std::to_string(b) + " " + std::to_string(c);
    } else {
      std::string a(8, '?'), b(8, '?'), c(8, '?');
      our_code = outcome_code(read_free_text(line, {a, b, c}));
      char buf[64];
      std::snprintf(buf, sizeof buf, "%2d", our_code);
      got = std::string(buf) + "|" + a + "|" + b + "|" + c;
      same = our_code == code && (code == 1 || got == r_out[k]);
    }
    if (!same)
      bad.add(std::string("free read ") + kind, "[" + line + "]: ours [" + got + "] gfortran [" + r_out[k] + "]");
  }

  {
    const auto x_out = lines_of("x_out.txt");
    TextFile in("x_in.txt", OpenMode::MustExist);
    for (const auto& expect : x_out) {
      ++compared_x;
      double a = -1.5, b = -2.5, c = -3.5;
      const int our_code = outcome_code(in.try_read_free({a, b, c}));
      std::istringstream theirs(expect);
      int code = 0;
      std::string ha, hb, hc;
      theirs >> code >> ha >> hb >> hc;
      if (our_code != code || !same_real(a, ha) || !same_real(b, hb) || !same_real(c, hc)) {
        char buf[160];
        std::snprintf(buf, sizeof buf, "%d %.17g %.17g %.17g", our_code, a, b, c);
        bad.add("file read", std::string("ours [") + buf + "] gfortran [" + expect + "]");
        break;
      }
      if (code != 0) break;
    }
  }

  EXPECT_GE(compared_i, 10000);
  EXPECT_GE(compared_f, 10000);
  EXPECT_GE(compared_wi, 10000);
  EXPECT_GE(compared_wr, 10000);
  EXPECT_GE(compared_r, 10000);
  EXPECT_GE(compared_x, 1000);  // reads over the file, up to its end
  EXPECT_EQ(bad.count, 0) << bad.shown;
}

}  // namespace
}  // namespace x2q
