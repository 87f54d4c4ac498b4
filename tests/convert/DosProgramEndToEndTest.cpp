// The DOS font programs znakopis-convert writes, run where they are meant to
// run: in DOSBox, whose VGA picture is compared pixel by pixel with the
// glyphs they hold. The test programs beside them (tests/convert/dos/, built
// by nasm) fill the screen with every code (SHOW, after a mode set of its
// own with M), set the graphics mode 13h (SHOW G), write DOS's free memory
// (FREE) and the BIOS's own font (ROMFONT).
#include <gtest/gtest.h>

#include <cstdint>
#include <initializer_list>
#include <string>
#include <vector>

#include "tests/convert/ConvertHarness.h"
#include "tests/support/DosBox.h"
#include "tests/support/Needs.h"
#include "tests/support/VgaPicture.h"

namespace convert {
namespace {

using testing_support::DosBox;
using testing_support::ReadHostFile;
using testing_support::Screenshot;
using testing_support::TempFolder;
using testing_support::WriteHostFile;

constexpr int kColumns = 80, kRows = 25, kCellWidth = 9, kCellHeight = 16;
constexpr std::uint8_t kLightGrey = 0x07;  // the attribute SHOW writes

// DOSBox shows the DAC's six bits a channel shifted left by two, so the
// VGA's colour 0xAAAAAA is 0xA8A8A8 in its window.
std::uint32_t AsDosBoxShowsIt(std::uint32_t colour) {
  return colour & 0xFCFCFC;
}

// The pixels of the picture that differ from the screen SHOW K draws in
// `font`: cell i holds code (i + K) mod 256; all when the size differs.
int Differences(const Screenshot& shot, const std::string& font, int first) {
  if (shot.width != kColumns * kCellWidth || shot.height != kRows * kCellHeight) {
    return kColumns * kCellWidth * kRows * kCellHeight;
  }
  int differences = 0;
  for (int cell = 0; cell < kColumns * kRows; ++cell) {
    const auto code = static_cast<std::uint8_t>(cell + first);
    const auto* glyph = reinterpret_cast<const std::uint8_t*>(font.data()) + code * kCellHeight;
    for (int y = 0; y < kCellHeight; ++y) {
      for (int x = 0; x < kCellWidth; ++x) {
        const std::uint32_t expected =
            AsDosBoxShowsIt(vga_picture::VgaPixel(glyph, code, kLightGrey, x, y));
        differences += shot.At(cell % kColumns * kCellWidth + x,
                               cell / kColumns * kCellHeight + y) != expected;
      }
    }
  }
  return differences;
}

// SHOW G's picture: black but for its last 20 of 200 rows, all of one
// colour that is not black; the mode 13h picture may be drawn larger.
bool ShowsOnlyThePaintedRows(const Screenshot& shot) {
  if (shot.width == 0 || shot.height < 200) return false;
  const std::uint32_t painted = shot.At(0, shot.height - 1);
  if (painted == 0) return false;
  for (int y = 0; y < shot.height; ++y) {
    const std::uint32_t expected = y * 200 / shot.height >= 180 ? painted : 0;
    for (int x = 0; x < shot.width; ++x) {
      if (shot.At(x, y) != expected) return false;
    }
  }
  return true;
}

// The lines of a batch file: commands, and programs whose output goes into
// RECORD.TXT and exit status into RECORD.ST.
struct Batch {
  std::vector<std::string> lines{"@ECHO OFF"};

  Batch& Then(std::initializer_list<const char*> commands) {
    lines.insert(lines.end(), commands.begin(), commands.end());
    return *this;
  }
  Batch& Recorded(const std::string& program, const std::string& record) {
    lines.push_back(program + " > " + record + ".TXT");
    // DOSBox opens an IF line's output file whether the condition holds or
    // not: appending, the line whose condition fails adds nothing.
    lines.push_back("IF ERRORLEVEL 1 ECHO 1 >> " + record + ".ST");
    lines.push_back("IF NOT ERRORLEVEL 1 ECHO 0 >> " + record + ".ST");
    return *this;
  }
};

class DosProgramEndToEndTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ZNAKOPIS_NEEDS(DosBox::Available(),
                   "dosbox, Xvfb, xdotool or xwd (packages dosbox, xvfb, xdotool, x11-apps) "
                   "is missing");
    for (const char* program : {"SHOW.COM", "FREE.COM", "ROMFONT.COM"}) {
      WriteHostFile(At(program),
                    ReadHostFile(std::filesystem::path(ZNAKOPIS_DOS_TEST_PROGRAMS) / program));
    }
  }

  std::filesystem::path At(const std::string& name) const { return folder_.Path() / name; }

  // The real converter run on the file `input` with the further arguments.
  void Convert(const std::string& input, const std::string& output, const std::string& more = "") {
    const convert_testing::Outcome outcome = convert_testing::RunBinary(
        testing_support::Quoted(At(input)) + " " + testing_support::Quoted(At(output)) + " " + more,
        folder_);
    ASSERT_EQ(outcome.status, 0) << outcome.err;
  }

  // Waits for SHOW's screen of codes from `first` on in `font`, then lets
  // SHOW end with the key of the last digit of `first`; a failure says how
  // far the last picture was off.
  static testing::AssertionResult ShowsCodes(DosBox& dos, const std::string& font, int first) {
    Screenshot last;
    const std::optional<Screenshot> shot = dos.WaitForPicture(
        [&](const Screenshot& s) { return Differences(s, font, first) == 0; }, &last);
    if (!shot) {
      return testing::AssertionFailure()
             << Differences(last, font, first) << " pixels differ in the last picture ("
             << last.width << "x" << last.height << ")\n"
             << dos.Log();
    }
    return Ended(dos, std::to_string(first % 10), *shot);
  }

  // Waits for SHOW G's picture, then lets it end with the key g.
  static testing::AssertionResult ShowsPaintedGraphics(DosBox& dos) {
    const std::optional<Screenshot> shot = dos.WaitForPicture(ShowsOnlyThePaintedRows);
    if (!shot) return testing::AssertionFailure() << "not the painted rows alone\n" << dos.Log();
    return Ended(dos, "g", *shot);
  }

  static testing::AssertionResult Ended(DosBox& dos, const std::string& key,
                                        const Screenshot& shown) {
    if (dos.TypeUntilThePictureChanges(key, shown)) return testing::AssertionSuccess();
    return testing::AssertionFailure() << "SHOW did not end on the key " << key << "\n"
                                       << dos.Log();
  }

  std::string Output(const std::string& record) const { return ReadHostFile(At(record + ".TXT")); }
  int Status(const std::string& record) const {
    const std::string text = ReadHostFile(At(record + ".ST"));
    return text.empty() ? -1 : std::stoi(text);
  }
  int FreeParagraphs(const std::string& record) const {
    return std::stoi(ReadHostFile(At(record + ".TXT")), nullptr, 16);
  }

  TempFolder folder_{"znakopis-dos-XXXXXX"};
};

// The plain program loads the font and ends with status 0, silently; a mode
// set (a program's, or DOSBox's CLS) brings the BIOS's font back; in a
// graphics mode it refuses with one line and status 1.
TEST_F(DosProgramEndToEndTest, ThePlainProgramLoadsTheFontUntilTheNextModeSet) {
  const std::string font = vga_picture::DistinctFont();
  WriteHostFile(At("MUJ.FON"), font);
  Convert("MUJ.FON", "MUJ.COM");
  DosBox dos(folder_.Path(), Batch()
                                 .Then({"ROMFONT > ROM.FON"})
                                 .Recorded("MUJ", "MUJ")
                                 .Then({"SHOW 1", "SHOW M2", "MUJ", "CLS", "SHOW 3", "SHOW G"})
                                 .Recorded("MUJ", "GRAPHICS")
                                 .lines);
  ASSERT_TRUE(ShowsCodes(dos, font, 1)) << "every code in the font";
  const std::string rom = ReadHostFile(At("ROM.FON"));
  ASSERT_EQ(rom.size(), 4096u);
  ASSERT_NE(rom, font);
  ASSERT_TRUE(ShowsCodes(dos, rom, 2)) << "the BIOS's font after a program's mode set";
  ASSERT_TRUE(ShowsCodes(dos, rom, 3)) << "the BIOS's font after CLS";
  ASSERT_TRUE(ShowsPaintedGraphics(dos)) << "the graphics mode";
  ASSERT_EQ(dos.WaitForExit(), 0) << dos.Log();
  EXPECT_EQ(Output("MUJ"), "");
  EXPECT_EQ(Status("MUJ"), 0);
  EXPECT_EQ(Output("GRAPHICS"),
            "MUJ: needs a text mode of 16-row characters; the font was not loaded\r\n");
  EXPECT_EQ(Status("GRAPHICS"), 1);
}

// The resident program keeps the font through every mode set to text mode
// and leaves the graphics mode alone; run again with another font, it gives
// the copy in memory that font and takes no more memory; a copy of another
// version refuses to touch it.
TEST_F(DosProgramEndToEndTest, TheResidentProgramKeepsTheFontAndTakesANewOne) {
  const std::string first = vga_picture::DistinctFont();
  WriteHostFile(At("MUJ.FON"), first);
  Convert("MUJ.FON", "MUJ.COM", "--resident");
  // The second font is 14 rows high, made 16 as for a .fon file.
  std::string second;
  for (int i = 0; i < 256 * 14; ++i) second += static_cast<char>(~first[i + i / 14 * 2]);
  WriteHostFile(At("DRUHY.F14"), second);
  Convert("DRUHY.F14", "DRUHY.COM", "--resident");
  Convert("DRUHY.F14", "DRUHY.FON");
  const std::string secondAsShown = ReadHostFile(At("DRUHY.FON"));
  // The same program with another version number in its header.
  Convert("MUJ.FON", "JINY.COM", "--resident");
  std::string other = ReadHostFile(At("JINY.COM"));
  const std::size_t signature = other.find("ZNAKOPIS");
  ASSERT_NE(signature, std::string::npos);
  ++other[signature + 8];
  WriteHostFile(At("JINY.COM"), other);

  DosBox dos(folder_.Path(), Batch()
                                 .Then({"FREE > FREE0.TXT"})
                                 .Recorded("MUJ", "MUJ")
                                 .Then({"FREE > FREE1.TXT", "SHOW 1", "SHOW M2", "CLS", "SHOW 3",
                                        "SHOW G", "SHOW M4"})
                                 .Recorded("DRUHY", "DRUHY")
                                 .Then({"FREE > FREE2.TXT", "SHOW M5"})
                                 .Recorded("JINY", "JINY")
                                 .Then({"SHOW M6"})
                                 .lines);
  ASSERT_TRUE(ShowsCodes(dos, first, 1)) << "every code in the font";
  ASSERT_TRUE(ShowsCodes(dos, first, 2)) << "the font after a program's mode set";
  ASSERT_TRUE(ShowsCodes(dos, first, 3)) << "the font after CLS";
  ASSERT_TRUE(ShowsPaintedGraphics(dos)) << "the graphics mode, which gets no font bytes";
  ASSERT_TRUE(ShowsCodes(dos, first, 4)) << "the font after a mode set back to text";
  ASSERT_TRUE(ShowsCodes(dos, secondAsShown, 5)) << "the second font, after a mode set";
  ASSERT_TRUE(ShowsCodes(dos, secondAsShown, 6))
      << "the second font, kept from a copy of another version";
  ASSERT_EQ(dos.WaitForExit(), 0) << dos.Log();

  EXPECT_EQ(Output("MUJ"), "MUJ: resident; the font comes back after every mode set\r\n");
  EXPECT_EQ(Status("MUJ"), 0);
  EXPECT_EQ(Output("DRUHY"), "DRUHY: the resident copy took the new font\r\n");
  EXPECT_EQ(Status("DRUHY"), 0);
  EXPECT_EQ(Output("JINY"), "JINY: another version is resident; the font was not loaded\r\n");
  EXPECT_EQ(Status("JINY"), 1);
  // What stays resident, its memory block's header included, is below 4.5 KB;
  // the second run leaves DOS's free memory as the first did.
  const int before = FreeParagraphs("FREE0");
  const int resident = FreeParagraphs("FREE1");
  EXPECT_GT(before, resident);
  EXPECT_LT((before - resident) * 16, 4608);
  EXPECT_EQ(FreeParagraphs("FREE2"), resident);
}

// On a display that is no VGA both forms refuse with one line and status 1.
TEST_F(DosProgramEndToEndTest, WithoutAVgaBothFormsRefuse) {
  WriteHostFile(At("MUJ.FON"), vga_picture::DistinctFont());
  Convert("MUJ.FON", "MUJ.COM");
  Convert("MUJ.FON", "MUJR.COM", "--resident");
  DosBox dos(folder_.Path(), Batch().Recorded("MUJ", "MUJ").Recorded("MUJR", "MUJR").lines, "cga");
  ASSERT_EQ(dos.WaitForExit(), 0) << dos.Log();
  EXPECT_EQ(Output("MUJ"), "MUJ: needs a VGA; the font was not loaded\r\n");
  EXPECT_EQ(Status("MUJ"), 1);
  EXPECT_EQ(Output("MUJR"), "MUJR: needs a VGA; the font was not loaded\r\n");
  EXPECT_EQ(Status("MUJR"), 1);
}

}  // namespace
}  // namespace convert
