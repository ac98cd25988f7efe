#pragma once
// Whether a line holds any of a reader's keys, told with one scan of the line
// for bytes the keys hold and most lines lack, and a comparison only where
// such a byte stands: a reader passes over most lines of an output, and a
// search for each of its keys on each line would cost it more than reading.
#include <array>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

namespace x2q {

class KeySieve {
 public:
  // Each key is found by the first of `pivots` it holds; a key that holds
  // none of them, or an empty one, is a fault of the caller (std::logic_error).
  KeySieve(const std::vector<std::string_view>& keys, std::string_view pivots);

  // Whether some key occurs anywhere in the line: exactly what a search for
  // each would answer. A std::string because the scan stops at its NUL end
  // (a NUL inside the line is passed over).
  bool any_in(const std::string& line) const;
  // Which keys occur in the line: bit k for the k-th key given, with the same
  // answer for each as any_in for that key alone. For at most 64 keys
  // (std::logic_error otherwise).
  std::uint64_t keys_in(const std::string& line) const {
    if (keys_.size() > 64) throw std::logic_error("more than 64 keys for keys_in");
    // Most lines hold no pivot: told without a call beyond the scan.
    const std::size_t first = std::strcspn(line.c_str(), pivots_.c_str());
    return first == line.size() ? 0 : keys_from(line, first);
  }

 private:
  struct Key {
    std::string text;
    std::size_t at = 0;     // where its pivot stands in it
    std::size_t index = 0;  // its place among the keys given
  };
  bool key_at(std::string_view line, std::size_t pos) const;
  static bool holds(const Key& k, std::string_view line, std::size_t pos);
  std::uint64_t keys_from(const std::string& line, std::size_t first) const;  // the first pivot at `first`

  std::string pivots_;                      // the pivots some key is found by
  std::vector<Key> keys_;                   // ordered by pivot
  std::array<std::uint16_t, 257> first_{};  // keys of pivot byte c: [first_[c], first_[c + 1])
};

}  // namespace x2q
