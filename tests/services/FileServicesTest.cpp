// FileExists, SelectValue, ReadFontImage and BisectFind.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "platform/machine/Errors.h"
#include "services/FileServices.h"
#include "tests/support/FatalReport.h"
#include "tests/support/Needs.h"
#include "tests/support/RealFonts.h"
#include "tests/support/TestWorld.h"

namespace {

using testing_support::FatalReport;
using testing_support::TestWorld;
using testing_support::WriteHostFile;

TEST(FileExists, FilesMatchButDirectoriesAndBadPathsDoNot) {
  // A second host folder becomes drive D:, while A: points at a host folder that does not exist,
  // so a drive with nothing behind it must give 0 and not an error. Q: is not set up here at all.
  testing_support::TempFolder other;
  TestWorld w(",A=/nonexistent/znakopis-diskette,D=" + other.Path().string());
  WriteHostFile(w.HostPath("cesky.fon"), "x");
  WriteHostFile(w.HostPath("fonts/old/deep.fon"), "x");
  WriteHostFile(other.Path() / "other.fon", "x");
  // Set after the file is written, since the mode takes away the owner's write permission.
  std::filesystem::permissions(w.HostPath("cesky.fon"), std::filesystem::perms::owner_read);
  // Each round goes down into OLD and back up, so the path still names fonts/old/deep.fon: 8
  // characters, 8 rounds of 7, then 13 more make 77.
  std::string longPath = "C:\\FONTS";
  for (int i = 0; i < 8; ++i) longPath += "\\OLD\\..";
  longPath += "\\OLD\\DEEP.FON";
  ASSERT_GT(longPath.size(), 64u);

  const struct {
    std::string name;
    // -1 when at least one file matches, 0 when none does.
    int expected;
  } cases[] = {
      {"CESKY.FON", -1},  // read-only counts
      {"cesky.fon", -1},
      {"*.FON", -1},
      {"C:\\FONTS\\OLD\\D?EP.*", -1},
      {"D:OTHER.FON", -1},
      {longPath, -1},  // longer than DOS's 64 characters
      {"FONTS", 0},    // a directory
      {"*.XYZ", 0},
      {"MISSING.FON", 0},
      {"C:\\NOSUCH\\CESKY.FON", 0},
      {"Q:\\CESKY.FON", 0},
      {"A:\\CESKY.FON", 0},  // no diskette
      {"", 0},
  };
  for (const auto& c : cases) EXPECT_EQ(services::FileExists(w.pc, c.name), c.expected) << c.name;
}

TEST(FileExists, LeavesTheTransferAreaWhereItWas) {
  TestWorld w;
  WriteHostFile(w.HostPath("cesky.fon"), "x");
  // DOS function 1Ah sets the disk transfer area to DS:DX, here 0700:0080. A file search writes
  // its results there, so a lookup that moves it has to put it back.
  platform::machine::RegisterBlock set{.ax = 0x1A00, .dx = 0x0080, .ds = 0x0700, .es = 0xFFFF};
  w.pc.Interrupt(0x21, set);
  ASSERT_EQ(services::FileExists(w.pc, "CESKY.FON"), -1);
  // Function 2Fh returns the area in ES:BX. ES starts as FFFF, so the check below passes only if
  // the call really fills it in.
  platform::machine::RegisterBlock get{.ax = 0x2F00, .ds = 0xFFFF, .es = 0xFFFF};
  w.pc.Interrupt(0x21, get);
  EXPECT_EQ(get.es, 0x0700);
  EXPECT_EQ(get.bx, 0x0080);
}

TEST(SelectValue, PicksByCondition) {
  EXPECT_EQ(services::SelectValue(0, 5, 7), 7);
  EXPECT_EQ(services::SelectValue(-2, 5, 7), 5);
  // A condition cut down to an integer would be 0 here and pick 7.
  EXPECT_EQ(services::SelectValue(0.5, 5, 7), 5);
}

TEST(ReadFontImage, ReadsTheFirst4096Bytes) {
  TestWorld w;
  std::string bytes;
  // 7 is odd, so the low byte runs through all 256 values, among them 00h, line ends and 1Ah; a
  // read that treated the file as text would differ.
  for (int i = 0; i < 5000; ++i) bytes += static_cast<char>(i * 7);
  WriteHostFile(w.HostPath("long.fon"), bytes);
  EXPECT_EQ(services::ReadFontImage(w.pc, "LONG.FON"), bytes.substr(0, 4096));
  // The file is closed again: it can be read as often as wanted.
  EXPECT_EQ(services::ReadFontImage(w.pc, "long.fon").size(), 4096u);
}

TEST(ReadFontImage, MissingOrShortFileIsFatal) {
  TestWorld w;
  // One byte less than the 4096 a font image needs.
  WriteHostFile(w.HostPath("short.fon"), std::string(4095, 'x'));
  EXPECT_EQ(FatalReport([&] { services::ReadFontImage(w.pc, "SHORT.FON"); }),
            "SHORT.FON: Input past end of file");
  EXPECT_EQ(FatalReport([&] { services::ReadFontImage(w.pc, "MISSING.FON"); }),
            "MISSING.FON: No such file or directory");
  EXPECT_FALSE(std::filesystem::exists(w.HostPath("MISSING.FON")));  // read-only: nothing created
}

TEST(ReadFontImage, ReadsARealFont) {
  testing_support::RealFonts realFonts;
  ZNAKOPIS_NEEDS(!realFonts.Files().empty(), realFonts.NoneText());
  const std::filesystem::path font = realFonts.Files().front();
  const std::filesystem::path fonts = font.parent_path();
  // The font's own folder is both drive C: and the current folder, so a bare DOS name is enough to
  // reach it.
  std::string drives = "C=" + fonts.string();
  platform::display::HeadlessDisplay display;
  platform::machine::Pc pc(display, {.drives = drives.c_str(), .hostCwd = fonts.string()});
  std::vector<platform::dos::DosEntry> found;
  ASSERT_EQ(pc.FileSystem().Find("*.*", 0, found), 0);
  // Whatever DOS name the font has, it reads as the host file.
  for (const auto& entry : found) {
    // Compares the files themselves, not the spelling of their paths.
    if (std::filesystem::equivalent(pc.FileSystem().Resolve(entry.name).hostPath, font)) {
      // Compared with the whole host file, so this holds only for a font of exactly 4096 bytes.
      EXPECT_EQ(services::ReadFontImage(pc, entry.name), testing_support::ReadHostFile(font));
      return;
    }
  }
  ADD_FAILURE() << "the font has no DOS name: " << font;
}

TEST(BisectFind, FindsTheLastOccurrenceWithinTheFirstCharacters) {
  // Positions count from 1 and 0 means not found; an n of 0 or less searches the whole text. In
  // A:\DIR\NAME the backslashes stand at 3 and 7, so n = 6 leaves only the one at 3.
  const struct {
    const char* text;
    const char* pattern;
    int n;
    int expected;
  } cases[] = {
      {"A:\\DIR\\NAME", "\\", 20, 7},  // n beyond the length counts as the length
      {"A:\\DIR\\NAME", "\\", 6, 3},
      {"A:\\DIR\\NAME", "\\", 0, 7},
      {"A:\\DIR\\NAME", "\\", -3, 7},
      {"A:\\DIR\\NAME", "x", 20, 0},
      {"A:\\DIR\\NAME", "", 20, 0},
      {"", "\\", 5, 0},
      {"A:\\DIR\\NAME", "\\NAME", 11, 7},
      {"A:\\DIR\\NAME", "\\NAME", 10, 0},  // the pattern must fit in the first n
      {"xaby", "ab", 4, 2},                // a longer pattern straddling the middle
      {"abab", "ab", 4, 3},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(services::BisectFind(c.text, c.pattern, c.n), c.expected)
        << c.text << " / " << c.pattern << " / " << c.n;
  }
}

}  // namespace
