// The calls between the web display and its page (web/page.js): everything
// the display asks of the browser goes through here, as JavaScript the page
// provides on its Module object.
//
// The page queues what the user does (keys, the pointer, the page being
// hidden or closed) and the display takes it one item at a time. A wait
// hands control back to the browser (emscripten's ASYNCIFY unwinds the
// program's stack and resumes it) until the page queues input or the time
// runs out, so that a waiting program never freezes the page.
#pragma once

#include <cstdint>
#include <span>
#include <string>
#include <vector>

#include "platform/display/ScreenRenderer.h"
#include "platform/machine/HostFileLock.h"

namespace platform::display::web {

// One thing the page saw, as it queued it.
struct BrowserInput {
  enum class Kind : std::int32_t {
    kNone = 0,
    kKey = 1,
    kPointerMove = 2,
    kPointerPress = 3,
    kPointerRelease = 4,
    kWheel = 5,
    kLeave = 6,  // the page is hidden or closed: end as a termination does
  };
  Kind kind = Kind::kNone;
  // The pointer: device pixels from the picture's top left corner, and the
  // picture's scale in device pixels.
  std::int32_t x = 0;
  std::int32_t y = 0;
  std::int32_t scale = 1;
  std::int32_t button = 0;  // the DOM's: 0 left, 2 right
  std::int32_t steps = 0;   // the wheel: positive toward the user
  // A key: its modifiers, KeyboardEvent.code, and KeyboardEvent.key when it
  // is one character (its UTF-8), else empty.
  std::int32_t shift = 0;
  std::int32_t ctrl = 0;
  std::int32_t leftAlt = 0;
  std::int32_t numLock = 0;
  char code[32] = {};
  char text[16] = {};
};

// The next item the page queued, Kind::kNone when there is none.
BrowserInput TakeInput();

// Yields to the browser until the page queues input or milliseconds pass;
// forKey tells that the program waits for a key (and not for the clock).
void WaitForInput(int milliseconds, bool forKey);

// A rectangle of the picture, in its pixels.
struct PictureRect {
  int x = 0;
  int y = 0;
  int width = 0;
  int height = 0;
};

// Shows the part `changed` of a 720x400 picture of RGBA bytes on the page's
// canvas; the page keeps a copy of the screen it shows (cells, glyphs,
// cursor) for its tests, the cells and glyphs taken again only when
// cellsChanged (a blink changes neither).
void DrawPicture(std::span<const std::uint8_t> rgba, const PictureRect& changed,
                 const ScreenState& screen, bool cellsChanged);

// A square-wave tone, queued after the one playing.
void PlayTone(int hertz, int milliseconds);

// Writes what changed in the page's drive folders through to the browser's
// storage (IndexedDB), and waits until it is there; nothing when nothing
// changed since the last time.
void WriteThroughFiles();

// The lock on a font under edit (HostFileLock.h): the page's Web Lock named
// after the file the descriptor opened, held until it closes.
machine::HostLock LockFileInPage(int fd);

// Tells the page the program ended, with its exit status.
void ProgramEnded(int status);

// The words of the program's next run (its command line), once the page
// wants one: at once for the first, after an end when the user opens a font
// or comes back to a page that was hidden.
std::vector<std::string> NextRunWords();

}  // namespace platform::display::web
