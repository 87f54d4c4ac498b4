// What every fuzz target shares: the libFuzzer entry point it defines, and
// the check that stops a run when an invariant fails.
//
// A target's source defines LLVMFuzzerTestOneInput and nothing else global;
// the same source links either with libFuzzer (the fuzz build) or with the
// replay driver (every test build), which feeds it the saved inputs.
#pragma once

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size);

namespace fuzz {

// Aborts, naming the broken invariant, when `holds` is false: libFuzzer keeps
// the input as a crash, and the replay test fails.
inline void Check(bool holds, const char* invariant) {
  if (holds) return;
  std::fprintf(stderr, "invariant broken: %s\n", invariant);
  std::abort();
}

}  // namespace fuzz
