#include "readers/key_screen.hpp"

#include <algorithm>
#include <bit>
#include <cstdint>
#include <cstring>
#include <stdexcept>
#include <string>

#include "readers/output_text.hpp"

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

namespace x2q {

namespace {

constexpr unsigned char fold(unsigned char c) { return c >= 'A' && c <= 'Z' ? static_cast<unsigned char>(c + 32) : c; }

}  // namespace

KeyScreen::KeyScreen(std::vector<std::string_view> keys, std::string_view anchors, bool fold_case) : fold_(fold_case) {
  std::string set(anchors);
  if (fold_case) set = lower_case(set);
  if (set.find('\0') != std::string::npos) throw std::logic_error("key screen: a NUL anchor");
  // Each key through the first anchor (in the caller's order) it holds.
  for (const std::string_view k : keys) {
    const std::string key = fold_case ? lower_case(k) : std::string(k);
    std::size_t at = std::string::npos;
    for (const char a : set)
      if ((at = key.find(a)) != std::string::npos) break;
    if (at == std::string::npos) throw std::logic_error("key screen: a key without an anchor");
    keys_.push_back({key, at, at + 1 < key.size() ? at + 1 : at > 0 ? at - 1 : at});
  }
  if (keys_.size() > 255) throw std::logic_error("key screen: too many keys");
  std::stable_sort(keys_.begin(), keys_.end(),
                   [](const Key& a, const Key& b) { return a.text[a.anchor] < b.text[b.anchor]; });
  // The bytes searched for: the anchors some key is found through, and with
  // folded case the upper case of each letter among them, in its group.
  std::string bytes;
  const auto both_cases = [fold_case](unsigned char c, auto&& f) {
    f(c);
    if (fold_case && c >= 'a' && c <= 'z') f(static_cast<unsigned char>(c - 32));
  };
  unsigned groups = 0;
  for (std::size_t k = 0; k < keys_.size(); ++k) {
    const auto c = static_cast<unsigned char>(keys_[k].text[keys_[k].anchor]);
    if (by_byte_[c].count == 0) {
      if (groups == 8) throw std::logic_error("key screen: more than eight anchor bytes");
      const auto bit = static_cast<unsigned char>(1u << groups++);
      both_cases(c, [&](unsigned char b) {
        by_byte_[b].from = static_cast<unsigned char>(k);
        group_[b] = bit;
        bytes.push_back(static_cast<char>(b));
      });
    }
    both_cases(c, [&](unsigned char b) { ++by_byte_[b].count; });
    const unsigned char bit = group_[c];
    if (keys_[k].anchor == 0) {
      for (unsigned char& b : before_) b |= bit;
    } else {
      both_cases(static_cast<unsigned char>(keys_[k].text[keys_[k].anchor - 1]),
                 [&](unsigned char b) { before_[b] |= bit; });
    }
  }
  if (bytes.size() > 8) throw std::logic_error("key screen: more than eight anchor bytes");
  count_ = static_cast<int>(bytes.size());
  for (int k = 0; k < count_; ++k) std::memset(splat_[k], bytes[static_cast<std::size_t>(k)], 16);
}

bool KeyScreen::key_here(std::string_view line, std::size_t at) const {
  if (at > 0 && (before_[static_cast<unsigned char>(line[at - 1])] & group_[static_cast<unsigned char>(line[at])]) == 0)
    return false;
  return key_at(line, at);
}

bool KeyScreen::key_at(std::string_view line, std::size_t at) const {
  const Span s = by_byte_[static_cast<unsigned char>(line[at])];
  for (std::size_t k = s.from; k < s.from + s.count; ++k) {
    const Key& key = keys_[k];
    if (at < key.anchor) continue;
    const std::size_t start = at - key.anchor;
    const std::size_t n = key.text.size();
    if (start + n > line.size()) continue;
    const char* l = line.data() + start;
    if (fold_) {
      std::size_t j = 0;
      if (fold(static_cast<unsigned char>(l[key.next])) != static_cast<unsigned char>(key.text[key.next])) continue;
      while (j < n && fold(static_cast<unsigned char>(l[j])) == static_cast<unsigned char>(key.text[j])) ++j;
      if (j == n) return true;
    } else {
      if (l[key.next] != key.text[key.next]) continue;
      if (std::memcmp(l, key.text.data(), n) == 0) return true;
    }
  }
  return false;
}

template <int N>
bool KeyScreen::search(std::string_view line) const {
  const auto* p = reinterpret_cast<const unsigned char*>(line.data());
  const std::size_t n = line.size();
#if defined(__SSE2__)
  if (n >= 16) {
    __m128i b[N];
    for (int k = 0; k < N; ++k) b[k] = _mm_load_si128(reinterpret_cast<const __m128i*>(splat_[k]));
    // Bit j set: byte at + j is an anchor byte.
    const auto anchors = [&](std::size_t at) {
      const __m128i v = _mm_loadu_si128(reinterpret_cast<const __m128i*>(p + at));
      __m128i hit = _mm_cmpeq_epi8(v, b[0]);
      for (int k = 1; k < N; ++k) hit = _mm_or_si128(hit, _mm_cmpeq_epi8(v, b[k]));
      return static_cast<std::uint32_t>(_mm_movemask_epi8(hit));
    };
    const auto any_key = [&](std::size_t at, std::uint32_t m) {
      for (; m != 0; m &= m - 1)
        if (key_here(line, at + static_cast<std::size_t>(std::countr_zero(m)))) return true;
      return false;
    };
    std::size_t i = 0;
    for (; i + 32 <= n; i += 32)
      if (any_key(i, anchors(i) | anchors(i + 16) << 16)) return true;
    if (i + 16 <= n && any_key(i, anchors(i))) return true;
    if (i + 16 <= n) i += 16;
    // The last bytes as the end of sixteen that overlap those before.
    if (i == n) return false;
    const std::size_t from = n - 16;
    return any_key(from, anchors(from) >> (i - from) << (i - from));
  }
#endif
  for (std::size_t i = 0; i < n; ++i)
    if (by_byte_[p[i]].count > 0 && key_here(line, i)) return true;
  return false;
}

bool KeyScreen::any_in(std::string_view line) const {
  switch (count_) {
    case 1:
      return search<1>(line);
    case 2:
      return search<2>(line);
    case 3:
      return search<3>(line);
    case 4:
      return search<4>(line);
    case 5:
      return search<5>(line);
    case 6:
      return search<6>(line);
    case 7:
      return search<7>(line);
    default:
      return search<8>(line);
  }
}

}  // namespace x2q
