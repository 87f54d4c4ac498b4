/*
 * Keeps a font file open and moves glyphs between it and the editing grid. Opening sets the handle
 * and the Pc that later reads and writes go through, so it must come first. The lock is held apart
 * from the handle: Close gives up the handle alone, and ReleaseLock ends the lock. On the way to
 * disk, StoreGlyphIfModified checks the flag, WriteGlyph packs each grid row into a byte, and
 * Write puts it at its offset.
 */
#include "app/FontFile.h"

#include "app/EditorState.h"
#include "services/TruthValue.h"

namespace app {

ColumnBitTable BuildColumnBit() {
  ColumnBitTable table{};
  // Column 1 gets 128 and column 8 gets 1; entry 0 stays 0.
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
  if (!OpenInPlace(pc, name)) pc.Fatal(name, "open in another editor");
}

bool FontFile::OpenInPlace(platform::machine::Pc& pc, const std::string& name) {
  // Opened beside the current file, so a refused lock leaves the old handle and lock untouched.
  const int handle = pc.OpenFile(name, platform::machine::FileMode::kReadWrite);
  // A second lock of the file under edit would find its own first one.
  const bool sameFile = lock_ >= 0 && lockPc_ == &pc && pc.LockIsOn(lock_, handle);
  std::optional<int> lock = sameFile ? std::optional<int>(lock_) : pc.LockFile(handle);
  if (!lock) {
    pc.CloseFile(handle);
    return false;
  }
  // Must precede the assignments below, since Close still needs the old pc_ and handle_.
  Close();
  if (!sameFile) ReleaseLock();
  pc_ = &pc;
  handle_ = handle;
  lock_ = *lock;
  lockPc_ = &pc;
  FillToFullSize();
  return true;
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
  // The read-only handle cannot take the padding, so a short file is reopened for writing.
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
  // An out-of-range code yields a blank glyph without reading the file.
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
  // Cells must be 0 or 1: with only the first and third set, the sum is 128 + 32 = 160.
  for (int k = 1; k <= 8; ++k) value += row[k - 1] * columnBit[k];
  return static_cast<std::uint8_t>(value);
}

void WriteGlyph(EditorState& ed) {
  // Sixteen one-byte writes, top row first: nothing else in the file changes.
  for (int r = 0; r < kGlyphBytes; ++r) {
    // GridCode, not CurrentCode, which may already name the next glyph. Code 65, row 3 lands at
    // 1043.
    ed.font.Write(static_cast<std::uint32_t>(ed.GridCode) * kGlyphBytes + r,
                  std::string(1, static_cast<char>(GridRowByte(ed.grid[r], ed.ColumnBit))));
  }
}

void StoreGlyphIfModified(EditorState& ed) {
  if (!services::IsTrue(ed.GlyphModified)) return;
  WriteGlyph(ed);
  // Cleared last, so a write that throws leaves the change pending.
  ed.GlyphModified = services::kFalse;
}

}  // namespace app
