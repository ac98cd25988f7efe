#include "readers/gaussian/line_feed.hpp"

#include <array>
#include <bit>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

#include "textio/free_form.hpp"

namespace x2q {

namespace {

// The kHolds* bit of each byte.
constexpr std::array<unsigned char, 256> kHoldBits = [] {
  std::array<unsigned char, 256> bits{};
  bits['S'] = kHoldsS;
  bits['*'] = kHoldsStar;
  bits['P'] = kHoldsP;
  return bits;
}();

// Short lines, and hosts without SSE2, byte by byte.
void scan_bytes(const unsigned char* p, std::size_t n, LineView& l) {
  std::size_t i = 0;
  while (i < n && (p[i] == ' ' || p[i] == '\t')) ++i;
  if (i < n) l.first = p[i];
  unsigned letters = 0;
  for (; i < n; ++i) letters |= kHoldBits[p[i]];
  l.letters = letters;
}

}  // namespace

LineView view_of(std::string_view text, long number, bool scan) {
  LineView l;
  l.text = text;
  l.number = number;
  const std::size_t n = text.size();
  if (n > 1) l.second = static_cast<unsigned char>(text[1]);
  if (!scan) return l;
  const auto* p = reinterpret_cast<const unsigned char*>(text.data());
#if defined(__SSE2__)
  // Sixteen bytes at a time: every line of a log goes through here.
  if (n >= 16) {
    const __m128i blank = _mm_set1_epi8(' '), tab = _mm_set1_epi8('\t');
    const __m128i s = _mm_set1_epi8('S'), star = _mm_set1_epi8('*'), cap_p = _mm_set1_epi8('P');
    __m128i has_s = _mm_setzero_si128(), has_star = has_s, has_p = has_s;
    bool first_found = false;
    const auto chunk = [&](std::size_t at) {
      const __m128i v = _mm_loadu_si128(reinterpret_cast<const __m128i*>(p + at));
      has_s = _mm_or_si128(has_s, _mm_cmpeq_epi8(v, s));
      has_star = _mm_or_si128(has_star, _mm_cmpeq_epi8(v, star));
      has_p = _mm_or_si128(has_p, _mm_cmpeq_epi8(v, cap_p));
      if (first_found) return;
      const unsigned nonblank =
          ~static_cast<unsigned>(_mm_movemask_epi8(_mm_or_si128(_mm_cmpeq_epi8(v, blank), _mm_cmpeq_epi8(v, tab)))) &
          0xffffu;
      if (nonblank != 0) {
        l.first = p[at + static_cast<std::size_t>(std::countr_zero(nonblank))];
        first_found = true;
      }
    };
    std::size_t i = 0;
    for (; i + 16 <= n; i += 16) chunk(i);
    // The last bytes again, with those before them: only blanks before the
    // first non-blank, so it is found the same.
    if (i < n) chunk(n - 16);
    l.letters = (_mm_movemask_epi8(has_s) != 0 ? unsigned{kHoldsS} : 0u) |
                (_mm_movemask_epi8(has_star) != 0 ? unsigned{kHoldsStar} : 0u) |
                (_mm_movemask_epi8(has_p) != 0 ? unsigned{kHoldsP} : 0u);
    return l;
  }
#endif
  scan_bytes(p, n, l);
  return l;
}

void LineFeed::end(long lines) {
  ended_ = true;
  number_ = lines;
  line_ = {};
  if (!waiting_) return;
  const std::coroutine_handle<> h = std::exchange(waiting_, {});
  got_ = false;
  if (free_) free_try();  // ends now: no line is to come
  h.resume();
}

bool LineFeed::free_start() {
  free_ = true;
  held_lines_.assign(1, std::string(line_));
  return free_try();
}

bool LineFeed::free_more(std::string_view text) {
  held_lines_.emplace_back(text);
  // Blanks alone neither give a value nor end the read: no use trying again
  // (a run of blank lines would make the tries grow with their square).
  if (text.find_first_not_of(" \t") == std::string_view::npos) return false;
  return free_try();
}

// The read again over the lines it has taken: the same lines give the same
// values, so trying again as lines come gives what one read would. False
// while it wants a line not yet read.
bool LineFeed::free_try() {
  std::size_t k = 0;
  bool short_of_lines = false;
  free_outcome_ = read_free(
      [&](std::string& out) {
        if (k < held_lines_.size()) {
          out = held_lines_[k++];
          return true;
        }
        short_of_lines = !ended_;
        return false;
      },
      refs_);
  if (short_of_lines) return false;
  free_ = false;
  held_lines_.clear();
  return true;
}

void LineFeed::fail(const std::string& what, bool with_line) const {
  std::string text = what + " in '" + file_ + "'";
  if (with_line) text += " (line " + std::to_string(number_) + ")";
  throw IoFailure(file_, text, number_);
}

void run_from_cursor(Pass& pass, LineFeed& in, LogCursor& cur) {
  while (!pass.done() && cur.next()) in.offer(view_of(cur.line(), cur.number()));
  if (!pass.done()) in.end(cur.number());
  if (pass.error()) std::rethrow_exception(pass.error());
}

}  // namespace x2q
