/*
 * Loads an output file as a list of lines, searches that list forwards or backwards, and parses
 * words taken from it. Words and trimmed text are returned as owned strings, so they outlive the
 * line they came from. Parsers report bad input as an empty optional or 0, while an unopenable
 * file throws IoFailure and the fail functions throw InputError.
 */
#include "readers/outputlines.hpp"

#include <algorithm>
#include <cctype>
#include <charconv>
#include <cstdlib>
#include <fstream>
#include <system_error>

#include "textio/failure.hpp"
#include "writers/atomtype.hpp"

namespace x2q {

std::optional<std::size_t> OutputLines::find(std::string_view key, std::size_t from,
                                             std::size_t to) const {
  // Clamping the end keeps the loop inside the list; a range with from at or past to simply finds
  // nothing.
  to = std::min(to, lines.size());
  for (std::size_t i = from; i < to; ++i)
    if (lines[i].find(key) != std::string::npos) return i;
  return std::nullopt;
}

std::optional<std::size_t> OutputLines::rfind(std::string_view key, std::size_t from,
                                              std::size_t to) const {
  to = std::min(to, lines.size());
  // Walks down from the end and tests i - 1, so index 0 is reached without the unsigned counter
  // wrapping round.
  for (std::size_t i = to; i > from; --i)
    if (lines[i - 1].find(key) != std::string::npos) return i - 1;
  return std::nullopt;
}

void OutputLines::fail_at(std::size_t i, const std::string& what) const {
  throw InputError(file, static_cast<long>(i) + 1, what);
}

void OutputLines::fail(const std::string& what) const { throw InputError(file, 0, what); }

OutputLines read_output_lines(const std::string& file) {
  std::ifstream in(file, std::ios::binary);
  if (!in) throw IoFailure(file, "cannot open '" + file + "'");
  OutputLines out;
  out.file = file;
  std::string line;
  bool pending = false;  // characters read since the last line end
  std::streambuf* buf = in.rdbuf();
  for (int c = buf->sbumpc(); c != std::char_traits<char>::eof(); c = buf->sbumpc()) {
    if (c == '\n' || c == '\r') {
      // sgetc only peeks, so after a lone CR the next character stays in the buffer and begins the
      // next line.
      if (c == '\r' && buf->sgetc() == '\n') buf->sbumpc();
      out.lines.push_back(std::move(line));
      // A moved-from string has an unspecified value, so it is cleared before the next line is
      // gathered.
      line.clear();
      pending = false;
      continue;
    }
    pending = true;
    // An overlong line is cut, not split: the rest is read and dropped, so indices still match the
    // file's lines.
    if (line.size() < kMaxOutputLine) line.push_back(static_cast<char>(c));
  }
  // pending is false right after a line end, which keeps "a\n" at one line, while "a" without a
  // line end is still kept.
  if (pending) out.lines.push_back(std::move(line));
  return out;
}

std::vector<std::string> split_words(std::string_view line) {
  std::vector<std::string> w;
  std::size_t i = 0;
  while (i < line.size()) {
    while (i < line.size() && std::isspace(static_cast<unsigned char>(line[i]))) ++i;
    std::size_t j = i;
    while (j < line.size() && !std::isspace(static_cast<unsigned char>(line[j]))) ++j;
    // The next search starts at the blank that ended this word, or at the end of the line.
    if (j > i) w.emplace_back(line.substr(i, j - i));
    i = j;
  }
  return w;
}

std::optional<double> parse_real(std::string_view word) {
  if (word.empty() || word.size() > 64) return std::nullopt;
  // strtod rather than from_chars: it takes Fortran's D exponents once mapped.
  std::string s(word);
  for (char& ch : s)
    if (ch == 'D' || ch == 'd') ch = 'E';
  char* end = nullptr;
  const double v = std::strtod(s.c_str(), &end);
  // strtod stops at the first character it cannot use, so anything left over, as in "12abc",
  // rejects the word.
  if (end != s.c_str() + s.size()) return std::nullopt;
  // NaN is the one value unequal to itself. The bounds catch infinities, including strtod's
  // overflow result, and also turn away finite values beyond 1e300.
  if (!(v == v) || v > 1e300 || v < -1e300) return std::nullopt;  // NaN, inf
  return v;
}

std::optional<int> parse_int(std::string_view word) {
  int v = 0;
  const auto [p, ec] = std::from_chars(word.data(), word.data() + word.size(), v);
  // Out-of-range numbers set ec, and a partial match such as "12a" leaves p short of the end; both
  // give nothing.
  if (ec != std::errc() || p != word.data() + word.size() || word.empty()) return std::nullopt;
  return v;
}

std::string trim(std::string_view s) {
  const auto b = s.find_first_not_of(" \t");
  if (b == std::string_view::npos) return {};
  const auto e = s.find_last_not_of(" \t");
  return std::string(s.substr(b, e - b + 1));
}

std::string text_after(std::string_view line, std::string_view key) {
  const auto at = line.find(key);
  if (at == std::string_view::npos) return {};
  return trim(line.substr(at + key.size()));
}

// Compares without regard to case against the symbols of elements 1 to 98, so "CL" and "cl" both
// give 17.
int atomic_number_of(std::string_view symbol) {
  if (symbol.empty() || symbol.size() > 2) return 0;
  for (int z = 1; z <= 98; ++z) {
    std::string_view s = atomtype(z);
    // The padding blank of one-letter symbols must go before the lengths are compared, or "C"
    // would never match.
    if (s.front() == ' ') s.remove_prefix(1);
    if (s.size() != symbol.size()) continue;
    bool same = true;
    for (std::size_t i = 0; i < s.size(); ++i)
      if (std::tolower(static_cast<unsigned char>(s[i])) != std::tolower(static_cast<unsigned char>(symbol[i])))
        same = false;
    if (same) return z;
  }
  return 0;
}

}  // namespace x2q
