#include "textio/layout.hpp"

#include <cctype>
#include <functional>
#include <mutex>
#include <stdexcept>
#include <unordered_map>

namespace x2q {

namespace {

[[noreturn]] void bad_notation(std::string_view notation, const std::string& why) {
  throw std::invalid_argument("bad layout \"" + std::string(notation) + "\": " + why);
}

// Parsed into a flat list of fields; repeat counts are expanded so that
// writing and reading walk the list without further interpretation.
std::vector<Field> parse_layout(std::string_view notation) {
  std::vector<Field> fields_;
  std::size_t i = 0;
  const std::size_t n = notation.size();
  auto skip_blanks = [&] {
    while (i < n && (notation[i] == ' ' || notation[i] == '\t')) ++i;
  };
  // Reads digits at i. Without a digit it returns false and leaves both i and out as they were,
  // which is how callers tell a missing number from a zero.
  auto number = [&](int& out) {
    const std::size_t start = i;
    long long v = 0;
    while (i < n && std::isdigit(static_cast<unsigned char>(notation[i]))) {
      v = v * 10 + (notation[i] - '0');
      // Checked after each digit, so v is at most 1000000 before the next multiplication and the
      // cast to int below cannot lose anything.
      if (v > 1000000) bad_notation(notation, "number too large");
      ++i;
    }
    if (i == start) return false;
    out = static_cast<int>(v);
    return true;
  };

  skip_blanks();
  if (i >= n || notation[i] != '(') bad_notation(notation, "must start with '('");
  ++i;
  skip_blanks();
  if (i < n && notation[i] == ')') {
    ++i;
  } else {
    for (;;) {
      skip_blanks();
      if (i >= n) bad_notation(notation, "missing ')'");
      const char c = notation[i];
      if (c == '"' || c == '\'') {
        // Quoted text; a doubled mark stands for one.
        std::string text;
        ++i;
        for (;;) {
          if (i >= n) bad_notation(notation, "unterminated quoted text");
          if (notation[i] == c) {
            if (i + 1 < n && notation[i + 1] == c) {
              text += c;
              i += 2;
              continue;
            }
            ++i;
            break;
          }
          text += notation[i++];
        }
        fields_.push_back(Field{Field::Literal, 0, 0, std::move(text)});
      } else {
        int count = 1;
        const bool has_count = number(count);
        skip_blanks();
        if (i >= n) bad_notation(notation, "field kind expected");
        const char kind = static_cast<char>(std::toupper(static_cast<unsigned char>(notation[i])));
        ++i;
        // A written 0 is refused, while a missing count stays at 1.
        if (has_count && count == 0) bad_notation(notation, "count of zero");
        switch (kind) {
          case 'X':
            // The count goes into the width instead of repeating the field: 3X is one field that
            // moves three columns.
            fields_.push_back(Field{Field::X, count, 0, {}});
            break;
          case 'T': {
            if (has_count) bad_notation(notation, "count before T");
            int col = 0;
            if (!number(col) || col < 1) bad_notation(notation, "T needs a column of at least 1");
            fields_.push_back(Field{Field::T, col, 0, {}});
            break;
          }
          case 'I':
          case 'F':
          case 'A': {
            int w = 0, d = 0;
            const bool has_w = number(w);
            if (kind != 'A' && (!has_w || w < 1)) bad_notation(notation, "I and F need a width");
            // Width 0 in the list means an A without a width, so a written A0 must not get
            // through.
            if (kind == 'A' && has_w && w < 1) bad_notation(notation, "A needs a width of at least 1");
            if (kind == 'F') {
              if (i >= n || notation[i] != '.') bad_notation(notation, "F needs .d");
              ++i;
              if (!number(d)) bad_notation(notation, "F needs .d");
            }
            const Field::Kind k = kind == 'I' ? Field::I : kind == 'F' ? Field::F : Field::A;
            // 3F12.6 becomes three fields of width 12 with 6 decimals, each taking its own value.
            for (int r = 0; r < count; ++r) fields_.push_back(Field{k, w, d, {}});
            break;
          }
          default:
            // i already stands past the kind, and notation[i - 1] shows it in the case it was
            // written in.
            bad_notation(notation, std::string("unknown field kind '") + notation[i - 1] + "'");
        }
      }
      skip_blanks();
      if (i >= n) bad_notation(notation, "missing ')'");
      if (notation[i] == ',') {
        ++i;
        // Another field must follow a comma: in "(I3,)" the ')' is then taken for a field kind and
        // refused.
        continue;
      }
      if (notation[i] == ')') {
        ++i;
        break;
      }
      bad_notation(notation, "',' or ')' expected");
    }
  }
  skip_blanks();
  if (i != n) bad_notation(notation, "text after ')'");
  return fields_;
}

// is_transparent, together with std::equal_to<>, lets find take a string_view without building a
// string first.
struct NotationHash {
  using is_transparent = void;
  std::size_t operator()(std::string_view s) const { return std::hash<std::string_view>{}(s); }
};

}  // namespace

Layout::Layout(std::string_view notation) : notation_(notation) {
  // Layouts are few and written in the code, so the cache stays small; a
  // program that makes notations at run time stops filling it at the cap.
  using Cache =
      std::unordered_map<std::string, std::shared_ptr<const std::vector<Field>>, NotationHash, std::equal_to<>>;
  static Cache cache;
  static std::mutex guard;
  constexpr std::size_t kCap = 4096;
  {
    std::lock_guard<std::mutex> lock(guard);
    const auto it = cache.find(notation);
    if (it != cache.end()) {
      fields_ = it->second;
      return;
    }
  }
  auto parsed = std::make_shared<const std::vector<Field>>(parse_layout(notation));
  std::lock_guard<std::mutex> lock(guard);
  if (cache.size() < kCap) cache.emplace(notation_, parsed);
  fields_ = std::move(parsed);
}

}  // namespace x2q
