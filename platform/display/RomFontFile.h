// Reading the raw 4096-byte font that ZNAKOPIS_ROMFONT names: a path from
// the user's environment, so anything at all may be there.
//
// At most one byte past a font's size is ever read, so a device that never
// ends (/dev/zero), a huge or sparse file, or a file that grows meanwhile
// costs 4097 bytes; a regular file of the wrong size is refused from its
// size alone. A directory, a file that cannot be opened or read, and every
// wrong size end in one FatalError line naming the variable and the file.
//
// A FIFO or a device is opened without blocking and read as its bytes come,
// so a font that a pipe delivers (a shell's <(...)) works. The wait for them
// is bounded by silence: a source that gives no byte for kRomFontSilence
// (a FIFO nobody writes to, a terminal nobody types at) is refused, and what
// it gave so far is taken as the whole file, so that a writer that delivers
// exactly a font and then keeps its end open still serves. During the wait
// `whileWaiting` is called whenever a signal has cut it short, and at least
// every few hundred milliseconds: it throws to end the start at once (the
// termination signals; see TerminationSignals.h).
#pragma once

#include <chrono>
#include <functional>
#include <string>

namespace platform::display {

inline constexpr std::size_t kRomFontBytes = 4096;
inline constexpr std::chrono::seconds kRomFontSilence{5};

// The font's 4096 bytes.
std::string ReadRomFont(const std::string& path, const std::function<void()>& whileWaiting = {});

}  // namespace platform::display
