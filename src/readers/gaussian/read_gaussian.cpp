#include "readers/gaussian/read_gaussian.hpp"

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
    const LineView l = view_of(text, number);
    details_.take(l);
    if (!data_.done()) data_in_.offer(l);
    if (!geometry_.done()) geometry_in_.offer(l);
    // Gaussian opens every log with "Entering Gaussian System" and prints its
    // copyright within the first hundred lines. Excerpts cut from a log,
    // without either, still hold the charge-and-multiplicity line the reader
    // starts from.
    if (!gaussian_like_ &&
        ((number <= 200 && (contains(text, "Entering Gaussian System") || contains(text, "Gaussian, Inc."))) ||
         (l.second == 'C' && line_has_key(text, " Charge"))))
      gaussian_like_ = true;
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
  Species sp_;
  GaussianDetails details_;
  LineFeed data_in_, geometry_in_;
  std::vector<Atom> atoms_;
  Pass data_, geometry_;
  bool gaussian_like_ = false;
};

}  // namespace

Species read_gaussian(const std::string& file) {
  bool gaussian_like = false;
  return read_gaussian(file, kRunCapacity, gaussian_like);
}

Species read_gaussian(const std::string& file, Capacity capacity, bool& looks_like_gaussian) {
  TextFile in(file, OpenMode::MustExist);
  GaussianRead read(file, capacity);
  std::string line;
  long n = 0;
  while (in.try_read_line(line) == Outcome::Done) read.take(line, ++n);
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
