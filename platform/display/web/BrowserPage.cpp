/*
 * Carries calls between the C++ display and the JavaScript object Module.znakopis. Each EM_JS or
 * EM_ASYNC_JS function forwards to one or two of that object's methods, and the C++ functions
 * below reduce their arguments to integers and heap addresses for it. The EM_ASYNC_JS ones suspend
 * the program until the page's promise settles, while the EM_JS ones return straight away. Input
 * comes back through memory the caller owns, filled by offset, so the word list in the script and
 * the layout of BrowserInput must change together.
 */
#include "platform/display/web/BrowserPage.h"

#include <emscripten.h>

#include <cstddef>
#include <cstdlib>
#include <string_view>

// The page's side of each call: web/page.js gives Module.znakopis.
EM_JS(int, znakopis_take_input, (void* out, int codeOffset, int textOffset), {
  const item = Module.znakopis.takeInput();
  if (!item) return 0;
  const words = [
    item.kind, item.x | 0, item.y | 0, item.scale | 0, item.button | 0, item.steps | 0,
    item.shift ? 1 : 0, item.ctrl ? 1 : 0, item.leftAlt ? 1 : 0, item.numLock ? 1 : 0
  ];
  for (let i = 0; i < words.length; ++i) HEAP32[(out >> 2) + i] = words[i];
  stringToUTF8(item.code || "", out + codeOffset, 32);
  stringToUTF8(item.text || "", out + textOffset, 16);
  return 1;
});

EM_ASYNC_JS(void, znakopis_wait_for_input, (int milliseconds, int forKey),
            { await Module.znakopis.waitForInput(milliseconds, forKey != 0); });

// The pixels are passed as a view into the program's heap, always the full 720 * 400 * 4 = 1152000
// bytes whatever the rectangle, so the page must use them during the call. Cells and glyphs are
// sliced, which copies them, so the page may keep those.
EM_JS(void, znakopis_draw_picture,
      (const void* rgba, int x, int y, int width, int height, const void* cells, int cellBytes,
       const void* glyphs, int glyphBytes, int cursorRow, int cursorColumn, int cursorStart,
       int cursorStop),
      {
        Module.znakopis.drawPicture(
            HEAPU8.subarray(rgba, rgba + 720 * 400 * 4), [x, y, width, height], {
              cells:
                cellBytes ? HEAPU8.slice(cells, cells + cellBytes) : null,
                    glyphs : glyphBytes ? HEAPU8.slice(glyphs, glyphs + glyphBytes) : null,
                    cursor : cursorRow < 0 ? null
                                           : [ cursorRow, cursorColumn, cursorStart, cursorStop ],
            });
      });

EM_JS(void, znakopis_play_tone, (int hertz, int milliseconds),
      { Module.znakopis.playTone(hertz, milliseconds); });

EM_JS(int, znakopis_files_changed, (), { return Module.znakopis.filesChanged() ? 1 : 0; });

EM_ASYNC_JS(void, znakopis_write_through_files, (), { await Module.znakopis.writeThroughFiles(); });

EM_ASYNC_JS(int, znakopis_lock_file, (int fd), { return await Module.znakopis.lockFile(fd); });

EM_JS(void, znakopis_program_ended, (int status), { Module.znakopis.programEnded(status); });
// allocateUTF8 takes the result from the program's heap with malloc, so the caller has to free it.
EM_ASYNC_JS(char*, znakopis_next_run_words, (), {
  const words = await Module.znakopis.nextRunWords();
  return allocateUTF8(words.join("\n"));
});

namespace platform::display::web {

namespace {

// The JavaScript above fills the words in this order.
static_assert(offsetof(BrowserInput, numLock) == 9 * sizeof(std::int32_t),
              "ten words before the strings");

}  // namespace

BrowserInput TakeInput() {
  BrowserInput input;
  // With ten 4-byte words first, code lies at byte 40 and text at 72; their sizes, 32 and 16, are
  // the limits the script gives stringToUTF8, terminating zero included.
  if (znakopis_take_input(&input, offsetof(BrowserInput, code), offsetof(BrowserInput, text)) ==
      0) {
    return {};
  }
  return input;
}

void WaitForInput(int milliseconds, bool forKey) {
  znakopis_wait_for_input(milliseconds, forKey ? 1 : 0);
}

void DrawPicture(std::span<const std::uint8_t> rgba, const PictureRect& changed,
                 const ScreenState& screen, bool cellsChanged) {
  // A length of 0 reaches the page as null, meaning unchanged; likewise a cursor row of -1 means
  // no cursor.
  int cellBytes = cellsChanged ? static_cast<int>(screen.cells.size()) : 0;
  int glyphBytes = cellsChanged ? static_cast<int>(screen.glyphs.size()) : 0;
  znakopis_draw_picture(rgba.data(), changed.x, changed.y, changed.width, changed.height,
                        screen.cells.data(), cellBytes, screen.glyphs.data(), glyphBytes,
                        screen.cursorShown ? screen.cursorRow : -1, screen.cursorColumn,
                        screen.cursorStart, screen.cursorStop);
}

void PlayTone(int hertz, int milliseconds) {
  znakopis_play_tone(hertz, milliseconds);
}

void WriteThroughFiles() {
  // An asynchronous call unwinds and rewinds the program's whole stack, even
  // when it has nothing to wait for: the page is asked first.
  if (znakopis_files_changed() != 0) znakopis_write_through_files();
}

machine::HostLock LockFileInPage(int fd) {
  return znakopis_lock_file(fd) == 0 ? machine::HostLock::kHeld : machine::HostLock::kHeldElsewhere;
}

void ProgramEnded(int status) {
  znakopis_program_ended(status);
}

std::vector<std::string> NextRunWords() {
  char* joined = znakopis_next_run_words();
  std::vector<std::string> words;
  std::string_view rest = joined;
  while (!rest.empty()) {
    std::size_t end = rest.find('\n');
    words.emplace_back(rest.substr(0, end));
    // The last word has no newline after it. Without this break, npos + 1 would wrap to 0, nothing
    // would be removed and the loop would never end.
    if (end == std::string_view::npos) break;
    rest.remove_prefix(end + 1);
  }
  // The words are copies, so none points into the freed buffer.
  std::free(joined);
  return words;
}

}  // namespace platform::display::web
