// Arrays of one double per grain. Up to 10^7 grains they are tens of megabytes,
// touched once per oscillator; on 4 kB pages a run at 10^6 grains spends a fifth
// of its time faulting them in, so where the system allows it the arrays ask for
// 2 MB pages before their first touch.
#include <algorithm>
#include <cstdint>

#include "kortal.hpp"

#if defined(__linux__)
#include <sys/mman.h>
#endif

namespace kortal {

void size_grain_buffer(std::vector<double>& v, std::size_t n, std::size_t room) {
  room = std::max(room, n);
  if (v.capacity() < room) {
    std::vector<double>().swap(v);
    v.reserve(room);
#if defined(__linux__) && defined(MADV_HUGEPAGE)
    constexpr std::uintptr_t huge = std::uintptr_t{1} << 21;
    const auto first = (reinterpret_cast<std::uintptr_t>(v.data()) + huge - 1) & ~(huge - 1);
    const auto past = reinterpret_cast<std::uintptr_t>(v.data() + room) & ~(huge - 1);
    // Advice only: a refusal leaves ordinary pages, which work the same.
    if (past > first) (void)madvise(reinterpret_cast<void*>(first), past - first, MADV_HUGEPAGE);
#endif
  }
  v.resize(n);
}

}  // namespace kortal
