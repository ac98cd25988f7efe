#include <charconv>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <string>

#include "textio/free_form.hpp"

namespace x2q {

namespace {

std::string pad_left(std::string_view s, std::size_t w) {
  std::string out(s.size() < w ? w - s.size() : 0, ' ');
  out += s;
  return out;
}

}  // namespace

std::string format_free_int(std::int32_t v) {
  char buf[16];
  const auto r = std::to_chars(buf, buf + sizeof buf, v);
  return pad_left(std::string_view(buf, static_cast<std::size_t>(r.ptr - buf)), 11);
}

std::string format_free_real(double v) {
  if (std::isnan(v)) return pad_left("NaN", 25);
  if (std::isinf(v)) return pad_left(v < 0 ? "-Infinity" : "Infinity", 25);
  if (v == 0.0) return pad_left(std::signbit(v) ? "-0.0000000000000000" : "0.0000000000000000", 20) + "     ";

  // 17 significant digits of the exact value, rounded to nearest: d.dddddddddddddddde±x
  char buf[40];
  std::snprintf(buf, sizeof buf, "%.16e", v);
  const char* p = buf;
  const bool neg = *p == '-';
  if (neg) ++p;
  char digits[17];
  digits[0] = p[0];
  std::memcpy(digits + 1, p + 2, 16);
  const int e10 = std::atoi(p + 19);

  std::string s;
  if (neg) s += '-';
  if (e10 >= -1 && e10 <= 16) {
    // Fixed form: k digits before the point, 17 - k after it.
    if (e10 < 0) {
      s += "0.";
      s.append(digits, 17);
    } else {
      const std::size_t k = static_cast<std::size_t>(e10) + 1;
      s.append(digits, k);
      s += '.';
      s.append(digits + k, 17 - k);
    }
    return pad_left(s, 20) + "     ";
  }
  s += digits[0];
  s += '.';
  s.append(digits + 1, 16);
  s += 'E';
  s += e10 < 0 ? '-' : '+';
  char ex[16];
  std::snprintf(ex, sizeof ex, "%03d", e10 < 0 ? -e10 : e10);
  s += ex;
  return pad_left(s, 25);
}

std::string write_free(const std::vector<Item>& items) {
  std::string line;
  if (items.empty()) return line;
  line += ' ';
  bool after_text = false;
  bool first = true;
  for (const Item& item : items) {
    const bool is_text = std::holds_alternative<std::string>(item);
    if (!first && !(is_text && after_text)) line += ' ';
    first = false;
    after_text = is_text;
    if (const auto* t = std::get_if<std::string>(&item))
      line += *t;
    else if (const auto* i = std::get_if<std::int32_t>(&item))
      line += format_free_int(*i);
    else
      line += format_free_real(std::get<double>(item));
  }
  return line;
}

}  // namespace x2q
