#include <charconv>
#include <cmath>
#include <cstdio>
#include <string>
#include <vector>

#include "textio/layout.hpp"

namespace x2q {

namespace {

std::string right_aligned(std::string_view s, int w) {
  if (static_cast<int>(s.size()) > w) return std::string(static_cast<std::size_t>(w), '*');
  std::string out(static_cast<std::size_t>(w) - s.size(), ' ');
  out += s;
  return out;
}

// Infinity and NaN as the widest form that fits; asterisks when none does.
std::string format_nonfinite(double v, int w) {
  if (std::isnan(v)) return right_aligned("NaN", w);
  const bool neg = std::signbit(v);
  const int sign = neg ? 1 : 0;
  if (w >= 8 + sign) return right_aligned(neg ? "-Infinity" : "Infinity", w);
  return right_aligned(neg ? "-Inf" : "Inf", w);
}

}  // namespace

std::string format_i(std::int32_t v, int w) {
  char buf[16];
  const auto r = std::to_chars(buf, buf + sizeof buf, v);
  const std::string_view digits(buf, static_cast<std::size_t>(r.ptr - buf));
  if (w <= 0) return std::string(digits);
  return right_aligned(digits, w);
}

std::string format_f(double v, int w, int d) {
  if (!std::isfinite(v)) return format_nonfinite(v, w);
  if (d < 0) d = 0;
  // printf rounds the exact binary value to nearest; the sign of a negative
  // value that rounds to zero is kept, as it must be.
  const int need = std::snprintf(nullptr, 0, "%#.*f", d, v);
  if (need <= 0) return std::string(static_cast<std::size_t>(w), '*');
  std::vector<char> text(static_cast<std::size_t>(need) + 1);
  std::snprintf(text.data(), text.size(), "%#.*f", d, v);
  std::string s(text.data(), static_cast<std::size_t>(need));
  // The zero before the point is optional: drop it when the field is one short.
  if (d > 0 && static_cast<int>(s.size()) == w + 1) {
    const std::size_t z = s[0] == '-' ? 1 : 0;
    if (s.compare(z, 2, "0.") == 0) s.erase(z, 1);
  }
  return right_aligned(s, w);
}

std::string format_a(std::string_view s, int w) {
  if (w <= 0) return std::string(s);
  const std::size_t uw = static_cast<std::size_t>(w);
  if (s.size() >= uw) return std::string(s.substr(0, uw));
  std::string out(uw - s.size(), ' ');
  out += s;
  return out;
}

}  // namespace x2q
