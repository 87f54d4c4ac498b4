// The font file and the glyph buffer.
//
// A .FON file is the raw 4096-byte image of 256 glyphs of 8x16 pixels: glyph n
// at bytes 16n..16n+15, top row first, bit 7 the leftmost pixel. The editor
// never holds the whole font: glyphs are read when shown and written back one
// row byte at a time, so the file is the one copy of the font.
//
// Ownership: EditorState owns the one FontFile; it is opened by the start-up
// or a command and closed only when another file takes its place, so that
// every command works on the very file that was opened and locked, whatever
// its name leads to meanwhile. A copy source is a FontFile of its own, opened
// to read and closed again.
#pragma once

#include <array>
#include <cstdint>
#include <string>

#include "platform/machine/Pc.h"

namespace app {

inline constexpr int kFontBytes = 4096;
inline constexpr int kGlyphBytes = 16;

using GlyphRows = std::array<std::uint8_t, kGlyphBytes>;
// The glyph under edit: 16 rows of 8 cells (index 0 = grid column 1), 1 set, 0 clear.
using GlyphRow = std::array<std::uint8_t, 8>;
using GlyphGrid = std::array<GlyphRow, kGlyphBytes>;

// ColumnBit(k) for grid columns k = 1..8: 128, 64, ..., 1 (index 0 unused).
using ColumnBitTable = std::array<int, 9>;
ColumnBitTable BuildColumnBit();

class FontFile {
 public:
  FontFile() = default;
  ~FontFile() { ReleaseLock(); }
  FontFile(const FontFile&) = delete;
  FontFile& operator=(const FontFile&) = delete;

  // Opens the file for editing: for binary reading and writing, creating it
  // when missing, and brings a file shorter than 4096 bytes to 4096 bytes
  // with zero bytes. The file is locked (flock) from before the first byte is
  // written until another file is opened for editing or the FontFile goes, so
  // that two editors never write into one font; a font another editor holds
  // ends the program ("NAME: open in another editor") with nothing written.
  void Open(platform::machine::Pc& pc, const std::string& name);
  // Opens another file for editing in place of the one open now, as Open
  // does; false when another editor holds it, with nothing written and the
  // file under edit kept as it was, lock and all (its handle too, when open).
  // The file under edit reached under another name keeps its lock.
  bool OpenInPlace(platform::machine::Pc& pc, const std::string& name);
  // Opens a font only to read it whole (installing, the copy source), without
  // a lock: a file of full size is opened read-only, so a write-protected
  // font can still be installed or copied from; a shorter or missing one is
  // opened for writing, created, and brought to full size.
  void OpenToRead(platform::machine::Pc& pc, const std::string& name);
  // Closes the handle; the lock of the file under edit stays.
  void Close();
  bool IsOpen() const { return handle_ >= 0; }

  // The 16 row bytes of glyph code; 16 zero bytes, without touching the
  // file, for a code outside 0..255.
  GlyphRows ReadGlyphRows(int code);
  // The first 4096 bytes (for installing the font).
  std::string ReadImage();
  std::string Read(std::uint32_t offset, std::uint32_t count);
  void Write(std::uint32_t offset, const std::string& bytes);

 private:
  // Opens for reading and writing without the size steps and the lock.
  void OpenAsIs(platform::machine::Pc& pc, const std::string& name);
  // A short file is brought to a whole font with zero bytes.
  void FillToFullSize();
  void ReleaseLock();

  platform::machine::Pc* pc_ = nullptr;
  int handle_ = -1;
  platform::machine::Pc* lockPc_ = nullptr;
  int lock_ = -1;  // the lock of the file under edit, or -1
};

// Fills the grid from 16 row bytes (column 1 = bit 7).
void RowsToGrid(const GlyphRows& rows, const ColumnBitTable& columnBit, GlyphGrid& grid);
// The row byte of a grid row.
std::uint8_t GridRowByte(const GlyphRow& row, const ColumnBitTable& columnBit);

}  // namespace app
