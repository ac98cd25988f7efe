#pragma once
#include <string_view>

#include "textio/textfile.hpp"

namespace x2q {
// Reads on to the zero-point correction line, rewriting pelvoran.dat after each
// completed optimization; warns and stops when there is none.
void checkfreqlog(TextFile& log, std::string_view name);
}  // namespace x2q
