#pragma once
// Whether a line holds any of a reader's keys, told for most lines without a
// look at each byte: a reader that reads an output forward passes over nearly
// every line, so what it spends on a line it passes over is what it costs.
// Each key is found through one of its bytes (its anchor), the anchors of all
// the keys searched for sixteen bytes at a time; a line that holds no anchor
// holds no key, and one that does is compared only around it.
#include <array>
#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

namespace x2q {

class KeyScreen {
 public:
  // Every key holds one of `anchors`, which come rarest first: a key is found
  // through the first of them it holds. At most eight bytes, none NUL; with
  // `fold_case` an ASCII letter matches in either case, in the keys as in the
  // line (so an anchor letter counts twice).
  KeyScreen(std::vector<std::string_view> keys, std::string_view anchors, bool fold_case = false);

  // Whether `line` holds one of the keys anywhere.
  bool any_in(std::string_view line) const;

 private:
  struct Key {
    std::string text;
    std::size_t anchor;  // the position of its anchor in it
    std::size_t next;    // a position beside it, compared first
  };
  struct Span {
    unsigned char from = 0, count = 0;
  };
  // Whether a key has its anchor at `at` of the line.
  bool key_at(std::string_view line, std::size_t at) const;
  // key_at behind the test of the byte before.
  bool key_here(std::string_view line, std::size_t at) const;
  template <int N>
  bool search(std::string_view line) const;

  std::vector<Key> keys_;            // grouped by anchor
  std::array<Span, 256> by_byte_{};  // the keys anchored on a byte of the line
  // A byte that cannot come before any key's anchor rules the anchor out
  // without a look at the keys: bit k of before_[b] is set when b may come
  // before anchor byte k (group_[a] is the bit of anchor byte a).
  std::array<unsigned char, 256> group_{};
  std::array<unsigned char, 256> before_{};
  bool fold_;
  int count_ = 0;                                // anchor bytes
  alignas(16) unsigned char splat_[8][16] = {};  // each anchor byte sixteen times
};

}  // namespace x2q
