#include "readers/read_orca.hpp"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <span>
#include <stdexcept>
#include <utility>

#include "chem/atomic_number.hpp"
#include "chem/hill_formula.hpp"
#include "diag/input_error.hpp"
#include "readers/key_sieve.hpp"
#include "readers/output_lines.hpp"
#include "readers/output_text.hpp"

namespace x2q {

namespace {

// The number after the last "...." or "..." of a settings or summary line,
// e.g. " Multiplicity           Mult            ....    1".
std::optional<double> value_after_dots(std::string_view line) {
  const auto at = line.rfind("...");
  if (at == std::string_view::npos) return std::nullopt;
  const auto w = split_words(line.substr(at + 3));
  if (w.empty()) return std::nullopt;
  std::string_view first = w[0];
  while (!first.empty() && first.front() == '.') first.remove_prefix(1);
  return parse_real(first);
}

// What output_text takes for a blank (split_words, first_word).
// The rows read here are shorter than eight words; the count tells a longer line apart.
using Words = FirstWords<8>;

// Whether a line may hold one of a few keys, told from a handful of its bytes:
// the four at every eleventh place, looked up in a table of the four-byte
// pieces such a place can meet inside a part of a key. Any fourteen bytes of a
// key hold such a place wherever the key stands, so a line that holds a key
// always passes; a few others do too (a piece alike, or a table bit shared),
// and the exact search that follows tells them apart. Most lines hold no key,
// and this costs them less than any search for the keys.
class KeyProbe {
 public:
  static constexpr std::size_t kStride = 11, kPiece = 4, kSpan = kStride + kPiece - 1;

  // For each key a part of it, at least kSpan long, that few other lines hold.
  explicit KeyProbe(std::span<const std::pair<std::string_view, std::string_view>> key_parts) {
    for (const auto& [key, part] : key_parts) {
      if (part.size() < kSpan || key.find(part) == std::string_view::npos)
        throw std::logic_error("'" + std::string(part) + "' is no part of '" + std::string(key) + "' to probe for");
      for (std::size_t at = 0; at < kStride; ++at) {
        const std::uint32_t b = slot(part.data() + at);
        table_[b >> 6] |= std::uint64_t{1} << (b & 63);
      }
    }
  }

  bool may_hold(std::string_view line) const {
    if (line.size() < kSpan) return false;
    for (std::size_t at = 0; at + kPiece <= line.size(); at += kStride) {
      const std::uint32_t b = slot(line.data() + at);
      if ((table_[b >> 6] >> (b & 63)) & 1) return true;
    }
    return false;
  }

 private:
  static constexpr int kBits = 16;  // the table: 8 KiB
  static std::uint32_t slot(const char* p) {
    std::uint32_t x = 0;
    std::memcpy(&x, p, kPiece);
    return (x * 0x9E3779B1u) >> (32 - kBits);
  }
  std::array<std::uint64_t, (std::size_t{1} << kBits) / 64> table_{};
};

// Keywords of the "!" lines that set the job or the numerics, not the level of
// theory; what is left after them and the basis names the method.
bool is_job_keyword(const std::string& k) {
  static const char* const kJob[] = {
      "freq",        "numfreq",      "anfreq",     "opt",          "copt",        "zopt",       "gdiis-opt",
      "tightopt",    "verytightopt", "looseopt",   "optts",        "scants",      "irc",        "neb",
      "neb-ts",      "engrad",       "numgrad",    "sp",           "rks",         "uks",        "roks",
      "rhf",         "uhf",          "rohf",       "usesym",       "nousesym",    "ri",         "rijcosx",
      "rijk",        "rijonx",       "nori",       "nocosx",       "cosx",        "tightscf",   "verytightscf",
      "extremescf",  "normalscf",    "loosescf",   "sloppyscf",    "strongscf",   "slowconv",   "veryslowconv",
      "kdiis",       "diis",         "soscf",      "nososcf",      "trah",        "notrah",     "moread",
      "noautostart", "autoaux",      "miniprint",  "smallprint",   "normalprint", "largeprint", "printbasis",
      "printmos",    "nopop",        "xyzfile",    "pdbfile",      "d2",          "d3",         "d3bj",
      "d3zero",      "d4",           "gcp",        "defgrid1",     "defgrid2",    "defgrid3",   "grid1",
      "grid2",       "grid3",        "grid4",      "grid5",        "grid6",       "grid7",      "finalgrid1",
      "finalgrid2",  "finalgrid3",   "finalgrid4", "finalgrid5",   "finalgrid6",  "finalgrid7", "nofinalgrid",
      "hirshfeld",   "chelpg",       "mulliken",   "loewdin",      "nbo",         "uno",        "uco",
      "allpop",      "keepdens",     "frozencore", "nofrozencore", "conv",        "direct",     "semidirect",
      "pmodel",      "hueckel",      "hcore",      "pal2",         "pal3",        "pal4",       "pal5",
      "pal6",        "pal7",         "pal8",       "pal16",        "pal32",       "pal64"};
  for (const char* j : kJob)
    if (k == j) return true;
  // Auxiliary basis sets ("def2/J", "cc-pVTZ/C") and solvent models with arguments.
  return k.find('/') != std::string::npos || k.rfind("cpcm", 0) == 0 || k.rfind("smd", 0) == 0 ||
         k.rfind("alpb", 0) == 0 || k.rfind("pal", 0) == 0;
}

// A line's number and the value read from it (0: no such line).
struct Numbered {
  long line = 0;
  std::optional<double> value;
};

// A reason to refuse the file, kept until the end of the pass: which one is
// reported depends on what comes later.
struct Fault {
  long line = 0;  // 0: the file as a whole
  std::string what;
};

// What the lines read so far say about the calculation at their end: the last
// geometry and its reference energy.
struct Reference {
  long geo = 0;        // the last "CARTESIAN COORDINATES (ANGSTROEM)" heading
  long rows_from = 0;  // its first row (a dashed line lies between)
  bool rows_open = false;
  std::vector<Atom> atoms;
  std::optional<Fault> atoms_fault;
  long not_converged = 0, is_not_converged = 0;  // the first of each since the heading
  Numbered fsp;                                  // the last FINAL SINGLE POINT ENERGY since the heading
  Numbered mult, charge;                         // the last settings before that energy
};

// The NORMAL MODES table: blocks of up to six columns, each a header of mode
// indices, then one row per Cartesian coordinate ("      0       0.000000 ...").
// The run never needs the modes: a table that cannot be read leaves none, and
// the check says why.
class ModesTable {
 public:
  ModesTable() = default;
  ModesTable(long heading, std::size_t ncoord) : heading_(heading), ncoord_(ncoord) {}

  // A line after the heading, while not done. With `shape_only` the numbers
  // of the rows are not read, and a row after a block's first is taken as it
  // comes: the table then goes on at least as far as the one that reads them
  // all, which the lines it took, read again in full, tell.
  void line(std::string_view l, long at, bool shape_only) {
    if (shape_only && width_ != 0 && row_ != 0) {
      if (!is_blank_line(l)) next_row();
      return;
    }
    const Words w = Words(l);
    if (w.empty()) return;
    if (width_ == 0) {
      // A header "  0  1  2  3  4  5"; before the first, ORCA's explanation.
      bool header = w.size() <= 6 && have_ + w.size() <= ncoord_;
      for (std::size_t c = 0; c < w.size() && header; ++c) header = parse_int(w[c]) == static_cast<int>(have_ + c);
      if (header)
        width_ = w.size();
      else if (have_ > 0 || at > heading_ + 12)
        stop(at);
      return;
    }
    // With UseSym, a row of irreps under the column numbers: "1-Au  1-Bu  2-Bu ...".
    if (row_ == 0 && w.size() == width_) {
      bool numbers = false;
      for (std::size_t c = 0; c < width_ && !numbers; ++c) numbers = parse_real(w[c]).has_value();
      if (!numbers) return;
    }
    if (w.size() != width_ + 1 || parse_int(w[0]) != static_cast<int>(row_)) return stop(at - 1);
    if (!shape_only) {
      if (cols_.empty()) cols_.assign(ncoord_, {});
      for (std::size_t c = 0; c < width_; ++c) {
        const auto v = parse_real(w[c + 1]);
        if (!v) return stop(at);
        cols_[have_ + c].push_back(*v);
      }
    }
    next_row();
  }

  bool done() const { return done_; }
  long unread_at() const { return unread_at_; }  // 0: read to its end, or not done
  const std::vector<double>& column(std::size_t k) const { return cols_[k]; }

 private:
  void stop(long at) {
    done_ = true;
    unread_at_ = at;
  }
  void next_row() {
    if (++row_ < ncoord_) return;
    have_ += width_;
    width_ = 0;
    row_ = 0;
    if (have_ == ncoord_) done_ = true;
  }

  long heading_ = 0;
  std::size_t ncoord_ = 0;
  std::size_t have_ = 0, width_ = 0, row_ = 0;
  bool done_ = false;
  long unread_at_ = 0;
  std::vector<std::vector<double>> cols_;
};

// Consecutive lines of the file kept as they are, to be read later: joined
// by LF, which no line read holds.
class KeptLines {
 public:
  void start(long first) {
    first_ = first;
    text_.clear();
  }
  void add(std::string_view l) {
    text_.append(l);
    text_.push_back('\n');
  }
  std::size_t bytes() const { return text_.size(); }
  // f(line, its number) for each in turn while it returns true.
  template <class F>
  void each(F&& f) const {
    const std::string_view t = text_;
    long at = first_;
    for (std::size_t from = 0; from < t.size(); ++at) {
      const std::size_t end = t.find('\n', from);
      if (!f(t.substr(from, end - from), at)) return;
      from = end + 1;
    }
  }

 private:
  long first_ = 0;
  std::string text_;
};

// The lines of the last frequency calculation, from its heading on.
struct FrequencyJob {
  long vib = 0;
  std::optional<Fault> fault;  // the first, in the order of the sections
  std::size_t ncoord = 0;
  std::vector<Atom> atoms;
  double eelec = 0;
  int mult = 1, charge = 0;
  std::string basis;

  std::vector<double> all;  // the frequency list
  bool listed = false;      // all of it
  long freq_end = 0;        // the line after its last entry
  long nm = 0;              // the NORMAL MODES heading

  long thermo = 0;  // the first thermochemistry block after the frequencies
  bool thermo_closed = false;
  Numbered zpe;
  long pg = 0;
  std::optional<int> symnum;
  std::string group;
  bool gibbs = false, terminated = false;
  long last = 0;  // the last line that is not blank, and its text, until the closing line
  std::string last_text;
};

// The headings and settings looked for on every line, each with the part the
// probe looks for (KeyProbe): most lines are passed over at once, and the
// others searched for each key. "INPUT FILE" and "NORMAL MODES", too short to
// probe for, are searched for only where they are awaited: before the input
// and after the frequencies.
constexpr std::pair<std::string_view, std::string_view> kKeys[] = {
    {"VIBRATIONAL FREQUENCIES", "IONAL FREQUENC"},
    {"CARTESIAN COORDINATES (ANGSTROEM)", "INATES (ANGSTR"},
    {"SCF NOT CONVERGED", "CF NOT CONVERG"},
    {"The SCF is NOT converged", "is NOT converg"},
    {"FINAL SINGLE POINT ENERGY", "FINAL SINGLE P"},
    {"Multiplicity           Mult", "Multiplicity  "},
    {"Total Charge           Charge", "otal Charge   "},
    {"Your calculation utilizes the basis:", "on utilizes th"},
    {"The coordinates will be read from file:", "dinates will b"},
    {"Program Version", "Program Versio"},
    {"****END OF INPUT****", "***END OF INPU"},
    {"THERMOCHEMISTRY AT", "THERMOCHEMISTR"},
    {"ORCA TERMINATED NORMALLY", "RCA TERMINATED"},
    {"Zero point energy", "Zero point ene"},
    {"Symmetry Number:", "mmetry Number:"},
    {"Final Gibbs free", "inal Gibbs fre"},
    {"displaced geometry", "displaced geom"},
};

const KeyProbe& orca_probe() {
  static const KeyProbe probe(kKeys);
  return probe;
}

const KeySieve& orca_keys() {
  static const KeySieve keys = [] {
    std::vector<std::string_view> k;
    for (const auto& key_part : kKeys) k.push_back(key_part.first);
    // The keys' letters, rarest in ORCA's headings first.
    return KeySieve(k, "QZYwVU*LGMTNFy");
  }();
  return keys;
}

class OrcaReader {
 public:
  explicit OrcaReader(const std::string& file) : src_(file), keys_(orca_keys()), probe_(orca_probe()) {
    sp_.file = file;
    sp_.program = "ORCA";
  }

  Species read() {
    while (src_.next()) line();
    return finish();
  }

 private:
  [[noreturn]] void fail(long line, const std::string& what) const { throw InputError(src_.file(), line, what); }

  void line() {
    const std::string_view l = src_.line();
    const long at = src_.number();
    const bool keyed = probe_.may_hold(l) && keys_.any_in(src_.line());
    // Where a reference calculation ends: at a frequency heading, or at the
    // first displaced geometry of a numerical Hessian since the last one.
    if (keyed && contains(l, "VIBRATIONAL FREQUENCIES")) {
      start_job(frozen_ ? *frozen_ : now_, frozen_ ? frozen_at_ : at);
      frozen_.reset();
    } else if (keyed && !frozen_ && contains(l, "displaced geometry")) {
      frozen_ = now_;
      frozen_at_ = at;
    }
    if (now_.rows_open && at >= now_.rows_from) geometry_row(l);
    if (keyed) settings_line(l);
    if (input_ != Input::Done) input_line(l, keyed);
    if (job_.vib && at > job_.vib && !job_.fault && (keyed || job_wants_every_line())) job_line(l, keyed);
  }

  // Whether a line that holds no key could change the job: only within its
  // lists and tables, and until the closing line after the thermochemistry.
  bool job_wants_every_line() const {
    const FrequencyJob& j = job_;
    return !j.listed || !j.nm || modes_open() || (j.thermo && !j.terminated);
  }

  // The headings and settings before a frequency calculation.
  void settings_line(std::string_view l) {
    const long at = src_.number();
    if (contains(l, "CARTESIAN COORDINATES (ANGSTROEM)")) {
      now_ = Reference{};
      now_.geo = at;
      now_.rows_from = at + 2;
      now_.rows_open = true;
    } else if (contains(l, "SCF NOT CONVERGED")) {
      if (now_.geo && !now_.not_converged) now_.not_converged = at;
    } else if (contains(l, "The SCF is NOT converged")) {
      if (now_.geo && !now_.is_not_converged) now_.is_not_converged = at;
    } else if (contains(l, "FINAL SINGLE POINT ENERGY")) {
      const auto w = split_words(l);
      now_.fsp = {at, w.empty() ? std::nullopt : parse_real(w.back())};
      now_.mult = mult_;
      now_.charge = charge_;
    } else if (contains(l, "Multiplicity           Mult")) {
      mult_ = {at, value_after_dots(l)};
    } else if (contains(l, "Total Charge           Charge")) {
      charge_ = {at, value_after_dots(l)};
    } else if (!basis_line_ && contains(l, "Your calculation utilizes the basis:")) {
      basis_line_ = at;
      basis_ = text_after(l, "Your calculation utilizes the basis:");
    } else if (!from_line_ && contains(l, "The coordinates will be read from file:")) {
      from_line_ = at;
      from_file_ = text_after(l, "The coordinates will be read from file:");
    } else if (!version_seen_ && at <= 500 && contains(l, "Program Version")) {
      version_seen_ = true;
      const auto w = split_words(l.substr(l.find("Program Version") + 15));
      if (!w.empty()) sp_.version = std::string(w[0]);
    }
  }

  // The keyword lines of the first input echo: "|  1> ! rks b3lyp sto-3g usesym freq".
  void input_line(std::string_view l, bool keyed) {
    if (input_ == Input::Before) {
      if (!contains(l, "INPUT FILE")) return;
      input_ = Input::In;
    }
    if (keyed && contains(l, "****END OF INPUT****")) {
      input_ = Input::Done;
      return;
    }
    if (l.empty() || l[0] != '|') return;
    const auto gt = l.find("> ");
    if (gt == std::string::npos) return;
    const std::string text(trim(l.substr(gt + 2)));
    if (text.empty() || text[0] != '!') return;
    sp_.route += (sp_.route.empty() ? "" : " ") + text;
    for (auto w : split_words(std::string_view(text).substr(1))) keywords_.emplace_back(w);
  }

  // A row of symbol x y z; a blank line ends them.
  void geometry_row(std::string_view l) {
    Reference& g = now_;
    if (g.atoms_fault) return;
    const Words w = Words(l);
    if (w.empty()) {
      g.rows_open = false;
      return;
    }
    const long at = src_.number();
    if (w.size() != 4) {
      g.atoms_fault = Fault{at, "unreadable atom line in the coordinates"};
      return;
    }
    Atom a;
    a.atnum = atomic_number(w[0]);
    const auto x = parse_real(w[1]), y = parse_real(w[2]), z = parse_real(w[3]);
    if (a.atnum == 0 || !x || !y || !z) {
      g.atoms_fault = Fault{at, "unreadable atom line in the coordinates"};
      return;
    }
    a.x = *x;
    a.y = *y;
    a.z = *z;
    g.atoms.push_back(a);
    if (g.atoms.size() > 10000) g.atoms_fault = Fault{at, "too many atoms in the coordinates"};
  }

  // A frequency heading: the reference calculation that `limit` ends, checked
  // as far as it goes; what follows the heading is read by job_line.
  void start_job(const Reference& r, long limit) {
    job_ = FrequencyJob{};
    modes_ = shape_ = ModesTable{};
    eager_ = false;
    kept_.start(0);
    FrequencyJob& j = job_;
    j.vib = src_.number();
    auto refuse = [&j](long line, std::string what) { j.fault = Fault{line, std::move(what)}; };
    if (!r.geo) {
      // "The coordinates will be read from file: water.xyz": the geometry
      // stayed in that file, and this output alone does not give it.
      if (from_line_ && from_line_ < limit)
        return refuse(from_line_,
                      "no CARTESIAN COORDINATES (ANGSTROEM) before the frequencies: the job read its "
                      "coordinates from the file '" +
                          from_file_ + "', and ORCA printed none, so the geometry is not in this output");
      return refuse(j.vib, "no CARTESIAN COORDINATES (ANGSTROEM) before the frequencies");
    }
    if (r.atoms_fault) return refuse(r.atoms_fault->line, r.atoms_fault->what);
    if (r.atoms.empty()) return refuse(r.geo, "no atoms in the coordinates");
    // The reference calculation at that geometry: converged SCF, final energy.
    if (r.not_converged) return refuse(r.not_converged, "SCF not converged at the geometry of the frequencies");
    if (r.is_not_converged) return refuse(r.is_not_converged, "SCF not converged at the geometry of the frequencies");
    if (!r.fsp.line) return refuse(r.geo, "no FINAL SINGLE POINT ENERGY for the geometry of the frequencies");
    if (!r.fsp.value) return refuse(r.fsp.line, "unreadable FINAL SINGLE POINT ENERGY");
    // Charge and multiplicity from the SCF settings of that calculation (the
    // last before its energy; an opt+freq job prints them once, at the start).
    if (!r.mult.line || !r.charge.line) return refuse(r.fsp.line, "no Total Charge / Multiplicity in the SCF settings");
    const auto m = r.mult.value, c = r.charge.value;
    if (!m || *m < 1 || *m != std::floor(*m) || *m > 1000) return refuse(r.mult.line, "unreadable multiplicity");
    if (!c || *c != std::floor(*c) || std::fabs(*c) > 1000) return refuse(r.charge.line, "unreadable charge");
    j.atoms = r.atoms;
    j.ncoord = 3 * r.atoms.size();
    j.eelec = *r.fsp.value;
    j.mult = static_cast<int>(*m);
    j.charge = static_cast<int>(*c);
    if (basis_line_ && basis_line_ < r.fsp.line) j.basis = basis_;
  }

  void job_line(std::string_view l, bool keyed) {
    FrequencyJob& j = job_;
    const long at = src_.number();
    if (!j.listed) {
      frequency_line(l);
      if (j.fault) return;
    } else if (j.nm) {
      if (modes_open()) modes_line(l);
    } else if (at >= j.freq_end && contains(l, "NORMAL MODES")) {
      j.nm = at;
      modes_ = shape_ = ModesTable(at, j.ncoord);
      kept_.start(at + 1);
      // Far beyond the text of a table of this size.
      kept_limit_ = (std::size_t{1} << 20) + 32 * j.ncoord * (j.ncoord + 8);
    }
    // The first thermochemistry block, and the closing line anywhere after it.
    if (keyed && contains(l, "THERMOCHEMISTRY AT")) {
      if (!j.thermo)
        j.thermo = at;
      else
        j.thermo_closed = true;
    }
    if (!j.thermo) return;
    if (!j.terminated && l.find_first_not_of(" \t") != std::string_view::npos) {
      j.last = at;
      j.last_text.assign(l);  // trimmed when used
    }
    if (!keyed) return;
    if (contains(l, "ORCA TERMINATED NORMALLY")) j.terminated = true;
    if (j.thermo_closed) return;
    if (!j.zpe.line && contains(l, "Zero point energy")) {
      const auto w = split_words(l);
      const auto e = std::find(w.begin(), w.end(), "Eh");
      j.zpe = {at, (e == w.begin() || e == w.end()) ? std::nullopt : parse_real(*(e - 1))};
    }
    // "Point Group:  C2h, Symmetry Number:   2".
    if (!j.pg && contains(l, "Symmetry Number:")) {
      j.pg = at;
      const std::string_view after = text_after(l, "Point Group:");
      j.group = std::string(trim(after.substr(0, after.find(','))));
      const auto w = split_words(text_after(l, "Symmetry Number:"));
      j.symnum = w.empty() ? std::nullopt : parse_int(w[0]);
    }
    if (contains(l, "Final Gibbs free")) j.gibbs = true;
  }

  // "   6:        45.66 cm**-1" (imaginary ones negative, with a
  // "***imaginary mode***" tail), one per Cartesian coordinate.
  void frequency_line(std::string_view l) {
    FrequencyJob& j = job_;
    const long at = src_.number();
    const Words w = contains(l, "cm**-1") ? Words(l) : Words{};
    if (w.size() < 3 || w[0].back() != ':' || w[2] != "cm**-1") {
      if (!j.all.empty()) j.fault = Fault{at - 1, list_ends()};
      return;
    }
    const auto f = parse_real(w[1]);
    if (!f || parse_int(w[0].substr(0, w[0].size() - 1)) != static_cast<int>(j.all.size())) {
      j.fault = Fault{at, "unreadable frequency line"};
      return;
    }
    j.all.push_back(*f);
    if (j.all.size() < j.ncoord) return;
    j.listed = true;
    j.freq_end = at + 1;
    // ORCA zeroes the translations and rotations (six, or five for a linear
    // molecule; three for an atom) and lists them first; every other entry is
    // a vibration.
    const std::size_t zeros = static_cast<std::size_t>(std::count(j.all.begin(), j.all.end(), 0.0));
    if (j.atoms.size() == 1 ? zeros != 3 : zeros != 5 && zeros != 6)
      j.fault = Fault{
          j.vib, std::to_string(zeros) + " zero entries in the frequency list: not the translations and rotations"};
  }

  std::string list_ends() const {
    return "the frequency list ends after " + std::to_string(job_.all.size()) + " of " + std::to_string(job_.ncoord) +
           " entries";
  }

  // Only the last job's modes are wanted, and all but the last job's are
  // replaced: the table's lines are kept as they are and read when the job
  // turns out to be the last (or, past a bound a table of this size stays
  // within, at once).
  bool modes_open() const { return !(eager_ ? modes_ : shape_).done(); }

  void modes_line(std::string_view l) {
    const long at = src_.number();
    if (eager_) return modes_.line(l, at, false);
    kept_.add(l);
    shape_.line(l, at, true);
    if (kept_.bytes() > kept_limit_) {
      read_kept_modes();
      eager_ = true;
    }
  }

  void read_kept_modes() {
    kept_.each([this](std::string_view l, long at) {
      modes_.line(l, at, false);
      return !modes_.done();
    });
    kept_.start(0);
  }

  Species finish() {
    const FrequencyJob& j = job_;
    if (!j.vib) fail(0, std::string(kNotFrequencyOutput) + " (or cut short): no VIBRATIONAL FREQUENCIES block");
    if (j.fault) fail(j.fault->line, j.fault->what);
    const long n = src_.number();
    if (!j.listed) fail(n, list_ends());
    sp_.atoms = j.atoms;
    sp_.stoich = hill_formula(sp_.atoms);
    sp_.eelec = j.eelec;
    sp_.mult = j.mult;
    sp_.charge = j.charge;

    // Level of theory: the method keyword and the basis ORCA names; the method
    // upper-cased as Gaussian writes it, the basis as ORCA names it or, where
    // it does not (ORCA 4), as typed.
    std::string basis = j.basis, method;
    for (const std::string& k : keywords_)
      if (!is_job_keyword(lower_case(k)) && lower_case(basis) != lower_case(k)) {
        method = k;
        break;
      }
    if (basis.empty())
      for (const std::string& k : keywords_)
        if (!is_job_keyword(lower_case(k)) && k != method) {
          basis = k;
          break;
        }
    if (!method.empty()) sp_.level = upper_case(method) + (basis.empty() ? "" : "/" + basis);

    for (std::size_t k = 0; k < j.all.size(); ++k) {
      if (j.all[k] == 0.0) continue;
      if (j.all[k] < 0)
        sp_.imag.push_back(-j.all[k]);
      else
        sp_.freqs.push_back(j.all[k]);
    }
    if (j.nm) {
      if (!eager_) read_kept_modes();
      if (modes_.unread_at())
        sp_.modes_unread = InputError(src_.file(), modes_.unread_at(), "the NORMAL MODES table is incomplete").what();
      else if (!modes_.done())
        sp_.modes_unread = InputError(src_.file(), n, "the NORMAL MODES table is incomplete").what();
      else
        for (std::size_t k = 0; k < j.all.size(); ++k)
          if (j.all[k] != 0.0) sp_.modes.push_back({j.all[k], modes_.column(k)});
    }

    if (!j.thermo) fail(j.vib, "no THERMOCHEMISTRY after the frequencies (truncated)");
    if (!j.zpe.line) fail(j.thermo, "no Zero point energy in the thermochemistry");
    if (!j.zpe.value) fail(j.zpe.line, "unreadable Zero point energy");
    sp_.zpe = j.zpe.value;
    if (j.pg) {
      if (!j.symnum || *j.symnum < 1) fail(j.pg, "unreadable symmetry number");
      sp_.symnum = j.symnum;
      sp_.point_group = j.group;
    }
    sp_.ezpe = *sp_.eelec + *sp_.zpe;

    // An output may end without ORCA's closing line after complete
    // frequencies and thermochemistry (a later step of the job failed, or the
    // file was cut after them): read, with a warning; a thermochemistry cut
    // short is refused.
    if (!j.terminated) {
      if (!j.gibbs) fail(0, "no ORCA TERMINATED NORMALLY (the run failed or the file is truncated)");
      sp_.warnings.push_back("'" + src_.file() + "' ends without ORCA TERMINATED NORMALLY, after complete " +
                             "frequencies and thermochemistry; its last line (" + std::to_string(j.last) + ") is '" +
                             std::string(trim(j.last_text)) + "'");
    }
    return sp_;
  }

  enum class Input { Before, In, Done };

  OutputCursor src_;
  const KeySieve& keys_;
  const KeyProbe& probe_;
  Species sp_;
  Input input_ = Input::Before;
  std::vector<std::string> keywords_;
  bool version_seen_ = false;
  long basis_line_ = 0, from_line_ = 0;
  std::string basis_, from_file_;
  Numbered mult_, charge_;  // the last settings lines
  Reference now_;
  std::optional<Reference> frozen_;  // at the first displaced geometry since the last frequency heading
  long frozen_at_ = 0;
  FrequencyJob job_;
  // The job's NORMAL MODES table: the lines kept and how far they go, and
  // the table read from them.
  KeptLines kept_;
  std::size_t kept_limit_ = 0;
  ModesTable shape_, modes_;
  bool eager_ = false;  // the table read as it comes
};

}  // namespace

Species read_orca(const std::string& file) { return OrcaReader(file).read(); }

}  // namespace x2q
