#include "textio/decimal_text.hpp"

#include <cstdio>

namespace x2q {

std::string decimal_text(double v, int decimals) {
  // Sized first: a large value has hundreds of digits before the point.
  const int n = std::snprintf(nullptr, 0, "%.*f", decimals, v);
  if (n <= 0) return {};
  std::string out(static_cast<std::size_t>(n) + 1, '\0');
  std::snprintf(out.data(), out.size(), "%.*f", decimals, v);
  out.resize(static_cast<std::size_t>(n));
  return out;
}

}  // namespace x2q
