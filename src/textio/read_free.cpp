#include <algorithm>
#include <string>

#include "textio/free_form.hpp"
#include "textio/parse_number.hpp"

namespace x2q {

namespace {

bool ends_value(char c) { return c == ' ' || c == '\t' || c == ',' || c == ';' || c == '/'; }

// Stores a value in a text variable at the variable's own length.
void store_text(std::string& var, std::string_view value) {
  const std::size_t k = std::min(value.size(), var.size());
  var.replace(0, k, value.substr(0, k));
  std::fill(var.begin() + static_cast<std::ptrdiff_t>(k), var.end(), ' ');
}

}  // namespace

Outcome read_free(const LineSource& next, const std::vector<Ref>& refs, std::string* bad) {
  std::string line;
  if (!next(line)) return Outcome::EndOfFile;
  std::size_t i = 0;
  // True where a comma stands for a null value: at the start, and after a
  // comma that already ended the value before it.
  bool comma_ends_null = true;
  std::string quoted;
  for (std::size_t k = 0; k < refs.size();) {
    while (i < line.size() && (line[i] == ' ' || line[i] == '\t')) ++i;
    if (i >= line.size()) {
      if (!next(line)) return Outcome::EndOfFile;
      i = 0;
      continue;
    }
    const char c = line[i];
    if (c == '/') return Outcome::Done;
    if (c == ',' || c == ';') {
      ++i;
      if (comma_ends_null) ++k;
      comma_ends_null = true;
      continue;
    }
    const auto target = refs[k].target();
    std::string_view value;
    bool is_quoted = false;
    if (c == '\'' || c == '"') {
      // A quoted text: a doubled mark is one mark; it may run on to the next line.
      is_quoted = true;
      quoted.clear();
      std::size_t j = i + 1;
      for (;;) {
        if (j >= line.size()) {
          if (!next(line)) return Outcome::EndOfFile;
          j = 0;
          continue;
        }
        if (line[j] == c) {
          if (j + 1 < line.size() && line[j + 1] == c) {
            quoted += c;
            j += 2;
            continue;
          }
          ++j;
          break;
        }
        quoted += line[j++];
      }
      if (j < line.size() && !ends_value(line[j])) {
        std::size_t e = j;
        while (e < line.size() && !ends_value(line[e])) ++e;
        if (bad) *bad = c + quoted + c + line.substr(j, e - j);
        return Outcome::BadValue;
      }
      i = j;
      value = quoted;
    } else {
      std::size_t e = i;
      while (e < line.size() && !ends_value(line[e])) ++e;
      value = std::string_view(line).substr(i, e - i);
      i = e;
    }

    bool ok = true;
    if (auto* const* t = std::get_if<std::string*>(&target)) {
      store_text(**t, value);
    } else if (is_quoted) {
      ok = false;
    } else if (auto* const* n = std::get_if<std::int32_t*>(&target)) {
      std::int32_t v = 0;
      ok = parse_int(value, v);
      if (ok) **n = v;
    } else {
      double v = 0.0;
      ok = parse_real(value, v, 0, true);
      if (ok) **std::get_if<double*>(&target) = v;
    }
    if (!ok) {
      if (bad) *bad = is_quoted ? c + quoted + c : std::string(value);
      return Outcome::BadValue;
    }
    ++k;
    comma_ends_null = false;
  }
  return Outcome::Done;
}

Outcome read_free(const LineSource& next, const std::vector<Ref>& refs) { return read_free(next, refs, nullptr); }

Outcome read_free_text(std::string_view text, const std::vector<Ref>& refs) {
  bool given = false;
  return read_free(
      [&](std::string& line) {
        if (given) return false;
        given = true;
        line.assign(text);
        return true;
      },
      refs, nullptr);
}

}  // namespace x2q
