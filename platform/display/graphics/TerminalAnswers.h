// What a terminal said about itself, read out of the bytes it sent back to
// the capability queries (see CapabilityProbe.h):
//   kitty graphics   ESC _ G i=31 ; OK ESC \      (an error text: no graphics)
//   device attributes (DA1)  ESC [ ? 62 ; 4 ; 22 c   (attribute 4: sixel)
//   XTWINOPS 14t     ESC [ 4 ; height ; width t  (text area in pixels)
//   XTWINOPS 16t     ESC [ 6 ; height ; width t  (one cell in pixels)
//   XTSMGRAPHICS     ESC [ ? 2 ; 0 ; width ; height S  (largest sixel image)
// Bytes that belong to none of them are keys the user typed meanwhile; they
// are handed back in order.
//
// The terminal is outside the program's trust: every number is taken only
// within kLargestAnswerNumber (others leave the field unknown), and an answer
// still arriving is held only up to kLongestAnswer bytes.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>

namespace platform::display::graphics {

// Far above any real display's pixels along one side.
inline constexpr int kLargestAnswerNumber = 100000;
// Far above the longest answer of a real terminal; a longer one is dropped.
inline constexpr std::size_t kLongestAnswer = 256;

struct TerminalAnswers {
  bool kittyGraphics = false;
  bool deviceAttributes = false;  // DA1 came: every answer before it is in
  bool sixel = false;
  int areaWidth = 0;  // pixels, 0: unknown
  int areaHeight = 0;
  int cellWidth = 0;
  int cellHeight = 0;
  int sixelMaxWidth = 0;  // the largest sixel image, 0: not told
  int sixelMaxHeight = 0;
  bool operator==(const TerminalAnswers&) const = default;
};

// Takes one whole control sequence: a CSI's parameters and final byte
// (`body` without ESC [), or an APC's text (without ESC _ and ESC \).
// False when it answers none of the queries.
bool TakeCsiAnswer(TerminalAnswers& answers, std::string_view body, char final);
bool TakeApcAnswer(TerminalAnswers& answers, std::string_view body);

// Whether a CSI with this final byte and first parameter byte is of the
// forms the answers take (then it is never a key).
constexpr bool IsAnswerCsi(char firstParameter, char final) {
  return final == 't' || (firstParameter == '?' && (final == 'c' || final == 'S'));
}

struct ReadAnswers {
  TerminalAnswers answers;
  std::string typed;       // bytes that answered nothing
  std::string incomplete;  // the start of an answer still arriving
};

// Adds what `bytes` (following `earlier.incomplete`) say to `earlier`.
ReadAnswers ReadTerminalAnswers(ReadAnswers earlier, std::string_view bytes);

}  // namespace platform::display::graphics
