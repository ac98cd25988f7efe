#pragma once
#include <string_view>

namespace x2q {
// The whole run for the first command-line argument: single-file mode when it
// is not blank, otherwise a batch over sorvantelic.cfg ending in quindarol.dat.
void x2quindarol(std::string_view argument);
}  // namespace x2q
