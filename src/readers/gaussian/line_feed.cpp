#include "readers/gaussian/line_feed.hpp"

#include <bit>
#include <cstdint>
#include <cstring>

#include "textio/free_form.hpp"

namespace x2q {

namespace {

// Sixteen bytes at a time: every line of a log goes through here.
typedef unsigned char Bytes16 __attribute__((vector_size(16)));

bool any(const Bytes16& lanes) {
  std::uint64_t w[2];
  std::memcpy(w, &lanes, 16);
  return (w[0] | w[1]) != 0;
}

// The first of the sixteen `bytes` that is no blank or tab, from the lanes of
// `nonblank` (0xff there); false when there is none.
bool first_of(const Bytes16& nonblank, const unsigned char* bytes, unsigned char& first) {
  std::uint64_t w[2];
  std::memcpy(w, &nonblank, 16);
  for (int h = 0; h < 2; ++h)
    if (w[h] != 0) {
      if constexpr (std::endian::native == std::endian::little) {
        first = bytes[8 * h + std::countr_zero(w[h]) / 8];
      } else {
        first = bytes[8 * h + std::countl_zero(w[h]) / 8];
      }
      return true;
    }
  return false;
}

}  // namespace

LineView view_of(std::string_view text, long number) {
  LineView l;
  l.text = text;
  l.number = number;
  const std::size_t n = text.size();
  if (n > 1) l.second = static_cast<unsigned char>(text[1]);
  Bytes16 v, has_s = {}, has_h = {}, has_p = {};
  bool first_found = false;
  const auto scan = [&](const unsigned char* bytes) {
    std::memcpy(&v, bytes, 16);
    has_s |= reinterpret_cast<Bytes16>(v == 'S');
    has_h |= reinterpret_cast<Bytes16>(v == 'H');
    has_p |= reinterpret_cast<Bytes16>(v == 'P');
    if (!first_found) first_found = first_of(reinterpret_cast<Bytes16>(~((v == ' ') | (v == '\t'))), bytes, l.first);
  };
  const auto* p = reinterpret_cast<const unsigned char*>(text.data());
  if (n < 16) {
    unsigned char room[16] = {};  // zeroes: neither letters nor blanks
    if (n > 0) std::memcpy(room, p, n);
    scan(room);
  } else {
    std::size_t i = 0;
    for (; i + 16 <= n; i += 16) scan(p + i);
    // The last bytes again, with those before them: only blanks before the
    // first non-blank, so it is found the same.
    if (i < n) scan(p + n - 16);
  }
  l.letters = (any(has_s) ? unsigned{kHoldsS} : 0u) | (any(has_h) ? unsigned{kHoldsH} : 0u) |
              (any(has_p) ? unsigned{kHoldsP} : 0u);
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
