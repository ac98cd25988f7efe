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

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

namespace x2q {

// Whether the line holds one of `bytes` or one of the byte pairs `pairs`
// ({'g', 'y'}: "gy"). A reader whose every key holds one of a few bytes or
// pairs that most of its lines lack asks this first, looked for 16 bytes at a
// time where the machine has the instructions, before its KeySieve. No byte
// asked for is a NUL.
template <std::size_t B, std::size_t P>
bool holds_any(std::string_view line, const std::array<char, B>& bytes,
               const std::array<std::array<char, 2>, P>& pairs) {
  const char* const p = line.data();
  const std::size_t n = line.size();
#if defined(__SSE2__)
  // Where bytes [q, q + 16) are asked for, or pairs that begin there (q[16]
  // must be readable); four sums, so that the comparisons need not wait on
  // one another.
  const auto chunk = [&](const char* q) {
    const __m128i a = _mm_loadu_si128(reinterpret_cast<const __m128i*>(q));
    const __m128i b = _mm_loadu_si128(reinterpret_cast<const __m128i*>(q + 1));
    __m128i m[4] = {_mm_setzero_si128(), _mm_setzero_si128(), _mm_setzero_si128(), _mm_setzero_si128()};
    std::size_t k = 0;
    for (const char c : bytes) {
      m[k % 4] = _mm_or_si128(m[k % 4], _mm_cmpeq_epi8(a, _mm_set1_epi8(c)));
      ++k;
    }
    for (const auto& [c, d] : pairs) {
      m[k % 4] = _mm_or_si128(m[k % 4],
                              _mm_and_si128(_mm_cmpeq_epi8(a, _mm_set1_epi8(c)), _mm_cmpeq_epi8(b, _mm_set1_epi8(d))));
      ++k;
    }
    return _mm_or_si128(_mm_or_si128(m[0], m[1]), _mm_or_si128(m[2], m[3]));
  };
  if (n < 17) {
    char padded[17] = {};  // a NUL is no byte asked for
    std::memcpy(padded, p, n);
    return _mm_movemask_epi8(chunk(padded)) != 0;
  }
  // Most lines hold none: the chunks are summed and the sum looked at once.
  __m128i any = chunk(p + n - 17);  // the last 17 bytes, in part again below
  for (std::size_t i = 0; i + 17 <= n; i += 16) any = _mm_or_si128(any, chunk(p + i));
  if (_mm_movemask_epi8(any) != 0) return true;
  for (const char c : bytes)  // the last byte, which begins no pair
    if (p[n - 1] == c) return true;
  return false;
#else
  for (std::size_t i = 0; i < n; ++i) {
    for (const char c : bytes)
      if (p[i] == c) return true;
    for (const auto& [c, d] : pairs)
      if (p[i] == c && i + 1 < n && p[i + 1] == d) return true;
  }
  return false;
#endif
}

// Whether each of `keys` holds one of `bytes` or one of `pairs`, so that
// holds_any answers yes for every line that holds a key: for a static_assert
// beside a reader's keys.
template <std::size_t K, std::size_t B, std::size_t P>
constexpr bool each_holds_any(const std::array<std::string_view, K>& keys, const std::array<char, B>& bytes,
                              const std::array<std::array<char, 2>, P>& pairs) {
  for (const std::string_view k : keys) {
    bool found = false;
    for (const char c : bytes) found = found || k.find(c) != std::string_view::npos;
    for (const auto& pr : pairs) found = found || k.find(std::string_view(pr.data(), 2)) != std::string_view::npos;
    if (!found) return false;
  }
  return true;
}

class KeySieve {
 public:
  // Each key is found by the first of `pivots` it holds; a key that holds
  // none of them, or an empty one, is a fault of the caller (std::logic_error).
  KeySieve(const std::vector<std::string_view>& keys, std::string_view pivots);

  // Whether some key occurs anywhere in the line: exactly what a search for
  // each would answer. The line's text must be followed by a NUL byte (a
  // std::string's, or OutputCursor::line()'s), where the scan stops (a NUL
  // inside the line is passed over).
  bool any_in(std::string_view line) const;
  // Which keys occur in the line: bit k for the k-th key given, with the same
  // answer for each as any_in for that key alone, and the same NUL after the
  // line. For at most 64 keys (std::logic_error otherwise).
  std::uint64_t keys_in(std::string_view line) const {
    if (keys_.size() > 64) throw std::logic_error("more than 64 keys for keys_in");
    // Most lines hold no pivot: told without a call beyond the scan.
    const std::size_t first = std::strcspn(line.data(), pivots_.c_str());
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
  std::uint64_t keys_from(std::string_view line, std::size_t first) const;  // the first pivot at `first`

  std::string pivots_;                      // the pivots some key is found by
  std::vector<Key> keys_;                   // ordered by pivot
  std::array<std::uint16_t, 257> first_{};  // keys of pivot byte c: [first_[c], first_[c + 1])
};

}  // namespace x2q
