// Loading the font into the display adapter through the video BIOS.
#include "app/Commands.h"
#include "platform/machine/ProgramInterface.h"

namespace app {

void InstallFont(EditorState& ed) {
  std::string image = ed.font.ReadImage();
  if (ed.fontBuffer.Size() == 0) ed.fontBuffer = ed.pc.Allocate(kFontBytes);
  ed.pc.WriteBytes(ed.fontBuffer.Address(), image);

  // A user font of 256 glyphs of 16 bytes into block 0 from code 0, without
  // re-programming the text mode.
  namespace int10 = platform::machine::int10;
  using platform::machine::Word;
  platform::machine::RegisterBlock& r = ed.RegisterBlock;
  r.ax = Word(int10::kCharacterGenerator, int10::kLoadUserFont);
  r.bx = Word(kGlyphBytes, 0);
  r.cx = kFontBytes / kGlyphBytes;
  r.dx = 0;
  r.bp = ed.fontBuffer.Address().offset;
  r.es = ed.fontBuffer.Segment();
  ed.pc.Interrupt(int10::kVector, r);
}

}  // namespace app
