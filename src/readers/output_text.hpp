#pragma once
// The pieces of an output line every reader takes: its words, its text
// without the blanks around it, what follows a key, and numbers as the
// quantum-chemistry programs print them, taken strictly (the whole word or
// nothing, so that a damaged line is noticed). Views into the line: they live
// as long as it does.
#include <array>
#include <cstddef>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace x2q {

// Blank-separated words of a line (blanks: spaces, tabs and the like).
std::vector<std::string_view> split_words(std::string_view line);
std::vector<std::string_view> split_words(std::string&&) = delete;  // the views would dangle
// The same without allocating, for the lines read by the thousand: the first
// `max` words go to `out`, and the count of all the line's words is returned.
std::size_t split_words_into(std::string_view line, std::string_view* out, std::size_t max);
std::size_t split_words_into(std::string&&, std::string_view*, std::size_t) = delete;
// Whether a byte is a blank to split_words (what isspace takes in the C locale).
constexpr bool is_blank(char c) { return c == ' ' || (c >= '\t' && c <= '\r'); }
// Whether the line holds only blanks (or nothing).
inline bool is_blank_line(std::string_view line) {
  for (const char c : line)
    if (!is_blank(c)) return false;
  return true;
}
// The words of a line as split_words gives them, in a fixed array: the first
// N of them and the count of all. Table rows are read by their first
// columns, and the count tells a longer line apart.
template <std::size_t N>
class FirstWords {
 public:
  explicit FirstWords(std::string_view line) : n_(split_words_into(line, first_.data(), N)) {}
  FirstWords(std::string&&) = delete;  // the views would dangle
  FirstWords() = default;
  std::size_t size() const { return n_; }
  bool empty() const { return n_ == 0; }
  // The i-th word, i < N (std::out_of_range past it).
  std::string_view operator[](std::size_t i) const { return first_.at(i); }

 private:
  std::array<std::string_view, N> first_{};
  std::size_t n_ = 0;
};
// The first blank-separated word ("" when there is none).
std::string_view first_word(std::string_view line);
std::string_view first_word(std::string&&) = delete;
// Without leading and trailing blanks and tabs.
std::string_view trim(std::string_view s);
std::string_view trim(std::string&&) = delete;
// Whether the text holds a capital letter (A-Z): the headings and settings
// the readers look for mostly do, and the rows of numbers and the prose that
// fill most of a long output do not, so it passes most lines over at once.
// One pass without a branch per byte, which the compiler vectorises.
inline bool has_capital(std::string_view s) {
  unsigned any = 0;
  for (const char c : s) any |= static_cast<unsigned>(static_cast<unsigned char>(c - 'A') < 26u);
  return any != 0;
}
// Whether the text holds a small letter (a-z): a reader whose keys all hold
// one passes over the rows of numbers at once, the same way.
// (Bytes are gathered in a byte, so that the vectorised pass stays in bytes.)
constexpr bool has_small_letter(std::string_view s) {
  unsigned char any = 0;
  for (const char c : s) any |= static_cast<unsigned char>(static_cast<unsigned char>(c - 'a') < 26u);
  return any != 0;
}
// Whether `key` occurs anywhere in the line.
inline bool contains(std::string_view line, std::string_view key) { return line.find(key) != std::string_view::npos; }
// Whether the line, past its leading blanks, begins with `key`.
bool starts_with_word(std::string_view line, std::string_view key);
// The text after the first `key` in the line, trimmed ("" when absent).
std::string_view text_after(std::string_view line, std::string_view key);
std::string_view text_after(std::string&&, std::string_view) = delete;
// A rule under a heading or around a table: at least three of `chars` and
// nothing else, past the blanks around it.
bool is_rule(std::string_view line, std::string_view chars);
// The text in lower or upper case (ASCII letters; other bytes as they are).
std::string lower_case(std::string_view s);
std::string upper_case(std::string_view s);

// A whole word as a real: "1.5", "-2.3E-01", Fortran's "4.47D-01" and
// "1.5-100"; nothing otherwise, and nothing for an infinity or NaN.
std::optional<double> parse_real(std::string_view word);
// A whole word as a 32-bit integer, with an optional sign.
std::optional<int> parse_int(std::string_view word);
// The real that is the first word after the first `key` on the line
// ("SCF Done:  E(RB3LYP) =  -40.5" after "="); nothing when the key or the
// number is missing.
std::optional<double> number_after(std::string_view line, std::string_view key);
// The real just before the word `unit` ("0.17746077 [H]", "-76.02 [Eh]").
std::optional<double> number_before(std::string_view line, std::string_view unit);
// The integer after `key` on the line (blanks, '=' and ':' allowed between; it
// ends at a blank, ',', ')' or ':'); nothing when the key or the number is missing.
std::optional<int> integer_after(std::string_view line, std::string_view key);

}  // namespace x2q
