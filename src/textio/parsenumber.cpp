#include "textio/parsenumber.hpp"

#include <cstdlib>
#include <limits>
#include <string>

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
    // Lets 2147483648 pass, since it is valid after a minus; the check below refuses it without
    // one.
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

  // Mantissa digits without the point; `scale` counts the digits after it.
  std::string digits;
  digits.reserve(s.size() + 24);
  bool point = false;
  std::int64_t scale = 0;
  std::size_t ndigits = 0;
  for (; i < s.size(); ++i) {
    const char c = s[i];
    if (is_digit(c)) {
      ++ndigits;
      if (digits.empty() && c == '0') {  // leading zeros carry no value
        if (point) ++scale;
        continue;
      }
      digits += c;
      if (point) ++scale;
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
    if (c == 'e' || c == 'd') ++i;
    else if (c != '+' && c != '-') return false;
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

  if (digits.empty()) {
    out = neg ? -0.0 : 0.0;
    return true;
  }
  std::string text;
  text.reserve(digits.size() + 24);
  if (neg) text += '-';
  text += digits;
  text += 'e';
  text += std::to_string(exponent - scale);
  out = std::strtod(text.c_str(), nullptr);
  return true;
}

}  // namespace x2q
