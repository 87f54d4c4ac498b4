// CurrentDir, ListDirectory, ListDrives, DriveReady and SelectText.
#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <string>

#include "services/DiskServices.h"
#include "tests/support/TestWorld.h"

namespace {

using testing_support::TempFolder;
using testing_support::TestWorld;
using testing_support::WriteHostFile;

// Missing parents are created too, so a call for FONTS/ZZ also makes FONTS, and a folder that
// already exists is no error.
void MakeFolder(const std::filesystem::path& path) {
  std::filesystem::create_directories(path);
}

// The name may have at most 12 characters, the length of a full 8.3 name such as "abcdefgh.fon",
// which gets no blanks. For a longer one the unsigned subtraction would wrap to a huge count and
// the string constructor would throw.
std::string Padded(const std::string& name) {
  return name + std::string(12 - name.size(), ' ');
}

// A listing built from its parts: subdirectories, files, kind bytes.
std::string Listing(const std::vector<std::string>& directories,
                    const std::vector<std::string>& files) {
  std::string out;
  for (const auto& d : directories) out += Padded(d);
  for (const auto& f : files) out += Padded(f);
  // The kind bytes follow all the names and keep their order, so n entries take 13 * n bytes.
  // Building them by count keeps the NUL bytes of the files, which a plain literal would lose.
  out += std::string(directories.size(), '\x01');
  out += std::string(files.size(), '\0');
  return out;
}

// ListDirectory rewrites its path and pattern arguments. Taking them by value here lets tests pass
// literals when they only care about the listing.
std::string List(platform::machine::Pc& pc, std::string path, std::string pattern) {
  return services::ListDirectory(pc, path, pattern);
}

// A world whose current directory of C: is a folder below the temporary root.
struct WorldInFolder {
  // The initialiser reads folder, which works because folder is declared before driveSettings. The
  // folder below the root is made before Pc is told to start in it.
  explicit WorldInFolder(const std::string& below) : driveSettings("C=" + folder.Path().string()) {
    MakeFolder(folder.Path() / below);
    pc = std::make_unique<platform::machine::Pc>(
        display, platform::machine::PcSettings{.drives = driveSettings.c_str(),
                                               .hostCwd = (folder.Path() / below).string()});
  }
  // The order of these members matters. Destruction runs backwards, so pc goes first, while the
  // display it was given, the text behind its drives pointer and the host folder still exist.
  TempFolder folder;
  std::string driveSettings;
  platform::display::HeadlessDisplay display;
  std::unique_ptr<platform::machine::Pc> pc;
};

// --- CurrentDir -------------------------------------------------------------

TEST(CurrentDir, GivesDriveColonBackslashAndTheDirectory) {
  TempFolder a;
  TestWorld w(",A=" + a.Path().string());
  const struct {
    std::string drive;
    std::string driveAfter;
    std::string expected;
  } cases[] = {
      {"", "", "C:\\"},     {"c:", "C:", "C:\\"},
      {"a:", "A:", "A:\\"}, {"q:", "Q:", "Q:\\"},  // no such drive: the prefix alone
      {"1:", "1:", "1:\\"},
  };
  for (const auto& c : cases) {
    // CurrentDir gets a copy because it writes the drive back in upper case: "c:" comes back as
    // "C:", while an empty drive stays empty and stands for the current one.
    std::string drive = c.drive;
    EXPECT_EQ(services::CurrentDir(w.pc, drive), c.expected) << c.drive;
    EXPECT_EQ(drive, c.driveAfter);
  }
}

TEST(CurrentDir, ReportsDirectoriesLongerThanDosAllows) {
  std::string below;
  std::string expected = "C:\\";
  // Ten names of 7 characters, nine separators and "C:\" make 82 characters. The host path uses
  // slashes and lower case, the expected DOS path backslashes and upper case.
  for (int i = 0; i < 10; ++i) {
    below += (i ? "/" : "") + std::string("folder") + std::to_string(i);
    expected += (i ? "\\" : "") + std::string("FOLDER") + std::to_string(i);
  }
  ASSERT_GT(expected.size(), 64u);
  WorldInFolder w(below);
  std::string drive;
  EXPECT_EQ(services::CurrentDir(*w.pc, drive), expected);
  drive = "C:";
  EXPECT_EQ(services::CurrentDir(*w.pc, drive), expected);
}

// --- ListDirectory ----------------------------------------------------------

TEST(ListDirectory, SubdirectoriesThenLowerCaseFilesEachSorted) {
  TestWorld w;
  // Folders and files are created in reverse order, so a listing in order of creation would not
  // pass.
  MakeFolder(w.HostPath("FONTS/ZZ"));
  MakeFolder(w.HostPath("FONTS/AA"));
  WriteHostFile(w.HostPath("FONTS/B.FON"), "x");
  WriteHostFile(w.HostPath("FONTS/A.FON"), "x");
  std::string path = "C:\\FONTS";
  std::string pattern = "*.fon";
  std::string listing = services::ListDirectory(w.pc, path, pattern);
  // Four names of 12 characters and four kind bytes give 52. The explicit length 4 is needed
  // because the string would otherwise end at the first NUL.
  EXPECT_EQ(listing,
            "AA          ZZ          a.fon       b.fon       " + std::string("\1\1\0\0", 4));
  EXPECT_EQ(listing.size(), 52u);
  EXPECT_EQ(path, "C:\\FONTS\\");
  EXPECT_EQ(pattern, "*.fon");
}

TEST(ListDirectory, PatternSelectsFilesButEverySubdirectoryIsListed) {
  TestWorld w;
  // DATA.OLD does not match "*.fon" but is still expected, as the pattern applies to files alone.
  // The names with a leading dot, .git and .hidden.fon, must appear in neither listing.
  for (const char* d : {"data.old", "sub", ".git"}) MakeFolder(w.HostPath(d));
  for (const char* f : {"cesky.fon", "readme.txt", ".hidden.fon", "ABCDEFGH.FON"}) {
    WriteHostFile(w.HostPath(f), "x");
  }
  EXPECT_EQ(List(w.pc, "C:\\", "*.fon"),
            Listing({"DATA.OLD", "SUB"}, {"abcdefgh.fon", "cesky.fon"}));
  EXPECT_EQ(List(w.pc, "C:\\", "*.zip"), Listing({"DATA.OLD", "SUB"}, {}));
}

TEST(ListDirectory, ShorterNamesSortBeforeTheirExtensions) {
  TestWorld w;
  for (const char* f : {"AB", "A.TXT", "A", "Z~1", "_X"}) WriteHostFile(w.HostPath(f), "x");
  // The order is that of the lower-case names: '_' (5Fh) comes before 'a' (61h), though it would
  // come after 'A' (41h). '.' (2Eh) puts "a.txt" before "ab".
  EXPECT_EQ(List(w.pc, "", ""), Listing({}, {"_x", "a", "a.txt", "ab", "z~1"}));
}

TEST(ListDirectory, PathAndPatternAreNormalised) {
  TempFolder d;
  MakeFolder(d.Path() / "inner");
  WriteHostFile(d.Path() / "d.fon", "x");
  TestWorld w(",D=" + d.Path().string());
  MakeFolder(w.HostPath("fonts"));
  WriteHostFile(w.HostPath("fonts/f.fon"), "x");
  WriteHostFile(w.HostPath("root.fon"), "x");
  // An empty pattern becomes "*.*" and an empty path the root. Other paths get a closing backslash
  // unless they have one or are a bare drive. A missing folder or drive gives an empty listing,
  // not an error, and its path is still normalised.
  const struct {
    std::string path, pattern, pathAfter, patternAfter, listing;
  } cases[] = {
      {"C:\\FONTS", "*.FON", "C:\\FONTS\\", "*.FON", Listing({}, {"f.fon"})},
      {"C:\\FONTS\\", "", "C:\\FONTS\\", "*.*", Listing({}, {"f.fon"})},
      {"", "", "\\", "*.*", Listing({"FONTS"}, {"root.fon"})},
      {"D:", "", "D:", "*.*", Listing({"INNER"}, {"d.fon"})},  // a bare drive stays bare
      {"D:\\INNER", "", "D:\\INNER\\", "*.*", ""},             // an empty folder
      {"C:\\NOSUCH", "*.*", "C:\\NOSUCH\\", "*.*", ""},
      {"Q:", "*.*", "Q:", "*.*", ""},
  };
  for (const auto& c : cases) {
    std::string path = c.path;
    std::string pattern = c.pattern;
    EXPECT_EQ(services::ListDirectory(w.pc, path, pattern), c.listing) << c.path;
    EXPECT_EQ(path, c.pathAfter);
    EXPECT_EQ(pattern, c.patternAfter);
  }
}

TEST(ListDirectory, BareDriveListsThatDrivesCurrentDirectory) {
  WorldInFolder w("fonts/old");
  WriteHostFile(w.folder.Path() / "fonts/old/here.fon", "x");
  WriteHostFile(w.folder.Path() / "top.fon", "x");
  // This is why a bare drive must not get a backslash: "C:" means the current directory fonts/old,
  // "C:\" the root. "C:.." is the parent, fonts, which holds OLD and no matching file.
  EXPECT_EQ(List(*w.pc, "C:", "*.FON"), Listing({}, {"here.fon"}));
  EXPECT_EQ(List(*w.pc, "C:\\", "*.FON"), Listing({"FONTS"}, {"top.fon"}));
  EXPECT_EQ(List(*w.pc, "C:..", "*.FON"), Listing({"OLD"}, {}));
}

TEST(ListDirectory, SearchNamesLongerThanDosAllowsWork) {
  TestWorld w;
  std::string host = "a-rather-long-folder/another-long-folder/and-a-third-folder/fonts";
  MakeFolder(w.HostPath(host + "/sub"));
  WriteHostFile(w.HostPath(host + "/deep.fon"), "x");
  // The long host names are reached by short aliases, such as A-RATH~1. The steps through ".",
  // ".." and SUB only lengthen the path; it ends in the same fonts folder.
  std::string path = "C:\\A-RATH~1\\ANOTHE~1\\AND-A-~1\\FONTS\\.\\..\\FONTS\\SUB\\..\\..\\FONTS";
  // The path has 62 characters and "*.FON" adds 5, so the search name is over the limit of 64 even
  // before a separator is counted.
  ASSERT_GT(path.size() + 5, 64u);
  EXPECT_EQ(List(w.pc, path, "*.FON"), Listing({"SUB"}, {"deep.fon"}));
}

// --- ListDrives and DriveReady ----------------------------------------------

TEST(ListDrives, DisketteDrivesFirstThenEveryReadyLetter) {
  TempFolder folder;
  std::string f = folder.Path().string();
  // Diskette drives are listed even when their host folder is missing, hard disks only when it
  // exists. Z: is configured before D: in one case to show that the result goes by letter.
  const struct {
    std::string drives;
    std::uint8_t singleDiskette;
    int cmos;
    std::string expected;
  } cases[] = {
      {"", 0, 0x00, "C:"},
      {",A=/nonexistent/znakopis-a,B=" + f, 0, 0x44, "A:B:C:"},
      {",A=/nonexistent/znakopis-a", 0, 0x40, "A:C:"},  // listed without a diskette
      {",A=" + f, 1, 0x40, "B:C:"},                     // the one drive acting as B:
      {",Z=" + f + ",D=" + f, 0, 0x00, "C:D:Z:"},
      {",E=/nonexistent/znakopis-e", 0, 0x00, "C:"},  // a hard disk folder that is not there
  };
  for (const auto& c : cases) {
    TestWorld w(c.drives);
    // The byte at 0:0504h tells which letter a single diskette drive currently answers to. With 1,
    // the drive configured as A: is listed as B:.
    w.pc.PokeByte(0, 0x0504, c.singleDiskette);
    // Neither start value is a valid result: cmos must be overwritten even when the answer is 0,
    // and the other argument must come back untouched.
    int cmos = -5;
    int unused = 99;
    EXPECT_EQ(services::ListDrives(w.pc, cmos, unused), c.expected) << c.drives;
    EXPECT_EQ(cmos, c.cmos) << c.drives;
    EXPECT_EQ(unused, 99);
  }
}

TEST(DriveReady, OnlyDisketteDrivesAreTested) {
  TempFolder b;
  TestWorld w(",A=/nonexistent/znakopis-a,B=" + b.Path().string());
  const struct {
    std::string drive;
    int expected;
  } cases[] = {
      {"D:", -1},  // no diskette drive: taken as readable without a test, even if absent
      {"c", -1},  {"A:", 0}, {"a:\\FONTS", 0}, {"b:", -1}, {"", -1}, {"1:", 0},
  };
  for (const auto& c : cases) {
    // 7 is neither of the two answers, so a call that left ready alone would fail.
    int ready = 7;
    services::DriveReady(w.pc, c.drive, ready);
    EXPECT_EQ(ready, c.expected) << c.drive;
  }
}

TEST(DriveReady, TheSingleDriveActingAsBIsUnitZero) {
  TempFolder a;
  TestWorld w(",A=" + a.Path().string());
  // With this byte set, unit numbers move down by one: B:, normally unit 1, becomes unit 0, the
  // drive that A's folder serves.
  w.pc.PokeByte(0, 0x0504, 1);
  // Starting from 0, the -1 for B: must really be written; that -1 then serves the same purpose
  // for the A: call.
  int ready = 0;
  services::DriveReady(w.pc, "B:", ready);
  EXPECT_EQ(ready, -1);
  // A: would be unit -1, which no BIOS drive answers.
  services::DriveReady(w.pc, "A:", ready);
  EXPECT_EQ(ready, 0);
}

TEST(ListDrives, AMachineWhoseOnlyDisketteDriveIsBShowsAndReadsB) {
  TempFolder b;
  TestWorld w(",B=" + b.Path().string());
  int cmos = 0;
  int unused = 0;
  EXPECT_EQ(services::ListDrives(w.pc, cmos, unused), "B:C:");
  EXPECT_EQ(cmos, 0x40);  // one physical drive, unit 0
  int ready = 0;
  services::DriveReady(w.pc, "B:", ready);
  EXPECT_EQ(ready, -1);
  services::DriveReady(w.pc, "A:", ready);
  EXPECT_EQ(ready, 0);
  // The drive stays configured and only its folder goes, so the answer must change from -1 to 0.
  // Readiness therefore has to be tested on each call and not remembered from the earlier one.
  std::filesystem::remove_all(b.Path());  // the diskette is taken out
  services::DriveReady(w.pc, "B:", ready);
  EXPECT_EQ(ready, 0);
}

TEST(SelectText, PicksByCondition) {
  // Both -1, which DriveReady gives for a readable drive, and 3 choose the first text; 0 chooses
  // the second.
  EXPECT_EQ(services::SelectText(-1, "a", "b"), "a");
  EXPECT_EQ(services::SelectText(0, "a", "b"), "b");
  EXPECT_EQ(services::SelectText(3, "a", "b"), "a");
}

}  // namespace
