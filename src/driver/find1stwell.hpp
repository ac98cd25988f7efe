#pragma once
#include "textio/textfile.hpp"

namespace x2q {
// The ezpe of the first WELL entry of the open configuration file, which is
// left rewound. Stops the run when there is none or an entry cannot be read.
double find1stwell(TextFile& cfg);
}  // namespace x2q
