// Bytes the benchmark binary holds on the heap right now, counted by its own
// replacement of the global operator new and delete (LiveHeap.cpp). The C++
// language offers the replacement only as a global, so the counter lives there;
// the program under measurement is unaffected.
#pragma once

#include <cstddef>

namespace bench_support {

std::ptrdiff_t LiveHeapBytes();

}  // namespace bench_support
