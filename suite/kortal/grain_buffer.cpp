// Arrays of one double per grain. Up to 10^7 grains they are tens of megabytes,
// touched once per oscillator, and on 4 kB pages a run spends a fifth of its time
// faulting them in; so an array of an eighth of a large page or more is placed on
// a 2 MB boundary and, where the system allows it, asks for 2 MB pages before its
// first touch.
#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <new>

#include "kortal.hpp"

#if defined(__linux__)
#include <sys/mman.h>
#endif

namespace kortal {

void* grain_storage(std::size_t bytes) {
  constexpr std::size_t huge = std::size_t{1} << 21;
  void* p = nullptr;
  if (bytes >= huge / 8) {
    const std::size_t whole = (bytes + huge - 1) / huge * huge;
    p = std::aligned_alloc(huge, whole);
#if defined(__linux__) && defined(MADV_HUGEPAGE)
    // Advice only: a refusal leaves ordinary pages, which work the same.
    if (p) (void)madvise(p, whole, MADV_HUGEPAGE);
#endif
  } else {
    p = std::malloc(std::max<std::size_t>(bytes, 1));
  }
  if (!p) throw std::bad_alloc();
  return p;
}

void free_grain_storage(void* p) noexcept { std::free(p); }

void size_grain_buffer(GrainArray& v, std::size_t n, std::size_t room) {
  room = std::max(room, n);
  if (v.capacity() < room) {
    GrainArray().swap(v);
    v.reserve(room);
  }
  v.resize(n);
}

}  // namespace kortal
