#include "readers/key_sieve.hpp"

#include <algorithm>
#include <cstring>
#include <stdexcept>

namespace x2q {

KeySieve::KeySieve(const std::vector<std::string_view>& keys, std::string_view pivots) {
  std::vector<std::pair<unsigned char, Key>> found;
  if (pivots.find('\0') != std::string_view::npos) throw std::logic_error("a NUL cannot be a pivot");
  for (const std::string_view k : keys) {
    // The first of the pivots, in their order, that the key holds.
    std::size_t at = std::string_view::npos;
    for (const char p : pivots)
      if ((at = k.find(p)) != std::string_view::npos) break;
    if (at == std::string_view::npos) throw std::logic_error("key '" + std::string(k) + "' holds none of the pivots");
    found.push_back({static_cast<unsigned char>(k[at]), Key{std::string(k), at, found.size()}});
  }
  if (found.size() >= 0xFFFF) throw std::logic_error("too many keys");
  std::stable_sort(found.begin(), found.end(), [](const auto& a, const auto& b) { return a.first < b.first; });
  for (auto& [c, k] : found) {
    if (pivots_.find(static_cast<char>(c)) == std::string::npos) pivots_.push_back(static_cast<char>(c));
    keys_.push_back(std::move(k));
  }
  std::size_t i = 0;
  for (int c = 0; c < 256; ++c) {
    first_[c] = static_cast<std::uint16_t>(i);
    while (i < found.size() && found[i].first == c) ++i;
  }
  first_[256] = static_cast<std::uint16_t>(i);
}

bool KeySieve::key_at(std::string_view line, std::size_t pos) const {
  const auto c = static_cast<unsigned char>(line[pos]);
  for (std::size_t i = first_[c]; i < first_[c + 1]; ++i) {
    const Key& k = keys_[i];
    if (pos < k.at || pos - k.at + k.text.size() > line.size()) continue;
    const char* b = line.data() + (pos - k.at);
    if (b[0] == k.text[0] && std::memcmp(b, k.text.data(), k.text.size()) == 0) return true;
  }
  return false;
}

bool KeySieve::any_in(std::string_view line) const {
  const char* const begin = line.data();
  const char* const end = begin + line.size();
  // Every key that occurs puts its pivot somewhere: each place that holds a
  // pivot is looked at in turn.
  for (const char* p = begin; p < end; ++p) {
    p += std::strcspn(p, pivots_.c_str());
    if (p == end) return false;
    if (*p != '\0' && key_at(line, static_cast<std::size_t>(p - begin))) return true;
  }
  return false;
}

// Whether key `k` stands in the line with its pivot at `pos`.
bool KeySieve::holds(const Key& k, std::string_view line, std::size_t pos) {
  if (pos < k.at || pos - k.at + k.text.size() > line.size()) return false;
  const char* b = line.data() + (pos - k.at);
  return b[0] == k.text[0] && std::memcmp(b, k.text.data(), k.text.size()) == 0;
}

std::uint64_t KeySieve::keys_from(std::string_view line, std::size_t first) const {
  const char* const begin = line.data();
  const char* const end = begin + line.size();
  std::uint64_t found = 0;
  // As any_in, on to the line's end (the NUL after the line stops each scan there).
  for (const char* p = begin + first; p < end; p += 1 + std::strcspn(p + 1, pivots_.c_str())) {
    if (*p == '\0') continue;
    const auto pos = static_cast<std::size_t>(p - begin);
    const auto c = static_cast<unsigned char>(*p);
    for (std::size_t i = first_[c]; i < first_[c + 1]; ++i)
      if (holds(keys_[i], line, pos)) found |= std::uint64_t{1} << keys_[i].index;
  }
  return found;
}

}  // namespace x2q
