// The emulated PC: memory layout, pages, the console's writes and scrolling,
// the keyboard ring, the video BIOS services, conventional memory.
#include <gtest/gtest.h>

#include <vector>

#include "platform/machine/Errors.h"
#include "platform/text/Text.h"
#include "tests/support/TestWorld.h"

using platform::machine::FatalError;
using testing_support::TestWorld;

TEST(PcMemory, BiosDataAreaDescribesAColourTextScreenWithAnEmptyKeyboardRing) {
  TestWorld w;
  auto& m = w.pc.RawMemory();
  // Bits 4 and 5 of the equipment byte give the display: 20h is 80-column colour, 30h would be
  // monochrome.
  EXPECT_EQ(m.Byte(0x410) & 0x30, 0x20);  // colour adapter
  // Head and tail are offsets from segment 40h, so 1Eh is the slot at 41Eh. The ring is empty when
  // the two are equal.
  EXPECT_EQ(m.Word(0x41A), 0x1E);         // head
  EXPECT_EQ(m.Word(0x41C), 0x1E);         // tail
  EXPECT_EQ(m.Word(0x44E), 0);            // page offset
  EXPECT_NE(m.Byte(0x496) & 0x10, 0);     // enhanced keyboard
  EXPECT_EQ(m.Byte(0x504), 0);
  EXPECT_EQ(w.pc.VideoSegment(), 0xB800);
}

TEST(PcMemory, PagesAre4096BytesApartInTheVideoBuffer) {
  TestWorld w;
  EXPECT_EQ(w.pc.CellAddress(0, 1, 1), 0xB8000u);
  EXPECT_EQ(w.pc.CellAddress(1, 1, 1), 0xB8000u + 4096);
  // Rows and columns count from 1, and a cell is two bytes, character and attribute. The last cell
  // of page 2 is thus 8192 + 3840 + 158 = 12190 bytes into the buffer.
  EXPECT_EQ(w.pc.CellAddress(2, 25, 80), 0xB8000u + 8192 + 24 * 160 + 79 * 2);
  // Changing the equipment byte to monochrome moves the buffer at once, so the address is worked
  // out from the BIOS data area at each call.
  w.pc.RawMemory().SetByte(0x410, 0x30);
  EXPECT_EQ(w.pc.CellAddress(0, 1, 1), 0xB0000u);
}

TEST(PcMemory, AllocatedBlocksDoNotOverlapAndAreReused) {
  TestWorld w;
  auto a = w.pc.Allocate(44);
  auto b = w.pc.Allocate(4096);
  // Blocks start on 16-byte paragraphs: 44 bytes need three of them, 48 bytes in all.
  EXPECT_GE(b.Segment(), a.Segment() + 3);
  // Noted before the move, since the block then belongs to another object, whose end frees it.
  std::uint16_t first = a.Segment();
  { platform::machine::MemoryBlock moved = std::move(a); }
  // 16 bytes fit into the three paragraphs just freed, so the new block lands where the first one
  // was.
  auto c = w.pc.Allocate(16);
  EXPECT_EQ(c.Segment(), first);
  // 128 KB is more than can be had here. The request ends with an error and does not return an
  // empty block.
  EXPECT_THROW(w.pc.Allocate(0x20000), FatalError);
}

TEST(Console, SelectingPagesKeepsEachPageAndMovesThePageOffset) {
  TestWorld w;
  auto& con = w.pc.GetConsole();
  con.Write("user");
  con.SelectPages(1, 1);
  EXPECT_EQ(w.pc.RawMemory().Word(0x44E), 4096);
  EXPECT_EQ(w.pc.VisiblePage(), 1);
  con.Locate(3, 5);
  con.Write("editor");
  // The first argument is the page written to, the second the page shown. The Clear that follows
  // therefore blanks page 2, while "editor" stays on the visible page 1.
  con.SelectPages(2, 1);
  con.Clear();
  con.SelectPages(0, 0);
  EXPECT_EQ(w.Text(0, 1, 1, 4), "user");
  EXPECT_EQ(w.Text(1, 3, 5, 10), "editor");
  // Only text written while page 0 is active reaches the user's terminal.
  EXPECT_EQ(w.display.Stream(), "user");
}

TEST(Console, WritesUseTheCurrentColourAndShowControlBytesAsGlyphs) {
  TestWorld w;
  auto& con = w.pc.GetConsole();
  con.SelectPages(1, 1);
  con.SetColour(14, 1);
  con.Locate(2, 1);
  con.Write(std::string("\x07\x08\x0A\x0D", 4));
  EXPECT_EQ(w.Text(1, 2, 1, 4), std::string("\x07\x08\x0A\x0D", 4));
  // The background is in the high four bits and the foreground in the low four: 1 and 14 make 1Eh.
  EXPECT_EQ(w.Attr(1, 2, 1), 0x1E);
  EXPECT_EQ(con.Column(), 5);
  // A foreground of 16 or more means blinking: 20 - 16 leaves colour 4. Bit 7 is then taken by the
  // blink, so only three bits of the background 9 remain, which is 1. Together that is 94h.
  con.SetColour(20, 9);  // blinking red on a bright background: blink bit, background 1
  con.Write("x");
  EXPECT_EQ(w.Attr(1, 2, 5), 0x80 | 0x10 | 4);
}

TEST(Console, AFullRowLeavesTheCursorUntilTheNextByteSoWholeRowsDoNotScroll) {
  TestWorld w;
  auto& con = w.pc.GetConsole();
  con.SelectPages(1, 1);
  con.Locate(1, 1);
  con.Write("top");
  con.Locate(2, 1);
  // 24 rows of 80 make 1920 bytes. If the last byte moved the cursor on at once, the page would
  // scroll and "top" would be lost.
  con.Write(std::string(1920, '\xB0'));  // rows 2..25 exactly
  EXPECT_EQ(w.Text(1, 1, 1, 3), "top");
  EXPECT_EQ(w.Text(1, 25), std::string(80, '\xB0'));
  con.Locate(24, 1);
  con.WriteLine(std::string(80, 'a'));  // one line break, not two
  EXPECT_EQ(con.Row(), 25);
  EXPECT_EQ(con.Column(), 1);
}

TEST(Console, WriteLineOnTheBottomRowScrollsTheWindowWithABlankRowInTheCurrentColour) {
  TestWorld w;
  auto& con = w.pc.GetConsole();
  con.SelectPages(1, 1);
  con.Locate(1, 1);
  con.Write("first");
  con.Locate(25, 1);
  con.SetColour(7, 1);
  // The text is written to row 25 first, then the line break scrolls it up to row 24 and pushes
  // "first" off the top.
  con.WriteLine("last");
  EXPECT_EQ(w.Text(1, 24, 1, 4), "last");
  EXPECT_EQ(w.Text(1, 1, 1, 5), "     ");
  EXPECT_EQ(w.Text(1, 25), std::string(80, ' '));
  EXPECT_EQ(w.Attr(1, 25, 1), 0x17);
  EXPECT_EQ(con.Row(), 25);
}

TEST(Console, ClearBlanksTheActivePageAndHomesTheCursor) {
  TestWorld w;
  auto& con = w.pc.GetConsole();
  con.SelectPages(2, 2);
  con.Write("xyz");
  con.SetColour(7, 0);
  // The page is filled with blanks in the current colour, so SetColour must come before it for the
  // attribute to be 07h.
  con.Clear();
  EXPECT_EQ(w.Text(2, 1), std::string(80, ' '));
  EXPECT_EQ(w.Attr(2, 1, 1), 0x07);
  EXPECT_EQ(con.Row(), 1);
  EXPECT_EQ(con.Column(), 1);
}

TEST(Console, CursorVisibilityAndShapeLiveInTheBiosDataArea) {
  TestWorld w;
  auto& con = w.pc.GetConsole();
  con.Locate(10, 20, false, 8, 8);
  EXPECT_FALSE(w.pc.CursorVisible());
  EXPECT_EQ(w.pc.CursorStartLine(), 8);
  EXPECT_EQ(w.pc.CursorStopLine(), 8);
  // An empty row or column leaves that value alone, so the cursor stays at 10, 20 while its
  // visibility and shape change.
  con.Locate(std::nullopt, std::nullopt, true, 0, 8);
  EXPECT_TRUE(w.pc.CursorVisible());
  EXPECT_EQ(w.pc.CursorStartLine(), 0);
  EXPECT_EQ(w.pc.CursorRow(0), 10);
  EXPECT_EQ(w.pc.CursorColumn(0), 20);
}

TEST(Console, ArgumentsOutOfRangeEndTheProgramWithAReport) {
  TestWorld w;
  auto& con = w.pc.GetConsole();
  EXPECT_THROW(con.Locate(26, 1), FatalError);
  EXPECT_THROW(con.Locate(1, 0), FatalError);
  // Foregrounds run to 31, because 16 to 31 are the blinking ones; backgrounds run to 15.
  EXPECT_THROW(con.SetColour(32, 0), FatalError);
  EXPECT_THROW(con.SetColour(7, 16), FatalError);
  EXPECT_THROW(con.SelectPages(3, 0), FatalError);
  EXPECT_THROW(con.ReadCellAttribute(0, 1), FatalError);
}

TEST(Console, ReadCellAttributeReadsTheActivePage) {
  TestWorld w;
  auto& con = w.pc.GetConsole();
  con.SelectPages(1, 1);
  con.SetColour(14, 3);
  con.Locate(4, 4);
  con.Write("a");
  EXPECT_EQ(con.ReadCellAttribute(4, 4), 0x3E);
  con.SelectPages(2, 1);
  // Page 2 has not been written to, so the cell still has the grey on black it started with, not
  // the 3Eh of page 1.
  EXPECT_EQ(con.ReadCellAttribute(4, 4), 0x07);
}

TEST(Keyboard, KeysEnterTheRingAsCharacterAndScanAndAFullRingDropsTheKey) {
  TestWorld w;
  // The ring has 16 slots of two bytes, and one always stays free, since a completely full ring
  // would have head equal to tail and look empty. So 15 keys fit and the next one is refused.
  for (int i = 0; i < 15; ++i)
    EXPECT_TRUE(w.pc.StoreKey({static_cast<std::uint8_t>('a' + i), 0x1E}));
  EXPECT_FALSE(w.pc.StoreKey({'z', 0x2C}));
  EXPECT_EQ(w.pc.RawMemory().Byte(0x41E), 'a');
  EXPECT_EQ(w.pc.RawMemory().Byte(0x41F), 0x1E);
  auto& con = w.pc.GetConsole();
  for (int i = 0; i < 15; ++i) EXPECT_EQ(con.PollKey(), std::string(1, 'a' + i));
  EXPECT_EQ(con.PollKey(), "");
  // The ring wraps: the head and tail keep running over 1Eh..3Ch.
  EXPECT_TRUE(w.pc.StoreKey({'q', 0x10}));
  // The 15 keys had moved the tail from 1Eh to 3Ch, the last slot. The 'q' went there, and the
  // tail returned to the start of the ring.
  EXPECT_EQ(w.pc.RawMemory().Word(0x41C), 0x1E);
  EXPECT_EQ(con.PollKey(), "q");
}

TEST(Keyboard, ExtendedKeysArriveAsZeroAndScanAndGreyKeysAsTheirWhiteTwins) {
  // Each key is followed by a 'z' in the ring, so that a dropped key shows as "z".
  const struct {
    std::uint8_t character, scan;
    bool enhanced;  // bit 4 of 0496h
    std::string expected;
  } cases[] = {
      {0x00, 72, true, std::string("\0H", 2)},
      {0xE0, 72, true, std::string("\0H", 2)},       // grey Up
      {0xE0, 141, true, std::string("\0\x8D", 2)},   // Ctrl+grey Up
      {0xE0, 0x93, true, std::string("\0\x93", 2)},  // Ctrl+grey Del
      {0xE0, 0, true, "\xE0"},                       // a typed CP852 byte E0h (capital O acute)
      {0xE0, 0x18, true, "\xE0"},                    // the same typed with the O key's scan byte
      {0x0D, 0xE0, true, "\r"},                      // grey Enter
      {0xE0, 141, false, "z"},  // without an enhanced keyboard its own keys never arrive
      {0x00, 133, false, "z"},  // F11
      {0xE0, 72, false, std::string("\0H", 2)},
      {0x00, 132, false, std::string("\0\x84", 2)},  // Ctrl+PgUp is a key of every keyboard
  };
  for (const auto& c : cases) {
    // A new world for each case, so that neither keys left in the ring nor the cleared keyboard
    // flag reach the next one.
    TestWorld w;
    if (!c.enhanced) w.pc.PokeByte(0, 0x496, 0);
    w.pc.StoreKey({c.character, c.scan});
    w.pc.StoreKey({'z', 0x2C});
    // A key the plain keyboard lacks is passed over within the same poll, which then returns the
    // 'z' behind it and not an empty text.
    EXPECT_EQ(w.pc.GetConsole().PollKey(), c.expected)
        << int(c.character) << "/" << int(c.scan) << (c.enhanced ? "" : " plain keyboard");
  }
}

TEST(Keyboard, ScriptedKeysWaitUntilTheProgramPollsAnEmptyRing) {
  TestWorld w;
  auto& con = w.pc.GetConsole();
  w.display.AddKey({'x', 0x2D});
  // A loop that only drains typed-ahead keys looks once and leaves.
  EXPECT_EQ(con.PollKey(), "");
  // The scripted key comes only after further polls of the empty ring, so the loop asks until it
  // gets something.
  std::string key;
  while (key.empty()) key = con.PollKey();
  EXPECT_EQ(key, "x");
  EXPECT_THROW(
      {
        for (;;) con.PollKey();
      },
      platform::machine::ScriptEnded);
}

TEST(VideoBios, LoadingAFontChangesTheAdapterFontAndNothingOnScreen) {
  TestWorld w;
  auto& con = w.pc.GetConsole();
  con.SelectPages(1, 1);
  con.Write("keep");
  auto buffer = w.pc.Allocate(4096);
  std::string image(4096, '\0');
  // The image holds 16 bytes per character, but the adapter's font memory gives each one 32. The
  // first row of character 65 thus goes from byte 1040 to byte 2080.
  image[65 * 16] = '\x81';
  // The very last byte of the image, 4095, shows that all 256 characters are copied.
  image[255 * 16 + 15] = '\x7E';
  w.pc.WriteBytes(buffer.Address(), image);
  // AX = 1100h loads a font from ES:BP. BH = 10h is the height of 16 rows, CX = 100h the count of
  // characters and DX = 0 the first one.
  platform::machine::RegisterBlock r{
      .ax = 0x1100, .bx = 0x1000, .cx = 0x0100, .dx = 0, .bp = 0, .es = buffer.Segment()};
  auto before = w.pc.FontGeneration();
  w.pc.Interrupt(0x10, r);
  EXPECT_GT(w.pc.FontGeneration(), before);
  EXPECT_EQ(w.pc.FontMemory()[65 * 32], 0x81);
  EXPECT_EQ(w.pc.FontMemory()[255 * 32 + 15], 0x7E);
  EXPECT_EQ(w.Text(1, 1, 1, 4), "keep");
  EXPECT_EQ(w.pc.VisiblePage(), 1);
  EXPECT_EQ(r.es, buffer.Segment());  // the block comes back
}

TEST(VideoBios, ScrollUpAndDownMoveTheRectangleAndBlankTheNewRows) {
  TestWorld w;
  auto& con = w.pc.GetConsole();
  for (int row = 1; row <= 5; ++row) {
    con.Locate(row, 1);
    con.Write(std::string(1, static_cast<char>('0' + row)) + "abc");
  }
  // AL is the number of rows to scroll and BH the attribute of the blank ones. CX and DX are the
  // corners as row and column from 0, so 0000h to 0402h is rows 1 to 5, columns 1 to 3.
  platform::machine::RegisterBlock up{.ax = 0x0601, .bx = 0x1000, .cx = 0x0000, .dx = 0x0402};
  w.pc.Interrupt(0x10, up);
  EXPECT_EQ(w.Text(0, 1, 1, 4), "2abc");
  EXPECT_EQ(w.Text(0, 4, 1, 4), "5abc");
  EXPECT_EQ(w.Text(0, 5, 1, 4), "   c");  // only columns 1..3 belong to the rectangle
  EXPECT_EQ(w.Attr(0, 5, 1), 0x10);
  platform::machine::RegisterBlock down{.ax = 0x0702, .bx = 0x2000, .cx = 0x0000, .dx = 0x0402};
  w.pc.Interrupt(0x10, down);
  // Scrolling down by two takes row 1 to row 3 and blanks rows 1 and 2.
  EXPECT_EQ(w.Text(0, 3, 1, 4), "2abc");
  EXPECT_EQ(w.Text(0, 1, 1, 3), "   ");
  // A count of 0 blanks the whole rectangle. The corner 184Fh is row 24, column 79 from 0, which
  // makes it the full screen.
  platform::machine::RegisterBlock clear{.ax = 0x0600, .bx = 0x1000, .cx = 0x0000, .dx = 0x184F};
  w.pc.Interrupt(0x10, clear);
  EXPECT_EQ(w.Text(0, 3), std::string(80, ' '));
}

TEST(Ports, CmosRegister10hGivesTheDisketteTypes) {
  TestWorld none;
  // Port 70h selects the CMOS register that port 71h then reads, so the write must come first.
  none.pc.OutPort(0x70, 0x10);
  EXPECT_EQ(none.pc.InPort(0x71), 0x00);
  TestWorld a(",A=" + none.folder.Path().string());
  a.pc.OutPort(0x70, 0x10);
  // The high four bits belong to drive A:, where 4 stands for a 1.44 MB drive. The mask leaves out
  // the bits of B:.
  EXPECT_EQ(a.pc.InPort(0x71) & 0xF0, 0x40);
}

TEST(Clock, TimerReadsStoreTicksInTheBiosDataAreaAndAWaitSeesTheNextTick) {
  TestWorld w;
  auto& con = w.pc.GetConsole();
  // The third read of one value is the wait (see below).
  std::uint32_t a = con.Timer();
  con.Timer();
  std::uint32_t b = con.Timer();
  EXPECT_NE(a, b);
  // The BIOS data area must hold the tick count just returned; only its low word is compared.
  EXPECT_EQ(w.pc.RawMemory().Word(0x46C), b & 0xFFFF);
}

TEST(Clock, OnlyASecondRepeatOfOneValueWaitsForTheNextTick) {
  // A wait for the next tick reads the clock to remember it, then until it
  // changes: one tick per wait, however often the program waits in a row.
  TestWorld w;
  auto& con = w.pc.GetConsole();
  std::vector<std::uint32_t> reads;
  reads.reserve(7);
  for (int i = 0; i < 7; ++i) reads.push_back(con.Timer());
  // The second read of a value returns it again and the third moves to the next tick. That new
  // value counts as its own first read, so each one appears twice.
  EXPECT_EQ(reads, (std::vector<std::uint32_t>{0, 0, 1, 1, 2, 2, 3}));
}

TEST(HeadlessDisplay, LongRunsCountTonesWithoutKeepingThem) {
  platform::display::HeadlessDisplay display;
  display.Sound(5000, 1);
  // Tones already kept stay in the list. Later ones are only counted, which gives a count of 3 but
  // a list of one.
  display.KeepTones(false);
  display.Sound(50, 1);
  display.Sound(50, 1);
  EXPECT_EQ(display.ToneCount(), 3u);
  ASSERT_EQ(display.Tones().size(), 1u);
  EXPECT_EQ(display.Tones()[0].hertz, 5000);
}
