#include "readers/gaussian/gaussian_details.hpp"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "diag/input_error.hpp"
#include "readers/gaussian/read_gaussian_modes.hpp"
#include "readers/gaussian/readxyzforpelvoran.hpp"
#include "readers/output_text.hpp"

namespace x2q {

namespace {

// A line less its first column (Gaussian's carriage-control blank).
std::string_view after_first(std::string_view s) { return s.empty() ? s : s.substr(1); }

// " Gaussian 09:  ES64L-G09RevD.01 24-Apr-2013" gives "09 Revision D.01".
std::string version_of(std::string_view banner) {
  const std::size_t colon = banner.find(':');
  const std::string major(trim(banner.substr(10, colon - 10)));
  const std::string_view tag = first_word(banner.substr(colon + 1));
  const std::size_t rev = tag.find("Rev");
  if (rev != std::string_view::npos && rev + 3 < tag.size())
    return major + " Revision " + std::string(tag.substr(rev + 3));
  return tag.empty() ? major : major + " " + std::string(tag);
}

bool is_banner(std::string_view line) {
  if (!line.starts_with(" Gaussian ")) return false;
  const std::size_t colon = line.find(':');
  if (colon == std::string_view::npos || colon <= 10) return false;
  for (std::size_t i = 10; i < colon; ++i)
    if (line[i] < '0' || line[i] > '9') return false;
  return !first_word(line.substr(colon + 1)).empty();  // the build, such as ES64L-G09RevD.01
}

// The method of an archive entry without the reference prefix (R, U, RO),
// which says how the wavefunction was built, not at what level.
std::string method_of(std::string_view m) {
  if (m == "UFF") return std::string(m);
  if (m.starts_with("RO") && m.size() > 2) return std::string(m.substr(2));
  if ((m[0] == 'R' || m[0] == 'U') && m.size() > 1) return std::string(m.substr(1));
  return std::string(m);
}

std::vector<std::string> archive_fields(const std::string& entry) {
  std::vector<std::string> fields;
  std::size_t from = 0;
  for (;;) {
    const std::size_t at = entry.find('\\', from);
    fields.push_back(entry.substr(from, at == std::string::npos ? std::string::npos : at - from));
    if (at == std::string::npos) return fields;
    from = at + 1;
  }
}

// The principal moments printed in the frequency job's thermochemistry, the
// "Eigenvalues --" line among the three under the last "Principal axes and
// moments of inertia in atomic units" before the zero-point correction line:
// amu bohr^2 in fields of ten columns that run together once a moment reaches
// 1000 (and are stars past 99999.99999, which leaves none).
void read_printed_moments(const std::vector<std::string>& lines, Species& sp) {
  constexpr double kBohr2 = 0.529177210903 * 0.529177210903;  // angstrom^2
  for (const std::string& text : lines) {
    const std::string_view line = text;
    const std::size_t dash = line.find("--");
    if (dash == std::string_view::npos || lower_case(line.substr(0, dash)).find("eigenvalues") == std::string::npos)
      continue;
    std::string_view rest = line.substr(dash + 2);
    while (!rest.empty() && rest.back() == ' ') rest.remove_suffix(1);
    std::vector<std::string_view> fields = split_words(rest);
    if (fields.size() != 3 && rest.size() >= 30) {
      fields.clear();
      for (std::size_t k = rest.size() - 30; k < rest.size(); k += 10) fields.push_back(trim(rest.substr(k, 10)));
    }
    std::vector<double> moments;
    for (std::string_view f : fields)
      if (const std::optional<double> v = parse_real(f); v && std::isfinite(*v) && *v >= 0)
        moments.push_back(*v * kBohr2);
    if (moments.size() == 3) sp.printed_moments = moments;
    return;
  }
}

// The second characters of the keys take_keys looks for.
constexpr LineKeys kKeys = line_keys("G#SEF1CWR");

}  // namespace

// The displacements are printed in the standard orientation, which need not be
// the frame of the geometry the batch takes (the first table of a log without
// an optimisation is its input orientation): the table read from the last line
// that names the standard orientation before the frequencies is the frame they
// refer to.
// An optimisation prints a table at every step, and only the last one before
// the frequencies is wanted: the lines from a heading on are held unread until
// the frequencies begin (or up to a bound, past which they are read at once),
// and none is held past the line that surely ends the table's read.
struct GaussianDetails::FrameRead {
  static constexpr std::size_t kHeldBytes = std::size_t{1} << 20;

  explicit FrameRead(const std::string& file) : file(file) {}
  // A table named from the next line on: the one before is not the frame.
  void restart() {
    pass = Pass();
    in.reset();
    atoms.clear();
    live = sealed = false;
    held.clear();
    ends.clear();
    end = OrientationTableEnd();
  }
  bool holding() const { return !live && !sealed; }
  // Whether the table is being read as the lines come.
  bool reading() const { return live && !pass.done(); }
  void hold(const LineView& l) {
    if (held.size() + l.text.size() > kHeldBytes) {
      read_held();
      in->offer(l);
      return;
    }
    held.append(l.text);
    ends.emplace_back(held.size(), l.number);
    sealed = end.ends_with(l.text, (l.letters & kMayQuote) != 0);
  }
  // The held lines to the table's read; the lines after them go to it at once.
  void read_held() {
    if (live) return;
    in.emplace(file);
    pass = readxyzforpelvoran(*in, atoms, kCheckCapacity.atoms);
    std::size_t from = 0;
    for (const auto& [to, number] : ends) {
      if (pass.done()) break;
      in->offer(view_of(std::string_view(held).substr(from, to - from), number));
      from = to;
    }
    held.clear();
    ends.clear();
    live = true;
  }

  std::string file;
  std::optional<LineFeed> in;
  std::vector<Atom> atoms;
  Pass pass;
  bool live = false, sealed = false;
  std::string held;
  std::vector<std::pair<std::size_t, long>> ends;  // where each held line ends, and its number
  OrientationTableEnd end;
};

GaussianDetails::GaussianDetails(const std::string& file, Species& sp) : sp_(sp), file_(file), modes_in_(file) {
  modes_pass_ = read_gaussian_modes(modes_in_, modes_);
}

GaussianDetails::~GaussianDetails() = default;

void GaussianDetails::take(const LineView& l) {
  // The frequency job's zero-point correction line closes what belongs to the
  // frequency geometry: its SCF energy and its point group come before it.
  if (!zpe_seen_) {
    if (l.second == 'Z' && l.text.starts_with(" Zero-point correction=")) {
      zpe_seen_ = true;
      sp_.zpe = number_after(l.text, "=");
      if (principal_) read_printed_moments(after_principal_, sp_);
      after_principal_.clear();
    } else if (principal_ || (l.letters & kHoldsP)) {
      take_moments(l);
    }
  }
  if (route_open_ || !archives_.empty()) take_runs(l.text);
  // Every line of interest starts with a blank and a telling character:
  // most lines are passed over after one comparison.
  if (kKeys.second[l.second] && l.text.size() >= 4 && l.text[0] == ' ') take_keys(l.text, dash_line_ + 1 == l.number);
  if ((!freqs_seen_ && (l.second == 'F' || (l.letters & kHoldsS))) || (frame_ && frame_->reading())) take_frame(l);
  if (!modes_pass_.done()) modes_in_.offer(l);
  if (l.second == '-' && l.text.starts_with(" --")) dash_line_ = l.number;
  if (holds_frame()) hold(l);
}

bool GaussianDetails::holds_frame() const { return frame_ && frame_->holding(); }

void GaussianDetails::hold(const LineView& l) { frame_->hold(l); }

bool GaussianDetails::wants_scan() const {
  return !zpe_seen_ || !freqs_seen_ || !modes_pass_.done() || (frame_ && (frame_->holding() || frame_->reading()));
}

bool GaussianDetails::takes_every_line() const {
  return (!zpe_seen_ && principal_) || route_open_ || !archives_.empty() || (frame_ && frame_->reading()) ||
         (!modes_pass_.done() && modes_in_.takes_every_line());
}

void GaussianDetails::take_moments(const LineView& l) {
  constexpr std::string_view kHeading = "Principal axes and moments of inertia";
  if (principal_) {
    if (contains(l.text, "- Thermochemistry -")) {
      principal_ = false;
    } else if ((l.letters & kHoldsP) && contains(l.text, kHeading)) {
      after_principal_.clear();
    } else if (after_principal_.size() < 3) {
      after_principal_.emplace_back(l.text);
    }
  } else if ((l.letters & kHoldsP) && contains(l.text, kHeading) && !contains(l.text, "- Thermochemistry -")) {
    principal_ = true;
    after_principal_.clear();
  }
}

// The route wraps onto the lines up to the next dash line; an archive entry
// runs on to its closing "\@".
void GaussianDetails::take_runs(std::string_view line) {
  if (route_open_) {
    if (line.starts_with(" --")) {
      route_open_ = false;
      sp_.route = route_;
    } else {
      route_ += after_first(line);
    }
  }
  if (archives_.empty()) return;
  // An entry begun earlier holds every later one: none ends before an earlier one.
  std::size_t ended = 0;
  for (std::string& entry : archives_) {
    const std::size_t from = entry.empty() ? 0 : entry.size() - 1;
    entry += after_first(line);
    if (ended == static_cast<std::size_t>(&entry - archives_.data()) && entry.find("\\@", from) != std::string::npos) {
      archive_ended(entry);
      ++ended;
    }
  }
  archives_.erase(archives_.begin(), archives_.begin() + static_cast<std::ptrdiff_t>(ended));
}

void GaussianDetails::archive_ended(const std::string& entry) {
  const std::vector<std::string> f = archive_fields(entry);
  if (f.size() > 5) {
    if (f[3] == "Freq") freq_archive_ = entry;
    last_archive_ = entry;
  }
}

void GaussianDetails::take_keys(std::string_view line, bool after_dash) {
  switch (line[1]) {
    case 'G':
      if (sp_.version.empty() && is_banner(line)) sp_.version = version_of(line);
      break;
    case '#':
      if (!route_started_ && after_dash) {
        route_started_ = route_open_ = true;
        route_ = std::string(line.substr(1));
      }
      break;
    case 'S':
      if (!zpe_seen_ && line.starts_with(" SCF Done:")) {
        scf_ = number_after(line, "=");
        post_scf_.reset();
      }
      break;
    case 'E':
      if (zpe_seen_ || !line.starts_with(" E2")) break;
      if (line[3] == '(') {
        // Double hybrids: the total comes after the second-order correction.
        const std::size_t e = line.find(" E(", 4);
        if (e != std::string_view::npos) post_scf_ = number_after(line.substr(e), "=");
      } else if (const std::size_t e = line.find("EUMP2"); e != std::string_view::npos) {
        // MP2: " E2 =  -0.32D+00 EUMP2 =  -0.78D+02", or without the blanks.
        std::string_view rest = line.substr(e + 5);
        rest = rest.substr(std::min(rest.size(), rest.find_first_not_of(" =")));
        post_scf_ = parse_real(first_word(rest));
      }
      break;
    case 'F':
      if (line.starts_with(" Full point group")) {
        const std::string g(first_word(line.substr(17)));
        if (first_group_.empty()) first_group_ = g;
        if (!zpe_seen_) sp_.point_group = g;
      }
      break;
    case '1':
      if (line.starts_with(" 1\\1\\")) {
        std::string entry(after_first(line));
        if (entry.find("\\@") != std::string::npos)
          archive_ended(entry);
        else
          archives_.push_back(std::move(entry));
      }
      break;
    default:
      break;
  }
  // " CBS-QB3 (0 K)=", " G4(0 K)=", " W1BD (0 K)=", " ROCBS-QB3 (0 K)=" ...
  if (line[1] == 'C' || line[1] == 'G' || line[1] == 'W' || line[1] == 'R') {
    const std::size_t at = line.substr(0, 32).find("(0 K)=");
    if (at == std::string_view::npos) return;
    const std::string_view method = trim(line.substr(0, at));
    const std::optional<double> e0 = parse_real(first_word(line.substr(at + 6)));
    if (!method.empty() && method.find(' ') == std::string_view::npos && e0)
      sp_.composite.push_back({std::string(method), *e0});
  }
}

void GaussianDetails::take_frame(const LineView& l) {
  if (!freqs_seen_ && (l.second == 'F' || (l.letters & kHoldsS))) {
    if (l.second == 'F' && l.text.starts_with(" Frequencies --")) {
      freqs_seen_ = true;
      if (frame_) frame_->read_held();
    } else if ((l.letters & kHoldsS) && contains(l.text, "Standard orientation:")) {
      // The table is read from this line on; one named earlier is not the frame.
      if (!frame_) frame_ = std::make_unique<FrameRead>(file_);
      frame_->restart();
    }
  }
  if (frame_ && frame_->reading()) frame_->in->offer(l);
}

void GaussianDetails::finish(long lines) {
  if (!modes_pass_.done()) modes_in_.end(lines);
  if (frame_) frame_->read_held();
  if (frame_ && !frame_->pass.done()) frame_->in->end(lines);
  if (route_open_) sp_.route = route_;
  for (const std::string& entry : archives_) archive_ended(entry);
  archives_.clear();

  if (sp_.point_group.empty()) sp_.point_group = first_group_;
  if (const std::exception_ptr e = modes_pass_.error()) {
    try {
      std::rethrow_exception(e);
    } catch (const InputError& bad) {
      // The batch never needs the modes: a block it cannot read leaves none,
      // and the check says why.
      sp_.modes_unread = bad.what();
    }
  } else {
    sp_.modes = std::move(modes_);
  }
  // A frame table that cannot be read leaves the modes in the batch's frame.
  if (!sp_.modes.empty() && frame_ && !frame_->pass.error() &&
      (frame_->atoms.size() == sp_.atoms.size() || sp_.atoms.empty()))
    sp_.mode_atoms = std::move(frame_->atoms);
  if (post_scf_)
    sp_.eelec = post_scf_;
  else if (scf_)
    sp_.eelec = scf_;

  const std::string& archive = freq_archive_.empty() ? last_archive_ : freq_archive_;
  if (!archive.empty()) {
    const std::vector<std::string> f = archive_fields(archive);
    if (!f[4].empty()) sp_.level = method_of(f[4]) + (f[5].empty() ? "" : "/" + f[5]);
  }
}

void read_gaussian_details(const LogText& log, Species& sp) {
  GaussianDetails details(log.file, sp);
  long n = 0;
  for (std::string_view line : log.lines) details.take(view_of(line, ++n));
  details.finish(n);
}

}  // namespace x2q
