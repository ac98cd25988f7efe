#include "readers/read_nwchem.hpp"

#include <Eigen/Dense>
#include <algorithm>
#include <array>
#include <cmath>
#include <cstdint>
#include <numeric>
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

// NWChem's own bohr: "scale by 1.889725989 to convert to a.u.".
constexpr double kBohrAngstrom = 1.0 / 1.889725989;

struct Energy {
  long line;
  double value;
};

// A mode column of an eigenvector table.
struct Column {
  // Signed as printed: a negative value marks an imaginary mode. The vector beside it grows by one
  // entry per table row and must reach three per atom before finish() accepts it.
  double freq = 0;
  std::vector<double> disp;
};

// A group of an eigenvector table ("P.Frequency f1 ... fk" and its rows),
// its rows kept as text until the end: a long output repeats the analysis job
// after job, and only the last one's modes are wanted.
struct ModeGroup {
  long row;              // the line of its first row (the rows are the lines after it)
  std::size_t at, end;   // its rows in the table text, each ending in a line feed
  bool projected;        // of the projected modes' table
  std::size_t first, k;  // its columns
};

// Every key line() and frequency_part() look for (a line that begins with one
// holds it): a line that holds none of them is passed over at once. Add a key
// here when a branch looks for a new one.
constexpr std::array<std::string_view, 23> kKeyList{"Computational Chemistry Package (NWChem)",
                                                    "echo of input deck",
                                                    "Output coordinates in",
                                                    "Group name",
                                                    "Charge           :",
                                                    "Spin multiplicity:",
                                                    "Alpha electrons :",
                                                    "Beta electrons :",
                                                    "Method XC Potential",
                                                    "wavefunction    =",
                                                    "Summary of \"ao basis\" -> \"ao basis\"",
                                                    "Total DFT energy",
                                                    "Total SCF energy",
                                                    "Total MP2 energy",
                                                    "total energy / hartree",
                                                    "failed to converge",
                                                    "NWChem Nuclear Hessian and Frequency Analysis",
                                                    "Atom information",
                                                    "Frequency",
                                                    "Zero-Point correction to Energy",
                                                    "(symmetry #",
                                                    "moments of inertia (a.u.)",
                                                    "Total times  cpu:"};

// Each key holds a small letter, so that a line without one is passed over
// before the keys are looked for, and ends in neither a blank nor a tab, so
// that a key the line begins with is found past the line's leading blanks
// without trimming its end (text() below).
constexpr bool keys_fit() {
  return std::all_of(kKeyList.begin(), kKeyList.end(),
                     [](std::string_view k) { return has_small_letter(k) && k.back() != ' ' && k.back() != '\t'; });
}
static_assert(keys_fit());

const KeySieve kKeys({kKeyList.begin(), kKeyList.end()}, "#\"XZWwkq(v/GO:TA");

// The line from its first character that is not a blank or a tab: for a key
// of kKeyList, text(l).starts_with(key) is starts_with_word(l, key).
std::string_view text(std::string_view l) {
  std::size_t b = 0;
  while (b < l.size() && (l[b] == ' ' || l[b] == '\t')) ++b;
  return l.substr(b);
}

// What split_words takes for a blank.
// The rows of the geometry, atom and inertia tables are read by their first columns.
using Words = FirstWords<6>;

class NwchemReader {
 public:
  explicit NwchemReader(const std::string& file) : src_(file) {
    sp_.file = file;
    sp_.program = "NWChem";
  }

  Species read() {
    while (src_.next()) line();
    return finish();
  }

 private:
  [[noreturn]] void fail(long line, const std::string& what) const { throw InputError(src_.file(), line, what); }

  void line() {
    if (!has_small_letter(src_.line()) || !kKeys.any_in(src_.line())) return;
    const std::string_view l = src_.line();
    const std::string_view t = text(l);
    if (sp_.version.empty() && l.find("Computational Chemistry Package (NWChem)") != std::string::npos) {
      const auto w = split_words(std::string_view(l).substr(l.find("(NWChem)") + 8));
      sp_.version = w.empty() ? "?" : std::string(w[0]);
    } else if (l.find("echo of input deck") != std::string::npos) {
      input_echo();
    } else if (l.find("Output coordinates in") != std::string::npos) {
      output_coordinates();
    } else if (t.starts_with("Group name")) {
      const auto w = split_words(l);
      if (w.size() >= 3) point_group_ = std::string(w[2]);
    } else if (t.starts_with("Charge           :")) {
      charge_ = integer_after(l, "Charge");
    } else if (t.starts_with("Spin multiplicity:")) {
      mult_ = integer_after(l, "Spin multiplicity");
      mult_line_ = src_.number();
    } else if (t.starts_with("Alpha electrons :")) {
      alpha_ = integer_after(l, "Alpha electrons");
    } else if (t.starts_with("Beta electrons :")) {
      beta_ = integer_after(l, "Beta electrons");
    } else if (l.find("Method XC Potential") != std::string::npos) {
      const auto w = split_words(l);
      method_ = std::string(w[0]);
    } else if (t.starts_with("wavefunction    =")) {
      const auto w = split_words(l);
      if (w.size() >= 3 && method_.empty()) method_ = std::string(w[2]);
    } else if (l.find("Summary of \"ao basis\" -> \"ao basis\"") != std::string::npos) {
      basis_summary();
    } else if (t.starts_with("Total DFT energy") || t.starts_with("Total SCF energy") ||
               t.starts_with("Total MP2 energy") || l.find("total energy / hartree") != std::string::npos) {
      energy(l);
    } else if (l.find("failed to converge") != std::string::npos) {
      if (unconverged_line_ == 0) {
        unconverged_line_ = src_.number();
        unconverged_ = std::string(trim(l));
      }
    } else if (l.find("NWChem Nuclear Hessian and Frequency Analysis") != std::string::npos) {
      freq_line_ = src_.number();
      energies_before_ = energies_.size();
      correlated_.clear();  // a correlated energy of an earlier task is not this task's method
      atoms_.clear();
      projected_.clear();
      unprojected_.clear();
      zpe_.reset();
      symnum_.reset();
      moments_.clear();
      modes_unread_.clear();
      mode_text_.clear();
      mode_groups_.clear();
    } else if (freq_line_ > 0) {
      frequency_part(l);
    }
    // The line now current: a section read above ends on a line of its own.
    if (text(src_.line()).starts_with("Total times  cpu:")) ended_ = true;
  }

  void input_echo() {
    while (src_.next()) {
      const std::string_view l = src_.line();
      if (is_rule(l, "=")) return;
      const auto t = trim(l);
      if (t.size() > 5 && (t.substr(0, 5) == "task " || t.substr(0, 5) == "TASK ")) {
        if (!sp_.route.empty()) sp_.route += "; ";
        sp_.route += std::string(t);
      }
    }
  }

  // The geometry table: its nuclear charges name the elements of the later tables.
  void output_coordinates() {
    const long header = src_.number();
    const double scale = src_.line().find("in a.u.") != std::string::npos ? kBohrAngstrom : 1.0;
    std::vector<Atom> g;
    bool table = false;
    for (;;) {
      if (!src_.next()) fail(header, "geometry table cut short");
      if (!table) {
        const auto w0 = first_word(src_.line());
        table = !w0.empty() && w0.find_first_not_of('-') == std::string_view::npos;
        continue;
      }
      const Words w(src_.line());
      if (w.empty()) break;
      const auto charge = w.size() >= 6 ? parse_real(w[2]) : std::nullopt;
      const auto x = w.size() >= 6 ? parse_real(w[3]) : std::nullopt;
      const auto y = w.size() >= 6 ? parse_real(w[4]) : std::nullopt;
      const auto zc = w.size() >= 6 ? parse_real(w[5]) : std::nullopt;
      if (!charge || !x || !y || !zc || std::fabs(*charge) > 200) fail(src_.number(), "cannot read a geometry row");
      Atom a;
      a.atnum = static_cast<int>(std::lround(*charge));
      a.x = *x * scale;
      a.y = *y * scale;
      a.z = *zc * scale;
      g.push_back(a);
    }
    geometry_ = std::move(g);
  }

  void basis_summary() {
    basis_.clear();
    bool table = false;
    for (int heading = 0; src_.next();) {
      const auto w = split_words(src_.line());
      if (!table) {
        if (++heading > 6) return;  // not the table this heading announces
        // The column rule under the heading, not the one under the title.
        table = w.size() >= 2 && std::all_of(w.begin(), w.end(), [](std::string_view x) {
                  return x.find_first_not_of('-') == std::string_view::npos;
                });
        continue;
      }
      if (w.size() < 5) return;
      std::string d(w[1]);
      for (std::size_t i = 2; i + 3 < w.size(); ++i) {
        d += ' ';
        d += w[i];
      }
      if (std::find(basis_.begin(), basis_.end(), d) == basis_.end()) basis_.push_back(d);
    }
  }

  void energy(std::string_view l) {
    const auto at = l.find('=');
    const auto w =
        at == std::string::npos ? std::vector<std::string_view>{} : split_words(std::string_view(l).substr(at + 1));
    const auto e = w.empty() ? std::nullopt : parse_real(w[0]);
    if (!e) fail(src_.number(), "cannot read an energy");
    if (l.find("MP2") != std::string::npos) correlated_ = "MP2";
    if (l.find("CCSD(T)") != std::string::npos)
      correlated_ = "CCSD(T)";
    else if (l.find("CCSD") != std::string::npos)
      correlated_ = "CCSD";
    if (energies_.size() < 100000) energies_.push_back({src_.number(), *e});
  }

  void frequency_part(std::string_view l) {
    const std::string_view t = text(l);
    const auto w0 = first_word(l);
    if (l.find("Atom information") != std::string::npos) {
      atom_information();
    } else if ((w0 == "P.Frequency" || w0 == "Frequency") && split_words(l).size() >= 2) {
      mode_group(split_words(l));
    } else if (t.starts_with("Zero-Point correction to Energy")) {
      const auto open = l.find('(');
      const auto v = open == std::string::npos ? std::vector<std::string_view>{}
                                               : split_words(std::string_view(l).substr(open + 1));
      zpe_ = v.empty() ? std::nullopt : parse_real(v[0]);
      if (!zpe_) fail(src_.number(), "cannot read the zero-point correction");
    } else if (l.find("(symmetry #") != std::string::npos) {
      symnum_ = integer_after(l, "symmetry #");
      if (!symnum_ || *symnum_ < 1) fail(src_.number(), "cannot read the rotational symmetry number");
    } else if (l.find("moments of inertia (a.u.)") != std::string::npos) {
      inertia_tensor();
    }
  }

  // The thermochemistry's inertia tensor, amu bohr^2 in NWChem's frame: a rule,
  // then three rows of three. Its eigenvalues are the principal moments; a
  // tensor that cannot be read leaves none (the run does not need them).
  void inertia_tensor() {
    Eigen::Matrix3d t;
    int rows = 0;
    while (rows < 3 && src_.next()) {
      const Words w(src_.line());
      if (w.empty() || is_rule(src_.line(), "-")) continue;
      if (w.size() != 3) return;
      for (int c = 0; c < 3; ++c) {
        const auto v = parse_real(w[static_cast<std::size_t>(c)]);
        if (!v) return;
        t(rows, c) = *v;
      }
      ++rows;
    }
    if (rows < 3) return;
    const Eigen::SelfAdjointEigenSolver<Eigen::Matrix3d> solver(t);
    moments_.clear();
    if (!solver.eigenvalues().allFinite()) return;
    for (int k = 0; k < 3; ++k)
      moments_.push_back(std::max(0.0, solver.eigenvalues()[k]) * kBohrAngstrom * kBohrAngstrom);
  }

  void atom_information() {
    const long header = src_.number();
    atoms_.clear();
    int rules = 0;
    for (;;) {
      if (!src_.next()) fail(header, "atom information cut short");
      const std::string_view l = src_.line();
      if (is_rule(l, "-")) {
        if (++rules == 2) break;
        continue;
      }
      if (rules == 0) continue;
      const Words w(l);
      const auto x = w.size() >= 5 ? parse_real(w[2]) : std::nullopt;
      const auto y = w.size() >= 5 ? parse_real(w[3]) : std::nullopt;
      const auto z = w.size() >= 5 ? parse_real(w[4]) : std::nullopt;
      if (!x || !y || !z) fail(src_.number(), "cannot read an atom row");
      Atom a;
      a.atnum = element_of_label(w[0]);  // as NWChem reads its tags
      a.x = *x * kBohrAngstrom;
      a.y = *y * kBohrAngstrom;
      a.z = *z * kBohrAngstrom;
      atoms_.push_back(a);
    }
    if (atoms_.empty()) fail(header, "atom information without atoms");
  }

  // "P.Frequency f1 ... fk", a blank line, then one row per Cartesian coordinate.
  void mode_group(const std::vector<std::string_view>& w) {
    const long header = src_.number();
    std::vector<Column>& cols = w[0] == "P.Frequency" ? projected_ : unprojected_;
    const std::size_t first = cols.size();
    for (std::size_t i = 1; i < w.size(); ++i) {
      const auto f = parse_real(w[i]);
      if (!f) fail(header, "cannot read a frequency");
      cols.push_back({*f, {}});
    }
    const std::size_t k = w.size() - 1;
    ModeGroup group{0, mode_text_.size(), 0, w[0] == "P.Frequency", first, k};
    for (;;) {
      if (!src_.next()) fail(header, "normal-mode table cut short");
      const std::string_view l = src_.line();
      if (is_blank_line(l)) {
        if (group.row == 0) continue;
        group.end = mode_text_.size();
        mode_groups_.push_back(group);
        return;
      }
      if (group.row == 0) group.row = src_.number();
      mode_text_ += l;
      mode_text_ += '\n';
    }
  }

  // The components of the kept rows, in their order. The run never needs
  // them: rows that cannot be read leave no modes, and the check says why.
  void mode_components() {
    const std::string_view text = mode_text_;
    for (const ModeGroup& g : mode_groups_) {
      std::vector<Column>& cols = g.projected ? projected_ : unprojected_;
      long number = g.row;
      for (std::size_t at = g.at; at < g.end; ++number) {
        const std::size_t eol = text.find('\n', at);
        const auto r = split_words(text.substr(at, eol - at));
        at = eol + 1;
        if (r.size() != g.k + 1 || !parse_int(r[0])) {
          modes_unread_ = InputError(src_.file(), number, "normal-mode row does not match its modes").what();
          return;
        }
        for (std::size_t c = 0; c < g.k; ++c) {
          const auto d = parse_real(r[c + 1]);
          if (!d) {
            modes_unread_ = InputError(src_.file(), number, "cannot read a normal-mode component").what();
            return;
          }
          cols[g.first + c].disp.push_back(*d);
        }
      }
    }
  }

  // Whether the atoms lie on one line (5 rotations and translations, not 6):
  // every atom within 1e-4 A of the line through the first and the farthest.
  bool linear() const {
    if (atoms_.size() < 3) return true;
    auto diff = [](const Atom& a, const Atom& b) { return std::array<double, 3>{a.x - b.x, a.y - b.y, a.z - b.z}; };
    auto norm = [](const std::array<double, 3>& v) { return std::sqrt(v[0] * v[0] + v[1] * v[1] + v[2] * v[2]); };
    const Atom& o = atoms_[0];
    std::array<double, 3> axis{};
    // The farthest atom gives the longest baseline and so the best-defined direction; a close
    // neighbour would magnify rounding in the coordinates.
    for (const Atom& a : atoms_)
      if (norm(diff(a, o)) > norm(axis)) axis = diff(a, o);
    const double len = norm(axis);
    if (len == 0) return true;
    for (const Atom& a : atoms_) {
      const auto d = diff(a, o);
      const std::array<double, 3> c{d[1] * axis[2] - d[2] * axis[1], d[2] * axis[0] - d[0] * axis[2],
                                    d[0] * axis[1] - d[1] * axis[0]};
      // The cross product divided by the axis length is the atom's distance from the line. With
      // axis (0,0,2) and d (0.1,0,1) the product has length 0.2, so the distance is 0.1 and the
      // molecule is not linear.
      if (norm(c) / len > 1e-4) return false;
    }
    return true;
  }

  Species finish() {
    if (sp_.version.empty()) fail(0, "no NWChem banner: not an NWChem output");
    if (unconverged_line_ > 0) fail(unconverged_line_, "did not converge: " + unconverged_);
    if (freq_line_ == 0) fail(0, std::string(kNotFrequencyOutput) + " (or cut short): no frequency analysis");
    const std::vector<Column>& cols = projected_.empty() ? unprojected_ : projected_;
    if (atoms_.empty() || cols.empty()) fail(freq_line_, "frequency analysis without its normal modes: cut short");
    if (!zpe_) fail(0, "no zero-point correction after the frequency analysis: cut short");
    if (!ended_) fail(0, "ends before NWChem's closing timing line: cut short");
    if (energies_.empty()) fail(freq_line_, "no energy for the frequency analysis' geometry");

    // The analysis prints eight digits of bohr; the geometry table, when it
    // is that geometry, has eight decimals of angstrom and the nuclear charges.
    sp_.atoms = atoms_;
    if (geometry_.size() == atoms_.size()) {
      bool same = true;
      for (std::size_t i = 0; i < atoms_.size(); ++i)
        same = same && std::fabs(geometry_[i].x - atoms_[i].x) < 1e-6 &&
               std::fabs(geometry_[i].y - atoms_[i].y) < 1e-6 && std::fabs(geometry_[i].z - atoms_[i].z) < 1e-6;
      for (std::size_t i = 0; i < atoms_.size(); ++i) {
        sp_.atoms[i].atnum = geometry_[i].atnum;
        if (same) sp_.atoms[i] = geometry_[i];
      }
    }
    for (const Atom& a : sp_.atoms)
      if (a.atnum < 1) fail(freq_line_, "an atom of the frequency analysis is no element");
    sp_.stoich = hill_formula(sp_.atoms);
    sp_.point_group = point_group_;
    sp_.charge = charge_.value_or(0);
    if (mult_)
      sp_.mult = *mult_;
    else if (alpha_ && beta_)
      sp_.mult = *alpha_ - *beta_ + 1;
    else
      sp_.mult = 1;  // the SCF module prints no multiplicity for a closed shell
    if (sp_.mult < 1) fail(mult_ ? mult_line_ : freq_line_, "unreadable multiplicity");

    // The translations and rotations: the modes of smallest magnitude (a
    // transition state's imaginary mode lies below them in file order). The
    // table may show fewer than 3N modes (a cut); a missing end of the output
    // is caught above.
    const std::size_t n3 = 3 * sp_.atoms.size();
    const std::size_t ntr = sp_.atoms.size() == 1 ? 3 : linear() ? 5 : 6;
    if (cols.size() > n3 || cols.size() < ntr)
      fail(freq_line_, "normal modes do not fit the geometry's " + std::to_string(sp_.atoms.size()) + " atoms");
    mode_components();
    for (const Column& c : cols)
      if (modes_unread_.empty() && c.disp.size() != n3)
        modes_unread_ = InputError(src_.file(), freq_line_, "normal modes do not have 3 components per atom").what();
    std::vector<std::size_t> order(cols.size());
    std::iota(order.begin(), order.end(), 0);
    std::stable_sort(order.begin(), order.end(), [&cols](std::size_t a, std::size_t b) {
      return std::fabs(cols[a].freq) < std::fabs(cols[b].freq);
    });
    std::vector<bool> rigid(cols.size(), false);
    for (std::size_t i = 0; i < ntr && i < order.size(); ++i) rigid[order[i]] = true;
    for (std::size_t i = 0; i < cols.size(); ++i) {
      if (rigid[i]) continue;
      if (modes_unread_.empty()) sp_.modes.push_back({cols[i].freq, cols[i].disp});
      if (cols[i].freq < 0)
        sp_.imag.push_back(-cols[i].freq);
      else
        sp_.freqs.push_back(cols[i].freq);
    }

    // The energy the Hessian task computed first; an earlier one when it computed none.
    const Energy& e = energies_.size() > energies_before_ ? energies_[energies_before_] : energies_.back();
    sp_.eelec = e.value;
    sp_.zpe = zpe_;
    sp_.ezpe = e.value + *zpe_;
    sp_.symnum = symnum_;
    sp_.printed_moments = moments_;
    sp_.modes_unread = modes_unread_;

    std::string method = !correlated_.empty() ? correlated_ : method_;
    std::string basis;
    for (const std::string& b : basis_) basis += (basis.empty() ? "" : ",") + b;
    sp_.level = method.empty() || basis.empty() ? method + basis : method + "/" + basis;
    return sp_;
  }

  OutputCursor src_;
  Species sp_;
  std::vector<Atom> geometry_;  // the last geometry table
  std::string point_group_, method_, correlated_;
  std::vector<std::string> basis_;
  std::optional<int> charge_, mult_, alpha_, beta_;
  std::vector<Energy> energies_;
  std::size_t energies_before_ = 0;
  long unconverged_line_ = 0;
  std::string unconverged_;  // the line that says so
  long freq_line_ = 0;
  long mult_line_ = 0;
  std::vector<Atom> atoms_;
  std::vector<Column> projected_, unprojected_;
  std::optional<double> zpe_;
  std::optional<int> symnum_;
  std::vector<double> moments_;
  std::string mode_text_;  // the rows of this analysis' eigenvector tables, one after another
  std::vector<ModeGroup> mode_groups_;
  std::string modes_unread_;  // why the normal modes of this analysis cannot be read  // amu angstrom^2, from the
                              // thermochemistry's inertia tensor
  bool ended_ = false;
};

}  // namespace

Species read_nwchem(const std::string& file) { return NwchemReader(file).read(); }

}  // namespace x2q
