#include "readers/read_molpro.hpp"

#include <algorithm>
#include <climits>
#include <cmath>
#include <cstdint>
#include <memory>
#include <optional>
#include <vector>

#include "chem/atomic_number.hpp"
#include "chem/hill_formula.hpp"
#include "diag/input_error.hpp"
#include "readers/key_sieve.hpp"
#include "readers/output_lines.hpp"
#include "readers/output_text.hpp"

namespace x2q {

namespace {

// Molpro's bohr (its "toang", CODATA 2010): the printed coordinates in both
// units agree with it to their ten digits.
constexpr double kBohrAngstrom = 0.52917721092;

// The first number after the key's colon, e.g. "Electronic Energy at 0 [K]:  -114.342934 [H]".
std::optional<double> number_after_colon(std::string_view line, std::string_view key) {
  const auto at = line.find(key);
  if (at == std::string_view::npos) return std::nullopt;
  const auto colon = line.find(':', at + key.size());
  if (colon == std::string_view::npos) return std::nullopt;
  const auto w = split_words(line.substr(colon + 1));
  return w.empty() ? std::nullopt : parse_real(w[0]);
}

// A row "k value" of a vibration list; nothing for any other line.
std::optional<double> list_row(std::string_view line, int k) {
  const auto w = split_words(line);
  if (w.size() != 2 || parse_int(w[0]) != k) return std::nullopt;
  return parse_real(w[1]);
}

// The marked energy of a program's result: "!RKS STATE 1.1 Energy  -382.05",
// "!CCSD(T) total energy  -114.34" (not a dipole moment or a basis setting).
std::optional<double> marked_energy(std::string_view line) {
  const auto t = trim(line);
  if (t.empty() || t[0] != '!') return std::nullopt;
  const std::string l = lower_case(t);
  if (l.find("energy") == std::string::npos || l.find('=') != std::string::npos) return std::nullopt;
  const auto w = split_words(t);
  return w.size() >= 3 ? parse_real(w.back()) : std::nullopt;
}

// Every key the reader looks for, one bit each (in the order of kKeys): a
// line that holds none, read while no table takes every line, is passed over
// after one scan. The longer keys that hold a shorter one ("PROGRAM *
// FREQUENCIES", "FREQUENCIES *", "Zero point energy:") are looked for only
// on the lines with the shorter one.
enum Key : std::uint64_t {
  kBanner = 1u << 0,
  kVersion = 1u << 1,
  kFrequencies = 1u << 2,
  kHessian = 1u << 3,
  kVibration = 1u << 4,
  kModesHeading = 1u << 5,
  kCoordinatesAfter = 1u << 6,
  kZeroPoint = 1u << 7,
  kSum = 1u << 8,
  kE0 = 1u << 9,
  kSymmetryFactor = 1u << 10,
  kPointGroupAfter = 1u << 11,
  kTerminated = 1u << 12,
  kReleased = 1u << 13,
  kElectrons = 1u << 14,
  kNelec = 1u << 15,
  kNuclearCharge = 1u << 16,
  kBasis = 1u << 17,
  kPointGroup = 1u << 18,
  kCoordinates = 1u << 19,
  kNormalModes = 1u << 20,
  kMarked = 1u << 21,
};
// Pivots the rows of the large tables (force constants, normal modes: "CX1
// 0.0012 ...", "Wavenumbers [cm-1]", "Intensities [km/mol]") lack.
const KeySieve kKeys({"PROGRAM SYSTEM MOLPRO",
                      " Version ",
                      "FREQUENCIES",
                      "PROGRAM * HESSIAN",
                      "Vibration",
                      "CALCULATION OF NORMAL MODES",
                      "Atomic Coordinates",
                      "Zero point energy",
                      "Electronic Energy + Zero-Point correction:",
                      "Electronic Energy at 0 [K]:",
                      "Rotational Symmetry factor",
                      "Point Group",
                      "Molpro calculation terminated",
                      "Variable memory released",
                      "NUMBER OF ELECTRONS:",
                      "NELEC=",
                      "NUCLEAR CHARGE:",
                      "SETTING BASIS",
                      "Point group",
                      "ATOMIC COORDINATES",
                      "Normal Modes",
                      "!"},
                     "FPVAMK=y!");

// Whether the line, past its blanks, may be a Kohn-Sham input line ("ks,b3lyp", "{rks,pbe}").
bool may_be_ks_input(std::string_view l) {
  std::size_t b = 0;
  while (b < l.size() && (l[b] == ' ' || l[b] == '\t')) ++b;
  return b < l.size() && std::string_view("kKrRuU{").find(l[b]) != std::string_view::npos;
}

// Blank-separated words of the line, counted up to `most`.
std::size_t words_up_to(std::string_view l, std::size_t most) {
  std::size_t n = 0;
  bool in_word = false;
  for (const char c : l) {
    const bool b = is_blank(c);
    if (!b && !in_word && ++n == most) return n;
    in_word = !b;
  }
  return n;
}

// Lines copied as read, with their numbers: a table kept unread until it
// turns out to be the one the species takes (most are replaced by a later
// job's), so that only that one is parsed.
class KeptLines {
 public:
  void add(std::string_view l, long number) {
    spans_.push_back({text_.size(), l.size(), number});
    text_.append(l);
  }
  std::size_t size() const { return spans_.size(); }
  std::string_view line(std::size_t k) const { return {text_.data() + spans_[k].at, spans_[k].size}; }
  long number(std::size_t k) const { return spans_[k].number; }
  std::size_t bytes() const { return text_.size(); }
  void reserve(std::size_t bytes, std::size_t lines) {
    text_.reserve(bytes);
    spans_.reserve(lines);
  }

 private:
  struct Span {
    std::size_t at, size;
    long number;
  };
  std::string text_;
  std::vector<Span> spans_;
};

// A stop of the read found on the way, raised at the end in the order the
// checks come in (line 0: none).
struct Fault {
  long line = 0;
  std::string what;
};

class GeometryRead;

// The normal modes that follow a geometry: from the first "Normal Modes" line
// at or after its heading, blocks of a column header, a "Wavenumbers [cm-1]"
// row, intensity rows, then one row per Cartesian coordinate ("CX1  0.00001
// ..."), up to the zero-point energy or the next frequency program. The
// blocks of the vibrations and of the imaginary ones count (not that of the
// low ones, the translations and rotations). `why` is set when the table
// cannot be read.
class ModesRead {
 public:
  explicit ModesRead(const GeometryRead& geometry) : geometry_(&geometry) {}

  bool started() const { return phase_ != Phase::Waiting; }
  // Whether every line matters (inside a block), not only the lines with a key.
  bool every_line() const { return phase_ == Phase::Block; }
  bool done() const { return phase_ == Phase::Done; }
  const std::string& why() const { return why_; }
  std::vector<NormalMode>& modes() { return modes_; }

  void feed(std::string_view l, long number) {
    switch (phase_) {
      case Phase::Waiting:
        if (!contains(l, "Normal Modes")) return;
        phase_ = Phase::Between;
        between(l);
        return;
      case Phase::Between:
        between(l);
        return;
      case Phase::Block:
        if (contains(l, "Normal Modes") || contains(l, "Zero point energy") || contains(l, "FREQUENCIES *")) {
          if (close_block()) between(l);
          return;
        }
        block_line(l, number);
        return;
      case Phase::Done:
        return;
    }
  }
  // The end of the file.
  void finish() {
    if (phase_ == Phase::Block) close_block();
    if (phase_ != Phase::Waiting) phase_ = Phase::Done;
  }

 private:
  enum class Phase { Waiting, Between, Block, Done };

  void between(std::string_view l) {
    if (contains(l, "Zero point energy") || contains(l, "FREQUENCIES *")) {
      phase_ = Phase::Done;
      return;
    }
    if (!contains(l, "Normal Modes") || contains(l, "low")) return;
    imaginary_ = contains(l, "imaginary");
    block_.clear();
    first_ = row_ = 0;
    phase_ = Phase::Block;
  }

  // The block's coordinate count; nothing when its geometry has no atoms to
  // give (then the read stops at the geometry, and the modes do not matter).
  std::optional<std::size_t> coordinates();

  void stop(std::string why) {
    why_ = std::move(why);
    phase_ = Phase::Done;
  }

  void block_line(std::string_view l, long number) {
    const auto w = split_words(l);
    if (w.empty()) return;
    if (w[0] == "Wavenumbers") {
      if (row_ != 0) {
        const auto n3 = coordinates();
        if (!n3) return stop("");
        if (row_ != *n3)
          return stop("line " + std::to_string(number) + ": a normal-mode block ends before its " +
                      std::to_string(*n3) + " coordinates");
      }
      first_ = block_.size();
      row_ = 0;
      for (std::size_t c = 2; c < w.size(); ++c) {
        const auto f = parse_real(w[c]);
        if (!f) return stop("line " + std::to_string(number) + ": unreadable wavenumber");
        block_.push_back({*f, {}});
      }
      return;
    }
    if (w[0] == "Intensities" || block_.empty()) return;
    // A coordinate row: element, X/Y/Z, atom number, then one value per column.
    const std::string_view label = w[0];
    const std::size_t axis = label.find_first_of("XYZ");
    const bool is_row = axis != std::string_view::npos && axis > 0 && axis + 1 < label.size() &&
                        parse_int(label.substr(axis + 1)).has_value();
    if (!is_row) return;  // a column header "1 Au 2 Bg ..."
    const auto n3 = coordinates();
    if (!n3) return stop("");
    if (w.size() != 1 + block_.size() - first_ || row_ >= *n3)
      return stop("line " + std::to_string(number) + ": a normal-mode row does not match its block");
    for (std::size_t c = 1; c < w.size(); ++c) {
      const auto d = parse_real(w[c]);
      if (!d) return stop("line " + std::to_string(number) + ": unreadable normal-mode component");
      block_[first_ + c - 1].disp.push_back(*d);
    }
    ++row_;
  }

  // Ends a block; false when it cannot be read.
  bool close_block() {
    if (!block_.empty()) {
      const auto n3 = coordinates();
      if (!n3) {
        stop("");
        return false;
      }
      for (const NormalMode& m : block_)
        if (m.disp.size() != *n3) {
          stop("a normal mode without its " + std::to_string(*n3) + " coordinates");
          return false;
        }
    }
    // The imaginary blocks' modes come first.
    for (NormalMode& m : block_) {
      if (imaginary_) m.freq = -std::fabs(m.freq);
      modes_.insert(imaginary_ ? modes_.begin() + static_cast<long>(imaginary_blocks_++) : modes_.end(), std::move(m));
    }
    block_.clear();
    phase_ = Phase::Between;
    return true;
  }

  const GeometryRead* geometry_;
  Phase phase_ = Phase::Waiting;
  std::string why_;
  std::vector<NormalMode> modes_;
  std::size_t imaginary_blocks_ = 0;  // modes of the imaginary blocks so far
  bool imaginary_ = false;            // the block's
  std::vector<NormalMode> block_;
  std::size_t first_ = 0;  // the block's first mode of the current columns
  std::size_t row_ = 0;    // coordinate rows of those columns so far
};

// The atoms under a coordinates heading ("ATOMIC COORDINATES" of the integral
// program, "Atomic Coordinates" of the normal-mode analysis; bohr): a column
// header, then one row per atom up to a blank line; and the normal modes
// that follow it.
class GeometryRead {
 public:
  explicit GeometryRead(long heading) : heading_(heading), modes_(*this) {}
  GeometryRead(const GeometryRead&) = delete;
  GeometryRead& operator=(const GeometryRead&) = delete;

  long heading() const { return heading_; }
  bool reading() const { return reading_; }
  const Fault& fault() const { return fault_; }
  const std::vector<Atom>& atoms() const { return atoms_; }
  // Whether the geometry can be the species' (read, with atoms).
  bool usable() const { return !reading_ && fault_.line == 0 && !atoms_.empty(); }
  ModesRead& modes() { return modes_; }

  // A line after the heading.
  void feed(std::string_view l, long number) {
    const auto w = split_words(l);
    if (w.empty()) {
      if (rows_) reading_ = false;
      return;
    }
    if (!rows_ && (w[0] == "NR" || w[0] == "Nr")) return;  // "NR  ATOM  CHARGE  X  Y  Z"
    const auto k = w.size() == 6 ? parse_int(w[0]) : std::nullopt;
    const auto x = w.size() == 6 ? parse_real(w[3]) : std::nullopt;
    const auto y = w.size() == 6 ? parse_real(w[4]) : std::nullopt;
    const auto z = w.size() == 6 ? parse_real(w[5]) : std::nullopt;
    Atom a;
    a.atnum = w.size() == 6 ? element_of_label(w[1]) : 0;
    if (!k || *k != static_cast<int>(atoms_.size()) + 1 || !x || !y || !z || a.atnum == 0)
      return stop({number, "unreadable atom line in the atomic coordinates"});
    a.x = *x * kBohrAngstrom;
    a.y = *y * kBohrAngstrom;
    a.z = *z * kBohrAngstrom;
    atoms_.push_back(a);
    rows_ = true;
    if (atoms_.size() > 10000) stop({number, "too many atoms in the atomic coordinates"});
  }
  void finish() {
    reading_ = false;
    if (fault_.line == 0) modes_.finish();
  }

 private:
  void stop(Fault f) {
    fault_ = std::move(f);
    reading_ = false;
  }

  long heading_;
  bool reading_ = true;
  bool rows_ = false;
  Fault fault_;
  std::vector<Atom> atoms_;
  ModesRead modes_;
};

std::optional<std::size_t> ModesRead::coordinates() {
  if (!geometry_->usable()) return std::nullopt;
  return 3 * geometry_->atoms().size();
}

// A vibration list ("Vibration Wavenumber", "Low Vibration ...", "Imaginary
// Vibration ..."): past the lines up to its "Nr [1/cm]" header, rows "k value".
class ListRead {
 public:
  ListRead(bool low, bool imaginary) : low_(low), imaginary_(imaginary) {}

  bool reading() const { return phase_ != Phase::Done; }
  const std::vector<double>& freqs() const { return freqs_; }
  const std::vector<double>& imag() const { return imag_; }

  void feed(std::string_view l) {
    if (phase_ == Phase::Header) {
      const auto w = split_words(l);
      if (w.size() != 2) return;
      phase_ = Phase::Rows;
      if (w[0] == "Nr") return;
    }
    const auto f = list_row(l, k_);
    if (!f) {
      phase_ = Phase::Done;
      return;
    }
    ++k_;
    if (low_) return;  // the translations and rotations
    if (imaginary_)
      imag_.push_back(std::fabs(*f));
    else if (*f < 0)
      imag_.push_back(-*f);
    else
      freqs_.push_back(*f);
  }

 private:
  enum class Phase { Header, Rows, Done };
  bool low_, imaginary_;
  Phase phase_ = Phase::Header;
  int k_ = 1;
  std::vector<double> freqs_, imag_;
};

// The lines the normal modes read from a "Normal Modes" line take, kept as
// they come: as ModesRead goes through its phases, but without reading a
// number (it may stop sooner, never later). Between blocks only the lines
// with its keys do anything; inside one, every line but a blank one.
class ModesKept {
 public:
  bool done() const { return phase_ == Phase::Done; }
  bool every_line() const { return phase_ == Phase::Block; }
  const KeptLines& lines() const { return lines_; }
  long last_number() const { return lines_.size() == 0 ? 0 : lines_.number(lines_.size() - 1); }
  KeptLines& storage() { return lines_; }

  // A line without keys inside a block.
  void row(std::string_view l, long number) {
    if (!is_blank_line(l)) lines_.add(l, number);
  }
  void feed(std::string_view l, long number, std::uint64_t keys) {
    if (phase_ == Phase::Done) return;
    const bool ends = (keys & kZeroPoint) || ((keys & kFrequencies) && contains(l, "FREQUENCIES *"));
    const bool heading = keys & kNormalModes;
    if (!ends && !heading) {
      if (phase_ == Phase::Block) row(l, number);
      return;
    }
    lines_.add(l, number);
    phase_ = ends ? Phase::Done : heading && !contains(l, "low") ? Phase::Block : Phase::Between;
  }

 private:
  enum class Phase { Between, Block, Done };
  Phase phase_ = Phase::Between;
  KeptLines lines_;
};

// A coordinates heading and the lines its table and its normal modes take,
// kept unread: the geometry's rows as GeometryRead takes them (blank lines
// and column headers before them pass, a blank line after them ends the
// table; it may stop sooner, at a row it cannot read), and from the first
// "Normal Modes" line at or after the heading, the modes' lines, shared with
// the other geometries waiting for the same modes. Read when asked, as the
// lines came.
class GeometryKept {
 public:
  explicit GeometryKept(long heading) : heading_(heading) {}

  bool reading() const { return reading_; }
  bool waiting() const { return !modes_; }  // for its "Normal Modes" line

  // A line after the heading; false when it ends the table.
  bool feed(std::string_view l, long number) {
    const std::string_view w = first_word(l);
    if (w.empty()) {
      if (!rows_) return true;
      lines_.add(l, number);
      return reading_ = false;
    }
    if (!rows_ && (w == "NR" || w == "Nr")) return true;  // "NR  ATOM  CHARGE  X  Y  Z"
    lines_.add(l, number);
    rows_ = true;
    // By a line that is no row of six words, or the row past the atom limit, the read has stopped.
    if (words_up_to(l, 7) != 6 || lines_.size() >= kMostRows) reading_ = false;
    return reading_;
  }
  // The modes, from line `from` of `modes` (a "Normal Modes" line).
  void attach(std::shared_ptr<const ModesKept> modes, std::size_t from) {
    modes_ = std::move(modes);
    modes_from_ = from;
  }

  // The geometry and its modes, read from the kept lines in the file's order
  // (each line to the table first, then to the modes), as at the end of the file.
  GeometryRead& read() {
    if (read_) return *read_;
    read_ = std::make_unique<GeometryRead>(heading_);
    GeometryRead& g = *read_;
    const KeptLines* m = modes_ ? &modes_->lines() : nullptr;
    const std::size_t na = lines_.size(), nb = m ? m->size() : 0;
    for (std::size_t a = 0, b = modes_from_; a < na || b < nb;) {
      const long la = a < na ? lines_.number(a) : LONG_MAX;
      const long lb = b < nb ? m->number(b) : LONG_MAX;
      if (la <= lb) {
        if (g.reading()) g.feed(lines_.line(a), la);
        ++a;
      }
      if (lb <= la) {
        if (g.fault().line == 0) g.modes().feed(m->line(b), lb);
        ++b;
      }
    }
    g.finish();
    return g;
  }

 private:
  static constexpr std::size_t kMostRows = 10001;  // GeometryRead's atom limit and one
  long heading_;
  bool reading_ = true;
  bool rows_ = false;  // a line past the headers came
  KeptLines lines_;
  std::shared_ptr<const ModesKept> modes_;
  std::size_t modes_from_ = 0;
  std::unique_ptr<GeometryRead> read_;
};

// A vibration list's heading and the lines ListRead takes, kept unread: the
// two-word lines from the first one on (it may stop sooner).
class ListKept {
 public:
  ListKept(std::string_view heading, long number)
      : number_(number), low_(contains(heading, "Low")), imaginary_(contains(heading, "Imaginary")) {}

  long number() const { return number_; }
  bool reading() const { return reading_; }

  // A line after the heading; false when it ends the list.
  bool feed(std::string_view l, long number) {
    if (words_up_to(l, 3) == 2) {
      lines_.add(l, number);
      return true;
    }
    if (lines_.size() != 0) reading_ = false;
    return reading_;
  }

  ListRead read() const {
    ListRead r(low_, imaginary_);
    for (std::size_t k = 0; k < lines_.size() && r.reading(); ++k) r.feed(lines_.line(k));
    return r;
  }

 private:
  long number_;
  bool low_, imaginary_;
  bool reading_ = true;
  KeptLines lines_;
};

// What the lines before a place printed last: the results of the calculation
// that ends there.
struct Before {
  std::optional<double> energy;  // the last marked one
  long electrons_line = 0;       // "NUMBER OF ELECTRONS" or "NELEC= ... MS2="
  std::optional<int> nelec, ms2;
  bool electrons_bad = false;
  const char* electrons_what = "";
  std::optional<int> nuclear_charge;
  std::string basis;  // after "SETTING BASIS ="
  std::string point_group;
  std::shared_ptr<GeometryKept> geometry;  // the last "ATOMIC COORDINATES"
};

// A value from the first line with its key after the vibration lists.
struct Found {
  long line = 0;
  std::optional<double> value;
};

// The frequency calculation of a vibration list, as the last one of the file
// would be read: where its frequency program starts and what came before the
// Hessian, its lists, and what follows.
struct Calculation {
  long list = 0;  // the vibration list's heading
  std::string list_text;
  long start = 0;  // the frequency program's first line
  std::string start_text;
  Before before;  // as the Hessian program (or the frequency program) starts
  std::vector<std::shared_ptr<ListKept>> lists;
  long modes_heading = 0;  // "CALCULATION OF NORMAL MODES"
  std::string modes_heading_text;
  std::shared_ptr<GeometryKept> coords_after_list, coords_after_heading;  // "Atomic Coordinates"
  Found zpe, sum, e0, symmetry_factor;
  bool point_group_found = false;
  std::string point_group;
  bool terminated = false;
};

class MolproReader {
 public:
  explicit MolproReader(const std::string& file) : src_(file) {
    sp_.file = file;
    sp_.program = "Molpro";
  }

  Species read() {
    while (src_.next()) {
      const std::string_view l = src_.line();
      const std::uint64_t keys = kKeys.keys_in(l);
      const bool ks = ks_line_ == 0 && may_be_ks_input(l);
      if (keys == 0 && !ks) {
        if (!busy_) continue;
        // Inside a block of normal modes, with no other table open: the line is the block's.
        if (tables_ == 0) {
          modes_->row(l, src_.number());
          continue;
        }
      }
      step(l, keys, ks);
    }
    return finish();
  }

 private:
  [[noreturn]] void fail(long line, const std::string& what) const { throw InputError(src_.file(), line, what); }
  [[noreturn]] void fail(const Fault& f) const { fail(f.line, f.what); }

  void step(std::string_view l, std::uint64_t keys, bool ks) {
    const long i = src_.number();
    // The tables under way take their lines first (the geometry before its modes).
    bool ended = false;
    for (auto& g : geometries_)
      if (g->reading()) ended |= !g->feed(l, i);
    if (modes_) modes_->feed(l, i, keys);
    if (keys & kNormalModes)
      for (auto& g : geometries_)
        if (g->waiting()) attach(*g, l, i, keys);
    for (auto& li : lists_)
      if (li->reading()) ended |= !li->feed(l, i);
    new_geometry_.reset();
    if (keys) this->keys(l, i, keys);
    if (ks) ks_input(l, i);
    if (keys || ended) tidy();
  }

  void keys(std::string_view l, long i, std::uint64_t k) {
    if (banner_ == 0 && (k & kBanner)) banner_ = i;
    // " Version 2015.1 linked Aug 10 2018" under the banner.
    if (banner_ != 0 && !version_seen_ && i < banner_ + 6 && (k & kVersion)) {
      version_seen_ = true;
      const auto w = split_words(text_after(l, "Version"));
      if (!w.empty()) sp_.version = std::string(w[0]);
    }
    any_frequencies_ = any_frequencies_ || (k & kFrequencies);
    const bool hessian = k & kHessian;
    any_hessian_ = any_hessian_ || hessian;

    const bool heading = (k & kVibration) && contains(l, "Wavenumber");
    const bool modes = k & kModesHeading;
    const bool program = (k & kFrequencies) &&
                         (contains(l, "PROGRAM * FREQUENCIES") || contains(l, "FREQUENCIES * CALCULATION OF HARMONIC"));

    // A vibration list: the last one of the file is the calculation read.
    if (heading) {
      calc_ = std::make_unique<Calculation>();
      Calculation& c = *calc_;
      c.list = i;
      c.list_text = std::string(l);
      if (program_ != 0) {
        c.start = program_;
        c.start_text = program_text_;
        c.before = program_before_;
      } else {
        c.start = i;
        c.start_text = c.list_text;
        c.before = job_before();
      }
      for (const auto& li : segment_lists_)
        if (li->number() >= c.start) c.lists.push_back(li);
    }
    if (calc_) after_list(l, i, modes, k);

    // Where the frequency program begins: its first line after the previous
    // normal-mode analysis.
    if (modes) {
      program_ = 0;
      segment_lists_.clear();
    }
    if (program && program_ == 0) {
      program_ = i;
      program_text_ = std::string(l);
      program_before_ = job_before();
      segment_lists_.clear();  // the lists before it are not its own
    }
    if (heading) {
      auto li = std::make_shared<ListKept>(l, i);
      if (program_ == 0) segment_lists_.clear();
      segment_lists_.push_back(li);
      calc_->lists.push_back(li);
      lists_.push_back(li);
    }

    // What the lines so far printed last.
    if (hessian) {
      hessian_before_ = now_;
      hessian_ = i;
    }
    if (modes) modes_line_ = i;
    remember(l, i, k);
  }

  // The results before the calculation whose Hessian it is, for a frequency
  // program starting at the current line: those before the Hessian program
  // when one ran since the last normal-mode analysis.
  const Before& job_before() const { return hessian_ != 0 && hessian_ >= modes_line_ ? hessian_before_ : now_; }

  void after_list(std::string_view l, long i, bool modes, std::uint64_t k) {
    Calculation& c = *calc_;
    if (c.modes_heading == 0 && modes) {
      c.modes_heading = i;
      c.modes_heading_text = std::string(l);
    }
    if (k & kCoordinatesAfter) {
      auto g = geometry_here(l, i, k);
      if (!c.coords_after_list) c.coords_after_list = g;
      if (c.modes_heading != 0 && !c.coords_after_heading) c.coords_after_heading = g;
    }
    if (c.zpe.line == 0 && (k & kZeroPoint) && contains(l, "Zero point energy:")) c.zpe = {i, number_before(l, "[H]")};
    if (c.sum.line == 0 && (k & kSum)) c.sum = {i, number_after_colon(l, "Zero-Point correction")};
    if (c.e0.line == 0 && (k & kE0)) c.e0 = {i, number_after_colon(l, "at 0 [K]")};
    if (c.symmetry_factor.line == 0 && (k & kSymmetryFactor)) {
      const auto w = split_words(text_after(l, "factor"));
      c.symmetry_factor = {i, w.empty() ? std::nullopt : parse_real(w[0])};
    }
    if (!c.point_group_found && (k & kPointGroupAfter)) {
      c.point_group_found = true;
      const auto w = split_words(text_after(l, "Point Group"));
      if (!w.empty()) c.point_group = std::string(w[0]);
    }
    if (k & (kTerminated | kReleased)) c.terminated = true;
  }

  void remember(std::string_view l, long i, std::uint64_t k) {
    if (k & kMarked)
      if (const auto e = marked_energy(l)) now_.energy = e;
    if (k & kElectrons) {
      // "NUMBER OF ELECTRONS: 35+ 35-" (to 2015).
      std::optional<int> alpha, beta;
      for (auto word : split_words(text_after(l, "NUMBER OF ELECTRONS:"))) {
        if (word.size() < 2) continue;
        if (word.back() == '+' && !alpha) alpha = parse_int(word.substr(0, word.size() - 1));
        if (word.back() == '-' && !beta) beta = parse_int(word.substr(0, word.size() - 1));
      }
      now_.electrons_line = i;
      now_.electrons_bad = !alpha || !beta || *alpha < *beta;
      now_.electrons_what = "unreadable number of electrons";
      if (!now_.electrons_bad) {
        now_.nelec = *alpha + *beta;
        now_.ms2 = *alpha - *beta;
      }
    } else if ((k & kNelec) && contains(l, "MS2=")) {
      // "NELEC= 9 SYM=1 MS2= 1" (later).
      now_.electrons_line = i;
      now_.nelec = integer_after(l, "NELEC=");
      now_.ms2 = integer_after(l, "MS2=");
      now_.electrons_bad = !now_.nelec || !now_.ms2 || *now_.ms2 < 0;
      now_.electrons_what = "unreadable NELEC and MS2";
    }
    if (k & kNuclearCharge) now_.nuclear_charge = integer_after(l, "NUCLEAR CHARGE:");
    if (k & kBasis) now_.basis = std::string(text_after(l, "="));
    if (k & kPointGroup) {
      const auto w = split_words(text_after(l, "Point group"));
      now_.point_group = w.empty() ? std::string() : std::string(w[0]);
    }
    if (k & kCoordinates) now_.geometry = geometry_here(l, i, k);
  }

  // A Kohn-Sham input line "ks,b3lyp" names the functional of a "KS" method.
  void ks_input(std::string_view l, long i) {
    const std::string low = lower_case(trim(l));
    for (const char* ks : {"ks,", "rks,", "uks,", "{ks,", "{rks,", "{uks,"})
      if (low.rfind(ks, 0) == 0) {
        const std::string rest = low.substr(std::string(ks).size());
        const std::string f = rest.substr(0, rest.find_first_of(",;} "));
        if (!f.empty()) {
          ks_line_ = i;
          ks_functional_ = f;
        }
      }
  }

  // The geometry under a heading on the current line, one for the line.
  std::shared_ptr<GeometryKept> geometry_here(std::string_view l, long i, std::uint64_t k) {
    if (!new_geometry_) {
      new_geometry_ = std::make_shared<GeometryKept>(i);
      if (k & kNormalModes) attach(*new_geometry_, l, i, k);  // its modes may start on its heading
      geometries_.push_back(new_geometry_);
    }
    return new_geometry_;
  }

  // A geometry's modes start on the current line, a "Normal Modes" one: in
  // the modes kept under way, or in new ones from here.
  void attach(GeometryKept& g, std::string_view l, long i, std::uint64_t k) {
    if (!modes_ || modes_->last_number() != i) {
      modes_ = std::make_shared<ModesKept>();
      modes_->storage().reserve(modes_bytes_, modes_lines_);
      modes_->feed(l, i, k);
    }
    g.attach(modes_, modes_->lines().size() - 1);
  }

  // Drops the tables no one waits for, and notes whether any takes every line.
  void tidy() {
    std::erase_if(geometries_, [](const auto& g) { return g.use_count() == 1 || (!g->reading() && !g->waiting()); });
    std::erase_if(lists_, [](const auto& li) { return li.use_count() == 1 || !li->reading(); });
    if (modes_ && (modes_->done() || modes_.use_count() == 1)) {
      // The next modes are likely as long.
      modes_bytes_ = modes_->lines().bytes();
      modes_lines_ = modes_->lines().size();
      modes_.reset();
    }
    tables_ = lists_.size() + static_cast<std::size_t>(std::count_if(geometries_.begin(), geometries_.end(),
                                                                     [](const auto& g) { return g->reading(); }));
    busy_ = tables_ != 0 || (modes_ && modes_->every_line());
  }

  Species finish();

  OutputCursor src_;
  Species sp_;
  bool busy_ = false;       // some table takes every line
  std::size_t tables_ = 0;  // geometries and lists taking every line
  long banner_ = 0;
  bool version_seen_ = false;
  bool any_frequencies_ = false, any_hessian_ = false;
  long ks_line_ = 0;
  std::string ks_functional_;

  Before now_;             // as of the current line
  long hessian_ = 0;       // the last "PROGRAM * HESSIAN"
  Before hessian_before_;  // as it started
  long modes_line_ = 0;    // the last "CALCULATION OF NORMAL MODES"
  // The first frequency program's line since then, and the lists since.
  long program_ = 0;
  std::string program_text_;
  Before program_before_;
  std::vector<std::shared_ptr<ListKept>> segment_lists_;

  std::unique_ptr<Calculation> calc_;                      // of the last vibration list so far
  std::vector<std::shared_ptr<GeometryKept>> geometries_;  // reading, or waiting for their modes
  std::vector<std::shared_ptr<ListKept>> lists_;
  std::shared_ptr<ModesKept> modes_;  // normal modes under way
  std::size_t modes_bytes_ = 0, modes_lines_ = 0;
  std::shared_ptr<GeometryKept> new_geometry_;  // a heading on the current line
};

Species MolproReader::finish() {
  if (!calc_) {
    if (!any_frequencies_ && !any_hessian_)
      fail(0, "not a frequency calculation: no frequency program ran (a single point or an optimisation)");
    fail(0, "no vibration list (Vibration Wavenumber) after the frequency program: cut short");
  }
  Calculation& c = *calc_;
  Before& b = c.before;

  // The geometry of the normal modes: "Atomic Coordinates" (bohr) after the
  // lists; failing that the last integral program's "ATOMIC COORDINATES".
  std::shared_ptr<GeometryKept> kept = c.modes_heading != 0 ? c.coords_after_heading : c.coords_after_list;
  if (!kept) kept = b.geometry;
  if (!kept) fail(c.list, "no atomic coordinates for the frequencies");
  GeometryRead* const geo = &kept->read();
  if (geo->fault().line != 0) fail(geo->fault());
  if (geo->atoms().empty()) fail(geo->heading(), "no atoms in the atomic coordinates");
  sp_.atoms = geo->atoms();
  sp_.stoich = hill_formula(sp_.atoms);
  const std::size_t natom = sp_.atoms.size();

  // The vibration lists of this calculation.
  for (const auto& kept_list : c.lists) {
    const ListRead li = kept_list->read();
    sp_.freqs.insert(sp_.freqs.end(), li.freqs().begin(), li.freqs().end());
    sp_.imag.insert(sp_.imag.end(), li.imag().begin(), li.imag().end());
  }
  const std::size_t nvib = sp_.freqs.size() + sp_.imag.size();
  if (natom < 2 || (nvib + 6 != 3 * natom && nvib + 5 != 3 * natom))
    fail(c.list, std::to_string(nvib) + " vibrations for " + std::to_string(natom) +
                     " atoms: the vibration lists are incomplete");

  // The normal modes, as far as they can be read; a mode printed with a
  // negative wavenumber, or with the magnitude of an imaginary one where no
  // block of its own holds them, is imaginary.
  if (ModesRead& read = geo->modes(); read.started()) {
    std::string why = read.why();
    std::vector<NormalMode>& modes = read.modes();
    if (why.empty() && modes.size() != nvib)
      why = "the normal modes are not the " + std::to_string(nvib) + " vibrations";
    if (!why.empty()) {
      sp_.modes_unread = "'" + sp_.file + "' " + why;
    } else {
      std::vector<double> imag = sp_.imag;  // not yet matched to a mode
      const auto near = [](double x, double y) { return std::fabs(x - y) < 0.005; };
      for (NormalMode& m : modes) {
        const auto it = std::find_if(imag.begin(), imag.end(), [&](double v) { return near(v, std::fabs(m.freq)); });
        const bool real = std::any_of(sp_.freqs.begin(), sp_.freqs.end(), [&](double v) { return near(v, m.freq); });
        if (m.freq < 0 || (it != imag.end() && !real)) {
          m.freq = -std::fabs(m.freq);
          if (it != imag.end()) imag.erase(it);
        }
      }
      sp_.modes = std::move(modes);
    }
  }

  // The energy of the method whose Hessian it is: the last marked result
  // before the Hessian program.
  if (!b.energy) fail(c.start, "no marked (!) energy before the frequencies");
  sp_.eelec = b.energy;

  // Multiplicity and charge of that calculation: "NUMBER OF ELECTRONS: 35+ 35-"
  // (to 2015), "NELEC= 9 SYM=1 MS2= 1" (later), and the nuclear charge.
  if (b.electrons_line == 0)
    fail(c.start, "no number of electrons (NUMBER OF ELECTRONS, or NELEC and MS2) before the frequencies");
  if (b.electrons_bad) fail(b.electrons_line, b.electrons_what);
  sp_.mult = *b.ms2 + 1;
  if (b.nuclear_charge) sp_.charge = *b.nuclear_charge - *b.nelec;

  // Level of theory: the method the frequencies are for ("... FOR CCSD(T)";
  // a Kohn-Sham one by its functional, "ks,b3lyp" in the input) and the basis.
  {
    std::string method(text_after(c.start_text, " FOR "));
    if (method.empty())
      method = std::string(text_after(c.modes_heading != 0 ? c.modes_heading_text : c.list_text, " FOR "));
    if (method.find("KS") != std::string::npos && ks_line_ != 0 && ks_line_ < geo->heading()) method = ks_functional_;
    if (!method.empty()) sp_.level = upper_case(method) + (b.basis.empty() ? "" : "/" + b.basis);
  }

  // Zero-point energy: "Zero point energy:  0.17746077 [H]", or the
  // thermochemistry's E+ZPE less its electronic energy at 0 K.
  if (c.zpe.line != 0) {
    sp_.zpe = c.zpe.value;
    if (!sp_.zpe) fail(c.zpe.line, "unreadable zero-point energy");
  }
  if (c.sum.line != 0 && !c.sum.value) fail(c.sum.line, "unreadable Electronic Energy + Zero-Point correction");
  if (c.e0.line != 0) {
    if (!c.e0.value) fail(c.e0.line, "unreadable Electronic Energy at 0 [K]");
    // The thermochemistry's energy, to its six decimals, is the one it paired.
    if (std::fabs(*c.e0.value - *sp_.eelec) > 6e-7) sp_.eelec = *c.e0.value;
  }
  if (!sp_.zpe && c.sum.value && c.e0.value) sp_.zpe = *c.sum.value - *c.e0.value;
  if (!sp_.zpe) fail(c.list, "no zero-point energy after the frequencies: cut short");
  sp_.ezpe = c.sum.value ? *c.sum.value : *sp_.eelec + *sp_.zpe;

  // The thermochemistry's point group and symmetry factor, else the integral
  // program's point group.
  if (c.symmetry_factor.line != 0) {
    const auto& s = c.symmetry_factor.value;
    if (!s || *s < 1 || *s != std::floor(*s) || *s > 1000)
      fail(c.symmetry_factor.line, "unreadable rotational symmetry factor");
    sp_.symnum = static_cast<int>(*s);
  }
  if (c.point_group_found) {
    if (!c.point_group.empty()) sp_.point_group = c.point_group;
  } else if (!b.point_group.empty()) {
    sp_.point_group = b.point_group;
  }

  if (!c.terminated) fail(0, "ends before Molpro's closing line (Variable memory released): cut short");
  return sp_;
}

}  // namespace

Species read_molpro(const std::string& file) { return MolproReader(file).read(); }

}  // namespace x2q
