#include "app/FontFile.h"

#include "app/EditorState.h"

namespace app {

ColumnBitTable BuildColumnBit() {
  ColumnBitTable table{};
  for (int k = 1; k <= 8; ++k) table[k] = 1 << (8 - k);
  return table;
}

void FontFile::OpenAsIs(platform::machine::Pc& pc, const std::string& name) {
  pc_ = &pc;
  handle_ = pc.OpenFile(name, platform::machine::FileMode::kReadWrite);
}

void FontFile::FillToFullSize() {
  // A longer file is left alone.
  std::uint32_t size = pc_->FileLength(handle_);
  if (size < kFontBytes) pc_->WriteFile(handle_, size, std::string(kFontBytes - size, '\0'));
}

void FontFile::ReleaseLock() {
  if (lock_ >= 0) lockPc_->ReleaseLock(lock_);
  lock_ = -1;
  lockPc_ = nullptr;
}

void FontFile::Open(platform::machine::Pc& pc, const std::string& name) {
  // The file edited so far goes first: it may be this one under another name,
  // and a second lock of one file would find the first.
  ReleaseLock();
  OpenAsIs(pc, name);
  std::optional<int> lock = pc.LockFile(handle_);
  if (!lock) {
    Close();
    pc.Fatal(name, "open in another editor");
  }
  lock_ = *lock;
  lockPc_ = &pc;
  FillToFullSize();
}

void FontFile::OpenToRead(platform::machine::Pc& pc, const std::string& name) {
  // A missing file is created and filled as for editing, but not locked.
  if (!pc.FileSystem().Resolve(name).exists) {
    OpenAsIs(pc, name);
    FillToFullSize();
    return;
  }
  pc_ = &pc;
  handle_ = pc.OpenFile(name, platform::machine::FileMode::kReadOnly);
  if (pc.FileLength(handle_) >= kFontBytes) return;
  Close();
  OpenAsIs(pc, name);
  FillToFullSize();
}

void FontFile::Close() {
  if (handle_ >= 0) pc_->CloseFile(handle_);
  handle_ = -1;
}

GlyphRows FontFile::ReadGlyphRows(int code) {
  GlyphRows rows{};
  if (code < 0 || code > 255) return rows;
  std::string bytes = Read(static_cast<std::uint32_t>(code) * kGlyphBytes, kGlyphBytes);
  for (int r = 0; r < kGlyphBytes; ++r) rows[r] = static_cast<std::uint8_t>(bytes[r]);
  return rows;
}

std::string FontFile::ReadImage() {
  return Read(0, kFontBytes);
}

std::string FontFile::Read(std::uint32_t offset, std::uint32_t count) {
  return pc_->ReadFile(handle_, offset, count);
}

void FontFile::Write(std::uint32_t offset, const std::string& bytes) {
  pc_->WriteFile(handle_, offset, bytes);
}

void RowsToGrid(const GlyphRows& rows, const ColumnBitTable& columnBit, GlyphGrid& grid) {
  for (int r = 0; r < kGlyphBytes; ++r) {
    for (int k = 1; k <= 8; ++k) grid[r][k - 1] = (rows[r] & columnBit[k]) ? 1 : 0;
  }
}

std::uint8_t GridRowByte(const GlyphRow& row, const ColumnBitTable& columnBit) {
  int value = 0;
  for (int k = 1; k <= 8; ++k) value += row[k - 1] * columnBit[k];
  return static_cast<std::uint8_t>(value);
}

void WriteGlyph(EditorState& ed) {
  // Sixteen one-byte writes, top row first: nothing else in the file changes.
  for (int r = 0; r < kGlyphBytes; ++r) {
    ed.font.Write(static_cast<std::uint32_t>(ed.gridCode) * kGlyphBytes + r,
                  std::string(1, static_cast<char>(GridRowByte(ed.grid[r], ed.columnBit))));
  }
}

void StoreGlyphIfModified(EditorState& ed) {
  if (!ed.glyphModified) return;
  WriteGlyph(ed);
  ed.glyphModified = false;
}

}  // namespace app
