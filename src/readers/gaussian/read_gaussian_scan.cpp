#include "readers/gaussian/read_gaussian_scan.hpp"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <map>
#include <memory>
#include <numbers>
#include <optional>
#include <string_view>

#include "diag/input_error.hpp"
#include "readers/gaussian/checkfreqlog.hpp"
#include "readers/key_screen.hpp"
#include "readers/output_lines.hpp"
#include "readers/output_text.hpp"
#include "textio/parse_number.hpp"
#include "textio/text_file.hpp"

namespace x2q {

namespace {

// More points than any torsion scan needs; a larger count is a damaged line.
constexpr int kMaxSteps = 3600;

using Xyz = std::array<double, 3>;

// The first line of a further job in one log: "Link1:  Proceeding to internal
// job step number  2.", or a second run's banner in a concatenated log.
bool starts_next_job(std::string_view line) {
  return line_has_key(line, " Link1:") || contains(line, "Entering Gaussian System");
}

// Every key the reader acts on but " E2(", which starts its line (tested
// apart: its '(' is common): a line holding none of them is passed over.
const KeyScreen& scan_keys() {
  static const KeyScreen keys(
      {" Link1:", "Entering Gaussian System", "The following ModRedundant input section has been read",
       "Input orientation:", "Standard orientation:", "Z-Matrix orientation:", " SCF Done:", "EUMP2 =", "on scan point",
       "Berny optimization", "Optimization completed", " Optimization stopped"},
      "zyM:p");
  return keys;
}

// The scan's lines read forward. A file that cannot be opened or read is an
// IoFailure, as for every log read whole, not the InputError of a damaged scan.
class ScanLines {
 public:
  explicit ScanLines(const std::string& file) : cur_(open(file)) {}
  bool next() {
    try {
      return cur_->next();
    } catch (const InputError& e) {
      throw IoFailure(cur_->file(), e.reason());
    }
  }
  std::string_view line() const { return cur_->line(); }
  long number() const { return cur_->number(); }

 private:
  static std::unique_ptr<OutputCursor> open(const std::string& file) {
    try {
      return std::make_unique<OutputCursor>(file);
    } catch (const InputError&) {
      TextFile named(file, OpenMode::MustExist);  // throws the open's own IoFailure
      throw;
    }
  }
  std::unique_ptr<OutputCursor> cur_;
};

class ScanReader {
 public:
  ScanReader(const std::string& file, GaussianScan& scan) : cur_(file), scan_(scan) {}

  void run() {
    const KeyScreen& keys = scan_keys();
    while (cur_.next()) {
      const std::string_view l = cur_.line();
      if (!line_has_key(l, " E2(") && !keys.any_in(l)) continue;
      // The scan ends where the next job begins: a frequency job run after it
      // (`opt=modredundant freq`) prints "scan point 1" and completes again.
      if (have_scan_ && starts_next_job(l)) {
        // The rest is not read, but a line there that cannot be read still fails the file.
        while (cur_.next()) {
        }
        break;
      }
      if (contains(l, "The following ModRedundant input section has been read")) {
        read_modredundant();
      } else if (contains(l, "Input orientation:") || contains(l, "Standard orientation:") ||
                 contains(l, "Z-Matrix orientation:")) {
        if (!relaxed_seen_ && energy_since_geometry_) complete_rigid_point();
        read_geometry();
      } else if (line_has_key(l, " SCF Done:")) {
        const auto e = number_after(l, "=");
        if (!e) fail("cannot read the SCF energy");
        scf_ = *e;
        total_.reset();
        energy_line_ = cur_.number();
        energy_since_geometry_ = true;
      } else if (scf_ && (line_has_key(l, " E2(") || contains(l, "EUMP2 ="))) {
        read_correlated_total(l);
      } else if (contains(l, "on scan point")) {
        // "Step number 3 out of a maximum of 43 on scan point 2 out of 13"
        const auto w = split_words(l.substr(l.find("on scan point") + 13));
        const auto k = w.empty() ? std::nullopt : parse_int(w[0]);
        if (!k) fail("cannot read the scan point number");
        point_ = *k;
        relaxed_mark();
      } else if (contains(l, "Berny optimization")) {
        relaxed_mark();
      } else if (completes_optimization(l)) {
        relaxed_mark();
        complete_point(point_ > 0 ? point_ : last_index() + 1);
      } else if (line_has_key(l, " Optimization stopped")) {
        relaxed_mark();
        drop_stopped_point();
      }
    }
    if (!relaxed_seen_ && energy_since_geometry_) complete_rigid_point();
    finish();
  }

 private:
  [[noreturn]] void fail(const std::string& what) const { throw InputError(scan_.file, cur_.number(), what); }

  // An optimiser's line: the scan is relaxed, which points already taken as
  // those of a rigid scan contradict.
  void relaxed_mark() {
    if (rigid_points_) fail("optimisation lines after points taken as those of a rigid scan");
    relaxed_seen_ = true;
  }

  // " D       5       1       2       3 S  12 30.000": the one scanned
  // coordinate, which must be a dihedral.
  void read_modredundant() {
    while (cur_.next()) {
      const auto w = split_words(cur_.line());
      if (w.empty()) break;
      std::size_t s = 0;
      while (s < w.size() && w[s] != "S") ++s;
      if (s == w.size()) continue;
      if (have_scan_) fail("more than one scanned coordinate: only a one-dimensional scan can be read");
      have_scan_ = true;
      if (w[0] != "D" || s != 5) fail("the scanned coordinate is not a dihedral (D a b c d S n step)");
      for (int k = 0; k < 4; ++k) {
        const auto a = parse_int(w[1 + k]);
        if (!a || *a < 1) fail("cannot read the atoms of the scanned dihedral");
        scan_.atoms[k] = *a;
      }
      const auto n = s + 1 < w.size() ? parse_int(w[s + 1]) : std::nullopt;
      const auto step = s + 2 < w.size() ? parse_real(w[s + 2]) : std::nullopt;
      if (!n || !step) fail("cannot read the step count and step of the scan");
      if (*n < 1 || *n > kMaxSteps) fail("scan step count out of range: " + std::to_string(*n));
      if (*step == 0.0 || std::abs(*step) > 360.0) fail("scan step out of range");
      scan_.steps = *n;
      scan_.step = *step;
      scan_line_ = cur_.number();
    }
  }

  // An orientation table: four heading lines, then "centre atnum [type] x y z" to a dashed line.
  void read_geometry() {
    for (int k = 0; k < 4; ++k)
      if (!cur_.next()) fail("the output ends inside a geometry");
    std::vector<Xyz> xyz;
    for (;;) {
      if (!cur_.next()) fail("the output ends inside a geometry");
      if (line_has_key(cur_.line(), " ---")) break;
      const auto w = split_words(cur_.line());
      if (w.size() != 5 && w.size() != 6) fail("cannot read a geometry line");
      Xyz p{};
      for (int c = 0; c < 3; ++c) {
        const auto v = parse_real(w[w.size() - 3 + c]);
        if (!v) fail("cannot read a geometry line");
        p[c] = *v;
      }
      xyz.push_back(p);
    }
    if (xyz.empty()) fail("a geometry without atoms");
    geometry_ = std::move(xyz);
    geometry_line_ = cur_.number();
    energy_since_geometry_ = false;
  }

  // " E2(B2PLYPD3) =    -0.2093931133D+00 E(B2PLYPD3) =    -0.15588134014829D+03"
  // " E2 =    -0.2093931133D+00 EUMP2 =    -0.15588134014829D+03"
  void read_correlated_total(std::string_view l) {
    const auto eq = l.rfind('=');
    const auto w = split_words(l.substr(eq + 1));
    const auto e = w.empty() ? std::nullopt : parse_real(w[0]);
    if (!e) fail("cannot read the correlated energy");
    std::string kind = "MP2";
    if (!contains(l, "EUMP2")) {
      const auto open = l.rfind("E(", eq);
      const auto close = l.find(')', open);
      if (open == std::string_view::npos || close == std::string_view::npos || close > eq)
        fail("cannot read the correlated energy");
      kind = std::string(l.substr(open + 2, close - open - 2));
    }
    total_ = *e;
    total_kind_ = kind;
    energy_line_ = cur_.number();
  }

  int last_index() const {
    int k = 0;
    for (const auto& p : scan_.points) k = std::max(k, p.index);
    for (const auto& d : scan_.dropped) k = std::max(k, d.index);
    return k;
  }

  void complete_rigid_point() {
    scan_.relaxed = false;
    rigid_points_ = true;
    complete_point(last_index() + 1);
  }

  void complete_point(int index) {
    if (!have_scan_) fail("no scanned dihedral (ModRedundant D a b c d S n step) before the first scan point");
    if (!scf_ || geometry_.empty()) fail("a completed scan point without an energy or a geometry");
    if (seen_.count(index)) fail("scan point " + std::to_string(index) + " completed twice");
    if (index < 1 || index > scan_.steps + 1) fail("scan point " + std::to_string(index) + " beyond the scan");
    const std::string kind = total_ ? total_kind_ : "SCF";
    if (scan_.energy_kind.empty()) scan_.energy_kind = kind;
    if (kind != scan_.energy_kind)
      fail("scan point " + std::to_string(index) + " has a " + kind + " energy where the others have " +
           scan_.energy_kind);
    for (const int a : scan_.atoms)
      if (static_cast<std::size_t>(a) > geometry_.size())
        fail("the scanned dihedral names atom " + std::to_string(a) + " of a geometry of " +
             std::to_string(geometry_.size()));
    ScanPoint p;
    p.index = index;
    p.angle = dihedral_degrees(geometry_[scan_.atoms[0] - 1], geometry_[scan_.atoms[1] - 1],
                               geometry_[scan_.atoms[2] - 1], geometry_[scan_.atoms[3] - 1]);
    if (!std::isfinite(p.angle)) fail("the scanned dihedral is undefined in this geometry (atoms in line)");
    p.scf_energy = *scf_;
    p.energy = total_ ? *total_ : *scf_;
    p.line = energy_line_;
    seen_[index] = true;
    scan_.points.push_back(p);
    scf_.reset();
    total_.reset();
    energy_since_geometry_ = false;
  }

  void drop_stopped_point() {
    const long at = cur_.number();
    const int index = point_ > 0 ? point_ : last_index() + 1;
    std::string reason = "optimisation stopped";
    if (cur_.next()) {
      const std::string_view l = cur_.line();
      const auto dash = l.find("--");
      if (dash != std::string_view::npos) {
        std::string_view r = l.substr(dash + 2);
        r = r.substr(0, r.find(','));
        const auto b = r.find_first_not_of(' ');
        if (b != std::string_view::npos) reason = std::string(r.substr(b, r.find_last_not_of(' ') - b + 1));
      }
    }
    if (!have_scan_) fail("no scanned dihedral (ModRedundant D a b c d S n step) before the first scan point");
    if (seen_.count(index)) fail("scan point " + std::to_string(index) + " both completed and stopped");
    if (index < 1 || index > scan_.steps + 1) fail("scan point " + std::to_string(index) + " beyond the scan");
    seen_[index] = true;
    scan_.dropped.push_back({index, at, reason});
    scf_.reset();
    total_.reset();
  }

  void finish() {
    if (!have_scan_) throw InputError(scan_.file, 0, "no scanned dihedral (ModRedundant D a b c d S n step)");
    for (int k = 1; k <= scan_.steps + 1; ++k)
      if (!seen_.count(k)) scan_.dropped.push_back({k, 0, "not in the output"});
    std::sort(scan_.points.begin(), scan_.points.end(),
              [](const ScanPoint& a, const ScanPoint& b) { return a.index < b.index; });
    std::sort(scan_.dropped.begin(), scan_.dropped.end(),
              [](const DroppedPoint& a, const DroppedPoint& b) { return a.index < b.index; });
    if (scan_.points.empty()) throw InputError(scan_.file, scan_line_, "the scan completes no point");
    // Unwrap: each angle is taken the multiple of 360 degrees nearest to where
    // the scan's step puts it from the point before (dropped points included).
    for (std::size_t i = 1; i < scan_.points.size(); ++i) {
      const auto& prev = scan_.points[i - 1];
      auto& p = scan_.points[i];
      const double expect = prev.angle + (p.index - prev.index) * scan_.step;
      p.angle += 360.0 * std::round((expect - p.angle) / 360.0);
    }
  }

  ScanLines cur_;
  GaussianScan& scan_;
  bool have_scan_ = false;
  long scan_line_ = 0;
  bool relaxed_seen_ = false;
  bool rigid_points_ = false;
  int point_ = 0;
  std::vector<Xyz> geometry_;
  long geometry_line_ = 0;
  bool energy_since_geometry_ = false;
  std::optional<double> scf_;
  std::optional<double> total_;
  std::string total_kind_;
  long energy_line_ = 0;
  std::map<int, bool> seen_;
};

}  // namespace

double dihedral_degrees(const Xyz& a, const Xyz& b, const Xyz& c, const Xyz& d) {
  auto sub = [](const Xyz& u, const Xyz& v) { return Xyz{u[0] - v[0], u[1] - v[1], u[2] - v[2]}; };
  auto cross = [](const Xyz& u, const Xyz& v) {
    return Xyz{u[1] * v[2] - u[2] * v[1], u[2] * v[0] - u[0] * v[2], u[0] * v[1] - u[1] * v[0]};
  };
  auto dot = [](const Xyz& u, const Xyz& v) { return u[0] * v[0] + u[1] * v[1] + u[2] * v[2]; };
  const Xyz b1 = sub(b, a), b2 = sub(c, b), b3 = sub(d, c);
  const Xyz n1 = cross(b1, b2), n2 = cross(b2, b3);
  const double len2 = std::sqrt(dot(b2, b2));
  const double y = len2 * dot(b1, n2);
  const double x = dot(n1, n2);
  if (x == 0.0 && y == 0.0) return std::nan("");
  const double deg = std::atan2(y, x) * 180.0 / std::numbers::pi;
  return deg == -180.0 ? 180.0 : deg;
}

GaussianScan read_gaussian_scan(const std::string& file) {
  GaussianScan scan;
  scan.file = file;
  ScanReader(file, scan).run();
  return scan;
}

}  // namespace x2q
