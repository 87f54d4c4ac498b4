/*
 * Routes the replaced global operator new and delete through one pair of helpers, which keep the
 * shared count that LiveHeapBytes reads.
 */
#include "bench/LiveHeap.h"

#include <malloc.h>

#include <atomic>
#include <cstdlib>
#include <new>

namespace {

// Live bytes, by the usable size of each block (malloc_usable_size), so that
// unsized deletes are counted right.
std::atomic<std::ptrdiff_t> liveBytes{0};

void* Allocate(std::size_t size) {
  // A request for 0 bytes asks for 1, since malloc(0) may return null, which the next line would
  // take for exhaustion.
  void* block = std::malloc(size == 0 ? 1 : size);
  if (!block) throw std::bad_alloc();
  liveBytes += static_cast<std::ptrdiff_t>(malloc_usable_size(block));
  return block;
}

void Release(void* block) noexcept {
  if (!block) return;
  // The size must be read before the free; afterwards the block may not be queried.
  liveBytes -= static_cast<std::ptrdiff_t>(malloc_usable_size(block));
  std::free(block);
}

}  // namespace

void* operator new(std::size_t size) {
  return Allocate(size);
}
void* operator new[](std::size_t size) {
  return Allocate(size);
}
void operator delete(void* block) noexcept {
  Release(block);
}
void operator delete[](void* block) noexcept {
  Release(block);
}
// The passed size is ignored: a 10-byte request counted as 24 usable bytes must also leave as 24.
void operator delete(void* block, std::size_t) noexcept {
  Release(block);
}
void operator delete[](void* block, std::size_t) noexcept {
  Release(block);
}

namespace bench_support {

std::ptrdiff_t LiveHeapBytes() {
  return liveBytes.load();
}

}  // namespace bench_support
