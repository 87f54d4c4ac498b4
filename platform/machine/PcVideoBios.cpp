// The video BIOS of the emulated PC (int 10h) as the program calls it: loading
// a user font (AX=1100h) and scrolling a rectangle of the shown page (AH=06h,
// 07h). Both work through the video adapter; the font load is the same path
// as Pc::LoadFont, and as the adapter's start-up font (Pc::LoadStartupFont).
#include <algorithm>
#include <string>

#include "platform/display/Display.h"
#include "platform/machine/Pc.h"
#include "platform/machine/ProgramInterface.h"

namespace platform::machine {

void Pc::VideoInterrupt(RegisterBlock& r) {
  if (r.ax == Word(int10::kCharacterGenerator, int10::kLoadUserFont)) return LoadUserFont(r);
  switch (High(r.ax)) {
    case int10::kScrollUp:
      return ScrollVisiblePage(r, ScrollDirection::kUp);
    case int10::kScrollDown:
      return ScrollVisiblePage(r, ScrollDirection::kDown);
    default:
      return;  // no such service on this adapter: nothing happens
  }
}

void Pc::LoadFont(int firstCode, std::string_view glyphs16) {
  InstallGlyphs(firstCode, 16, glyphs16, display::FontOrigin::kProgram);
}

// Load a user font into block BL: CX glyphs of BH bytes from ES:BP, first code DX.
void Pc::LoadUserFont(const RegisterBlock& r) {
  int bytesPerGlyph = High(r.bx);
  if (Low(r.bx) != 0 || bytesPerGlyph == 0) return;
  InstallGlyphs(r.dx, bytesPerGlyph,
                ReadBytes({cpu_.es, r.bp}, static_cast<std::size_t>(r.cx) * bytesPerGlyph),
                display::FontOrigin::kProgram);
}

void Pc::InstallGlyphs(int firstCode, int bytesPerGlyph, std::string_view glyphs,
                       display::FontOrigin origin) {
  video_.LoadGlyphs(firstCode, bytesPerGlyph, glyphs);
  if (origin == display::FontOrigin::kProgram) programLoadedFont_ = true;
  display_.FontLoaded(*this, origin);
}

bool Pc::LoadStartupFont(const std::function<void()>& whileWaiting) {
  if (startupFontState_ == StartupFontState::kNotAsked) {
    if (programLoadedFont_) {
      startupFontState_ = StartupFontState::kInMemory;  // the program's own stays
    } else if (!startupFont_) {
      startupFontState_ = StartupFontState::kUnavailable;
    } else {
      // Asked once: a source that fails is not asked again.
      startupFontState_ = StartupFontState::kUnavailable;
      std::string glyphs = startupFont_(whileWaiting);
      InstallGlyphs(0, 16, glyphs, display::FontOrigin::kStartupFont);
      startupFontState_ = StartupFontState::kInMemory;
    }
  }
  return startupFontState_ == StartupFontState::kInMemory;
}

// Scroll rows CH..DH, columns CL..DL (0-based, cut to the screen) by AL rows
// (0: clear), the new rows blanks in attribute BH.
void Pc::ScrollVisiblePage(const RegisterBlock& r, ScrollDirection direction) {
  CellRect rect{.top = std::min<int>(High(r.cx), kScreenRows - 1) + 1,
                .left = std::min<int>(Low(r.cx), kScreenColumns - 1) + 1,
                .bottom = std::min<int>(High(r.dx), kScreenRows - 1) + 1,
                .right = std::min<int>(Low(r.dx), kScreenColumns - 1) + 1};
  video_.ScrollRows(VisiblePage(), rect, Low(r.ax), direction, High(r.bx));
}

}  // namespace platform::machine
