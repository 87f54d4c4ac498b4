// The video BIOS of the emulated PC (int 10h) as the program calls it: loading
// a user font (AX=1100h) and scrolling a rectangle of the shown page (AH=06h,
// 07h). Both work through the video adapter; the font load is the same path
// as Pc::LoadFont.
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
  InstallGlyphs(firstCode, 16, glyphs16);
}

// Load a user font into block BL: CX glyphs of BH bytes from ES:BP, first code DX.
void Pc::LoadUserFont(const RegisterBlock& r) {
  int bytesPerGlyph = High(r.bx);
  if (Low(r.bx) != 0 || bytesPerGlyph == 0) return;
  InstallGlyphs(r.dx, bytesPerGlyph,
                ReadBytes({cpu_.es, r.bp}, static_cast<std::size_t>(r.cx) * bytesPerGlyph));
}

void Pc::InstallGlyphs(int firstCode, int bytesPerGlyph, std::string_view glyphs) {
  video_.LoadGlyphs(firstCode, bytesPerGlyph, glyphs);
  display_.FontChanged(*this);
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
