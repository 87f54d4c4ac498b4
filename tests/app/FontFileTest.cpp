// The font file: opening brings it to a whole font, glyph reads and writes
// touch exactly their 16 bytes.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <filesystem>

#include "app/EditorState.h"
#include "app/FontFile.h"
#include "tests/support/FatalReport.h"
#include "tests/support/Needs.h"
#include "tests/support/TestWorld.h"

using testing_support::ReadHostFile;
using testing_support::TestWorld;
using testing_support::WriteHostFile;

namespace {

// Byte i is (7i + 3) mod 256, so it starts 3, 10, 17. As 7 is odd, any 256 bytes in a row all
// differ, and a glyph read or written a few bytes off shows up. The pattern repeats every 256
// bytes, so codes 16 apart hold equal rows.
std::string Pattern(std::size_t size) {
  std::string bytes(size, '\0');
  for (std::size_t i = 0; i < size; ++i) bytes[i] = static_cast<char>(i * 7 + 3);
  return bytes;
}

}  // namespace

TEST(FontFile, OpeningBringsShortFilesToAWholeFontAndLeavesLongerOnesAlone) {
  struct Case {
    std::size_t size;
  };
  // The sizes are empty, short, exactly whole (256 glyphs of 16 bytes) and longer than a font.
  for (Case c : {Case{0}, Case{100}, Case{4096}, Case{5000}}) {
    TestWorld w;
    std::string before = Pattern(c.size);
    WriteHostFile(w.HostPath("F.FON"), before);
    app::FontFile font;
    font.Open(w.pc, "F.FON");
    font.Close();
    std::string after = ReadHostFile(w.HostPath("F.FON"));
    ASSERT_EQ(after.size(), std::max<std::size_t>(c.size, 4096)) << c.size;
    EXPECT_EQ(after.substr(0, c.size), before) << c.size;
    // For size 100 the tail must be 3996 zeros. The guard also keeps the unsigned subtraction from
    // wrapping at size 5000.
    if (c.size < 4096) {
      EXPECT_EQ(after.substr(c.size), std::string(4096 - c.size, '\0'));
    }
  }
}

TEST(FontFile, AMissingFileIsCreatedAsFourKilobytesOfZeros) {
  TestWorld w;
  app::FontFile font;
  font.Open(w.pc, "NEW.FON");
  font.Close();
  EXPECT_EQ(ReadHostFile(w.HostPath("NEW.FON")), std::string(4096, '\0'));
}

TEST(FontFile, GlyphReadsTakeSixteenBytesAndCodesOutsideTheFontAreBlank) {
  TestWorld w;
  std::string image = Pattern(4096);
  WriteHostFile(w.HostPath("F.FON"), image);
  app::FontFile font;
  font.Open(w.pc, "F.FON");
  app::GlyphRows rows = font.ReadGlyphRows(65);
  // Glyph 65 starts at 65 * 16 = 1040. The cast is needed where char is signed: a byte above 127
  // would otherwise compare as negative.
  for (int r = 0; r < 16; ++r) EXPECT_EQ(rows[r], static_cast<std::uint8_t>(image[1040 + r]));
  // The codes just outside 0..255: 256 * 16 = 4096 is the first offset past the image.
  EXPECT_EQ(font.ReadGlyphRows(-1), app::GlyphRows{});
  EXPECT_EQ(font.ReadGlyphRows(256), app::GlyphRows{});
}

TEST(FontFile, RowsAndCellsConvertWithColumnOneAsBitSeven) {
  auto bits = app::BuildColumnBit();
  app::GlyphRows rows{};
  // 129 is 128 + 1, so the first and the last cell are set; 66 below is 64 + 2, the second and the
  // seventh.
  rows[0] = 129;
  app::GlyphGrid grid{};
  app::RowsToGrid(rows, bits, grid);
  EXPECT_EQ(grid[0], (app::GlyphRow{1, 0, 0, 0, 0, 0, 0, 1}));
  EXPECT_EQ(app::GridRowByte(app::GlyphRow{0, 1, 0, 0, 0, 0, 1, 0}, bits), 66);
}

TEST(FontFile, WriteGlyphStoresTheGridAtGridCodeAndNothingElse) {
  TestWorld w;
  std::string image = Pattern(4096);
  WriteHostFile(w.HostPath("F.FON"), image);
  textui::Toolkit ui{w.pc, {}, {}};
  app::EditorState ed(ui);
  // The state is built by hand, without SetUpEditor or RunEditor, so the test fills the column
  // table itself.
  ed.ColumnBit = app::BuildColumnBit();
  ed.font.Open(w.pc, "F.FON");
  // The target is GridCode, here bytes 3200 to 3215; CurrentCode is not set.
  ed.GridCode = 200;
  for (auto& row : ed.grid) row = {1, 1, 1, 1, 0, 0, 0, 0};
  app::WriteGlyph(ed);
  ed.font.Close();
  std::string expected = image;
  // The four left cells give 0x80 + 0x40 + 0x20 + 0x10 = 0xF0. Comparing the whole image
  // afterwards catches a stray write anywhere else.
  for (int r = 0; r < 16; ++r) expected[200 * 16 + r] = '\xF0';
  EXPECT_EQ(ReadHostFile(w.HostPath("F.FON")), expected);
}

TEST(FontFile, ANameTheFileSystemRefusesEndsTheProgramWithAReportNamingIt) {
  TestWorld w;
  app::FontFile font;
  // The folder is never created, so the name can be neither opened nor created.
  const std::string report =
      testing_support::FatalReport([&] { font.Open(w.pc, "NOSUCHDIR\\F.FON"); });
  EXPECT_NE(report.find("F.FON"), std::string::npos) << report;
}

TEST(FontFile, OnlyARegularFileServesAsFontOrSourceAndNothingIsWrittenElsewhere) {
  ZNAKOPIS_PLATFORM_NEEDS(!testing_support::kInBrowser, "the browser has no FIFOs or sockets");
  using Open = void (app::FontFile::*)(platform::machine::Pc&, const std::string&);
  const struct {
    const char* what;
    Open open;
  } opens[] = {
      {"for editing", &app::FontFile::Open},
      {"to read (install, copy source)", &app::FontFile::OpenToRead},
  };
  // Both ways of opening must refuse the same three names with the same text.
  for (const auto& o : opens) {
    SCOPED_TRACE(o.what);
    TestWorld w;
    // The link leads to a device, so the check has to judge what the name resolves to.
    std::filesystem::create_symlink("/dev/null", w.HostPath("DEV.FON"));
    // A blocking open of a FIFO for reading waits for a writer, so a check made only after such an
    // open would hang here rather than fail.
    ASSERT_EQ(mkfifo(w.HostPath("FIFO.FON").c_str(), 0600), 0);
    std::filesystem::create_directory(w.HostPath("DIR.FON"));
    for (const char* name : {"DEV.FON", "FIFO.FON", "DIR.FON"}) {
      app::FontFile font;
      EXPECT_EQ(testing_support::FatalReport([&] { (font.*o.open)(w.pc, name); }),
                std::string(name) + ": not a regular file");
      EXPECT_FALSE(font.IsOpen());
    }
  }
}

TEST(FontFile, AFontOpenInAnotherEditorEndsTheProgramBeforeAnythingIsWritten) {
  ZNAKOPIS_PLATFORM_NEEDS(!testing_support::kInBrowser,
                          "the browser has no advisory locks (flock)");
  TestWorld w;
  // A short font is used because a successful opening would pad it to 4096 bytes; its 100 bytes
  // unchanged show that the lock is tested before the padding.
  const std::string shortFont(100, '\x5A');
  WriteHostFile(w.HostPath("SHORT.FON"), shortFont);
  // Another editor's lock: an opening of the file of its own.
  int other = open(w.HostPath("SHORT.FON").c_str(), O_RDONLY | O_CLOEXEC);
  // A flock lock belongs to the open file description, so this descriptor conflicts with the
  // editor's even within one process.
  ASSERT_EQ(flock(other, LOCK_EX | LOCK_NB), 0);
  app::FontFile font;
  try {
    font.Open(w.pc, "SHORT.FON");
    ADD_FAILURE() << "a locked font opened for editing";
  } catch (const platform::machine::FatalError& error) {
    EXPECT_STREQ(error.what(), "SHORT.FON: open in another editor");
  }
  EXPECT_FALSE(font.IsOpen());
  EXPECT_EQ(ReadHostFile(w.HostPath("SHORT.FON")), shortFont);
  // Closing the only descriptor of that description drops its lock. The same FontFile object must
  // then open the font and pad it, so the refusal has left it usable.
  close(other);
  font.Open(w.pc, "SHORT.FON");
  EXPECT_EQ(ReadHostFile(w.HostPath("SHORT.FON")).size(), 4096u);
}

TEST(FontFile, TheFontUnderEditStaysLockedUntilAnotherIsOpenedForEditing) {
  ZNAKOPIS_PLATFORM_NEEDS(!testing_support::kInBrowser,
                          "the browser has no advisory locks (flock)");
  TestWorld w;
  const std::string image = Pattern(4096);
  WriteHostFile(w.HostPath("A.FON"), image);
  WriteHostFile(w.HostPath("B.FON"), image);
  // Probes with a descriptor of its own: true only when the lock is refused because someone holds
  // it. A lock the probe does get ends with its close, so probing changes nothing.
  auto lockedElsewhere = [&](const char* name) {
    int fd = open(w.HostPath(name).c_str(), O_RDONLY | O_CLOEXEC);
    bool locked = flock(fd, LOCK_EX | LOCK_NB) != 0 && errno == EWOULDBLOCK;
    close(fd);
    return locked;
  };
  app::FontFile font;
  font.Open(w.pc, "A.FON");
  EXPECT_TRUE(lockedElsewhere("A.FON"));
  // A closed handle leaves the lock on; reading another file takes none.
  font.Close();
  EXPECT_TRUE(lockedElsewhere("A.FON"));
  font.OpenToRead(w.pc, "B.FON");
  EXPECT_FALSE(lockedElsewhere("B.FON"));
  EXPECT_TRUE(lockedElsewhere("A.FON"));
  // The same file under another name is no other editor.
  font.Close();
  // The font's own lock on A.FON is still held here, so opening must recognise the file by more
  // than its spelling or it would refuse itself.
  font.Open(w.pc, "C:\\A.FON");
  EXPECT_TRUE(lockedElsewhere("A.FON"));
  font.Close();
  // Opening another font for editing is what releases A.FON; the Close before it does not.
  font.Open(w.pc, "B.FON");
  EXPECT_FALSE(lockedElsewhere("A.FON"));
  EXPECT_TRUE(lockedElsewhere("B.FON"));
  {
    // A second editor of the same font, in this process as in another.
    app::FontFile second;
    // The lock is per FontFile object, not per process. Reading takes no lock, so the second
    // object may still read the font the first is editing.
    EXPECT_THROW(second.Open(w.pc, "B.FON"), platform::machine::FatalError);
    second.OpenToRead(w.pc, "B.FON");
    EXPECT_EQ(second.ReadImage(), image);
    second.Close();
  }
  font.Close();
  // The second object's refused opening, its Close and its destruction must all leave the first
  // one's lock in place.
  EXPECT_TRUE(lockedElsewhere("B.FON"));
}
