// The DOS view of the host file system: names and aliases, wildcards, paths,
// drives, the int 21h searches with their transfer area, the diskette BIOS and
// the binary files.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <unistd.h>

#include <algorithm>
#include <ctime>
#include <functional>
#include <string>
#include <vector>

#include "platform/dos/DosNames.h"
#include "platform/dos/HostFolder.h"
#include "platform/machine/Errors.h"
#include "tests/support/FatalReport.h"
#include "tests/support/TestWorld.h"

namespace {

using platform::dos::DosEntry;
using platform::machine::FarPtr;
using platform::machine::FileMode;
using platform::machine::Pc;
using platform::machine::RegisterBlock;
using testing_support::FatalReport;
using testing_support::ReadHostFile;
using testing_support::TempFolder;
using testing_support::TestWorld;
using testing_support::WriteHostFile;
namespace dos = platform::dos;

std::vector<std::string> Names(const std::vector<DosEntry>& entries) {
  std::vector<std::string> names;
  names.reserve(entries.size());
  for (const DosEntry& entry : entries) names.push_back(entry.name);
  return names;
}

// The DOS names a search finds, or the error as "error N".
std::vector<std::string> FindNames(Pc& pc, const std::string& search, std::uint16_t mask) {
  std::vector<DosEntry> found;
  std::uint16_t error = pc.FileSystem().Find(search, mask, found);
  if (error) return {"error " + std::to_string(error)};
  return Names(found);
}

void MakeFolder(const std::filesystem::path& path) {
  std::filesystem::create_directories(path);
}

// A world whose current directory of C: is a folder below the temporary root.
struct WorldInFolder {
  explicit WorldInFolder(const std::string& below, const std::string& drives = "")
      : driveSettings("C=" + folder.Path().string() + drives) {
    MakeFolder(folder.Path() / below);
    pc = std::make_unique<Pc>(
        display, platform::machine::PcSettings{.drives = driveSettings.c_str(),
                                               .hostCwd = (folder.Path() / below).string()});
  }
  TempFolder folder;
  std::string driveSettings;
  platform::display::HeadlessDisplay display;
  std::unique_ptr<Pc> pc;
};

// --- names ----------------------------------------------------------------

TEST(DosNames, HostNamesShowAsUpperCaseShortNamesOrStableAliases) {
  TestWorld w;
  for (const char* name :
       {"cesky.fon", "Mixed.Fon", "long-name-font.fon", "long-name-fonts.fon", "A.FON", "a.fon",
        "two.dots.fon", "a b.txt", "long-n~1.txt", "long-name-text.txt", "\304\215esk\303\275.fon",
        ".hidden", "emoji\xF0\x9F\x98\x80.fon"}) {
    WriteHostFile(w.HostPath(name), "x");
  }
  MakeFolder(w.HostPath("Fonts Dir"));
  // Sorted by host name: the upper-case A.FON claims its name before a.fon, and
  // a real 8.3 name keeps it even when an alias for an earlier name wants it.
  std::vector<std::string> expected = {
      "A.FON",        "FONTSD~1",     "MIXED.FON",      "AB~1.TXT",     "A~1.FON",
      "CESKY.FON",    "EMOJI~1.FON",  "LONG-N~1.FON",   "LONG-N~2.FON", "LONG-N~2.TXT",
      "LONG-N~1.TXT", "TWODOT~1.FON", "\254ESK\355.FON"};
  EXPECT_EQ(FindNames(w.pc, "C:\\*.*", platform::dos::attr::kDirectory), expected);
}

TEST(DosNames, AliasNumbersPastNineShortenThePrefix) {
  std::vector<std::string> hostNames;
  for (int i = 10; i < 22; ++i) hostNames.push_back("long-name-font-" + std::to_string(i) + ".fon");
  std::vector<std::string> names = platform::dos::dosname::ShortNames(hostNames);
  EXPECT_EQ(names[0], "LONG-N~1.FON");
  EXPECT_EQ(names[8], "LONG-N~9.FON");
  EXPECT_EQ(names[9], "LONG-~10.FON");
  EXPECT_EQ(names[11], "LONG-~12.FON");
}

TEST(DosNames, AnAliasOpensTheFileItStandsFor) {
  TestWorld w;
  WriteHostFile(w.HostPath("long-name-font.fon"), "glyphs");
  int handle = w.pc.OpenFile("long-n~1.fon", FileMode::kReadOnly);
  EXPECT_EQ(w.pc.ReadFile(handle, 0, 6), "glyphs");
  EXPECT_EQ(w.pc.FileName(handle), "long-n~1.fon");
}

TEST(DosNames, AnAliasGivenOnceStaysWhenNamesAppearOrGoBesideIt) {
  TestWorld w;
  WriteHostFile(w.HostPath("long-name-font.fon"), "font");
  MakeFolder(w.HostPath("znakopis-fonts-b"));
  EXPECT_EQ(FindNames(w.pc, "*.*", 0x10), (std::vector<std::string>{"LONG-N~1.FON", "ZNAKOP~1"}));
  // Names that sort first would take the numbers of a fresh listing.
  WriteHostFile(w.HostPath("long-name-aaa.fon"), "aaa");
  MakeFolder(w.HostPath("znakopis-fonts-a"));
  EXPECT_EQ(FindNames(w.pc, "*.*", 0x10),
            (std::vector<std::string>{"LONG-N~2.FON", "LONG-N~1.FON", "ZNAKOP~2", "ZNAKOP~1"}));
  std::filesystem::remove(w.HostPath("long-name-aaa.fon"));
  WriteHostFile(w.HostPath("long-name-abc.fon"), "abc");
  EXPECT_EQ(FindNames(w.pc, "*.FON", 0),
            (std::vector<std::string>{"LONG-N~2.FON", "LONG-N~1.FON"}));
  int handle = w.pc.OpenFile("LONG-N~1.FON", FileMode::kReadOnly);
  EXPECT_EQ(w.pc.ReadFile(handle, 0, 4), "font");
  EXPECT_TRUE(w.pc.FileSystem().Resolve("C:\\ZNAKOP~1").exists);
  EXPECT_EQ(w.pc.FileSystem().Resolve("C:\\ZNAKOP~1").hostPath,
            w.HostPath("znakopis-fonts-b").string());
}

TEST(DosNames, HostNamesWithOneCp852FormKeepTheirOwnAliasesAfterAChange) {
  TestWorld w;
  // Neither name has a CP852 character: both come out as the same bytes.
  const std::string china = "\xE4\xB8\xAD\xE5\x9B\xBD.fon";
  const std::string japan = "\xE6\x97\xA5\xE6\x9C\xAC.fon";
  WriteHostFile(w.HostPath(china), "china");
  WriteHostFile(w.HostPath(japan), "japan");
  ASSERT_EQ(FindNames(w.pc, "*.FON", 0), (std::vector<std::string>{"~1.FON", "~2.FON"}));
  const struct {
    const char* change;
    std::function<void()> act;
  } changes[] = {
      {"a write into one of them", [&] { WriteHostFile(w.HostPath(japan), "JAPAN"); }},
      {"a new file beside them", [&] { WriteHostFile(w.HostPath("new.fon"), "new"); }},
      {"a file gone", [&] { std::filesystem::remove(w.HostPath("new.fon")); }},
  };
  for (const auto& c : changes) {
    SCOPED_TRACE(c.change);
    c.act();
    EXPECT_EQ(FindNames(w.pc, "~*.FON", 0), (std::vector<std::string>{"~1.FON", "~2.FON"}));
    EXPECT_EQ(w.pc.FileSystem().Resolve("~1.FON").hostPath, w.HostPath(china).string());
    EXPECT_EQ(w.pc.FileSystem().Resolve("~2.FON").hostPath, w.HostPath(japan).string());
  }
  int handle = w.pc.OpenFile("~1.FON", FileMode::kReadOnly);
  EXPECT_EQ(w.pc.ReadFile(handle, 0, 5), "china");
}

TEST(DosNames, NamesMatchWithoutRegardToCase) {
  TestWorld w;
  WriteHostFile(w.HostPath("Cesky.Fon"), "x");
  MakeFolder(w.HostPath("fonts"));
  WriteHostFile(w.HostPath("fonts/Old.fon"), "old");
  for (const char* name : {"CESKY.FON", "cesky.fon", "cEsKy.FoN"}) {
    auto resolved = w.pc.FileSystem().Resolve(name);
    EXPECT_TRUE(resolved.exists) << name;
    EXPECT_EQ(resolved.hostPath, w.HostPath("Cesky.Fon").string()) << name;
  }
  EXPECT_EQ(w.pc.FileSystem().Resolve("c:\\FONTS\\old.FON").hostPath,
            w.HostPath("fonts/Old.fon").string());
}

// --- wildcards and paths ------------------------------------------------------

struct PatternCase {
  const char* pattern;
  std::vector<std::string> expected;
};

TEST(DosNames, WildcardsMatchFieldByField) {
  TestWorld w;
  for (const char* name : {"A.FON", "AB.FON", "ABC.TXT", "README", "X.F"}) {
    WriteHostFile(w.HostPath(name), "x");
  }
  const PatternCase cases[] = {
      {"*.*", {"A.FON", "AB.FON", "ABC.TXT", "README", "X.F"}},
      {"*.FON", {"A.FON", "AB.FON"}},
      {"a*.fon", {"A.FON", "AB.FON"}},
      {"A?.FON", {"A.FON", "AB.FON"}},  // ? also matches the blank padding
      {"?.FON", {"A.FON"}},
      {"*", {"README"}},  // "*" fills the name field only
      {"*.F*", {"A.FON", "AB.FON", "X.F"}},
      {"A*B.FON", {"A.FON", "AB.FON"}},  // what follows * in its field is ignored
      {"ABC.TXTX", {"ABC.TXT"}},         // fields are cut as DOS cuts them
      {"README", {"README"}},
      {"*.XYZ", {"error 18"}},
      {"MISSING.FON", {"error 2"}},
      {"A*", {"error 18"}},
  };
  for (const PatternCase& c : cases) {
    EXPECT_EQ(FindNames(w.pc, c.pattern, 0), c.expected) << c.pattern;
  }
}

TEST(DosNames, PathsDotsAndDriveRoots) {
  TestWorld w;
  MakeFolder(w.HostPath("fonts/old"));
  WriteHostFile(w.HostPath("fonts/cesky.fon"), "x");
  WriteHostFile(w.HostPath("root.fon"), "x");
  const struct {
    const char* search;
    std::uint16_t mask;
    std::vector<std::string> expected;
  } cases[] = {
      {"C:\\FONTS\\*.*", 0x10, {".", "..", "CESKY.FON", "OLD"}},
      {"C:\\FONTS\\*.*", 0, {"CESKY.FON"}},
      {"C:\\*.*", 0x10, {"FONTS", "ROOT.FON"}},  // no dot entries at a root
      {"C:\\FONTS\\OLD\\..\\*.FON", 0, {"CESKY.FON"}},
      {"C:\\..\\..\\*.FON", 0, {"ROOT.FON"}},  // ".." stops at the drive's root
      {"FONTS\\..\\FONTS\\OLD\\..", 0x10, {".."}},
      {"C:FONTS/CESKY.FON", 0, {"CESKY.FON"}},
      {"\\\\FONTS\\\\CESKY.FON", 0, {"CESKY.FON"}},
      {"C:\\FONTS", 0, {"error 2"}},  // a directory needs the directory bit
      {"C:\\FONTS", 0x10, {"FONTS"}},
      {"C:\\NOSUCH\\*.*", 0x10, {"error 3"}},
      {"C:\\ROOT.FON\\*.*", 0x10, {"error 3"}},  // a file is no folder
      {"Q:\\*.*", 0x10, {"error 15"}},
      {"1:\\*.*", 0x10, {"error 15"}},
      {"C:\\FONTS\\", 0x10, {"error 2"}},
      {"C:\\*.*", platform::dos::attr::kVolume, {"error 18"}},
      {"C:\\nul", 0, {"NUL"}},
      {"C:\\FONTS\\OLD\\NUL.TXT", 0, {"NUL"}},
      {"C:\\NOSUCH\\NUL", 0, {"error 3"}},
  };
  for (const auto& c : cases) EXPECT_EQ(FindNames(w.pc, c.search, c.mask), c.expected) << c.search;
}

TEST(DosNames, PathsOfAnyLengthWork) {
  TestWorld w;
  std::string hostFolder;
  std::string dosPath = "C:";
  for (int i = 0; i < 12; ++i) {
    hostFolder += "/folder" + std::to_string(i);
    dosPath += "\\FOLDER" + std::to_string(i);
  }
  MakeFolder(w.folder.Path().string() + hostFolder);
  WriteHostFile(w.folder.Path().string() + hostFolder + "/deep.fon", "x");
  ASSERT_GT(dosPath.size(), 64u);
  EXPECT_EQ(FindNames(w.pc, dosPath + "\\*.FON", 0), std::vector<std::string>{"DEEP.FON"});
}

TEST(DosNames, ReadOnlyFilesAndFolders) {
  TestWorld w;
  WriteHostFile(w.HostPath("locked.fon"), "12345");
  WriteHostFile(w.HostPath("open.fon"), "x");
  MakeFolder(w.HostPath("dir"));
  std::filesystem::permissions(w.HostPath("locked.fon"), std::filesystem::perms::owner_read |
                                                             std::filesystem::perms::group_read |
                                                             std::filesystem::perms::others_read);
  std::vector<DosEntry> found;
  ASSERT_EQ(w.pc.FileSystem().Find("*.*", 0x10, found), 0);
  ASSERT_EQ(Names(found), (std::vector<std::string>{"DIR", "LOCKED.FON", "OPEN.FON"}));
  EXPECT_EQ(found[0].attribute, platform::dos::attr::kDirectory);
  EXPECT_EQ(found[1].attribute, platform::dos::attr::kReadOnly);
  EXPECT_EQ(found[1].size, 5u);
  EXPECT_EQ(found[2].attribute, 0);

  EXPECT_EQ(FatalReport([&] { w.pc.OpenFile("LOCKED.FON"); }), "LOCKED.FON: Permission denied");
  int handle = w.pc.OpenFile("LOCKED.FON", FileMode::kReadOnly);
  EXPECT_EQ(w.pc.ReadFile(handle, 1, 3), "234");
}

// Searches of a folder must see every host change made since the last one,
// by this program or by another, however quickly it follows.
TEST(DosNames, ChangesOnTheHostShowInTheNextSearch) {
  namespace fs = std::filesystem;
  const struct {
    const char* change;
    std::function<void(const fs::path&)> act;
    std::vector<std::string> expected;  // name:attribute:size of every entry
  } cases[] = {
      {"create",
       [](const fs::path& d) { WriteHostFile(d / "new.fon", "12"); },
       {"KEEP.FON:0:3", "NEW.FON:0:2", "SUB:16:0"}},
      {"delete", [](const fs::path& d) { fs::remove(d / "keep.fon"); }, {"SUB:16:0"}},
      {"rename",
       [](const fs::path& d) { fs::rename(d / "keep.fon", d / "moved.fon"); },
       {"MOVED.FON:0:3", "SUB:16:0"}},
      {"write",
       [](const fs::path& d) { WriteHostFile(d / "keep.fon", "123456"); },
       {"KEEP.FON:0:6", "SUB:16:0"}},
      {"chmod",
       [](const fs::path& d) { fs::permissions(d / "keep.fon", fs::perms::owner_read); },
       {"KEEP.FON:1:3", "SUB:16:0"}},
      {"replace the parent folder",  // no event reaches the folder itself
       [](const fs::path& d) {
         fs::rename(d.parent_path(), d.parent_path().string() + "-old");
         WriteHostFile(d / "other.fon", "1");
       },
       {"OTHER.FON:0:1"}},
  };
  for (const auto& c : cases) {
    TestWorld w;
    fs::path d = w.HostPath("a/fonts");
    WriteHostFile(d / "keep.fon", "abc");
    MakeFolder(d / "sub");
    std::vector<DosEntry> found;
    ASSERT_EQ(w.pc.FileSystem().Find("C:\\A\\FONTS\\*.*", 0x10, found), 0);
    c.act(d);
    w.pc.FileSystem().Find("C:\\A\\FONTS\\*.*", 0x10, found);
    std::vector<std::string> seen;
    for (const DosEntry& e : found) {
      if (e.name[0] == '.') continue;
      seen.push_back(e.name + ":" + std::to_string(e.attribute) + ":" + std::to_string(e.size));
    }
    EXPECT_EQ(seen, c.expected) << c.change;
  }
}

// --- drives and the current directory ---------------------------------------

TEST(DosDrives, CurrentDirectoryFollowsTheHostWorkingDirectory) {
  const struct {
    const char* below;
    const char* expected;
  } cases[] = {
      {"", ""},
      {"fonts/old", "FONTS\\OLD"},
      {"Fonts/a-long-folder-name", "FONTS\\A-LONG~1"},
      {".config/fonts", "CONFIG~1\\FONTS"},  // hidden folders still have a DOS form
  };
  for (const auto& c : cases) {
    WorldInFolder w(c.below);
    EXPECT_EQ(w.pc->FileSystem().CurrentDirectory(2), c.expected) << c.below;
  }
}

TEST(DosDrives, RelativeNamesStartInTheCurrentDirectory) {
  WorldInFolder w("fonts/old");
  WriteHostFile(w.folder.Path() / "fonts/old/here.fon", "x");
  WriteHostFile(w.folder.Path() / "fonts/up.fon", "x");
  EXPECT_EQ(FindNames(*w.pc, "*.FON", 0), std::vector<std::string>{"HERE.FON"});
  EXPECT_EQ(FindNames(*w.pc, "C:*.FON", 0), std::vector<std::string>{"HERE.FON"});
  EXPECT_EQ(FindNames(*w.pc, "..\\*.FON", 0), std::vector<std::string>{"UP.FON"});
  EXPECT_EQ(FindNames(*w.pc, "\\FONTS\\*.FON", 0), std::vector<std::string>{"UP.FON"});
}

TEST(DosDrives, WorkingDirectoryOutsideTheDriveStartsAtItsRoot) {
  TempFolder elsewhere;
  TempFolder root;
  std::string driveSettings = "C=" + root.Path().string();
  platform::display::HeadlessDisplay display;
  Pc pc(display, {.drives = driveSettings.c_str(), .hostCwd = elsewhere.Path().string()});
  EXPECT_EQ(pc.FileSystem().CurrentDirectory(2), "");
}

TEST(DosDrives, DriveSettingsAddDrivesAndIgnoreBadEntries) {
  TempFolder other;
  std::string o = other.Path().string();
  TestWorld w(",,X,=/tmp,1=" + o + ",E=relative/path,F=" + o + "/,GH=" + o + ", h = " + o);
  platform::dos::DosFileSystem& fs = w.pc.FileSystem();
  std::string present;
  for (int drive = 0; drive < 26; ++drive) {
    if (fs.DriveExists(drive)) present += static_cast<char>('A' + drive);
  }
  EXPECT_EQ(present, "CFH");
  EXPECT_FALSE(fs.DriveExists(0));  // no diskette drives unless configured
  EXPECT_EQ(w.pc.CmosDisketteTypes(), 0);
}

TEST(DosDrives, DefaultDriveCIsTheHostRoot) {
  // An 8.3 name of its own: the folder needs no alias, whose number could
  // change while other tests add and remove their folders beside it.
  TempFolder cwd("zkXXXXXX");
  platform::display::HeadlessDisplay display;
  Pc pc(display, {.drives = nullptr, .hostCwd = cwd.Path().string()});
  std::string expected;
  for (const auto& part : cwd.Path().relative_path()) {
    if (!expected.empty()) expected += '\\';
    expected += platform::dos::dosname::UpperCase(part.string());
  }
  auto current = pc.FileSystem().CurrentDirectory(2);
  ASSERT_TRUE(current);
  EXPECT_EQ(*current, expected);
  EXPECT_TRUE(pc.FileSystem().Resolve("C:\\" + *current).exists);
  EXPECT_FALSE(pc.FileSystem().DriveExists(3));
}

TEST(DosDrives, SecondDriveAndDiskettes) {
  TempFolder d;
  TempFolder diskette;
  WriteHostFile(d.Path() / "other.fon", "x");
  TestWorld w(",D=" + d.Path().string() +
              ",A=/nonexistent/znakopis-diskette,B=" + diskette.Path().string());
  platform::dos::DosFileSystem& fs = w.pc.FileSystem();
  EXPECT_EQ(FindNames(w.pc, "D:\\*.*", 0), std::vector<std::string>{"OTHER.FON"});
  EXPECT_EQ(FindNames(w.pc, "A:\\*.*", 0), std::vector<std::string>{"error 21"});
  EXPECT_EQ(fs.CurrentDirectory(3), "");
  EXPECT_EQ(fs.CurrentDirectory(0), "");  // known without a diskette, as DOS keeps it
  EXPECT_TRUE(fs.IsDisketteDrive(0));
  EXPECT_FALSE(fs.DriveReady(0));
  EXPECT_TRUE(fs.DriveReady(1));
  EXPECT_FALSE(fs.IsDisketteDrive(3));
  EXPECT_EQ(w.pc.CmosDisketteTypes(), 0x44);
  EXPECT_EQ(FatalReport([&] { w.pc.OpenFile("A:\\NEW.FON"); }), "A:\\NEW.FON: No medium found");
}

// --- int 21h and int 13h ----------------------------------------------------

struct Machine {
  explicit Machine(Pc& pc) : pc(pc) {}
  Pc& pc;

  RegisterBlock Call(std::uint8_t number, RegisterBlock r) {
    pc.Interrupt(number, r);
    return r;
  }
  void SetDta(const platform::machine::MemoryBlock& block) {
    Call(0x21, {.ax = 0x1A00, .dx = 0, .ds = block.Segment(), .es = 0xFFFF});
  }
  RegisterBlock FindFirst(const platform::machine::MemoryBlock& name, std::uint16_t cx) {
    return Call(0x21, {.ax = 0x4E00, .cx = cx, .ds = name.Segment(), .es = 0xFFFF});
  }
  RegisterBlock FindNext() { return Call(0x21, {.ax = 0x4F00, .ds = 0xFFFF, .es = 0xFFFF}); }
  platform::machine::MemoryBlock Text(const std::string& text) {
    platform::machine::MemoryBlock block = pc.Allocate(static_cast<std::uint32_t>(text.size()) + 1);
    pc.WriteBytes(block.Address(), text + '\0');
    return block;
  }
  std::string DtaName(const platform::machine::MemoryBlock& dta) {
    return pc.ReadString({dta.Segment(), 30});
  }
};

bool Carry(const RegisterBlock& r) {
  return (r.flags & platform::machine::kCarryFlag) != 0;
}

TEST(DosInterrupt, FindFirstFillsTheTransferAreaAsDosDoes) {
  TestWorld w;
  WriteHostFile(w.HostPath("cesky.fon"), std::string(4096, 'x'));
  std::tm when{};
  when.tm_year = 2023 - 1900;
  when.tm_mon = 4;
  when.tm_mday = 17;
  when.tm_hour = 13;
  when.tm_min = 45;
  when.tm_sec = 31;
  when.tm_isdst = -1;
  std::time_t stamp = std::mktime(&when);
  timespec times[2] = {{stamp, 0}, {stamp, 0}};
  ASSERT_EQ(utimensat(AT_FDCWD, w.HostPath("cesky.fon").c_str(), times, 0), 0);

  Machine m(w.pc);
  platform::machine::MemoryBlock dta = w.pc.Allocate(44);
  w.pc.WriteBytes(dta.Address(), std::string(44, '\xEE'));
  m.SetDta(dta);
  platform::machine::MemoryBlock name = m.Text("*.FON");
  RegisterBlock r = m.FindFirst(name, 0);
  EXPECT_EQ(r.ax, 0);
  EXPECT_FALSE(Carry(r));
  std::string bytes = w.pc.ReadBytes(dta.Address(), 44);
  EXPECT_EQ(bytes[21], 0);                                               // attribute
  EXPECT_EQ(w.pc.PeekWord(dta.Segment(), 22), 13 << 11 | 45 << 5 | 15);  // time
  EXPECT_EQ(w.pc.PeekWord(dta.Segment(), 24), 43 << 9 | 5 << 5 | 17);    // date
  EXPECT_EQ(w.pc.PeekWord(dta.Segment(), 26), 4096);                     // size, low word
  EXPECT_EQ(w.pc.PeekWord(dta.Segment(), 28), 0);
  EXPECT_EQ(bytes.substr(30, 10), std::string("CESKY.FON\0", 10));
  EXPECT_EQ(bytes.substr(40, 4), "\xEE\xEE\xEE\xEE");  // nothing written behind the zero
}

TEST(DosInterrupt, FindNextWalksTheMatchesThenReportsNoMoreFiles) {
  TestWorld w;
  for (const char* n : {"a.fon", "b.fon", "c.txt", "d.fon"}) WriteHostFile(w.HostPath(n), "x");
  Machine m(w.pc);
  platform::machine::MemoryBlock dta = w.pc.Allocate(44);
  m.SetDta(dta);
  platform::machine::MemoryBlock name = m.Text("*.FON");
  std::vector<std::string> seen;
  for (RegisterBlock r = m.FindFirst(name, 0); r.ax == 0; r = m.FindNext()) {
    seen.push_back(m.DtaName(dta));
  }
  EXPECT_EQ(seen, (std::vector<std::string>{"A.FON", "B.FON", "D.FON"}));
  for (int again = 0; again < 2; ++again) {
    RegisterBlock r = m.FindNext();
    EXPECT_EQ(r.ax, dos::kNoMoreFiles);
    EXPECT_TRUE(Carry(r));
  }
}

TEST(DosInterrupt, FailedFindFirstReportsItsErrorAndEndsTheSearch) {
  TestWorld w(",D=/nonexistent/znakopis-drive");
  WriteHostFile(w.HostPath("a.fon"), "x");
  const struct {
    const char* name;
    std::uint16_t error;
  } cases[] = {{"MISSING.FON", dos::kFileNotFound},
               {"*.XYZ", dos::kNoMoreFiles},
               {"C:\\NOSUCH\\*.*", dos::kPathNotFound},
               {"D:\\*.*", dos::kPathNotFound},
               {"Q:\\*.*", dos::kInvalidDrive}};
  Machine m(w.pc);
  platform::machine::MemoryBlock dta = w.pc.Allocate(44);
  m.SetDta(dta);
  for (const auto& c : cases) {
    // A search that was still going in this transfer area must not leak into the next one.
    platform::machine::MemoryBlock all = m.Text("*.*");
    ASSERT_EQ(m.FindFirst(all, 0).ax, 0);
    platform::machine::MemoryBlock name = m.Text(c.name);
    RegisterBlock r = m.FindFirst(name, 0x10);
    EXPECT_EQ(r.ax, c.error) << c.name;
    EXPECT_TRUE(Carry(r)) << c.name;
    EXPECT_EQ(m.FindNext().ax, dos::kNoMoreFiles) << c.name;
  }
}

TEST(DosInterrupt, SearchesInTwoTransferAreasGoOnIndependently) {
  TestWorld w;
  for (const char* n : {"a.fon", "b.fon", "x.txt", "y.txt"}) WriteHostFile(w.HostPath(n), "x");
  Machine m(w.pc);
  platform::machine::MemoryBlock first = w.pc.Allocate(44);
  platform::machine::MemoryBlock second = w.pc.Allocate(44);
  platform::machine::MemoryBlock fon = m.Text("*.FON");
  platform::machine::MemoryBlock txt = m.Text("*.TXT");
  m.SetDta(first);
  ASSERT_EQ(m.FindFirst(fon, 0).ax, 0);
  m.SetDta(second);
  ASSERT_EQ(m.FindFirst(txt, 0).ax, 0);
  m.SetDta(first);
  ASSERT_EQ(m.FindNext().ax, 0);
  EXPECT_EQ(m.DtaName(first), "B.FON");
  m.SetDta(second);
  ASSERT_EQ(m.FindNext().ax, 0);
  EXPECT_EQ(m.DtaName(second), "Y.TXT");
}

TEST(DosInterrupt, CurrentDriveAndDirectory) {
  WorldInFolder w("fonts/old", ",D=/tmp");
  Machine m(*w.pc);
  EXPECT_EQ(platform::machine::Low(m.Call(0x21, {.ax = 0x1900, .ds = 0xFFFF, .es = 0xFFFF}).ax), 2);

  platform::machine::MemoryBlock buffer = w.pc->Allocate(64);
  const struct {
    std::uint8_t dl;
    bool ok;
    const char* expected;
  } cases[] = {{0, true, "FONTS\\OLD"}, {3, true, "FONTS\\OLD"}, {4, true, ""},
               {1, false, ""},          {5, false, ""},          {0xF1, false, ""}};
  for (const auto& c : cases) {
    w.pc->WriteBytes(buffer.Address(), std::string(64, '\0'));
    RegisterBlock r =
        m.Call(0x21, {.ax = 0x4700, .dx = c.dl, .si = 0, .ds = buffer.Segment(), .es = 0xFFFF});
    EXPECT_EQ(Carry(r), !c.ok) << int(c.dl);
    if (!c.ok) {
      EXPECT_EQ(r.ax, dos::kInvalidDrive) << int(c.dl);
    }
    EXPECT_EQ(w.pc->ReadString(buffer.Address()), c.expected) << int(c.dl);
  }
}

TEST(DosInterrupt, TransferAreaCanBeReadBack) {
  TestWorld w;
  Machine m(w.pc);
  m.Call(0x21, {.ax = 0x1A00, .dx = 0x1234, .ds = 0x2345, .es = 0xFFFF});
  RegisterBlock r = m.Call(0x21, {.ax = 0x2F00, .ds = 0xFFFF, .es = 0xFFFF});
  EXPECT_EQ(r.es, 0x2345);
  EXPECT_EQ(r.bx, 0x1234);
}

TEST(DiskInterrupt, VerifyTellsWhetherADisketteIsIn) {
  TempFolder diskette;
  TestWorld w(",A=/nonexistent/znakopis-diskette,B=" + diskette.Path().string());
  Machine m(w.pc);
  const struct {
    std::uint8_t unit;
    std::uint8_t status;
  } cases[] = {{0, 0x80}, {1, 0x00}, {2, 0x80}, {0x80, 0x80}};
  for (const auto& c : cases) {
    RegisterBlock r =
        m.Call(0x13, {.ax = 0x0401, .cx = 0x0001, .dx = c.unit, .ds = 0xFFFF, .es = 0xFFFF});
    EXPECT_EQ(platform::machine::High(r.ax), c.status) << int(c.unit);
    EXPECT_EQ(Carry(r), c.status != 0) << int(c.unit);
  }
  std::filesystem::remove_all(diskette.Path());  // the diskette is taken out
  EXPECT_EQ(
      platform::machine::High(m.Call(0x13, {.ax = 0x0401, .dx = 1, .ds = 0xFFFF, .es = 0xFFFF}).ax),
      0x80);
}

// --- binary files -------------------------------------------------------------

TEST(BinaryFiles, MissingFileIsCreatedUnderItsDosName) {
  TestWorld w;
  MakeFolder(w.HostPath("fonts"));
  const struct {
    const char* dosName;
    const char* hostName;
  } cases[] = {
      {"NOVY.FON", "NOVY.FON"},
      {"novy2.fon", "novy2.fon"},
      {"C:\\FONTS\\NEW.FON", "fonts/NEW.FON"},
      {"LONGFILENAME.FONTS", "LONGFILE.FON"},  // cut to 8.3 as DOS does
      {"\x9F"
       "ESKY.FON",
       "\xC4\x8D"
       "ESKY.FON"},  // CP852 c caron becomes UTF-8
  };
  for (const auto& c : cases) {
    int handle = w.pc.OpenFile(c.dosName);
    EXPECT_EQ(w.pc.FileLength(handle), 0u) << c.dosName;
    w.pc.CloseFile(handle);
    EXPECT_TRUE(std::filesystem::exists(w.HostPath(c.hostName))) << c.dosName;
    EXPECT_TRUE(w.pc.FileSystem().Resolve(c.dosName).exists) << c.dosName;
  }
}

TEST(BinaryFiles, ReadWriteAndExtend) {
  TestWorld w;
  WriteHostFile(w.HostPath("font.fon"), "abcdef");
  int handle = w.pc.OpenFile("FONT.FON");
  EXPECT_EQ(w.pc.FileLength(handle), 6u);
  w.pc.WriteFile(handle, 2, "XY");
  w.pc.WriteFile(handle, 10, "end");  // past the end: the gap reads as zero bytes
  EXPECT_EQ(w.pc.FileLength(handle), 13u);
  EXPECT_EQ(w.pc.ReadFile(handle, 0, 13), std::string("abXYef\0\0\0\0end", 13));
  EXPECT_EQ(FatalReport([&] { w.pc.ReadFile(handle, 10, 4); }), "FONT.FON: Input past end of file");
  w.pc.CloseFile(handle);
  EXPECT_EQ(ReadHostFile(w.HostPath("font.fon")), std::string("abXYef\0\0\0\0end", 13));
}

TEST(BinaryFiles, FailuresNameTheFileAndTheReason) {
  TestWorld w;
  MakeFolder(w.HostPath("fonts"));
  const struct {
    const char* name;
    FileMode mode;
    const char* report;
  } cases[] = {
      {"MISSING.FON", FileMode::kReadOnly, "MISSING.FON: No such file or directory"},
      {"C:\\NOSUCH\\X.FON", FileMode::kReadWrite, "C:\\NOSUCH\\X.FON: No such file or directory"},
      {"Q:X.FON", FileMode::kReadWrite, "Q:X.FON: No such device"},
      {"A*.FON", FileMode::kReadWrite, "A*.FON: Invalid argument"},
      {"BAD NAME", FileMode::kReadWrite, "BAD NAME: Invalid argument"},
      {"FONTS", FileMode::kReadOnly, "FONTS: not a regular file"},
      {"C:\\", FileMode::kReadWrite, "C:\\: not a regular file"},
  };
  for (const auto& c : cases)
    EXPECT_EQ(FatalReport([&] { w.pc.OpenFile(c.name, c.mode); }), c.report);
  EXPECT_FALSE(std::filesystem::exists(w.HostPath("MISSING.FON")));

  int handle = w.pc.OpenFile("KEPT.FON");
  w.pc.CloseFile(handle);
  EXPECT_EQ(FatalReport([&] { w.pc.ReadFile(handle, 0, 1); }),
            "file handle " + std::to_string(handle) + ": Bad file descriptor");
}

// Names that lead to something other than a regular file: the host folder
// of a test world with one of each kind, and what that kind is.
struct SpecialEntry {
  const char* hostName;
  const char* what;
};
constexpr SpecialEntry kSpecialEntries[] = {
    {"dev.fon", "a symbolic link to a character device"},
    {"fifo.fon", "a FIFO"},
    {"sock.fon", "a socket"},
    {"dir.fon", "a directory"},
    {"gone.fon", "a symbolic link that leads nowhere"},
};

void MakeSpecialEntries(const TestWorld& w) {
  std::filesystem::create_symlink("/dev/null", w.HostPath("dev.fon"));
  ASSERT_EQ(mkfifo(w.HostPath("fifo.fon").c_str(), 0600), 0);
  int sock = socket(AF_UNIX, SOCK_STREAM, 0);
  sockaddr_un address{};
  address.sun_family = AF_UNIX;
  std::string path = w.HostPath("sock.fon").string();
  ASSERT_LT(path.size(), sizeof address.sun_path);
  std::copy(path.begin(), path.end(), address.sun_path);
  ASSERT_EQ(bind(sock, reinterpret_cast<sockaddr*>(&address), sizeof address), 0);
  close(sock);
  MakeFolder(w.HostPath("dir.fon"));
  std::filesystem::create_symlink(w.HostPath("nowhere/target.fon"), w.HostPath("gone.fon"));
}

TEST(BinaryFiles, OnlyRegularFilesOpenAndNothingIsWrittenIntoAnythingElse) {
  TestWorld w;
  MakeSpecialEntries(w);
  for (const SpecialEntry& entry : kSpecialEntries) {
    SCOPED_TRACE(entry.what);
    std::string dosName = dos::dosname::UpperCase(entry.hostName);
    dos::ResolvedName resolved = w.pc.FileSystem().Resolve(dosName);
    EXPECT_TRUE(resolved.exists);
    EXPECT_FALSE(resolved.regular);
    for (FileMode mode : {FileMode::kReadWrite, FileMode::kReadOnly}) {
      EXPECT_EQ(FatalReport([&] { w.pc.OpenFile(dosName, mode); }),
                dosName + ": not a regular file");
      EXPECT_EQ(FatalReport([&] { w.pc.RequireRegularFile(dosName); }),
                dosName + ": not a regular file");
    }
  }
  EXPECT_FALSE(std::filesystem::exists(w.HostPath("nowhere")));
  // None of them is listed, and none can be taken for a new file's name.
  EXPECT_EQ(FindNames(w.pc, "*.FON", 0), std::vector<std::string>{"error 18"});
  EXPECT_EQ(FindNames(w.pc, "*.*", platform::dos::attr::kDirectory),
            std::vector<std::string>{"DIR.FON"});
  // A missing name passes the check, to be created.
  w.pc.RequireRegularFile("NEW.FON");
  EXPECT_FALSE(std::filesystem::exists(w.HostPath("NEW.FON")));
}

TEST(BinaryFiles, ASymbolicLinkToARegularFileIsThatFile) {
  TestWorld w;
  WriteHostFile(w.HostPath("fonts/real.fon"), "abcdef");
  std::filesystem::create_symlink("fonts/real.fon", w.HostPath("link.fon"));
  EXPECT_EQ(FindNames(w.pc, "*.FON", 0), std::vector<std::string>{"LINK.FON"});
  EXPECT_TRUE(w.pc.FileSystem().Resolve("LINK.FON").regular);
  w.pc.RequireRegularFile("LINK.FON");
  int handle = w.pc.OpenFile("LINK.FON");
  EXPECT_EQ(w.pc.FileLength(handle), 6u);
  w.pc.WriteFile(handle, 2, "XY");
  w.pc.CloseFile(handle);
  EXPECT_EQ(ReadHostFile(w.HostPath("fonts/real.fon")), "abXYef");
  EXPECT_TRUE(std::filesystem::is_symlink(w.HostPath("link.fon")));
}

TEST(BinaryFiles, NulIsFoundInAnyFolderButIsNoFileToOpen) {
  TestWorld w;
  MakeFolder(w.HostPath("fonts"));
  for (const char* name : {"NUL", "C:\\FONTS\\nul.fon"}) {
    EXPECT_EQ(FindNames(w.pc, name, 0), std::vector<std::string>{"NUL"});
    EXPECT_EQ(FatalReport([&] { w.pc.OpenFile(name); }),
              std::string(name) + ": not a regular file");
  }
  EXPECT_EQ(FindNames(w.pc, "C:\\FONTS\\*.*", 0), std::vector<std::string>{"error 18"});
}

}  // namespace

namespace {

TEST(HostFiles, ReadOnlyFollowsTheWriteBitOfTheUsersClass) {
  // A file of user 1000 and group 50, tested as user 2000 of group 100.
  const struct {
    mode_t mode;
    uid_t owner;
    std::vector<gid_t> groups;  // the user's supplementary groups
    bool readOnly;
  } cases[] = {
      {0644, 2000, {}, false},    // the owner may write
      {0464, 2000, {}, true},     // the owner's bit counts, not the group's
      {0664, 1000, {}, true},     // neither owner nor in the group: the others' bit
      {0664, 1000, {50}, false},  // a member through a supplementary group
      {0646, 1000, {50}, true},   // a group member gets the group's bit, not the others'
      {0666, 1000, {7, 8}, false},
  };
  for (const auto& c : cases) {
    struct stat status {};
    status.st_mode = S_IFREG | c.mode;
    status.st_uid = c.owner;
    status.st_gid = 50;
    EXPECT_EQ(platform::dos::HostReadOnly(status, 2000, 100, c.groups), c.readOnly)
        << std::oct << c.mode << std::dec << " owner " << c.owner;
  }
}

}  // namespace
