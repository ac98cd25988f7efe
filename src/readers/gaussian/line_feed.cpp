#include "readers/gaussian/line_feed.hpp"

#include "textio/free_form.hpp"

namespace x2q {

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
