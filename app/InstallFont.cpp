// Loading the font into the display adapter through the video BIOS.
#include "app/Commands.h"

namespace app {

void InstallFont(EditorState& ed) {
  std::string image = ed.font.ReadImage();
  if (ed.fontBuffer.Size() == 0) ed.fontBuffer = ed.pc.Allocate(kFontBytes);
  ed.pc.WriteBytes(ed.fontBuffer.Address(), image);

  // Function 11h, subfunction 00h: load a user font of 256 glyphs of 16 bytes
  // into block 0 from code 0, without re-programming the text mode.
  platform::machine::RegisterBlock& r = ed.registers;
  r.ax = 0x1100;
  r.bx = 0x1000;
  r.cx = 0x0100;
  r.dx = 0x0000;
  r.bp = ed.fontBuffer.Address().offset;
  r.es = ed.fontBuffer.Segment();
  ed.pc.Interrupt(0x10, r);
}

}  // namespace app
