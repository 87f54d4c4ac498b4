// Waiting for what a test can observe, the one way every harness waits: look
// again and again until the answer is there, with a ceiling that only a fault
// reaches (a program that never answers), far above what a loaded two-core
// machine needs. No test waits a fixed time for something to have happened.
//
// Usage: ASSERT_TRUE(WaitFor([&] { return Exists(path); }));
//        auto picture = WaitForChangeThenSettle(shoot, before);
#pragma once

#include <chrono>
#include <functional>
#include <optional>
#include <thread>
#include <utility>

namespace testing_support {

using namespace std::chrono_literals;

// The ceiling of every wait: a minute.
inline constexpr std::chrono::milliseconds kPatience = 60s;
// How often a wait looks again.
inline constexpr std::chrono::milliseconds kLookInterval = 20ms;

// Looks until done() holds or the ceiling has passed; gives done()'s last
// answer, taken after the ceiling, so that a look that comes late still counts.
inline bool WaitFor(const std::function<bool()>& done,
                    std::chrono::milliseconds ceiling = kPatience) {
  const auto end = std::chrono::steady_clock::now() + ceiling;
  while (!done()) {
    if (std::chrono::steady_clock::now() > end) return done();
    std::this_thread::sleep_for(kLookInterval);
  }
  return true;
}

// Looks until look() gives a value, at most the ceiling.
template <typename T>
std::optional<T> WaitForValue(const std::function<std::optional<T>()>& look,
                              std::chrono::milliseconds ceiling = kPatience) {
  std::optional<T> value;
  WaitFor([&] { return (value = look()).has_value(); }, ceiling);
  return value;
}

// Looks until what look() shows has stayed the same for `quiet` and, where
// given, idle() held at both ends of that span (the program shown waits for
// input); at most the ceiling. Gives the last look. A picture that is still
// being drawn changes within the span; idle() rules out a drawer that the
// machine merely has not scheduled yet.
template <typename T>
T WaitUntilSettled(const std::function<T()>& look, std::chrono::milliseconds quiet,
                   const std::function<bool()>& idle = {},
                   std::chrono::milliseconds ceiling = kPatience) {
  const auto end = std::chrono::steady_clock::now() + ceiling;
  T last = look();
  bool wasIdle = !idle || idle();
  while (std::chrono::steady_clock::now() < end) {
    std::this_thread::sleep_for(quiet);
    const bool nowIdle = !idle || idle();
    T now = look();
    if (now == last && wasIdle && nowIdle) return now;
    last = std::move(now);
    wasIdle = nowIdle;
  }
  return last;
}

// Waits until look() differs from `before`, then until it settles (as
// above); gives the settled look, or nothing when it never changed.
template <typename T>
std::optional<T> WaitForChangeThenSettle(const std::function<T()>& look, const T& before,
                                         std::chrono::milliseconds quiet,
                                         const std::function<bool()>& idle = {},
                                         std::chrono::milliseconds ceiling = kPatience) {
  if (!WaitFor([&] { return look() != before; }, ceiling)) return std::nullopt;
  return WaitUntilSettled(look, quiet, idle, ceiling);
}

}  // namespace testing_support
