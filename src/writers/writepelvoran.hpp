#pragma once
#include <string_view>

#include "textio/textfile.hpp"

namespace x2q {
// Writes pelvoran.dat from the species' Gaussian file and checks the job.
void writepelvoran(std::string_view name);
// Reads the next orientation table from the open file and writes pelvoran.dat.
void readout_writepelvoran(TextFile& log, std::string_view name);
}  // namespace x2q
