// Direct video access: cells, blocks and strided copies in the emulated
// video memory.
#include <gtest/gtest.h>

#include <string>

#include "platform/machine/Errors.h"
#include "tests/support/TestWorld.h"
#include "textui/DirectVideo.h"

namespace {

using platform::machine::FarPtr;
using testing_support::TestWorld;

// The two segments a text screen can live in here. Tests compare them with what VideoSegment
// answers and read memory through them directly, so a write that lands in the wrong one is
// noticed.
constexpr std::uint16_t kColour = 0xB800, kMono = 0xB000;

// All three pages of a video segment, for "nothing else changed" checks.
std::string VideoBytes(platform::machine::Pc& pc, std::uint16_t segment = kColour) {
  // Each page takes 4096 bytes although its 25 rows of 80 two-byte cells fill only 4000, so the
  // snapshot of 12288 bytes also covers the 96 spare bytes behind each page.
  return pc.ReadBytes(FarPtr{segment, 0}, 3 * 4096);
}

class DirectVideoTest : public ::testing::Test {
 protected:
  // Page 1 starts at offset 4096. Running on it instead of page 0 makes code that ignores the page
  // start write to the wrong cells and fail.
  DirectVideoTest() { w.pc.GetConsole().SelectPages(1, 1); }
  int Char(int row, int column) { return w.pc.CellCharacter(1, row, column); }
  int Attr(int row, int column) { return w.pc.CellAttribute(1, row, column); }
  TestWorld w;
};

// Code 0 appears as N and code 255 as S, both in the special foreground 9; the other codes keep
// foreground 14. With background 3 the attributes are 3 * 16 + 14 = 62 and 3 * 16 + 9 = 57.
TEST_F(DirectVideoTest, WriteCellsNamesCodes0And255AndShowsControlBytesAsGlyphs) {
  platform::machine::Console& console = w.pc.GetConsole();
  // Colour and cursor get values that differ from those passed to WriteCells, so the checks at the
  // end would see a leak into the console state.
  console.SetColour(2, 5);
  console.Locate(20, 30, true, 8, 8);
  // The brace list of characters keeps the zero byte, where a plain string literal would end at
  // it.
  const std::string text{'A', '\0', '\x07', '\x08', '\x0A', '\x0D', '\xFF', 'z'};
  textui::WriteCells(w.pc, 3, 10, 14, 3, 9, text);

  const std::string shown = w.Text(1, 3, 10, 17);
  EXPECT_EQ(shown, std::string("AN\x07\x08\x0A\x0DSz"));
  const int ordinary = 3 * 16 + 14, special = 3 * 16 + 9;
  const int expected[] = {ordinary, special,  ordinary, ordinary,
                          ordinary, ordinary, special,  ordinary};
  for (int i = 0; i < 8; ++i) EXPECT_EQ(Attr(3, 10 + i), expected[i]) << "cell " << i;
  EXPECT_EQ(Char(3, 18), ' ');  // control bytes moved nothing
  EXPECT_EQ(Char(4, 1), ' ');
  // Neither the cursor nor the current colour moved.
  EXPECT_EQ(console.Row(), 20);
  EXPECT_EQ(console.Column(), 30);
  EXPECT_EQ(console.Foreground(), 2);
  EXPECT_EQ(console.Background(), 5);
}

// Columns 70 to 80 take the 11 letters A to K, and the other nine, L to T, continue in columns 1
// to 9 of the next row.
TEST_F(DirectVideoTest, WriteCellsContinuesOnTheNextRowAndEmptyTextWritesNothing) {
  const std::string before = VideoBytes(w.pc);
  textui::WriteCells(w.pc, 5, 40, 7, 0, 0, "");
  EXPECT_EQ(VideoBytes(w.pc), before);

  textui::WriteCells(w.pc, 5, 70, 7, 0, 0, "ABCDEFGHIJKLMNOPQRST");
  EXPECT_EQ(w.Text(1, 5, 70, 80), "ABCDEFGHIJK");
  EXPECT_EQ(w.Text(1, 6, 1, 10), "LMNOPQRST ");
}

// Bits 4 and 5 of the equipment byte decide: both set (30h) means monochrome, one or none means
// colour. The entries 3Fh, B0h and 70h show that the other bits must be masked off first.
TEST_F(DirectVideoTest, VideoSegmentFollowsTheEquipmentField) {
  struct Case {
    std::uint8_t equipment;
    std::uint16_t segment;
  };
  const Case cases[] = {{0x30, kMono},   {0x3F, kMono},   {0xB0, kMono},   {0x70, kMono},
                        {0x20, kColour}, {0x10, kColour}, {0x00, kColour}, {0x4F, kColour}};
  for (const Case& c : cases) {
    w.pc.PokeByte(0, 0x410, c.equipment);
    // The cast to int matters for the message, since a std::uint8_t would be streamed as a
    // character.
    EXPECT_EQ(textui::VideoSegment(w.pc), c.segment) << std::hex << int(c.equipment);
  }
}

TEST_F(DirectVideoTest, MonochromeCellsGoToSegmentB000) {
  const std::string colourBefore = VideoBytes(w.pc, kColour);
  w.pc.PokeByte(0, 0x410, 0x30);
  textui::WriteCells(w.pc, 2, 3, 7, 0, 0, "M");
  // Page start, plus one full row of 160 bytes, plus two cells of two bytes: row 2, column 3 is at
  // offset 4260.
  const std::uint16_t offset = 4096 + 160 + 4;
  EXPECT_EQ(w.pc.PeekByte(kMono, offset), 'M');
  EXPECT_EQ(w.pc.PeekByte(kMono, offset + 1), 0x07);
  EXPECT_EQ(VideoBytes(w.pc, kColour), colourBefore);
}

TEST_F(DirectVideoTest, PageStartIsReadAgainOnEveryCall) {
  textui::WriteCells(w.pc, 1, 1, 7, 0, 0, "one");  // page start 4096: page 1
  // The word at 0:044E holds the page start. Poking it without SelectPages changes nothing else,
  // so a page start cached by the first call would put "zero" over "one".
  w.pc.PokeWord(0, 0x44E, 0);
  textui::WriteCells(w.pc, 1, 1, 7, 0, 0, "zero");
  EXPECT_EQ(w.Text(1, 1, 1, 4), "one ");
  EXPECT_EQ(w.Text(0, 1, 1, 4), "zero");
  // With page start 0 the last cell of the screen is at 3840 + 158 = 3998.
  EXPECT_EQ(textui::CellOffset(w.pc, 25, 80), 24 * 160 + 79 * 2);
  w.pc.PokeWord(0, 0x44E, 8192);
  EXPECT_EQ(textui::CellOffset(w.pc, 2, 3), 8192 + 160 + 4);
}

TEST_F(DirectVideoTest, ScreenBlockOfOneCell) {
  // Foreground 5 on background 1 gives the attribute 15h, the last byte of the block expected
  // below. The two bytes in front are height and width.
  textui::WriteCells(w.pc, 4, 7, 5, 1, 0, "Q");
  EXPECT_EQ(textui::GetScreenBlock(w.pc, 4, 7, 4, 7), std::string("\x01\x01Q\x15", 4));
}

TEST_F(DirectVideoTest, ScreenBlockMovesARectangleAndLeavesTheRestAlone) {
  // Rows 1 to 25 get the letters b to z, so no two rows are alike and a block taken or put one row
  // off shows up.
  for (int row = 1; row <= 25; ++row)
    textui::WriteCells(w.pc, row, 1, row % 16, row % 8, 0,
                       std::string(80, static_cast<char>('a' + row % 26)));
  const std::string original = VideoBytes(w.pc);

  const std::string block = textui::GetScreenBlock(w.pc, 3, 10, 5, 14);
  // Two header bytes, then a character and an attribute for each of the 3 * 5 cells: 32 bytes.
  ASSERT_EQ(block.size(), 2u + 2 * 3 * 5);
  EXPECT_EQ(block[0], 3);
  EXPECT_EQ(block[1], 5);
  // Putting the block back where it came from must reproduce the memory byte for byte.
  textui::PutScreenBlock(w.pc, block, 3, 10);
  EXPECT_EQ(VideoBytes(w.pc), original);

  textui::PutScreenBlock(w.pc, block, 20, 70);
  for (int row = 1; row <= 25; ++row) {
    for (int column = 1; column <= 80; ++column) {
      const bool inside = row >= 20 && row <= 22 && column >= 70 && column <= 74;
      // Maps a cell of the copy back to its source: row 20 comes from row 3 and column 70 from
      // column 10. Cells outside the copy must still equal themselves.
      const int fromRow = inside ? row - 17 : row, fromColumn = inside ? column - 60 : column;
      const std::size_t at = 4096 + (fromRow - 1) * 160 + (fromColumn - 1) * 2;
      ASSERT_EQ(Char(row, column), static_cast<unsigned char>(original[at]))
          << row << "," << column;
      ASSERT_EQ(Attr(row, column), static_cast<unsigned char>(original[at + 1]));
    }
  }
}

TEST_F(DirectVideoTest, EmptyBlocksWriteNothing) {
  const std::string before = VideoBytes(w.pc);
  // The explicit length is needed because the header contains a zero byte. Height 0 and width 0
  // are each tried with the other size non-zero.
  textui::PutScreenBlock(w.pc, std::string("\x00\x05", 2), 1, 1);
  textui::PutScreenBlock(w.pc, std::string("\x03\x00", 2), 1, 1);
  EXPECT_EQ(VideoBytes(w.pc), before);
  // Bottom one above top gives height 4 - 5 + 1 = 0, which is still valid: the result is a bare
  // header with width 1.
  EXPECT_EQ(textui::GetScreenBlock(w.pc, 5, 1, 4, 1), std::string("\x00\x01", 2));
}

TEST_F(DirectVideoTest, BadBlockSizesAreFatal) {
  EXPECT_THROW(textui::GetScreenBlock(w.pc, 5, 1, 3, 1),
               platform::machine::FatalError);  // height -1
  // The header stores the width in one byte, so 255 is the largest that fits.
  EXPECT_THROW(textui::GetScreenBlock(w.pc, 1, 1, 1, 256),
               platform::machine::FatalError);  // width 256
  // One byte is not even a whole header. The six-byte block below announces 2 * 2 cells, which
  // need 10 bytes.
  EXPECT_THROW(textui::PutScreenBlock(w.pc, std::string(1, '\x01'), 1, 1),
               platform::machine::FatalError);
  // A block whose header promises more cells than it holds.
  EXPECT_THROW(textui::PutScreenBlock(w.pc, std::string("\x02\x02xxxx", 6), 1, 1),
               platform::machine::FatalError);
}

TEST_F(DirectVideoTest, CopyStridedStepsAndWrapsWithinItsSegment) {
  constexpr std::uint16_t kData = 0x2000;
  w.pc.WriteBytes(FarPtr{kData, 0}, "bc");
  // The source bytes a, b, c lie at FFFFh, 0000h and 0001h, so reading them in order needs the
  // offset to wrap.
  w.pc.PokeByte(kData, 0xFFFF, 'a');
  // Three bytes from FFFFh wrap to 0000h of the same segment; every second
  // destination byte is skipped.
  textui::CopyStrided(w.pc, 3, kData, 0xFFFF, 1, 0x3000, 0x10, 2);
  EXPECT_EQ(w.pc.ReadBytes(FarPtr{0x3000, 0x10}, 5), std::string("a\0b\0c", 5));
  EXPECT_EQ(w.pc.PeekByte(0x3000, 0x15), 0);

  // A count of 0 must copy nothing: the source byte here is b, which would replace the a checked
  // next.
  textui::CopyStrided(w.pc, 0, kData, 0, 1, 0x3000, 0x10, 1);
  EXPECT_EQ(w.pc.PeekByte(0x3000, 0x10), 'a');
  // A negative step walks backwards.
  textui::CopyStrided(w.pc, 2, kData, 1, -1, 0x3000, 0x20, 1);
  EXPECT_EQ(w.pc.ReadBytes(FarPtr{0x3000, 0x20}, 2), "cb");
}

}  // namespace
