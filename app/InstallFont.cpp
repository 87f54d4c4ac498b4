// Loading the font into the display adapter through the video BIOS.
#include "app/Commands.h"

namespace app {

void InstallFont(EditorState& ed) {
  std::string image = ed.Font.ReadImage();
  if (ed.FontBuffer.Size() == 0) ed.FontBuffer = ed.pc.Allocate(kFontBytes);
  ed.pc.WriteBytes(ed.FontBuffer.Address(), image);

  // Function 11h, subfunction 00h: load a user font of 256 glyphs of 16 bytes
  // into block 0 from code 0, without re-programming the text mode.
  platform::machine::RegisterBlock& r = ed.Registers;
  r.ax = 0x1100;
  r.bx = 0x1000;
  r.cx = 0x0100;
  r.dx = 0x0000;
  r.bp = ed.FontBuffer.Address().offset;
  r.es = ed.FontBuffer.Segment();
  ed.pc.Interrupt(0x10, r);
}

}  // namespace app
