#include <algorithm>
#include <stdexcept>
#include <string>

#include "textio/layout.hpp"
#include "textio/parse_number.hpp"

namespace x2q {

namespace {

[[noreturn]] void mismatch(const Layout& layout, const std::string& why) {
  throw std::invalid_argument("layout " + layout.notation() + ": " + why);
}

// The field's characters with every blank taken out (blanks are ignored in
// numeric fields).
std::string without_blanks(std::string_view columns) {
  std::string s;
  s.reserve(columns.size());
  for (char c : columns)
    if (c != ' ') s += c;
  return s;
}

std::string_view stripped(std::string_view s) {
  const std::size_t a = s.find_first_not_of(' ');
  if (a == std::string_view::npos) return {};
  return s.substr(a, s.find_last_not_of(' ') - a + 1);
}

}  // namespace

Outcome read_layout(std::string_view line, const Layout& layout, const std::vector<Ref>& refs, std::string* bad) {
  std::size_t pos = 0;
  std::size_t next = 0;
  // The w columns at the position; columns past the line's end are blanks,
  // which none of the readers distinguishes from missing characters except A.
  auto columns = [&](std::size_t w) {
    std::string_view c;
    if (pos < line.size()) c = line.substr(pos, w);
    pos += w;
    return c;
  };
  for (const Field& f : layout.fields()) {
    switch (f.kind) {
      case Field::T:
        pos = static_cast<std::size_t>(f.width - 1);
        continue;
      case Field::X:
        pos += static_cast<std::size_t>(f.width);
        continue;
      case Field::Literal:
        pos += f.text.size();
        continue;
      default:
        break;
    }
    if (next >= refs.size()) break;  // like a read with no variables: the line is taken, unused
    const auto target = refs[next++].target();
    if (f.kind == Field::A) {
      auto* const* t = std::get_if<std::string*>(&target);
      if (!t) mismatch(layout, "A field needs a text variable (variable " + std::to_string(next) + ")");
      std::string& var = **t;
      const std::size_t n = var.size();
      const std::size_t w = f.width == 0 ? n : static_cast<std::size_t>(f.width);
      const std::string_view c = columns(w);
      if (w <= n) {
        // The w columns at the start, the rest blank.
        const std::size_t k = std::min(c.size(), n);
        var.replace(0, k, c.substr(0, k));
        std::fill(var.begin() + static_cast<std::ptrdiff_t>(k), var.end(), ' ');
      } else {
        // A field wider than its variable keeps its rightmost characters.
        std::string full(c);
        full.resize(w, ' ');
        var.assign(full, w - n, n);
      }
      continue;
    }
    const std::string_view c = columns(static_cast<std::size_t>(f.width));
    const std::string digits = without_blanks(c);
    if (f.kind == Field::I) {
      auto* const* t = std::get_if<std::int32_t*>(&target);
      if (!t) mismatch(layout, "I field needs an integer variable (variable " + std::to_string(next) + ")");
      std::int32_t v = 0;
      if (!digits.empty() && !parse_int(digits, v)) {
        if (bad) *bad = std::string(stripped(c));
        return Outcome::BadValue;
      }
      **t = v;
    } else {
      auto* const* t = std::get_if<double*>(&target);
      if (!t) mismatch(layout, "F field needs a real variable (variable " + std::to_string(next) + ")");
      double v = 0.0;
      if (!digits.empty() && !parse_real(digits, v, f.decimals, false)) {
        if (bad) *bad = std::string(stripped(c));
        return Outcome::BadValue;
      }
      **t = v;
    }
  }
  if (next != refs.size()) mismatch(layout, "more variables than data fields");
  return Outcome::Done;
}

Outcome read_layout(std::string_view line, const Layout& layout, const std::vector<Ref>& refs) {
  return read_layout(line, layout, refs, nullptr);
}

}  // namespace x2q
