// Whole editor sessions for tests: a font file in the test folder, opened as
// the start-up would open it, scripted keys, and readers for the file and the
// main screen (video page 1).
#pragma once

#include <gtest/gtest.h>

#include <filesystem>
#include <initializer_list>
#include <string>
#include <utility>

#include "app/EditingLoop.h"
#include "app/EditorState.h"
#include "platform/display/HeadlessDisplay.h"
#include "platform/machine/Errors.h"
#include "tests/support/TestWorld.h"
#include "tests/support/ToneCount.h"

namespace editor_test {

namespace key = platform::keys::key;
using app::GlyphRows;

// A font image with every byte zero.
inline std::string EmptyFont() {
  return std::string(app::kFontBytes, '\0');
}

inline void PutGlyph(std::string& font, int code, const GlyphRows& rows) {
  for (int r = 0; r < app::kGlyphBytes; ++r) font[16 * code + r] = static_cast<char>(rows[r]);
}

inline GlyphRows GlyphAt(const std::string& font, int code) {
  GlyphRows rows{};
  for (int r = 0; r < app::kGlyphBytes; ++r)
    rows[r] = static_cast<std::uint8_t>(font.at(16 * code + r));
  return rows;
}

// Only the pixel (row, column 0..7) set.
inline GlyphRows OnePixel(int row, int column) {
  GlyphRows rows{};
  rows[row] = static_cast<std::uint8_t>(0x80 >> column);
  return rows;
}

// Glyph code of a numbered font: the row byte code in row 1, else empty.
inline GlyphRows NumberedGlyph(int code) {
  GlyphRows rows{};
  rows[1] = static_cast<std::uint8_t>(code);
  return rows;
}

// A font whose every glyph is its NumberedGlyph.
inline std::string NumberedFont() {
  std::string font = EmptyFont();
  for (int code = 0; code < 256; ++code) PutGlyph(font, code, NumberedGlyph(code));
  return font;
}

// A key that means nothing to the editor or to the strip browse. Scripts put
// it behind F9: the browse first drops keys typed ahead, and the headless
// display may hand it the next scripted key as such a key.
inline constexpr platform::keys::BiosKey kIdle = key::kIns;

// Colours of the glyph boxes (attribute bytes).
inline constexpr int kSetAttr = 0x70;          // white block
inline constexpr int kClearAttr = 0x07;        // black
inline constexpr int kCursorSetAttr = 0x4C;    // light red on red
inline constexpr int kCursorClearAttr = 0x54;  // red on magenta
inline constexpr int kStripHighlightAttr = 0x3E;

class EditorSession {
 public:
  explicit EditorSession(const std::string& font = EmptyFont(), std::string name = "TEST.FON")
      : name_(std::move(name)) {
    testing_support::WriteHostFile(w.HostPath(name_), font);
    ed.font.Open(w.pc, name_);
    ed.FontFileName = name_;
    // As the start-up leaves it: page 1 shown, cleared in 7 on 0.
    auto& console = w.pc.GetConsole();
    console.SelectPages(1, 1);
    console.SetTextWindow(1, 25);
    console.SetColour(7, 0);
    console.Clear();
  }

  void Keys(std::initializer_list<platform::keys::BiosKey> keys) {
    for (const auto& k : keys) w.display.AddKey(k);
  }

  // Runs the editor; true when it quit by itself, false when it was still
  // waiting for a key as the script ran out.
  bool Run() {
    try {
      app::RunEditor(ed);
      return true;
    } catch (const platform::machine::ScriptEnded&) {
      return false;
    }
  }

  std::string File() const { return testing_support::ReadHostFile(w.HostPath(name_)); }
  GlyphRows FileGlyph(int code) const { return GlyphAt(File(), code); }

  // The picture of glyph box k (-1, 0, +1) as the screen shows it.
  GlyphRows BoxGlyph(int k) const {
    GlyphRows rows{};
    for (int r = 0; r < 16; ++r)
      for (int c = 0; c < 8; ++c) {
        int attr = w.Attr(1, 9 + r, 25 + 18 * k + 2 * c);
        if (attr == kSetAttr || attr == kCursorSetAttr)
          rows[r] |= static_cast<std::uint8_t>(0x80 >> c);
      }
    return rows;
  }

  // Attribute of the grid cell (row, column 0..7) of box 0.
  int GridAttr(int row, int column) const { return w.Attr(1, 9 + row, 25 + 2 * column); }
  int StripAttr(int code) const { return w.Attr(1, 3 + code / 64, 7 + code % 64); }
  std::string Text(int row, int first, int last) const { return w.Text(1, row, first, last); }

  int TonesOf(int hertz) const { return testing_support::CountTones(w.display, hertz); }

  testing_support::TestWorld w;
  textui::Toolkit ui{w.pc, "", ""};
  app::EditorState ed{ui};

 private:
  std::string name_;
};

}  // namespace editor_test
