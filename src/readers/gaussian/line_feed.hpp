#pragma once
// The Gaussian reader reads a log once, forward. Each of its passes (species
// data, geometry, normal modes, ...) is a coroutine that waits for the next
// line it wants; the one read hands every line to each waiting pass, so a pass
// that takes several lines at once (a free-form read) hides none of them from
// the others, and nothing of the log is held but what a pass keeps.
#include <array>
#include <bit>
#include <coroutine>
#include <exception>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "readers/output_lines.hpp"
#include "textio/failure.hpp"
#include "textio/layout.hpp"

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

namespace x2q {

// A pass, or a step of one that another pass awaits (and whose exception it
// gets). It runs at once, up to its first wait for a line.
class Pass {
 public:
  struct promise_type {
    std::coroutine_handle<> continuation;  // the pass awaiting this step
    std::exception_ptr error;

    Pass get_return_object() { return Pass(std::coroutine_handle<promise_type>::from_promise(*this)); }
    std::suspend_never initial_suspend() noexcept { return {}; }
    struct Final {
      bool await_ready() noexcept { return false; }
      std::coroutine_handle<> await_suspend(std::coroutine_handle<promise_type> h) noexcept {
        const std::coroutine_handle<> c = h.promise().continuation;
        return c ? c : std::noop_coroutine();
      }
      void await_resume() noexcept {}
    };
    Final final_suspend() noexcept { return {}; }
    void return_void() {}
    void unhandled_exception() { error = std::current_exception(); }
  };

  Pass() = default;
  Pass(Pass&& o) noexcept : h_(std::exchange(o.h_, {})) {}
  Pass& operator=(Pass&& o) noexcept {
    if (this != &o) {
      if (h_) h_.destroy();
      h_ = std::exchange(o.h_, {});
    }
    return *this;
  }
  Pass(const Pass&) = delete;
  Pass& operator=(const Pass&) = delete;
  ~Pass() {
    if (h_) h_.destroy();
  }

  bool done() const { return !h_ || h_.done(); }
  // What ended the pass, when an exception did.
  std::exception_ptr error() const { return h_ ? h_.promise().error : nullptr; }

  bool await_ready() const noexcept { return h_.done(); }
  void await_suspend(std::coroutine_handle<> parent) noexcept { h_.promise().continuation = parent; }
  void await_resume() const {
    if (h_.promise().error) std::rethrow_exception(h_.promise().error);
  }

 private:
  explicit Pass(std::coroutine_handle<promise_type> h) : h_(h) {}
  std::coroutine_handle<promise_type> h_;
};

// Bytes, one bit each, held by texts a pass looks for anywhere in a line (the
// 'S' of "Standard orientation:", the '*' of "(cm**-1)", the 'P' of
// "Principal axes"): found once per line for every pass. Each is the rarest
// byte of its text in real logs, so few lines go on to a search. kMayQuote:
// the line may hold a quote mark (it holds one of '"', '#', '&' and '\'').
enum : unsigned { kHoldsS = 1, kHoldsStar = 2, kHoldsP = 4, kMayQuote = 8 };

// A line as the read hands it out, with what the waits test first.
struct LineView {
  std::string_view text;
  long number = 0;           // 1 for the first line
  unsigned char second = 0;  // the second character (0 for a shorter line)
  unsigned char first = 0;   // the first past blanks and tabs (0 for none)
  unsigned letters = 0;      // kHolds* and kMayQuote of the line
};

namespace view_detail {

// The bits of each byte.
constexpr std::array<unsigned char, 256> kBits = [] {
  std::array<unsigned char, 256> bits{};
  bits['S'] = kHoldsS;
  bits['*'] = kHoldsStar;
  bits['P'] = kHoldsP;
  for (const unsigned char c : {'"', '#', '&', '\''}) bits[c] = kMayQuote;
  return bits;
}();

// Short lines, and hosts without SSE2, byte by byte.
inline void scan_bytes(const unsigned char* p, std::size_t n, LineView& l) {
  std::size_t i = 0;
  while (i < n && (p[i] == ' ' || p[i] == '\t')) ++i;
  if (i < n) l.first = p[i];
  unsigned letters = 0;
  for (; i < n; ++i) letters |= kBits[p[i]];
  l.letters = letters;
}

}  // namespace view_detail

// Without `scan` the line is not looked through: `first` and `letters` stay 0,
// for a read none of whose waits and tests then asks for them. Inline: every
// line of a log goes through here.
inline LineView view_of(std::string_view text, long number, bool scan = true) {
  LineView l;
  l.text = text;
  l.number = number;
  const std::size_t n = text.size();
  if (n > 1) l.second = static_cast<unsigned char>(text[1]);
  if (!scan) return l;
  const auto* p = reinterpret_cast<const unsigned char*>(text.data());
#if defined(__SSE2__)
  // Sixteen bytes at a time.
  if (n >= 16) {
    const __m128i blank = _mm_set1_epi8(' '), tab = _mm_set1_epi8('\t');
    const __m128i s = _mm_set1_epi8('S'), star = _mm_set1_epi8('*'), cap_p = _mm_set1_epi8('P');
    // '"', '#', '&' and '\'' are 0x27 with bits 0 and 2 set.
    const __m128i quote_bits = _mm_set1_epi8(0x05), quote = _mm_set1_epi8(0x27);
    __m128i has_s = _mm_setzero_si128(), has_star = has_s, has_p = has_s, has_quote = has_s;
    bool first_found = false;
    const auto chunk = [&](std::size_t at) {
      const __m128i v = _mm_loadu_si128(reinterpret_cast<const __m128i*>(p + at));
      has_s = _mm_or_si128(has_s, _mm_cmpeq_epi8(v, s));
      has_star = _mm_or_si128(has_star, _mm_cmpeq_epi8(v, star));
      has_p = _mm_or_si128(has_p, _mm_cmpeq_epi8(v, cap_p));
      has_quote = _mm_or_si128(has_quote, _mm_cmpeq_epi8(_mm_or_si128(v, quote_bits), quote));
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
                (_mm_movemask_epi8(has_p) != 0 ? unsigned{kHoldsP} : 0u) |
                (_mm_movemask_epi8(has_quote) != 0 ? unsigned{kMayQuote} : 0u);
    return l;
  }
#endif
  view_detail::scan_bytes(p, n, l);
  return l;
}

// The lines a wait takes: those whose second character, or whose first past
// blanks and tabs, is one of the given, or that hold one of the letters. A key
// that starts with a blank and another character is found only in lines with
// that second character; one past leading blanks, only in lines with that
// first character: so a wait passes over most lines with one or two tests.
struct LineKeys {
  std::array<bool, 256> second{};
  std::array<bool, 256> first{};
  unsigned letters = 0;

  bool admits(const LineView& l) const { return second[l.second] || first[l.first] || (l.letters & letters) != 0; }
};
constexpr LineKeys line_keys(std::string_view second, std::string_view first = {}, unsigned letters = 0) {
  LineKeys k;
  for (char c : second) k.second[static_cast<unsigned char>(c)] = true;
  for (char c : first) k.first[static_cast<unsigned char>(c)] = true;
  k.letters = letters;
  return k;
}

// One pass's side of the read: the line it was last given, and its waits.
class LineFeed {
 public:
  explicit LineFeed(std::string file) : file_(std::move(file)) {}
  LineFeed(const LineFeed&) = delete;
  LineFeed& operator=(const LineFeed&) = delete;

  // The read's side: the next line of the log, given to the waiting pass when
  // its wait takes it; then the end of the log after `lines` lines.
  void offer(const LineView& l) {
    if (!waiting_ || (keys_ && !keys_->admits(l))) return;
    line_ = l.text;
    number_ = l.number;
    if (free_ && !free_more(l.text)) return;
    resume();
  }
  void end(long lines);
  // Whether the pass waits for the next line whatever it holds (a wait
  // without keys, or a free-form read in progress).
  bool takes_every_line() const { return waiting_ && !keys_; }

  // The pass's side.
  std::string_view line() const { return line_; }  // valid until the next wait
  long number() const { return number_; }
  const std::string& file() const { return file_; }

  struct Next {
    LineFeed& in;
    const LineKeys* keys;
    bool await_ready() {
      if (in.held_) {
        in.held_ = false;
        in.got_ = true;
        return true;
      }
      return in.ended_;
    }
    void await_suspend(std::coroutine_handle<> h) {
      in.waiting_ = h;
      in.keys_ = keys;
    }
    bool await_resume() {
      const bool got = in.got_;
      in.got_ = false;
      return got;
    }
  };
  // The next line that `keys` take (every line without keys); false at the
  // end of the log (the line number is then the last line's).
  Next next(const LineKeys* keys = nullptr) { return Next{*this, keys}; }
  // The current line is given again by the next wait.
  void unread() { held_ = true; }

  struct FreeRead {
    LineFeed& in;
    bool await_ready() { return in.free_start(); }
    void await_suspend(std::coroutine_handle<> h) {
      in.waiting_ = h;
      in.keys_ = nullptr;
    }
    Outcome await_resume() {
      in.got_ = false;
      return in.free_outcome_;
    }
  };
  // A free-form read starting with the current line; the lines it goes on to
  // become current in turn, so the pass resumes after the last one it took.
  FreeRead read_free_here(std::vector<Ref> refs) {
    refs_ = std::move(refs);
    return FreeRead{*this};
  }

  // A failure naming the file and, when `with_line`, the line in the message;
  // the failure carries the line either way.
  [[noreturn]] void fail(const std::string& what, bool with_line = true) const;

 private:
  void resume() {
    const std::coroutine_handle<> h = std::exchange(waiting_, {});
    got_ = true;
    h.resume();
  }
  bool free_start();
  bool free_more(std::string_view text);
  bool free_try();

  std::string file_;
  std::string_view line_;
  long number_ = 0;
  bool ended_ = false, held_ = false, got_ = false;
  std::coroutine_handle<> waiting_;
  const LineKeys* keys_ = nullptr;
  // A free-form read in progress: the lines it has taken, tried again as more come.
  bool free_ = false;
  std::vector<Ref> refs_;
  std::vector<std::string> held_lines_;
  Outcome free_outcome_ = Outcome::Done;
};

// Gives the pass the lines after the cursor until it ends; the cursor stays on
// the last line it took. Rethrows what ended the pass.
void run_from_cursor(Pass& pass, LineFeed& in, LogCursor& cur);

}  // namespace x2q
