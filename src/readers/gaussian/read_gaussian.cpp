#include "readers/gaussian/read_gaussian.hpp"

#include <utility>

#include "readers/gaussian/checkfreqlog.hpp"
#include "readers/gaussian/extractdataout.hpp"
#include "readers/gaussian/gaussian_details.hpp"
#include "readers/gaussian/readxyzforpelvoran.hpp"
#include "readers/output_lines.hpp"

namespace x2q {

namespace {

template <class Part>
Complaint complaint_of(Part&& part) {
  try {
    part();
    return {};
  } catch (ReaderStop& stop) {
    return {std::move(stop.lines), std::make_exception_ptr(Stop{std::nullopt, std::move(stop.detail)}), false};
  } catch (const IoFailure&) {
    return {{}, std::current_exception(), false};
  }
}

}  // namespace

Species read_gaussian(const std::string& file) { return read_gaussian(read_log_text(file)); }

Species read_gaussian(const LogText& log, Capacity capacity) {
  Species sp;
  sp.file = log.file;
  sp.program = "Gaussian";
  read_gaussian_details(log, sp);

  // The species data are searched for from the top of the log.
  sp.data_complaint = complaint_of([&] { extractdataout(log, sp, capacity.freqs); });

  // The geometry: the first orientation table, then the one after each
  // completed optimization up to the zero-point correction line.
  LogCursor cur(log);
  sp.geometry_complaint = complaint_of([&] { readxyzforpelvoran(cur, sp.atoms, capacity.atoms); });
  if (sp.geometry_complaint) {
    sp.atoms.clear();
  } else {
    sp.geometry_complaint = complaint_of([&] { checkfreqlog(cur, sp.atoms, capacity.atoms); });
    sp.geometry_complaint.after_geometry = static_cast<bool>(sp.geometry_complaint);
  }
  return sp;
}

}  // namespace x2q
