#include "textio/parse_number.hpp"

#include <charconv>
#include <cstdlib>
#include <limits>
#include <string>
#include <system_error>

namespace x2q {

namespace {

bool is_digit(char c) { return c >= '0' && c <= '9'; }

char lower(char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c; }

bool equal_nocase(std::string_view a, std::string_view b) {
  if (a.size() != b.size()) return false;
  for (std::size_t i = 0; i < a.size(); ++i)
    if (lower(a[i]) != lower(b[i])) return false;
  return true;
}

}  // namespace

bool parse_int(std::string_view s, std::int32_t& out) {
  std::size_t i = 0;
  bool neg = false;
  if (i < s.size() && (s[i] == '+' || s[i] == '-')) neg = s[i++] == '-';
  if (i >= s.size()) return false;
  std::int64_t v = 0;
  for (; i < s.size(); ++i) {
    if (!is_digit(s[i])) return false;
    v = v * 10 + (s[i] - '0');
    if (v > 2147483648LL) return false;
  }
  if (neg) v = -v;
  if (v > std::numeric_limits<std::int32_t>::max()) return false;
  out = static_cast<std::int32_t>(v);
  return true;
}

bool parse_real(std::string_view s, double& out, int implied_decimals, bool words) {
  std::size_t i = 0;
  bool neg = false;
  if (i < s.size() && (s[i] == '+' || s[i] == '-')) neg = s[i++] == '-';
  if (words && i < s.size() && !is_digit(s[i]) && s[i] != '.') {
    const std::string_view w = s.substr(i);
    if (equal_nocase(w, "inf") || equal_nocase(w, "infinity")) {
      out = neg ? -std::numeric_limits<double>::infinity() : std::numeric_limits<double>::infinity();
      return true;
    }
    if (equal_nocase(w, "nan")) {
      out = neg ? -std::numeric_limits<double>::quiet_NaN() : std::numeric_limits<double>::quiet_NaN();
      return true;
    }
    return false;
  }

  // Mantissa digits without the point or leading zeros; `scale` counts the
  // digits after the point. Kept on the stack for all but absurd lengths.
  char small[128];
  std::string large;
  char* digits = small;
  if (s.size() + 24 > sizeof small) {
    large.resize(s.size() + 24);
    digits = large.data();
  }
  std::size_t nd = 0;
  bool point = false;
  std::int64_t scale = 0;
  std::size_t ndigits = 0;
  for (; i < s.size(); ++i) {
    const char c = s[i];
    if (is_digit(c)) {
      ++ndigits;
      if (point) ++scale;
      if (nd == 0 && c == '0') continue;  // leading zeros carry no value
      digits[nd++] = c;
    } else if (c == '.' && !point) {
      point = true;
    } else {
      break;
    }
  }
  if (ndigits == 0) return false;

  std::int64_t exponent = 0;
  if (i < s.size()) {
    const char c = lower(s[i]);
    if (c == 'e' || c == 'd')
      ++i;
    else if (c != '+' && c != '-')
      return false;
    bool eneg = false;
    if (i < s.size() && (s[i] == '+' || s[i] == '-')) eneg = s[i++] == '-';
    if (i >= s.size()) return false;
    for (; i < s.size(); ++i) {
      if (!is_digit(s[i])) return false;
      if (exponent < 100000000) exponent = exponent * 10 + (s[i] - '0');
    }
    if (eneg) exponent = -exponent;
  }
  if (!point) scale = implied_decimals;

  if (nd == 0) {
    out = neg ? -0.0 : 0.0;
    return true;
  }
  // digits e (exponent - scale), converted with correct rounding.
  char* p = digits + nd;
  *p++ = 'e';
  const auto r = std::to_chars(p, digits + nd + 24, exponent - scale);
  double v = 0.0;
  const auto got = std::from_chars(digits, r.ptr, v);
  if (got.ec == std::errc::result_out_of_range) {
    // Beyond the range of a double: strtod gives the infinity, or the nearest
    // subnormal or zero, as the value deserves.
    *r.ptr = '\0';
    v = std::strtod(digits, nullptr);
  }
  out = neg ? -v : v;
  return true;
}

}  // namespace x2q
