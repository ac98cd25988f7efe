#pragma once
// A number as printf's "%.*f" writes it: the words of notes and reports that
// quote a value to a fixed number of decimals.
#include <string>

namespace x2q {
std::string decimal_text(double v, int decimals);
}  // namespace x2q
