#include "readers/read_psi4.hpp"

#include <algorithm>
#include <array>
#include <cctype>
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <string_view>
#include <vector>

#include "chem/atomic_number.hpp"
#include "chem/hill_formula.hpp"
#include "diag/input_error.hpp"
#include "readers/key_sieve.hpp"
#include "readers/output_lines.hpp"
#include "readers/output_text.hpp"

namespace x2q {

namespace {

// Psi4 (1.2 on, through QCElemental) takes the bohr from CODATA 2014.
constexpr double kBohrAngstrom = 0.52917721067;
// E0 is printed with eight decimals.
constexpr double kE0Match = 6e-9;
// Energies kept per geometry; a job prints a handful.
constexpr std::size_t kMaxEnergiesPerGeometry = 64;

struct Geometry {
  long line = 0;
  // The rows as printed, their numbers read only for the geometry taken: a
  // finite-difference job prints dozens of geometries for the one it keeps.
  std::vector<int> atnums;
  std::string xyz;  // x y z of each row, each word followed by a blank
  bool bohr = false;
  int charge = 0, mult = 0;
  std::string point_group;
  std::vector<double> energies;  // every energy printed after it, in order
};

// The keys of the branches of line() and analysis_part(), in one scan of a
// line: a line that holds none of them takes none and is passed over at once,
// and a branch that asks for a key looks at its bit, not the line. A branch
// that asks for two keys asks for the second itself. Add a key here (and its
// bit below) when a branch looks for a new one.
constexpr std::array<std::string_view, 15> kKeyTexts{"==> Input File <==",
                                                     "'model': {",
                                                     "=> Composite Functional:",
                                                     "==> Primary Basis <==",
                                                     "point group:",
                                                     "Geometry (in ",
                                                     "Could not converge",
                                                     "Psi4 encountered an error",
                                                     "Vibration",
                                                     "symmetry no.",
                                                     "otational symmetry number",
                                                     "Correction ZPE",
                                                     "nergy",
                                                     "*** Psi4 exiting successfully",
                                                     "==> Harmonic Vibrational Analysis <=="};
enum KeyBit : std::uint64_t {
  kInputFile = 1U << 0,
  kModel = 1U << 1,
  kComposite = 1U << 2,
  kPrimaryBasis = 1U << 3,
  kPointGroup = 1U << 4,
  kGeometry = 1U << 5,
  kUnconverged = 1U << 6,
  kError = 1U << 7,
  kVibration = 1U << 8,
  kSymmetryNo = 1U << 9,
  kSymmetryNumber = 1U << 10,
  kCorrectionZpe = 1U << 11,
  kEnergy = 1U << 12,
  kExiting = 1U << 13,
  kAnalysis = 1U << 14,
};
// Each key is found by the first of these bytes it holds: bytes most lines of
// an output lack, or lack where a key would put them.
const KeySieve kKeys({kKeyTexts.begin(), kKeyTexts.end()}, "Z*I{(VCPyg");

constexpr std::size_t kShortestKey = 5;  // "nergy"

// Each of kKeyTexts holds one of these pairs of bytes, which most lines of a
// Psi4 output lack (its iterations, tables, "==> ... <==" headings and
// citations), and so do lines of plain prose ("... no reader looks at"). One
// pair more costs every line about what sending 2% of the lines on to the
// sieve costs: these are the balance on real outputs.
constexpr std::array<char, 0> kKeyBytes{};
constexpr std::array<std::array<char, 2>, 8> kKeyPairs{
    {{' ', 'g'}, {'C', 'o'}, {'P', 's'}, {'V', 'i'}, {'g', 'y'}, {'l', '\''}, {'n', 'p'}, {'r', 'y'}}};
static_assert(each_holds_any(kKeyTexts, kKeyBytes, kKeyPairs));

// is_rule(l, "- ") without a search per character: tables here have one.
bool dashed(std::string_view l) {
  const auto t = trim(l);
  if (t.size() < 3) return false;
  for (const char c : t)
    if (c != '-' && c != ' ') return false;
  return true;
}

// The first quoted text of a line: 'b3lyp' in frequencies('b3lyp').
std::string first_quoted(std::string_view line) {
  // The closing quote must be the same character as the opening one. A line without a quote, or
  // with an unclosed one, gives an empty string, which the callers take as not found.
  const auto b = line.find_first_of("'\"");
  if (b == std::string_view::npos) return {};
  const auto e = line.find(line[b], b + 1);
  if (e == std::string_view::npos) return {};
  return std::string(line.substr(b + 1, e - b - 1));
}

// The value of 'key': 'value' in a printed Python dict.
std::string dict_value(std::string_view line, std::string_view key) {
  // The key is matched with its quotes, colon and one blank, so it is not found inside a longer
  // key. For the key method, {'basis': 'sto-3g', 'method': 'scf'} gives scf.
  const std::string k = "'" + std::string(key) + "': ";
  const auto at = line.find(k);
  if (at == std::string_view::npos) return {};
  return first_quoted(line.substr(at + k.size()));
}

// Whether parse_real takes the word, told without converting it for the
// common case (a sign, digits and one point: a finite value).
bool real_word(std::string_view w) {
  bool digit = false, point = false, plain = !w.empty() && w.size() <= 64;
  for (std::size_t i = (plain && (w[0] == '-' || w[0] == '+')) ? 1 : 0; plain && i < w.size(); ++i) {
    if (w[i] >= '0' && w[i] <= '9')
      digit = true;
    else if (w[i] == '.' && !point)
      point = true;
    else
      plain = false;
  }
  return (plain && digit) || parse_real(w).has_value();
}

class Psi4Reader {
 public:
  explicit Psi4Reader(const std::string& file) : src_(file) {
    sp_.file = file;
    sp_.program = "Psi4";
  }

  Species read() {
    while (src_.next()) line();
    return finish();
  }

 private:
  [[noreturn]] void fail(long line, const std::string& what) const { throw InputError(src_.file(), line, what); }

  // The element of a geometry row's label; the rows repeat a few labels.
  int element_of(std::string_view label) {
    for (const auto& [l, z] : labels_)
      if (l == label) return z;
    const int z = element_of_label(label);
    labels_[next_label_] = {std::string(label), z};
    next_label_ = (next_label_ + 1) % labels_.size();
    return z;
  }

  void line() {
    const std::string_view l = src_.line();
    if (sp_.version.empty() && first_word(l) == "Psi4") {
      const auto w = split_words(l);
      if (w.size() >= 2 && std::isdigit(static_cast<unsigned char>(w[1][0]))) sp_.version = std::string(w[1]);
    }
    if (l.size() < kShortestKey || !holds_any(l, kKeyBytes, kKeyPairs)) return;
    const std::uint64_t keys = kKeys.keys_in(src_.line());
    if (keys == 0) return;
    // Whether a section read below went on to lines of its own.
    bool moved = false;
    if (keys & kInputFile) {
      input_echo();
      moved = true;
    } else if (keys & kModel) {
      if (schema_method_.empty()) schema_method_ = dict_value(l, "method");
      if (schema_basis_.empty()) schema_basis_ = dict_value(l, "basis");
    } else if (keys & kComposite) {
      if (functional_.empty()) {
        const auto w = first_word(l.substr(l.find(':') + 1));
        if (!w.empty()) functional_ = std::string(w);
      }
    } else if (keys & kPrimaryBasis) {
      primary_basis();
      moved = true;
    } else if (keys & kPointGroup) {
      // "Molecular point group: c2h", then (1.1 on) "Full point group: C2h".
      point_group_ = std::string(first_word(l.substr(l.find(':') + 1)));
    } else if ((keys & kGeometry) && l.find("charge =") != std::string::npos) {
      geometry();
      moved = true;
    } else if (keys & kUnconverged) {
      if (unconverged_line_ == 0) {
        unconverged_line_ = src_.number();
        unconverged_ = std::string(trim(l));
      }
    } else if (keys & kError) {
      fail(src_.number(), "Psi4 stopped with an error");
    } else if (analysis_line_ > 0 && analysis_part(l, keys, moved)) {
      // a vibration table or a thermochemistry line, taken
    } else if (!geoms_.empty() && (keys & kEnergy)) {
      energy();
    } else if (keys & kAnalysis) {
      analysis_line_ = src_.number();
      previous_geoms_ = analysis_geoms_;
      analysis_geoms_ = geoms_.size();
      // The geometries before the previous analysis are no candidates any more:
      // drop them, all but the last, which takes the energies printed next.
      const std::size_t drop = std::min(previous_geoms_, geoms_.empty() ? 0 : geoms_.size() - 1);
      geoms_.erase(geoms_.begin(), geoms_.begin() + static_cast<std::ptrdiff_t>(drop));
      previous_geoms_ -= drop;
      analysis_geoms_ -= drop;
      modes_.clear();
      modes_unread_.clear();
      disp_rows_.clear();
      disp_text_.clear();
      e0_.reset();
      zpe_.reset();
      ezpe_.reset();
      symnum_.reset();
    }
    // The line now current: a section read above ends on a line of its own.
    if (moved ? src_.line().find("*** Psi4 exiting successfully") != std::string::npos : (keys & kExiting) != 0)
      exited_ = true;
  }

  // The echoed input: the lines that set the job, less the molecule blocks.
  void input_echo() {
    bool started = false, in_molecule = false;
    while (src_.next()) {
      const std::string_view l = src_.line();
      if (dashed(l)) {
        if (started) return;
        started = true;
        continue;
      }
      const auto t = trim(l);
      if (t.empty()) continue;
      if (in_molecule) {
        if (t.find('}') != std::string_view::npos) in_molecule = false;
        continue;
      }
      if (t.substr(0, 8) == "molecule" && t.find('{') != std::string_view::npos) {
        in_molecule = t.find('}') == std::string_view::npos;
        continue;
      }
      if (t.substr(0, 4) == "freq" || t.substr(0, 7) == "hessian") call_method_ = first_quoted(t);
      const auto w = split_words(t);
      // "basis sto-3g" in a set block, or "set basis sto-3g"; not a basis block.
      if (w.size() >= 2 && (w[0] == "basis" || (w.size() >= 3 && w[0] == "set" && w[1] == "basis")) &&
          w.back().find_first_of("{}") == std::string_view::npos)
        echo_basis_ = std::string(w.back());
      if (!sp_.route.empty()) sp_.route += ' ';
      sp_.route += std::string(t);
    }
  }

  void primary_basis() {
    // Looks no further than the first line with text after the heading. The first basis found is
    // kept, so a later heading does not change it.
    while (src_.next()) {
      const auto t = trim(src_.line());
      if (t.empty()) continue;
      if (t.substr(0, 10) == "Basis Set:" && primary_basis_.empty()) {
        const auto w = split_words(t.substr(10));
        if (!w.empty()) primary_basis_ = std::string(w[0]);
      }
      return;
    }
  }

  void geometry() {
    const long header = src_.number();
    Geometry g;
    g.line = header;
    const std::string_view h = src_.line();
    const bool bohr = h.find("(in Bohr)") != std::string::npos;
    g.bohr = bohr;
    if (!bohr && h.find("(in Angstrom)") == std::string::npos)
      fail(header, "geometry in a unit other than Bohr or Angstrom");
    const auto charge = integer_after(h, "charge =");
    const auto mult = integer_after(h, "multiplicity =");
    if (!charge || !mult || *mult < 1) fail(header, "cannot read the charge and multiplicity of the geometry");
    g.charge = *charge;
    g.mult = *mult;
    g.point_group = point_group_;
    if (!geoms_.empty()) {
      g.atnums.reserve(geoms_.back().atnums.size());
      g.xyz.reserve(geoms_.back().xyz.size());
    }
    // The rows follow blank lines, and in the full table a column header and a
    // rule; optking's "Structure for next step" prints the rows alone. They
    // end at the first line after them that is no row (a blank line).
    const Geometry* const prev = geoms_.empty() ? nullptr : &geoms_.back();
    rows_next_.clear();
    row_ends_next_.clear();
    xyz_ends_next_.clear();
    const auto keep_row = [&](std::string_view l) {
      rows_next_.append(l);
      row_ends_next_.push_back(rows_next_.size());
      xyz_ends_next_.push_back(g.xyz.size());
    };
    for (;;) {
      if (!src_.next()) fail(header, "geometry table cut short");
      const std::string_view l = src_.line();
      // A row as the last geometry printed it in this place is what it was there.
      if (const std::size_t k = g.atnums.size(); prev && k < row_ends_.size()) {
        const std::size_t b = k ? row_ends_[k - 1] : 0, xb = k ? xyz_ends_[k - 1] : 0;
        if (std::string_view(rows_).substr(b, row_ends_[k] - b) == l) {
          g.atnums.push_back(prev->atnums[k]);
          g.xyz.append(prev->xyz, xb, xyz_ends_[k] - xb);
          keep_row(l);
          continue;
        }
      }
      std::string_view w[4];
      const std::size_t nw = split_words_into(l, w, 4);
      if (nw == 0) {
        if (g.atnums.empty()) continue;
        break;
      }
      if (g.atnums.empty() && (dashed(l) || w[0] == "Center")) continue;
      const bool x = nw >= 4 && real_word(w[1]);
      const bool y = nw >= 4 && real_word(w[2]);
      const bool z = nw >= 4 && real_word(w[3]);
      if (!x || !y || !z) fail(src_.number(), "cannot read a geometry row");
      const int atnum = element_of(w[0]);
      if (atnum == 0) fail(src_.number(), "unknown element '" + std::string(w[0]) + "' in the geometry");
      g.atnums.push_back(atnum);
      for (int k = 1; k <= 3; ++k) g.xyz.append(w[k]).push_back(' ');
      keep_row(l);
    }
    if (g.atnums.empty()) fail(header, "geometry without atoms");
    geoms_.push_back(std::move(g));
    rows_.swap(rows_next_);
    row_ends_.swap(row_ends_next_);
    xyz_ends_.swap(xyz_ends_next_);
  }

  void energy() {
    const std::string_view l = src_.line();
    // The value follows the last '=' or ':' (find_last_of would search the
    // two for each byte).
    std::size_t at = l.size();
    while (at > 0 && l[at - 1] != '=' && l[at - 1] != ':') --at;
    if (at == 0) return;
    const auto w = first_word(l.substr(at));
    if (w.empty()) return;
    if (const auto e = parse_real(w); e && geoms_.back().energies.size() < kMaxEnergiesPerGeometry)
      geoms_.back().energies.push_back(*e);
  }

  // Inside the analysis: the vibration tables, then the thermochemistry.
  // False for a line that is neither; `moved` when a table was read.
  bool analysis_part(std::string_view l, std::uint64_t keys, bool& moved) {
    std::size_t words = 0;
    if ((keys & kVibration) && first_word(l) == "Vibration" && (words = split_words(l).size()) >= 2) {
      vibration_group(words - 1);
      moved = true;
    } else if ((keys & kSymmetryNo) && l.find("Rotational S") != std::string::npos) {
      symnum_ = integer_after(l, "symmetry no.");
      if (!symnum_ || *symnum_ < 1) fail(src_.number(), "cannot read the rotational symmetry number");
    } else if (keys & kSymmetryNumber) {
      symnum_ = integer_after(l, "symmetry number");
      if (!symnum_ || *symnum_ < 1) fail(src_.number(), "cannot read the rotational symmetry number");
    } else if ((keys & kEnergy) && l.find("Total E0, Electronic energy at well bottom") != std::string::npos) {
      e0_ = number_before(l, "[Eh]");
      if (!e0_) fail(src_.number(), "cannot read E0");
    } else if ((keys & kCorrectionZpe) && starts_with_word(l, "Correction ZPE")) {
      zpe_ = number_before(l, "[Eh]");
      if (!zpe_) fail(src_.number(), "cannot read the zero-point energy");
    } else if ((keys & kEnergy) && l.find("Total ZPE, Electronic energy at 0 [K]") != std::string::npos) {
      ezpe_ = number_before(l, "[Eh]");
      if (!ezpe_) fail(src_.number(), "cannot read the zero-point-corrected energy");
    } else {
      return false;
    }
    return true;
  }

  // One group of the table: "Vibration 7 8 9", "Freq [cm^-1] ...", more
  // properties, a dashed line, then a row of displacements per atom.
  void vibration_group(std::size_t n) {
    const long header = src_.number();
    const std::size_t first = modes_.size();
    bool have_freq = false;
    for (;;) {
      if (!src_.next()) fail(header, "vibration table cut short");
      const std::string_view l = src_.line();
      if (dashed(l)) break;
      if (l.find("Freq [cm^-1]") == std::string::npos) continue;
      const auto w = split_words(std::string_view(l).substr(l.find(']') + 1));
      if (w.size() != n) fail(src_.number(), "frequency row does not match its vibration numbers");
      for (const auto word : w) {
        const bool imag = !word.empty() && word.back() == 'i';
        const auto f = parse_real(imag ? word.substr(0, word.size() - 1) : word);
        if (!f) fail(src_.number(), "cannot read a frequency");
        NormalMode m;
        m.freq = imag ? -std::fabs(*f) : *f;
        modes_.push_back(std::move(m));
      }
      have_freq = true;
    }
    if (!have_freq) fail(header, "vibration table without its frequency row");
    // The run never needs the displacements: rows that cannot be read leave
    // no modes, and the check says why.
    // They are kept as printed and read only for the analysis taken.
    for (;;) {
      if (!src_.next()) fail(header, "vibration table cut short");
      const std::string_view l = src_.line();
      if (first_word(l).empty()) break;
      disp_rows_.push_back({src_.number(), first, n, disp_text_.size(), l.size()});
      disp_text_.append(l);
    }
  }

  // The displacement rows of the analysis, in order: the first that cannot be
  // read says why the modes are not taken.
  void read_displacements() {
    for (const DispRow& r : disp_rows_) {
      if (!modes_unread_.empty()) break;
      words_.resize(3 + 3 * r.n);  // one more: a row too long shows
      const std::size_t nw =
          split_words_into(std::string_view(disp_text_).substr(r.at, r.size), words_.data(), words_.size());
      if (nw != 2 + 3 * r.n) {
        modes_unread_ = InputError(src_.file(), r.line, "displacement row does not match its vibrations").what();
        continue;
      }
      for (std::size_t k = 0; k < 3 * r.n && modes_unread_.empty(); ++k) {
        const auto d = parse_real(words_[2 + k]);
        if (!d)
          modes_unread_ = InputError(src_.file(), r.line, "cannot read a displacement").what();
        else
          modes_[r.first + k / 3].disp.push_back(*d);
      }
    }
  }

  // The atoms of a geometry read while it was taken in.
  static std::vector<Atom> atoms_of(const Geometry& g) {
    const auto w = split_words(g.xyz);
    const double f = g.bohr ? kBohrAngstrom : 1.0;
    std::vector<Atom> atoms(g.atnums.size());
    for (std::size_t i = 0; i < atoms.size(); ++i) {
      atoms[i].atnum = g.atnums[i];
      atoms[i].x = *parse_real(w[3 * i]) * f;
      atoms[i].y = *parse_real(w[3 * i + 1]) * f;
      atoms[i].z = *parse_real(w[3 * i + 2]) * f;
    }
    return atoms;
  }

  Species finish() {
    if (sp_.version.empty()) fail(0, "no Psi4 banner: not a Psi4 output");
    if (unconverged_line_ > 0) fail(unconverged_line_, "did not converge: " + unconverged_);
    if (analysis_line_ == 0)
      fail(0, std::string(kNotFrequencyOutput) + " (or cut short): no harmonic vibrational analysis");
    if (!e0_ || !zpe_ || !ezpe_)
      fail(0, "no thermochemistry (E0, zero-point energy) after the vibrational analysis: cut short");
    if (!exited_) fail(0, "ends before Psi4's closing line: cut short");

    // Of the geometries since the previous analysis, the one whose energy is
    // nearest E0 within its printed digits: a displaced geometry of a very
    // soft mode may come within them too, the reference lies nearer.
    const Geometry* ref = nullptr;
    double best = kE0Match;
    for (std::size_t i = previous_geoms_; i < analysis_geoms_; ++i)
      for (double e : geoms_[i].energies)
        if (std::fabs(e - *e0_) <= best) {
          best = std::fabs(e - *e0_);
          ref = &geoms_[i];
          sp_.eelec = e;
        }
    if (!ref) fail(analysis_line_, "no printed geometry has the analysis' electronic energy E0");

    sp_.atoms = atoms_of(*ref);
    sp_.charge = ref->charge;
    sp_.mult = ref->mult;
    sp_.point_group = ref->point_group;
    sp_.stoich = hill_formula(sp_.atoms);
    read_displacements();
    for (const NormalMode& m : modes_)
      if (modes_unread_.empty() && m.disp.size() != 3 * sp_.atoms.size())
        modes_unread_ =
            InputError(src_.file(), analysis_line_, "normal modes do not have one row per atom of the geometry").what();
    for (const NormalMode& m : modes_) {
      if (m.freq < 0)
        sp_.imag.push_back(-m.freq);
      else
        sp_.freqs.push_back(m.freq);
    }
    if (modes_unread_.empty())
      sp_.modes = modes_;
    else
      sp_.modes_unread = modes_unread_;
    sp_.symnum = symnum_;
    sp_.zpe = zpe_;
    sp_.ezpe = *ezpe_;

    const std::string method = !schema_method_.empty() ? schema_method_
                               : !call_method_.empty() ? call_method_
                                                       : functional_;
    const std::string basis = !schema_basis_.empty() ? schema_basis_
                              : !echo_basis_.empty() ? echo_basis_
                                                     : primary_basis_;
    // A method may name its basis itself ('mp2/cc-pvdz').
    if (method.find('/') != std::string::npos || basis.empty())
      sp_.level = method;
    else
      sp_.level = method.empty() ? basis : method + "/" + basis;
    return sp_;
  }

  OutputCursor src_;
  Species sp_;
  std::vector<Geometry> geoms_;
  std::string point_group_;
  std::string schema_method_, schema_basis_, call_method_, functional_, primary_basis_, echo_basis_;
  long unconverged_line_ = 0;
  std::string unconverged_;  // the line that says so
  long analysis_line_ = 0;
  std::size_t analysis_geoms_ = 0;  // geometries printed before the analysis
  std::size_t previous_geoms_ = 0;  // and before the analysis before it
  std::vector<NormalMode> modes_;
  std::string modes_unread_;  // why the displacements of this analysis cannot be read
  std::optional<double> e0_, zpe_, ezpe_;
  std::optional<int> symnum_;
  bool exited_ = false;
  std::array<std::pair<std::string, int>, 4> labels_{};  // the last labels read, and their elements
  std::size_t next_label_ = 0;                           // the one to replace
  struct DispRow {
    long line;
    std::size_t first, n;  // the group's first mode and its number of modes
    std::size_t at, size;  // in disp_text_
  };
  std::vector<DispRow> disp_rows_;       // of this analysis
  std::string disp_text_;                // their text, one after another
  std::vector<std::string_view> words_;  // of the displacement row being read
  // The atom rows of the last geometry as printed, where each ends, and where
  // its x y z end in that geometry's xyz; and the same of the one being read.
  std::string rows_, rows_next_;
  std::vector<std::size_t> row_ends_, row_ends_next_, xyz_ends_, xyz_ends_next_;
};

}  // namespace

Species read_psi4(const std::string& file) { return Psi4Reader(file).read(); }

}  // namespace x2q
