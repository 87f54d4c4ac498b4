// What a test needs from outside the build: a tool on PATH, the files of a
// Debian package, the real fonts, a kernel image. Where it is missing the
// test skips and says why, or, in a build configured with
// ZNAKOPIS_REQUIRE_TOOLS=ON (the presets the README and CI run), fails and
// says why: there a missing tool is a fault of the machine's set-up
// (`bash scripts/setup.sh test` installs them all), never a test that quietly
// goes missing from the run.
//
// What the platform itself lacks is no tool to install: a WebAssembly build
// running in a browser has no flock, no FIFOs and no DOS code pages in
// iconv. Such a test skips by ZNAKOPIS_PLATFORM_NEEDS, which the option
// leaves a skip.
//
// Usage, in a test body, SetUp or SetUpTestSuite (each returns from there):
//   ZNAKOPIS_NEEDS(testing_support::Installed("tmux"), "tmux (package tmux) is missing");
//   ZNAKOPIS_PLATFORM_NEEDS(!testing_support::kInBrowser, "the browser has no flock");
// and for one part of a test, the rest running either way:
//   if (testing_support::Have(std::filesystem::exists(font), "...")) { ... }
// Shell tests source tests/support/needs.sh, which does the same.
#pragma once

#include <gtest/gtest.h>

#include <string>
#include <string_view>

namespace testing_support {

// Whether a missing tool fails the test: ZNAKOPIS_REQUIRE_TOOLS of the build.
bool MissingToolsFail();

// The report of a missing tool: `reason`, and what the build makes of it.
std::string MissingToolText(std::string_view reason);

// Whether this is a build for the browser, which lacks what no package adds.
#ifdef __EMSCRIPTEN__
inline constexpr bool kInBrowser = true;
#else
inline constexpr bool kInBrowser = false;
#endif

// True when `present`; otherwise false after failing the test (without
// ending it) where missing tools fail, or noting the part left out.
bool Have(bool present, std::string_view reason);

}  // namespace testing_support

// Ends the test, skipped or failed by ZNAKOPIS_REQUIRE_TOOLS, unless present.
#define ZNAKOPIS_NEEDS(present, reason)                             \
  do {                                                              \
    if (!(present)) {                                               \
      if (::testing_support::MissingToolsFail()) {                  \
        GTEST_FAIL() << ::testing_support::MissingToolText(reason); \
      } else {                                                      \
        GTEST_SKIP() << ::testing_support::MissingToolText(reason); \
      }                                                             \
    }                                                               \
  } while (false)

// Ends the test skipped unless present, whatever ZNAKOPIS_REQUIRE_TOOLS says:
// `reason` is what this platform or machine lacks, which no package adds.
#define ZNAKOPIS_PLATFORM_NEEDS(present, reason)                          \
  do {                                                                    \
    if (!(present)) GTEST_SKIP() << "not on this platform: " << (reason); \
  } while (false)
