#pragma once
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "chem/record.hpp"
#include "readers/gaussian/line_feed.hpp"
#include "readers/output_lines.hpp"

namespace x2q {

// What a Gaussian log tells beyond the species data the batch has always
// used: version, route, level of theory, point group, the electronic energy
// and zero-point energy apart, composite 0 K energies, the normal modes. What
// the log does not print stays empty; nothing here stops the run. Taken line
// by line as the log is read, into `sp`.
class GaussianDetails {
 public:
  GaussianDetails(const std::string& file, Species& sp);
  ~GaussianDetails();
  GaussianDetails(const GaussianDetails&) = delete;
  GaussianDetails& operator=(const GaussianDetails&) = delete;

  void take(const LineView& l);
  // Whether take still asks for the line's first non-blank and kHolds* letters.
  bool wants_scan() const;
  // Whether take looks at the next line whatever it holds; when not, it looks
  // only at lines of kLineKeys, and holds the others while holds_frame.
  bool takes_every_line() const;
  // While the lines of a frame table are held unread, the lines not given to
  // take go to hold, looked through (wants_scan holds while it does).
  bool holds_frame() const;
  void hold(const LineView& l);
  // The lines take looks at (of a second character 'Z', 'F' or one of
  // take_keys's, or holding a kHolds* letter), and those of the waits of
  // the modes' and the frame table's reads; and dash lines, while
  // wants_dash_lines.
  static constexpr LineKeys kLineKeys = line_keys("ZFG#SE1CWR", "SZI", kHoldsS | kHoldsStar | kHoldsP);
  // Until the route is found, after the dash line before it.
  bool wants_dash_lines() const { return !route_started_; }
  // After the log's last line, the `lines`-th. The frame of the modes is kept
  // when its table has the atoms of sp.atoms (or sp.atoms is empty).
  void finish(long lines);

 private:
  struct FrameRead;
  void take_moments(const LineView& l);
  void take_runs(std::string_view line);
  void take_keys(std::string_view line, bool after_dash);
  void take_frame(const LineView& l);
  void archive_ended(const std::string& entry);

  Species& sp_;
  std::string file_;
  bool zpe_seen_ = false;
  // The last "Principal axes" heading before the zero-point line, and up to
  // three lines after it.
  bool principal_ = false;
  std::vector<std::string> after_principal_;
  long dash_line_ = -1;  // the last line that starts with " --" (none: -1)
  bool route_started_ = false, route_open_ = false;
  std::string route_;
  std::vector<std::string> archives_;  // entries that have not met their "\@"
  std::string freq_archive_, last_archive_;
  std::optional<double> scf_, post_scf_;
  std::string first_group_;
  bool freqs_seen_ = false;
  std::unique_ptr<FrameRead> frame_;
  LineFeed modes_in_;
  std::vector<NormalMode> modes_;
  Pass modes_pass_;
};

// All of it over a log already read.
void read_gaussian_details(const LogText& log, Species& sp);

}  // namespace x2q
