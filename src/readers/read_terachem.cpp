#include "readers/read_terachem.hpp"

#include <array>
#include <cmath>
#include <optional>
#include <string_view>
#include <utility>
#include <vector>

#include "chem/atomic_number.hpp"
#include "chem/hill_formula.hpp"
#include "diag/input_error.hpp"
#include "readers/key_sieve.hpp"
#include "readers/output_lines.hpp"
#include "readers/output_text.hpp"

namespace x2q {

namespace {

// TeraChem prints its geometries in bohr without the factor; CODATA 2010, as
// the programs of its time.
constexpr double kBohrAngstrom = 0.52917721092;

// Every key line() and the parts it feeds look for: a line that holds none of
// them, read while no table is open, is passed over at once. Add a key here
// when a part looks for a new one.
constexpr std::array<std::string_view, 15> kKeyTexts{"TeraChem v",
                                                     "After Removing Rotation and Translation",
                                                     "Vibrational Frequency Analysis",
                                                     "Molecular Geometry",
                                                     "FINAL ENERGY:",
                                                     "*** Reference Geometry ***",
                                                     "Total charge:",
                                                     "Spin multiplicity:",
                                                     "Method:",
                                                     "Basis set:",
                                                     "Point Group Symmetry:",
                                                     "Rotational symmetry number:",
                                                     "Frequency(cm-1)",
                                                     "zero-point energy (ZPE)",
                                                     "Job finished"};
const KeySieve kKeys({kKeyTexts.begin(), kKeyTexts.end()}, "JzVvqLB*RhSG");

// Each of kKeys holds one of these bytes or pairs of bytes, which most lines
// of an output lack.
constexpr std::array<char, 5> kKeyBytes{'v', 'V', 'q', 'z', 'J'};
constexpr std::array<std::array<char, 2>, 7> kKeyPairs{
    {{'G', 'e'}, {'A', 'L'}, {'B', 'a'}, {'e', ':'}, {'y', ':'}, {'d', ':'}, {'r', ':'}}};
static_assert(each_holds_any(kKeyTexts, kKeyBytes, kKeyPairs));

// A stop found while reading a part that may yet be replaced by a later one
// (a later geometry or analysis): raised only if its part is the one taken.
struct Fault {
  long line = 0;  // 0: the file, no line
  std::string what;
  explicit operator bool() const { return !what.empty(); }
};

// The last line seen with a key.
struct Seen {
  long line = 0;  // 0: none yet
  std::string text;
  void take(std::string_view l, std::string_view key, long n) {
    if (contains(l, key)) {
      line = n;
      text = l;
    }
  }
};

// A Hessian's reference geometry: "*** Reference Geometry ***", then
// "Molecular Geometry (bohr)" and rows "N  x y z" up to a blank line, and the
// FINAL ENERGY before the next geometry; with the job's settings printed before it.
struct Reference {
  bool waiting = true;  // for the "Molecular Geometry" line
  long geo = 0;
  std::vector<Atom> atoms;
  double scale = 1.0;
  bool rows_open = false;
  Fault rows_fault;
  bool energy_open = false;
  Seen energy;
  Seen charge, mult, method, basis;

  // As it stands when the frequency analysis begins at this line: nothing after it belongs to it.
  Reference closed() const {
    Reference r = *this;
    r.rows_open = r.energy_open = false;
    return r;
  }

  void line(std::string_view l, long n) {
    if (geo == 0 || n == geo) return;
    if (rows_open) row(l, n);
    if (energy_open && contains(l, "Molecular Geometry")) energy_open = false;  // the next geometry
    if (energy_open && contains(l, "FINAL ENERGY:")) {
      energy.take(l, "FINAL ENERGY:", n);
      energy_open = false;
    }
  }

  void start(std::string_view l, long n, const Seen& c, const Seen& m, const Seen& me, const Seen& b) {
    waiting = false;
    geo = n;
    charge = c;
    mult = m;
    method = me;
    basis = b;
    const std::string unit = lower_case(l);
    const bool bohr = contains(unit, "bohr");
    if (!bohr && !contains(unit, "ang"))
      rows_fault = {n, "geometry in a unit other than bohr or angstrom"};
    else
      rows_open = true;
    scale = bohr ? kBohrAngstrom : 1.0;
    energy_open = true;
    if (contains(l, "FINAL ENERGY:")) {
      energy.take(l, "FINAL ENERGY:", n);
      energy_open = false;
    }
  }

  void row(std::string_view l, long n) {
    const auto w = split_words(l);
    if (w.empty()) {
      rows_open = false;
      return;
    }
    const auto x = w.size() == 4 ? parse_real(w[1]) : std::nullopt;
    const auto y = w.size() == 4 ? parse_real(w[2]) : std::nullopt;
    const auto z = w.size() == 4 ? parse_real(w[3]) : std::nullopt;
    Atom a;
    a.atnum = w.size() == 4 ? element_of_label(w[0]) : 0;
    if (!x || !y || !z || a.atnum == 0) {
      rows_fault = {n, "unreadable atom line in the reference geometry"};
      rows_open = false;
      return;
    }
    a.x = *x * scale;
    a.y = *y * scale;
    a.z = *z * scale;
    atoms.push_back(a);
    if (atoms.size() > 10000) {
      rows_fault = {n, "too many atoms in the reference geometry"};
      rows_open = false;
    }
  }
};

// A vibrational frequency analysis: the line after which the translations and
// rotations are removed, the geometry as it stood where the analysis began,
// then its table of frequencies, the zero-point energy and the closing line.
struct Analysis {
  long line = 0;
  std::optional<Reference> ref;
  Seen point_group, symnum;
  long header = 0;
  std::size_t fcol = 0, ecol = 0;
  int k = 0;
  bool rows_open = false;
  long rows_end = 0;  // the line that ended the table (0: the end of the file)
  Fault rows_fault;
  std::vector<double> freqs, imag;
  Seen zpe;
  bool finished = false;

  void line_of(std::string_view l, long n) {
    if (rows_fault) return;  // the reading of this analysis stops there
    if (header == 0) {
      if (n < line + 5 && contains(l, "Frequency(cm-1)")) start_table(l, n);
      return;
    }
    if (rows_open) {
      if (n == header) return;
      row(l, n);
      if (rows_open || rows_fault) return;
    }
    if (zpe.line == 0) {
      zpe.take(l, "zero-point energy (ZPE)", n);
      if (zpe.line == 0) return;
    }
    if (contains(l, "Job finished")) finished = true;
  }

  // "Mode Eigenvalue(AU) Frequency(cm-1) ...": the columns of the rows below.
  void start_table(std::string_view l, long n) {
    header = n;
    const auto cols = split_words(l);
    fcol = 0;
    ecol = cols.size();
    for (std::size_t c = 0; c < cols.size(); ++c) {
      if (cols[c].rfind("Frequency", 0) == 0) fcol = c;
      if (cols[c].rfind("Eigenvalue", 0) == 0) ecol = c;
    }
    k = 1;
    rows_open = true;
  }

  // One row per vibration. A negative eigenvalue, a negative frequency or one
  // written "123.4i" is imaginary.
  void row(std::string_view l, long n) {
    const auto w = split_words(l);
    if (w.empty() || parse_int(w[0]) != k) {
      rows_open = false;
      rows_end = n;
      return;
    }
    ++k;
    if (w.size() <= fcol) {
      rows_fault = {n, "unreadable frequency row"};
      return;
    }
    std::string_view fw = w[fcol];
    bool imaginary = false;
    if (!fw.empty() && fw.back() == 'i') {
      imaginary = true;
      fw.remove_suffix(1);
    }
    const auto f = parse_real(fw);
    if (!f) {
      rows_fault = {n, "unreadable frequency row"};
      return;
    }
    if (ecol < w.size())
      if (const auto e = parse_real(w[ecol]); e && *e < 0) imaginary = true;
    if (imaginary || *f < 0)
      imag.push_back(std::fabs(*f));
    else
      freqs.push_back(*f);
  }
};

class TerachemReader {
 public:
  explicit TerachemReader(const std::string& file) : src_(file) {
    sp_.file = file;
    sp_.program = "TeraChem";
  }

  Species read() {
    while (src_.next()) line(src_.line(), src_.number());
    return finish();
  }

 private:
  [[noreturn]] void fail(long line, const std::string& what) const { throw InputError(src_.file(), line, what); }
  [[noreturn]] void fail(const Fault& f) const { fail(f.line, f.what); }

  void line(std::string_view l, long n) {
    const bool rows_open = (ref_ && ref_->rows_open) || (analysis_ && analysis_->rows_open);
    if (!rows_open && (!holds_any(l, kKeyBytes, kKeyPairs) || !kKeys.any_in(src_.line()))) return;
    // "*   TeraChem v1.9-2018.07-dev   *".
    if (!version_seen_ && n <= 200 && contains(l, "TeraChem v")) {
      version_seen_ = true;
      const auto w = split_words(text_after(l, "TeraChem v"));
      if (!w.empty()) sp_.version = std::string(w[0]);
    }
    // The last analysis counts; its geometry is the one before the analysis
    // began (the last "Vibrational Frequency Analysis" before it, else itself).
    if (contains(l, "After Removing Rotation and Translation")) {
      analysis_ = Analysis{};
      analysis_->line = n;
      if (began_) {
        analysis_->ref = began_->ref;
        analysis_->point_group = began_->point_group;
        analysis_->symnum = began_->symnum;
      } else if (ref_) {
        analysis_->ref = ref_->closed();
      }
    }
    if (contains(l, "Vibrational Frequency Analysis")) {
      began_ = Began{};
      if (ref_) began_->ref = ref_->closed();
    }
    if (ref_) ref_->line(l, n);
    if (contains(l, "*** Reference Geometry ***")) ref_ = Reference{};
    if (ref_ && ref_->waiting && contains(l, "Molecular Geometry")) ref_->start(l, n, charge_, mult_, method_, basis_);
    charge_.take(l, "Total charge:", n);
    mult_.take(l, "Spin multiplicity:", n);
    method_.take(l, "Method:", n);
    basis_.take(l, "Basis set:", n);
    if (began_) {
      if (began_->point_group.line == 0) began_->point_group.take(l, "Point Group Symmetry:", n);
      if (began_->symnum.line == 0) began_->symnum.take(l, "Rotational symmetry number:", n);
    }
    if (analysis_) analysis_->line_of(l, n);
  }

  Species finish() {
    if (!analysis_) fail(0, "no vibrational frequency analysis (not a frequency calculation, or cut short)");
    const Analysis& an = *analysis_;
    if (!an.ref || an.ref->waiting)
      fail(an.line, "no reference geometry (Molecular Geometry) before the frequency analysis");
    const Reference& ref = *an.ref;
    if (ref.rows_fault) fail(ref.rows_fault);
    if (ref.atoms.empty()) fail(ref.geo, "no atoms in the reference geometry");
    sp_.atoms = ref.atoms;
    sp_.stoich = hill_formula(sp_.atoms);
    const std::size_t natom = sp_.atoms.size();

    // The energy of that geometry.
    if (ref.energy.line == 0) fail(ref.geo, "no FINAL ENERGY for the reference geometry");
    {
      const auto w = split_words(text_after(ref.energy.text, "FINAL ENERGY:"));
      sp_.eelec = w.empty() ? std::nullopt : parse_real(w[0]);
      if (!sp_.eelec) fail(ref.energy.line, "unreadable FINAL ENERGY");
    }

    // Charge and multiplicity as the job set them up.
    if (ref.charge.line == 0 || ref.mult.line == 0)
      fail(ref.geo, "no Total charge / Spin multiplicity before the geometry");
    const auto c = integer_after(ref.charge.text, "Total charge:");
    const auto m = integer_after(ref.mult.text, "Spin multiplicity:");
    if (!c) fail(ref.charge.line, "unreadable charge");
    if (!m || *m < 1) fail(ref.mult.line, "unreadable multiplicity");
    sp_.charge = *c;
    sp_.mult = *m;

    // Level of theory: "Method: B3LYP" and "Basis set:  6-31gs".
    {
      std::string method, basis;
      if (ref.method.line > 0) method = std::string(text_after(ref.method.text, "Method:"));
      if (ref.basis.line > 0) basis = std::string(text_after(ref.basis.text, "Basis set:"));
      if (!method.empty()) sp_.level = upper_case(method) + (basis.empty() ? "" : "/" + basis);
    }

    if (an.header == 0) fail(an.line, "no Frequency(cm-1) column in the frequency table");
    if (an.rows_fault) fail(an.rows_fault);
    sp_.freqs = an.freqs;
    sp_.imag = an.imag;
    const std::size_t nvib = sp_.freqs.size() + sp_.imag.size();
    const long last_row = (an.rows_end > 0 ? an.rows_end : src_.number() + 1) - 1;
    if (natom < 2 || (nvib + 6 != 3 * natom && nvib + 5 != 3 * natom))
      fail(last_row, std::to_string(nvib) + " frequencies for " + std::to_string(natom) +
                         " atoms: the frequency table is incomplete");

    // "Vibrational zero-point energy (ZPE) = 243113.46 J/mol =  0.09259703 AU".
    if (an.zpe.line == 0) fail(an.line, "no Vibrational zero-point energy after the frequencies: cut short");
    {
      const auto w = split_words(an.zpe.text);
      const auto z = w.size() >= 2 && w.back() == "AU" ? parse_real(w[w.size() - 2]) : std::nullopt;
      if (!z) fail(an.zpe.line, "unreadable zero-point energy");
      sp_.zpe = *z;
    }
    sp_.ezpe = *sp_.eelec + *sp_.zpe;

    // "Point Group Symmetry: C1h" as printed; its symmetry number is not the
    // molecule's (3 for C2v formaldehyde, 2 for Cs ethanol).
    if (an.point_group.line > 0) {
      const auto w = split_words(text_after(an.point_group.text, "Point Group Symmetry:"));
      if (!w.empty()) sp_.point_group = std::string(w[0]);
    }
    if (an.symnum.line > 0)
      sp_.symnum_not_taken = "TeraChem's printed rotational symmetry number, " +
                             std::string(text_after(an.symnum.text, "Rotational symmetry number:")) +
                             ", is not the molecule's";

    if (!an.finished) fail(0, "ends before TeraChem's closing line (Job finished): cut short");
    return sp_;
  }

  // Where the last analysis began: the geometry then, and what it printed from there on.
  struct Began {
    std::optional<Reference> ref;
    Seen point_group, symnum;
  };

  OutputCursor src_;
  Species sp_;
  bool version_seen_ = false;
  Seen charge_, mult_, method_, basis_;  // the last of each so far
  std::optional<Reference> ref_;         // the last reference geometry so far
  std::optional<Began> began_;
  std::optional<Analysis> analysis_;
};

}  // namespace

Species read_terachem(const std::string& file) { return TerachemReader(file).read(); }

}  // namespace x2q
