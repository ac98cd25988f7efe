#include "readers/gaussian/read_gaussian.hpp"

#include <string_view>
#include <utility>
#include <vector>

#include "readers/gaussian/checkfreqlog.hpp"
#include "readers/gaussian/extractdataout.hpp"
#include "readers/gaussian/gaussian_details.hpp"
#include "readers/gaussian/line_feed.hpp"
#include "readers/gaussian/readxyzforpelvoran.hpp"
#include "readers/output_lines.hpp"
#include "readers/output_text.hpp"
#include "textio/failure.hpp"
#include "textio/text_file.hpp"

namespace x2q {

namespace {

// What ended a part, as the species keeps it; anything else goes on up.
Complaint complaint_of(std::exception_ptr error) {
  if (!error) return {};
  try {
    std::rethrow_exception(error);
  } catch (ReaderStop& stop) {
    return {std::move(stop.lines), std::make_exception_ptr(Stop{std::nullopt, std::move(stop.detail)}), false};
  } catch (const IoFailure&) {
    return {{}, std::current_exception(), false};
  }
}

// The geometry: the first orientation table, then the one after each
// completed optimization up to the zero-point correction line.
Pass read_geometry(LineFeed& in, std::vector<Atom>& atoms, int max_atoms, Complaint& complaint) {
  try {
    co_await readxyzforpelvoran(in, atoms, max_atoms);
  } catch (...) {
    complaint = complaint_of(std::current_exception());
    atoms.clear();
    co_return;
  }
  try {
    co_await checkfreqlog(in, atoms, max_atoms);
  } catch (...) {
    complaint = complaint_of(std::current_exception());
    complaint.after_geometry = true;
  }
}

// The parts of the reader, each fed every line of the one read.
class GaussianRead {
 public:
  GaussianRead(const std::string& file, Capacity capacity) : details_(file, sp_), data_in_(file), geometry_in_(file) {
    sp_.file = file;
    sp_.program = "Gaussian";
    data_ = extractdataout(data_in_, sp_, capacity.freqs);
    geometry_ = read_geometry(geometry_in_, atoms_, capacity.atoms, sp_.geometry_complaint);
  }

  void take(std::string_view text, long number) {
    // Most lines are of no pass's keys while no pass takes every line: they
    // are passed over on their second character, or on what a look through
    // them finds, without going to the passes.
    if (!every_line_ && number > kBannerLines) {
      if (!keys_.second[text.size() > 1 ? static_cast<unsigned char>(text[1]) : 0]) {
        if (!scan_) return;
        const LineView l = view_of(text, number);
        if (keys_.admits(l)) return give(l);
        if (details_.holds_frame()) {
          details_.hold(l);
          // Past the bound the table is read as the lines come.
          if (!details_.holds_frame()) refresh();
        }
        return;
      }
    }
    give(view_of(text, number, scan_));
  }

  Species finish(long lines) {
    if (!data_.done()) data_in_.end(lines);
    if (!geometry_.done()) geometry_in_.end(lines);
    sp_.data_complaint = complaint_of(data_.error());
    if (geometry_.error()) std::rethrow_exception(geometry_.error());
    // The frame of the modes is compared with the geometry the batch has
    // always taken after them.
    details_.finish(lines);
    sp_.atoms = std::move(atoms_);
    return std::move(sp_);
  }

  bool gaussian_like() const { return gaussian_like_; }

 private:
  // Gaussian prints its banner and copyright within these first lines.
  static constexpr long kBannerLines = 200;
  // The keys of every pass: the details', the data's (" Charge",
  // " Stoichiometry", " Frequencies", " Temperature", " Sum of electr",
  // " ROTATIONAL SY" and " Rotational sy") and the geometry's (an orientation
  // heading, " Zero-point cor" and "Optimization completed").
  static constexpr LineKeys kLineKeys = [] {
    LineKeys k = GaussianDetails::kLineKeys;
    k.second['-'] = true;
    for (const char c : std::string_view("CSFTRZ")) k.second[static_cast<unsigned char>(c)] = true;
    for (const char c : std::string_view("SZIO")) k.first[static_cast<unsigned char>(c)] = true;
    return k;
  }();

  void give(const LineView& l) {
    details_.take(l);
    if (!data_.done()) data_in_.offer(l);
    if (!geometry_.done()) geometry_in_.offer(l);
    // Gaussian opens every log with "Entering Gaussian System" and prints its
    // copyright within the first hundred lines. Excerpts cut from a log,
    // without either, still hold the charge-and-multiplicity line the reader
    // starts from.
    if (!gaussian_like_ && ((l.number <= kBannerLines &&
                             (contains(l.text, "Entering Gaussian System") || contains(l.text, "Gaussian, Inc."))) ||
                            (l.second == 'C' && line_has_key(l.text, " Charge"))))
      gaussian_like_ = true;
    refresh();
  }

  // What the next lines go through, as the passes now stand.
  void refresh() {
    every_line_ = (!data_.done() && data_in_.takes_every_line()) ||
                  (!geometry_.done() && geometry_in_.takes_every_line()) || details_.takes_every_line();
    // The data's waits test the second character alone; once the geometry
    // and the details are done, no line need be looked through.
    scan_ = !geometry_.done() || details_.wants_scan();
    keys_.second['-'] = details_.wants_dash_lines();
  }

  Species sp_;
  GaussianDetails details_;
  LineFeed data_in_, geometry_in_;
  std::vector<Atom> atoms_;
  Pass data_, geometry_;
  bool gaussian_like_ = false;
  bool every_line_ = true, scan_ = true;
  LineKeys keys_ = kLineKeys;
};

}  // namespace

Species read_gaussian(const std::string& file) {
  bool gaussian_like = false;
  return read_gaussian(file, kRunCapacity, gaussian_like);
}

Species read_gaussian(const std::string& file, Capacity capacity, bool& looks_like_gaussian) {
  TextFile in(file, OpenMode::MustExist);
  GaussianRead read(file, capacity);
  std::string_view line;  // valid until the next read: the passes copy what they keep
  long n = 0;
  while (in.try_read_view(line) == Outcome::Done) read.take(line, ++n);
  in.close();
  Species sp = read.finish(n);
  looks_like_gaussian = read.gaussian_like();
  return sp;
}

Species read_gaussian(const LogText& log, Capacity capacity) {
  GaussianRead read(log.file, capacity);
  long n = 0;
  for (std::string_view line : log.lines) read.take(line, ++n);
  return read.finish(n);
}

}  // namespace x2q
