#include "readers/read_qchem.hpp"

#include <algorithm>
#include <bit>
#include <cctype>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <limits>
#include <optional>
#include <vector>
#if defined(__SSE2__)
#include <emmintrin.h>
#endif

#include "chem/atomic_number.hpp"
#include "chem/hill_formula.hpp"
#include "diag/input_error.hpp"
#include "readers/output_lines.hpp"
#include "readers/output_text.hpp"

namespace x2q {

namespace {

// CODATA 2018: kcal/mol per hartree.
constexpr double kKcalPerHartree = 627.5094740631;

constexpr std::string_view kFatal = "Q-Chem fatal error";
constexpr std::string_view kVibrations = "VIBRATIONAL ANALYSIS";
constexpr std::string_view kUserInput = "User input:";
constexpr std::string_view kOrientation = "Standard Nuclear Orientation";
constexpr std::string_view kThermo = "STANDARD THERMODYNAMIC QUANTITIES";
constexpr std::string_view kThanks = "Thank you very much for using Q-Chem";
constexpr long kNever = std::numeric_limits<long>::max();
// The most lines of a vibrational analysis held unread.
constexpr long kWindowMost = 1L << 16;

// The number after "=" on a line ("... total energy =   -382.30827 au").
std::optional<double> value_after_equals(std::string_view line) {
  // The last '=' counts, and the first word after it is parsed, which leaves out a unit such as
  // au.
  const auto eq = line.rfind('=');
  if (eq == std::string_view::npos) return std::nullopt;
  const auto w = split_words(line.substr(eq + 1));
  return w.empty() ? std::nullopt : parse_real(w[0]);
}

// "<first> energy in the final basis set = ...", however the words are spaced.
bool final_basis_energy_line(std::string_view line, std::string_view first) {
  const auto eq = line.find('=');
  // Its first word tells most lines apart before they are split.
  if (eq == std::string_view::npos || first_word(line.substr(0, eq)) != first) return false;
  const auto w = split_words(line.substr(0, eq));
  constexpr std::string_view kRest[] = {"energy", "in", "the", "final", "basis", "set"};
  return w.size() == 7 && std::equal(std::begin(kRest), std::end(kRest), w.begin() + 1);
}

// A $rem line "key = value", "key value" or "key=value", with a "!" comment dropped.
std::pair<std::string, std::string> rem_entry(std::string_view line) {
  // Without a '!' find gives npos and substr keeps the whole line. "BASIS = 6-31G* ! note" becomes
  // basis and 6-31g*; a line holding just a comment gives two empty strings.
  std::string text(line.substr(0, line.find('!')));
  std::replace(text.begin(), text.end(), '=', ' ');
  const auto w = split_words(text);
  if (w.empty()) return {};
  return {lower_case(w[0]), w.size() > 1 ? lower_case(w[1]) : std::string()};
}

constexpr std::string_view kScfFailed = "SCF failed to converge";

// Which of the keys sought on every line a line holds, anywhere in it. Each
// holds Q, S, U or V, and one pass over the line sixteen bytes at a time
// tells most lines (SCF cycles, tables of numbers) from the others; in those,
// each place that holds one of the letters is looked at.
enum Key : unsigned {
  kHasQ = 1,  // a Q anywhere
  kFatalKey = 2,
  kVibrationsKey = 4,
  kUserInputKey = 8,
  kOrientationKey = 16,
  kScfFailedKey = 32,
  kThermoKey = 64,
  kThanksKey = 128,
};
typedef unsigned char Bytes16 __attribute__((vector_size(16)));

// One bit for each lane of `lanes` that is set (0xff), lane 0 the lowest.
unsigned lanes_set(const Bytes16& lanes) {
#if defined(__SSE2__)
  return static_cast<unsigned>(_mm_movemask_epi8(reinterpret_cast<__m128i>(lanes)));
#else
  unsigned m = 0;
  for (int i = 0; i < 16; ++i) m |= (lanes[i] & 1u) << i;
  return m;
#endif
}

// Calls `scan(bytes, at)` on the line in blocks of sixteen bytes from `at`: a
// short line padded with zeroes, the last bytes of a longer one with some of
// those before them again.
template <class Scan>
void blocks(std::string_view line, Scan scan) {
  const auto* p = reinterpret_cast<const unsigned char*>(line.data());
  const std::size_t n = line.size();
  Bytes16 v;
  if (n < 16) {
    unsigned char room[16] = {};
    if (n > 0) std::memcpy(room, p, n);
    std::memcpy(&v, room, 16);
    scan(v, 0);
    return;
  }
  std::size_t i = 0;
  for (; i + 16 <= n; i += 16) {
    std::memcpy(&v, p + i, 16);
    scan(v, i);
  }
  if (i < n) {
    std::memcpy(&v, p + n - 16, 16);
    scan(v, n - 16);
  }
}

// Whether `key` stands in the line with its character `pivot` at `at`: the
// characters next to the pivot tell most places apart without a call to compare.
bool key_at(std::string_view line, std::size_t at, std::string_view key, std::size_t pivot) {
  if (at < pivot || at - pivot + key.size() > line.size()) return false;
  const char* b = line.data() + (at - pivot);
  return b[0] == key[0] && b[1] == key[1] && b[2] == key[2] && std::memcmp(b, key.data(), key.size()) == 0;
}

// The first character past the blanks and tabs (0 for none: what trim()
// leaves first), from the line's first block of sixteen bytes when it is not
// all blanks.
char lead(std::string_view line, const Bytes16& first) {
  const unsigned other = lanes_set(reinterpret_cast<Bytes16>(~((first == ' ') | (first == '\t'))));
  if (other != 0) {
    const auto i = static_cast<std::size_t>(std::countr_zero(other));
    return i < line.size() ? line[i] : 0;  // past the end: the zeroes after a short line
  }
  for (std::size_t i = 16; i < line.size(); ++i)
    if (line[i] != ' ' && line[i] != '\t') return line[i];
  return 0;
}

// With `copy`, the line is also copied there as it is read (sixteen bytes of
// room after it). `first` is set to what lead() gives.
unsigned keys(std::string_view line, char* copy, char& first) {
  // Q S U and W are the bytes 0x51 0x53 0x55 0x57 (that one or'ed with 6 gives
  // 0x57), V is 0x56: W lets a few more lines through, told apart below.
  Bytes16 hit = {};
  if (copy) {
    blocks(line, [&](const Bytes16& v, std::size_t at) {
      std::memcpy(copy + at, &v, 16);
      if (at == 0) first = lead(line, v);
      hit |= reinterpret_cast<Bytes16>((v | 6) == 0x57) | reinterpret_cast<Bytes16>(v == 0x56);
    });
  } else {
    blocks(line, [&](const Bytes16& v, std::size_t at) {
      if (at == 0) first = lead(line, v);
      hit |= reinterpret_cast<Bytes16>((v | 6) == 0x57) | reinterpret_cast<Bytes16>(v == 0x56);
    });
  }
  if (lanes_set(hit) == 0) return 0;
  unsigned found = 0;
  const auto look = [&](std::size_t at) {
    switch (line[at]) {
      case 'Q':
        found |= kHasQ;
        if (key_at(line, at, kFatal, 0)) found |= kFatalKey;
        if (key_at(line, at, kThanks, kThanks.find('Q'))) found |= kThanksKey;
        break;
      case 'S':
        if (key_at(line, at, kOrientation, 0)) found |= kOrientationKey;
        if (key_at(line, at, kScfFailed, 0)) found |= kScfFailedKey;
        if (key_at(line, at, kThermo, 0)) found |= kThermoKey;
        break;
      case 'U':
        if (key_at(line, at, kUserInput, 0)) found |= kUserInputKey;
        break;
      case 'V':
        if (key_at(line, at, kVibrations, 0)) found |= kVibrationsKey;
        break;
    }
  };
  std::size_t done = 0;  // the places looked at already
  blocks(line, [&](const Bytes16& v, std::size_t at) {
    const Bytes16 letter = reinterpret_cast<Bytes16>(v == 'Q') | reinterpret_cast<Bytes16>(v == 'S') |
                           reinterpret_cast<Bytes16>(v == 'U') | reinterpret_cast<Bytes16>(v == 'V');
    for (unsigned m = lanes_set(letter); m != 0; m &= m - 1) {
      const std::size_t i = at + static_cast<std::size_t>(std::countr_zero(m));
      if (i >= done) look(i);
    }
    done = at + 16;
  });
  return found;
}

// Consecutive lines of the output from a line number on, copied into one
// buffer: the lines of a section kept to be read only if it is the one chosen.
class HeldLines {
 public:
  HeldLines() = default;
  // A copy takes the lines, not the room after them.
  HeldLines(const HeldLines& o)
      : first_(o.first_),
        text_(o.text_.begin(), o.text_.begin() + static_cast<std::ptrdiff_t>(o.used_)),
        used_(o.used_),
        ends_(o.ends_) {}
  HeldLines(HeldLines&&) = default;
  HeldLines& operator=(HeldLines&&) = default;
  HeldLines& operator=(const HeldLines& o) {
    if (this != &o) {
      first_ = o.first_;
      text_.assign(o.text_.begin(), o.text_.begin() + static_cast<std::ptrdiff_t>(o.used_));
      used_ = o.used_;
      ends_ = o.ends_;
    }
    return *this;
  }
  void restart(long first) {
    first_ = first;
    used_ = 0;
    ends_.clear();
  }
  // Where a line of n bytes would go, with 16 bytes to spare after it (a
  // copy made there is taken by add_copied).
  char* room(std::size_t n) {
    if (used_ + n + 16 > text_.size()) text_.resize(std::max(2 * text_.size(), used_ + n + 256));
    return text_.data() + used_;
  }
  void add(std::string_view l) {
    if (!l.empty()) std::memcpy(room(l.size()), l.data(), l.size());
    used_ += l.size();
    ends_.push_back(used_);
  }
  // The line, copied to `at` when room() gave it and the lines held are the same.
  void add_copied(std::string_view l, const char* at) {
    if (at != text_.data() + used_) return add(l);
    used_ += l.size();
    ends_.push_back(used_);
  }
  long size() const { return static_cast<long>(ends_.size()); }
  // Line x, held.
  std::string_view operator[](long x) const {
    const auto i = static_cast<std::size_t>(x - first_);
    const std::size_t b = i == 0 ? 0 : ends_[i - 1];
    return std::string_view(text_.data() + b, ends_[i] - b);
  }
  // Lets the lines before x go.
  void drop_before(long x) {
    if (x <= first_) return;
    const auto n = static_cast<std::size_t>(x - first_);
    const std::size_t cut = ends_[n - 1];
    std::memmove(text_.data(), text_.data() + cut, used_ - cut);
    used_ -= cut;
    ends_.erase(ends_.begin(), ends_.begin() + static_cast<std::ptrdiff_t>(n));
    for (auto& e : ends_) e -= cut;
    first_ = x;
  }

 private:
  long first_ = 0;
  std::vector<char> text_;         // the lines one after another, then room
  std::size_t used_ = 0;           // bytes of text_ the lines take
  std::vector<std::size_t> ends_;  // where each line ends in text_
};

// A line found and the number it holds.
struct Found {
  long line = 0;  // 0: not found
  std::optional<double> value;
};

// Charge and multiplicity as the last $molecule gives them, following
// "$molecule read" back to the one before.
struct Charge {
  enum Kind { None, Bad, Good } kind = None;
  long line = 0;  // Bad: the line that cannot be read
  int charge = 0, mult = 0;
};

// What one job (from its "User input:" echo) shows up to a line: everything
// the frequencies of that job take from before them.
struct Job {
  long geo = 0;  // its first Standard Nuclear Orientation
  int rem = 0;   // $rem: 0 not yet, 1 inside, 2 over
  std::string route, method, rem_basis;
  bool correlated = false;  // the method's total follows the SCF's
  Charge charge;            // as the input echo stood at the geometry
  enum Table { Heading, Rows, Closed, Broken } table = Heading;
  long table_end = 0;       // its closing rule, or the row that cannot be read
  HeldLines rows;           // the table's rows, from line geo + 3
  std::vector<Atom> atoms;  // read from them (resolve_table)
  bool point_group_seen = false, basis_seen = false;
  std::string point_group, basis;
  long next_geo = 0;  // the next orientation (a displaced geometry) ends the reference's SCF
  long unconverged = 0;
  Found scf[3];   // "Total energy in the final basis set", "SCF energy in ...", "Total energy ="
  Found corr[3];  // a correlated total after each of them
};

bool correlated_method(const std::string& method) {
  for (const char* m : {"mp", "rimp", "ccsd", "qcisd", "rilmp"})
    if (method.rfind(m, 0) == 0) return true;
  return false;
}

// One pass over the output. Each "User input:" starts a job; each VIBRATIONAL
// ANALYSIS takes the job as it stands and reads the frequencies and the
// thermochemistry after it: the last one is the one reported. Faults are
// raised at the end in a fixed order of weight (a fatal error anywhere first),
// so that which one stops the read does not hang on where it stands.
class QchemReader {
 public:
  explicit QchemReader(const std::string& file) : src_(file) {}

  Species read() {
    while (src_.next()) line(src_.line(), src_.number());
    return finish();
  }

 private:
  [[noreturn]] void fail(long line, const std::string& what) const { throw InputError(src_.file(), line, what); }

  void line(std::string_view l, long x) {
    // The lines after a vibrational analysis are held: copied as they are scanned.
    char* copy = holding() ? held_.room(l.size()) : nullptr;
    keys_ = keys(l, copy, lead_);
    if (keys_ == 0 && quiet(x)) {
      if (vib_ > 0 && thermo_ == kNever) hold(l, x, copy);
      return;
    }
    if ((keys_ & kHasQ) && x <= 300) version(l);
    if (fatal_ == 0 && (keys_ & kFatalKey)) fatal_ = x;
    if (keys_ & kVibrationsKey) start_frequencies(x);
    if (keys_ & kUserInputKey) job_ = Job{};
    job_line(job_, l, x);
    molecule_line(l, x);
    if (vib_ > 0) after_frequencies(l, x, copy);
  }

  // " Q-Chem 5.4.1 for Intel X86 EM64T Linux", else the banner's
  // " Q-Chem 5.4 (devel), Q-Chem, Inc., Pleasanton, CA (2021)".
  void version(std::string_view l) {
    if (first_word(l) != "Q-Chem" || !version_for_.empty()) return;
    const auto w = split_words(l);
    if (w.size() >= 3 && w[2] == "for" && std::isdigit(static_cast<unsigned char>(w[1][0])))
      version_for_ = std::string(w[1]);
    if (version_banner_.empty() && w.size() >= 2 && std::isdigit(static_cast<unsigned char>(w[1][0]))) {
      std::string v(w[1]);
      while (!v.empty() && (v.back() == ',' || v.back() == ';')) v.pop_back();
      version_banner_ = v;
    }
  }

  // Whether the line, trimmed and lower-cased, is `key` ("$rem").
  bool section_line(std::string_view l, std::string_view key) const {
    return lead_ == '$' && lower_case(trim(l)) == key;
  }

  // $molecule: its first non-blank line gives charge and multiplicity, or
  // "read" for the molecule before.
  void molecule_line(std::string_view l, long x) {
    if (molecule_open_ && !trim(l).empty()) {
      const auto w = split_words(l);
      if (w.size() == 1 && lower_case(w[0]) == "read") {
        molecule_ = before_molecule_;
      } else {
        const auto c = w.size() >= 2 ? parse_int(w[0]) : std::nullopt;
        const auto m = w.size() >= 2 ? parse_int(w[1]) : std::nullopt;
        molecule_ = !c || !m || *m < 1 ? Charge{Charge::Bad, x} : Charge{Charge::Good, 0, *c, *m};
      }
      molecule_open_ = false;
    }
    if (section_line(l, "$molecule")) {
      before_molecule_ = molecule_;
      molecule_open_ = true;
    }
  }

  void job_line(Job& j, std::string_view l, long x) {
    if (j.geo == 0) {
      if (!(keys_ & kOrientationKey)) {
        input_echo(j, l);
        return;
      }
      j.geo = x;
      j.rows.restart(x + 3);
      j.rem = 2;
      j.correlated = correlated_method(j.method);
      j.charge = molecule_open_ ? Charge{Charge::Bad, x} : molecule_;
    }
    if (j.table == Job::Broken) return;  // nothing after it counts
    if (j.table == Job::Heading) {
      if (x == j.geo + 2) j.table = Job::Rows;
    } else if (j.table == Job::Rows) {
      table_row(j, l, x);
    } else {
      after_table(j, l, x);
    }
    if (j.next_geo == 0) scf_line(j, l, x);
  }

  // The job's $rem: the route, the method and the basis.
  void input_echo(Job& j, std::string_view l) {
    if (j.rem == 0) {
      if (section_line(l, "$rem")) j.rem = 1;
    } else if (j.rem == 1) {
      if (section_line(l, "$end")) {
        j.rem = 2;
        return;
      }
      const std::string t(trim(l));
      if (t.empty()) return;
      j.route += (j.route.empty() ? "" : "; ") + t;
      const auto [key, value] = rem_entry(t);
      if (key == "method" || (key == "exchange" && j.method.empty())) j.method = value;
      if (key == "basis") j.rem_basis = value;
    }
  }

  // Rows "    1      C    x  y  z" up to a dashed line. Only their count and
  // numbering are looked at here, and the rows held: the element and the
  // coordinates are read when the job is the one chosen (resolve_table).
  void table_row(Job& j, std::string_view l, long x) {
    const FirstWords<6> w(l);
    const std::size_t n = w.size();
    if (n == 1 && w[0].find_first_not_of('-') == std::string::npos) {
      j.table = Job::Closed;
      j.table_end = x;
      return;
    }
    if (n != 5 || parse_int(w[0]) != static_cast<int>(j.rows.size()) + 1) {
      j.table = Job::Broken;
      j.table_end = x;
      return;
    }
    j.rows.add(l);
  }

  // The atoms of the rows held; the first that cannot be read breaks the
  // table there, as it would have when it was met.
  static void resolve_table(Job& j) {
    j.atoms.clear();
    for (long x = j.geo + 3; x < j.geo + 3 + j.rows.size(); ++x) {
      const FirstWords<6> w(j.rows[x]);
      Atom a;
      a.atnum = atomic_number(w[1]);
      const auto ax = parse_real(w[2]), ay = parse_real(w[3]), az = parse_real(w[4]);
      if (a.atnum == 0 || !ax || !ay || !az) {
        j.table = Job::Broken;
        j.table_end = x;
        return;
      }
      a.x = *ax;
      a.y = *ay;
      a.z = *az;
      j.atoms.push_back(a);
    }
  }

  // The point group and the basis just under the table; the next orientation.
  void after_table(Job& j, std::string_view l, long x) {
    if (!j.point_group_seen && x < j.table_end + 5 && contains(l, "Molecular Point Group")) {
      j.point_group_seen = true;
      const auto w = split_words(text_after(l, "Molecular Point Group"));
      if (!w.empty()) j.point_group = std::string(w[0]);
    }
    if (!j.basis_seen && x < j.table_end + 30 && contains(l, "Requested basis set is")) {
      j.basis_seen = true;
      j.basis = text_after(l, "Requested basis set is");
    }
    if (j.next_geo == 0 && (keys_ & kOrientationKey)) j.next_geo = x;
  }

  // The SCF of the reference geometry, up to the next orientation.
  void scf_line(Job& j, std::string_view l, long x) {
    if (j.correlated && l.find('=') != std::string_view::npos) {
      bool open = false;
      for (int t = 0; t < 3; ++t) open = open || (j.scf[t].line > 0 && j.corr[t].line == 0);
      if (open) {
        const std::string u = upper_case(l);
        if (u.find("TOTAL ENERGY") != std::string::npos && u.find(upper_case(j.method)) != std::string::npos)
          for (int t = 0; t < 3; ++t)
            if (j.scf[t].line > 0 && j.corr[t].line == 0) j.corr[t] = {x, value_after_equals(l)};
      }
    }
    if (j.unconverged == 0 && (keys_ & kScfFailedKey)) j.unconverged = x;
    char first = lead_;
    if (first >= '\n' && first <= '\r') {  // blanks that trim() keeps and first_word() passes over
      const auto w0 = first_word(l);
      first = w0.empty() ? 0 : w0[0];
    }
    if (first != 'T' && first != 'S') return;
    if (j.scf[0].line == 0 && final_basis_energy_line(l, "Total")) j.scf[0] = {x, value_after_equals(l)};
    if (j.scf[1].line == 0 && final_basis_energy_line(l, "SCF")) j.scf[1] = {x, value_after_equals(l)};
    if (j.scf[2].line == 0 && lead_ == 'T' && trim(l).rfind("Total energy =", 0) == 0)
      j.scf[2] = {x, value_after_equals(l)};
  }

  // What a job gives the species, or the fault that stops the read.
  // Before the table is resolved (`whole` false) only whether it stops the
  // read is told, as far as the rows' count and numbering tell it.
  void take_job(Species& sp, const Job& j, long vib, bool whole = true) const {
    if (j.geo == 0) fail(vib, "no Standard Nuclear Orientation in the job of the frequencies");
    if (j.table == Job::Broken) fail(j.table_end, "unreadable atom line in the Standard Nuclear Orientation");
    if (j.table != Job::Closed) fail(j.geo, "the Standard Nuclear Orientation table is not closed");
    if (j.rows.size() == 0) fail(j.geo, "no atoms in the Standard Nuclear Orientation");
    if (whole) {
      sp.atoms = j.atoms;
      sp.stoich = hill_formula(sp.atoms);
    }
    sp.point_group = j.point_group;
    sp.route = j.route;
    // The method upper-cased as Gaussian writes it; the basis as Q-Chem names it.
    const std::string basis = j.basis_seen ? j.basis : upper_case(j.rem_basis);
    if (!j.method.empty()) sp.level = upper_case(j.method) + (basis.empty() ? "" : "/" + basis);
    if (j.charge.kind == Charge::None) fail(j.geo, "no $molecule with charge and multiplicity in the input echo");
    if (j.charge.kind == Charge::Bad) fail(j.charge.line, "unreadable charge and multiplicity in $molecule");
    sp.charge = j.charge.charge;
    sp.mult = j.charge.mult;

    if (j.unconverged > 0) fail(j.unconverged, "SCF not converged at the reference geometry");
    // " Total energy in the final basis set = ...", which some 5.x jobs print
    // only as " SCF   energy in the final basis set = ..."; failing both, a line
    // "Total energy = ..." (a shorter SCF summary).
    int t = 0;
    while (t < 3 && j.scf[t].line == 0) ++t;
    if (t == 3) fail(j.geo, "no SCF energy (Total or SCF energy in the final basis set) for the reference geometry");
    sp.eelec = j.scf[t].value;
    if (!sp.eelec) fail(j.scf[t].line, "unreadable SCF energy");
    // A correlated method's total follows the SCF's.
    if (j.correlated) {
      const std::string want = upper_case(j.method);
      if (j.corr[t].line == 0) fail(j.scf[t].line, "no " + want + " total energy for the reference geometry");
      sp.eelec = j.corr[t].value;
      if (!sp.eelec) fail(j.corr[t].line, "unreadable " + want + " total energy");
    }
  }

  // A VIBRATIONAL ANALYSIS: what came before it in its job, and a fresh
  // reading of what follows.
  void start_frequencies(long x) {
    vib_ = x;
    vib_job_ = job_;
    vib_resolved_ = false;
    natom_ = 0;
    try {
      Species sp;
      take_job(sp, vib_job_, x, false);
      natom_ = vib_job_.rows.size();
    } catch (const InputError&) {
      // The job's fault stops the read: nothing after it is wanted.
    }
    thermo_ = kNever;
    fault_ = {0, ""};
    next_ = x;
    // Room for the whole analysis of a usual job (a block of three modes takes
    // about natom + 10 lines), so that an analysis a later one replaces is
    // never parsed; a longer one is read as its lines fill the room, half of
    // it at a time, which needs only the lines of one block.
    const long block = natom_ + 13;
    room_ = std::max(2 * block, std::min(block * (natom_ + 1), kWindowMost));
    held_.restart(x);
    freqs_.clear();
    imag_.clear();
    modes_.clear();
    modes_unread_.clear();
    imaginary_ = zpe_ = symmetry_ = axes_ = 0;
    imaginary_told_ = axes_done_ = thanks_ = false;
    imaginary_count_.reset();
    zpe_value_.reset();
    symmetry_value_.reset();
    moments_.clear();
  }

  // Whether a line without any of the keys sought on every line leaves
  // everything as it is but the lines held: most lines of an output. Those
  // that begin with '$', T or S (past blanks that trim() or first_word() pass
  // over), and every line of a $rem, a $molecule's first, a geometry table
  // and the lines under it, a correlated job's SCF or a thermochemistry, are
  // not.
  bool quiet(long x) const {
    if (lead_ == '$' || lead_ == 'T' || lead_ == 'S' || (lead_ >= '\n' && lead_ <= '\r') || molecule_open_)
      return false;
    if (vib_ > 0 && thermo_ != kNever && x < thermo_ + 200 && !thermochemistry_read(x)) return false;
    const Job& j = job_;
    if (j.geo == 0) return j.rem != 1;
    return j.table == Job::Broken || (j.table == Job::Closed && x >= j.table_end + 30 && !j.correlated);
  }

  bool holding() const { return vib_ > 0 && thermo_ == kNever && natom_ > 0 && fault_.first == 0; }

  void after_frequencies(std::string_view l, long x, const char* copy) {
    if (thermo_ == kNever) {
      if (keys_ & kThermoKey) {
        thermo_ = x;  // the modes before it are read when the analysis is the last one
      } else {
        hold(l, x, copy);
        return;
      }
    }
    if (x < thermo_ + 200) thermochemistry(l, x);
    if (keys_ & kThanksKey) thanks_ = true;
  }

  // A line of the vibrational analysis, before its thermochemistry.
  void hold(std::string_view l, long x, const char* copy) {
    if (natom_ > 0 && fault_.first == 0 && held_.size() >= room_) make_room(x);
    if (natom_ > 0 && fault_.first == 0) held_.add_copied(l, copy);
  }

  // Each mode line needs the natom + 11 lines after it: those of the older
  // half of the room are all held, and read. The rows need the atoms.
  [[gnu::noinline]] void make_room(long x) {
    resolve_vib_job();
    modes_until(x - room_ / 2);
    held_.drop_before(next_);
  }

  std::string_view held(long x) const { return held_[x]; }

  // Reads the mode lines before `end`; each needs the 11 lines after it and a
  // table of one row per atom, all before the thermochemistry.
  void modes_until(long end) {
    while (natom_ > 0 && fault_.first == 0 && next_ < end) mode_line();
  }

  // Frequencies and normal modes: blocks of up to three modes, "Frequency:"
  // values, then after an "X Y Z" header one row per atom, "C  dx dy dz  dx dy dz ...".
  void mode_line() {
    const long k = next_++;
    if (first_word(held(k)) != "Frequency:") return;
    const auto w = split_words(held(k));
    std::vector<double> block;
    for (std::size_t c = 1; c < w.size(); ++c) {
      std::string_view t = w[c];
      bool imaginary = false;
      if (!t.empty() && t.back() == 'i') {  // some builds print 123.45i
        imaginary = true;
        t.remove_suffix(1);
      }
      const auto f = parse_real(t);
      if (!f || *f == 0.0) {
        fault_ = {k, "unreadable frequency"};
        return;
      }
      block.push_back(imaginary ? -std::fabs(*f) : *f);
    }
    if (block.empty() || block.size() > 3) {
      fault_ = {k, "unreadable Frequency line"};
      return;
    }
    std::vector<NormalMode> modes;
    for (double f : block) {
      modes.push_back({f, {}});
      if (f < 0)
        imag_.push_back(-f);
      else
        freqs_.push_back(f);
    }
    long h = k + 1;
    for (; h < thermo_ && h < k + 12; ++h) {
      const auto hw = split_words(held(h));
      if (!hw.empty() && hw.size() == 3 * block.size() && hw[0] == "X" && hw[1] == "Y" && hw[2] == "Z") break;
    }
    // The run never needs the displacements: rows that cannot be read leave
    // no modes, and the check says why.
    const auto unread = [&](long line, const char* what) {
      if (modes_unread_.empty()) modes_unread_ = InputError(src_.file(), line, what).what();
    };
    if (h < thermo_ && h < k + 12) {
      if (h + natom_ >= thermo_) unread(h, "normal-mode table cut short");
      for (long r = 0; r < natom_ && modes_unread_.empty(); ++r) {
        const auto rw = split_words(held(h + 1 + r));
        bool ok = rw.size() == 1 + 3 * block.size() &&
                  atomic_number(rw[0]) == vib_job_.atoms[static_cast<std::size_t>(r)].atnum;
        for (std::size_t c = 0; ok && c < 3 * block.size(); ++c) {
          const auto v = parse_real(rw[1 + c]);
          if (v) modes[c / 3].disp.push_back(*v);
          ok = v.has_value();
        }
        if (!ok) unread(h + 1 + r, "unreadable normal-mode row");
      }
      if (modes_unread_.empty()) next_ = h + natom_ + 1;
    }
    for (auto& m : modes) modes_.push_back(std::move(m));
  }

  // Whether the thermochemistry has given all it is read for, by line x.
  bool thermochemistry_read(long x) const {
    return imaginary_ > 0 && zpe_ > 0 && symmetry_ > 0 && axes_ > 0 && (axes_done_ || x >= axes_ + 4);
  }

  // The 200 lines from STANDARD THERMODYNAMIC QUANTITIES on.
  void thermochemistry(std::string_view l, long x) {
    if (imaginary_ == 0 && contains(l, "Imaginary Frequencies")) {
      imaginary_ = x;
      const auto w = split_words(l);
      imaginary_told_ = w.size() >= 4;  // weighed against the modes once they are read
      if (imaginary_told_) imaginary_count_ = parse_int(w[3]);
    }
    if (zpe_ == 0 && contains(l, "Zero point vibrational energy:")) {
      zpe_ = x;
      const auto w = split_words(text_after(l, "Zero point vibrational energy:"));
      zpe_value_ = w.size() >= 2 && w[1] == "kcal/mol" ? parse_real(w[0]) : std::nullopt;
    }
    if (symmetry_ == 0 && contains(l, "Rotational Symmetry Number is")) {
      symmetry_ = x;
      const auto w = split_words(text_after(l, "Rotational Symmetry Number is"));
      symmetry_value_ = w.empty() ? std::nullopt : parse_int(w[0]);
    }
    // "Principal axes and moments of inertia in amu*Bohr^2:", the column numbers,
    // then "Eigenvalues --  390.81956  2631.73358  3022.55314".
    if (axes_ == 0) {
      if (contains(l, "moments of inertia")) axes_ = x;
    } else if (!axes_done_ && x < axes_ + 4) {
      const auto w = split_words(text_after(l, "Eigenvalues --"));
      if (w.size() == 3) {
        axes_done_ = true;
        constexpr double kBohr2 = 0.52917721092 * 0.52917721092;  // angstrom^2
        std::vector<double> m;
        for (auto word : w)
          if (const auto v = parse_real(word); v && *v >= 0) m.push_back(*v * kBohr2);
        if (m.size() == 3) moments_ = m;
      }
    }
  }

  // The atoms of the job of the frequencies, read once: a table that cannot
  // be read stops the read, and no mode is read.
  void resolve_vib_job() {
    if (vib_resolved_) return;
    vib_resolved_ = true;
    resolve_table(vib_job_);
    if (vib_job_.table == Job::Broken) natom_ = 0;
  }

  Species finish() {
    resolve_vib_job();
    if (thermo_ != kNever) modes_until(thermo_);
    if (fatal_ > 0) fail(fatal_, "Q-Chem fatal error");
    Species sp;
    sp.file = src_.file();
    sp.program = "Q-Chem";
    sp.version = version_for_.empty() ? version_banner_ : version_for_;
    if (vib_ == 0) fail(0, std::string(kNotFrequencyOutput) + " (or cut short): no VIBRATIONAL ANALYSIS");
    take_job(sp, vib_job_, vib_);
    if (thermo_ == kNever) fail(vib_, "no STANDARD THERMODYNAMIC QUANTITIES after the frequencies (truncated)");
    if (fault_.first > 0) fail(fault_.first, fault_.second);
    sp.freqs = freqs_;
    sp.imag = imag_;
    sp.modes = modes_;
    sp.modes_unread = modes_unread_;
    const std::size_t natom = sp.atoms.size();
    const std::size_t nvib = sp.freqs.size() + sp.imag.size();
    if (nvib + 6 != 3 * natom && nvib + 5 != 3 * natom)
      fail(thermo_, std::to_string(nvib) + " frequencies for " + std::to_string(natom) +
                        " atoms: the vibrational analysis is incomplete");
    if (!sp.modes_unread.empty() ||
        std::any_of(sp.modes.begin(), sp.modes.end(), [](const NormalMode& m) { return m.disp.empty(); }))
      sp.modes.clear();  // displacements that cannot be read, or a build that prints none

    if (imaginary_told_ && imaginary_count_ != static_cast<int>(sp.imag.size()))
      fail(imaginary_, "the count of imaginary frequencies differs from the frequencies read");
    if (zpe_ == 0) fail(thermo_, "no Zero point vibrational energy in the thermochemistry");
    if (!zpe_value_) fail(zpe_, "unreadable Zero point vibrational energy");
    sp.zpe = *zpe_value_ / kKcalPerHartree;
    if (symmetry_ > 0) {
      if (!symmetry_value_ || *symmetry_value_ < 1) fail(symmetry_, "unreadable rotational symmetry number");
      sp.symnum = *symmetry_value_;
    }
    sp.printed_moments = moments_;
    sp.ezpe = *sp.eelec + *sp.zpe;
    if (!thanks_) fail(0, "no 'Thank you very much for using Q-Chem' (the run failed or the file is truncated)");
    return sp;
  }

  OutputCursor src_;
  unsigned keys_ = 0;  // the keys the line now read holds
  char lead_ = 0;      // and its first character past the blanks
  std::string version_for_, version_banner_;
  long fatal_ = 0;
  Charge molecule_, before_molecule_;  // the last $molecule read, and the one before an open one
  bool molecule_open_ = false;         // a $molecule line whose first line is still to come
  Job job_;                            // the job now read

  // The last VIBRATIONAL ANALYSIS and what follows it.
  long vib_ = 0;
  Job vib_job_;                // its job as it stood there
  bool vib_resolved_ = false;  // its atoms read from its rows
  long natom_ = 0;             // its atoms; 0 when the job stops the read
  long thermo_ = kNever;
  HeldLines held_;                             // the lines after it not yet read
  long room_ = 0;                              // how many of them may be held
  long next_ = 0;                              // the next of them to read
  std::pair<long, const char*> fault_{0, ""};  // a mode line that stops the read
  std::vector<double> freqs_, imag_;
  std::vector<NormalMode> modes_;
  std::string modes_unread_;
  long imaginary_ = 0, zpe_ = 0, symmetry_ = 0, axes_ = 0;
  bool imaginary_told_ = false, axes_done_ = false, thanks_ = false;
  std::optional<int> imaginary_count_;  // the count the thermochemistry gives
  std::optional<double> zpe_value_;
  std::optional<int> symmetry_value_;
  std::vector<double> moments_;
};

}  // namespace

Species read_qchem(const std::string& file) { return QchemReader(file).read(); }

}  // namespace x2q
