#pragma once
#include <string>

#include "chem/record.hpp"
#include "readers/output_lines.hpp"

namespace x2q {
// The Gaussian reader: one forward read of the log fills the species. What the
// log lacks is kept as the species' complaints, raised by the step that needs
// the missing part (record.hpp); only a log that cannot be opened or read
// throws here (IoFailure).
Species read_gaussian(const std::string& file);
// The same with the run's capacity; `looks_like_gaussian` tells whether the
// log has Gaussian's banner in its first 200 lines or else a charge line.
Species read_gaussian(const std::string& file, Capacity capacity, bool& looks_like_gaussian);
// The same over a log already read.
Species read_gaussian(const LogText& log, Capacity capacity = kRunCapacity);
}  // namespace x2q
