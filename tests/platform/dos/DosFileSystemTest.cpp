// The DOS view of the host file system: names and aliases, wildcards, paths,
// drives, and host files.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <unistd.h>

#include <algorithm>
#include <ctime>
#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "platform/dos/DosNames.h"
#include "platform/dos/HostFolder.h"
#include "platform/machine/Errors.h"
#include "platform/text/Cp852Case.h"
#include "tests/support/DosWorld.h"
#include "tests/support/FatalReport.h"
#include "tests/support/TestWorld.h"

namespace {

using platform::dos::DosEntry;
using platform::machine::FarPtr;
using platform::machine::FileMode;
using platform::machine::Pc;
using platform::machine::RegisterBlock;
using testing_support::FatalReport;
using testing_support::FindNames;
using testing_support::MakeFolder;
using testing_support::Names;
using testing_support::ReadHostFile;
using testing_support::TempFolder;
using testing_support::TestWorld;
using testing_support::WorldInFolder;
using testing_support::WriteHostFile;
namespace dos = platform::dos;

// --- names ----------------------------------------------------------------

TEST(DosNames, HostNamesShowAsUpperCaseShortNamesOrStableAliases) {
  TestWorld w;
  // The bytes \304\215 and \303\275 are the UTF-8 forms of č and ý, which CP852 has; their
  // capitals are the \254 and \355 of the expected list. The emoji has no CP852 character, so it
  // drops out and the name needs an alias. ".hidden" is written too but is not expected in the
  // listing, since the search mask carries just the directory bit.
  for (const char* name :
       {"cesky.fon", "Mixed.Fon", "long-name-font.fon", "long-name-fonts.fon", "A.FON", "a.fon",
        "two.dots.fon", "a b.txt", "long-n~1.txt", "long-name-text.txt", "\304\215esk\303\275.fon",
        ".hidden", "emoji\xF0\x9F\x98\x80.fon"}) {
    WriteHostFile(w.HostPath(name), "x");
  }
  // The blank cannot stand in a short name, so it is dropped before the alias is cut: FONTSDIR
  // becomes FONTSD~1.
  MakeFolder(w.HostPath("Fonts Dir"));
  // Sorted by host name: the upper-case A.FON claims its name before a.fon, and
  // a real 8.3 name keeps it even when an alias for an earlier name wants it.
  std::vector<std::string> expected = {
      "A.FON",        "FONTSD~1",     "MIXED.FON",      "AB~1.TXT",     "A~1.FON",
      "CESKY.FON",    "EMOJI~1.FON",  "LONG-N~1.FON",   "LONG-N~2.FON", "LONG-N~2.TXT",
      "LONG-N~1.TXT", "TWODOT~1.FON", "\254ESK\355.FON"};
  // The comparison includes the order. "long-name-text.txt" sorts before "long-n~1.txt" because
  // 'a' is smaller than '~', yet it gets LONG-N~2.TXT, as number 1 is the real name of the other
  // file.
  EXPECT_EQ(FindNames(w.pc, "C:\\*.*", platform::dos::attr::kDirectory), expected);
}

// The name field stays at eight characters, so each further digit of the number costs one letter
// of the prefix. Index k holds the alias with number k + 1: names[8] is LONG-N~9, names[9] is
// LONG-~10.
TEST(DosNames, AliasNumbersPastNineShortenThePrefix) {
  std::vector<std::string> hostNames;
  // Twelve names that differ only after the sixth character, so they all compete for the same
  // prefix and the numbering runs past 9.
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
  // The handle reports the name in the spelling it was opened with, neither turned to upper case
  // nor replaced by the long host name.
  EXPECT_EQ(w.pc.FileName(handle), "long-n~1.fon");
}

// NUL means the device with or without an extension, so both files need an alias although their
// names fit 8.3. Both can have number 1, since the extensions keep NUL~1 and NUL~1.FON apart.
TEST(DosNames, AHostFileNamedAsTheNullDeviceGetsAnAliasThatOpensIt) {
  TestWorld w;
  WriteHostFile(w.HostPath("NUL"), "file");
  WriteHostFile(w.HostPath("nul.fon"), "font");
  EXPECT_EQ(FindNames(w.pc, "C:\\*.*", 0), (std::vector<std::string>{"NUL~1", "NUL~1.FON"}));
  int handle = w.pc.OpenFile("NUL~1.FON", FileMode::kReadOnly);
  EXPECT_EQ(w.pc.ReadFile(handle, 0, 4), "font");
  // The device itself keeps its name.
  EXPECT_EQ(FindNames(w.pc, "C:\\NUL", 0), (std::vector<std::string>{"NUL"}));
}

TEST(DosNames, AnAliasGivenOnceStaysWhenNamesAppearOrGoBesideIt) {
  TestWorld w;
  WriteHostFile(w.HostPath("long-name-font.fon"), "font");
  MakeFolder(w.HostPath("znakopis-fonts-b"));
  // This first search hands out the aliases that the rest of the test expects to last. Without it
  // the later names would be numbered together with these.
  EXPECT_EQ(FindNames(w.pc, "*.*", 0x10), (std::vector<std::string>{"LONG-N~1.FON", "ZNAKOP~1"}));
  // Names that sort first would take the numbers of a fresh listing.
  WriteHostFile(w.HostPath("long-name-aaa.fon"), "aaa");
  MakeFolder(w.HostPath("znakopis-fonts-a"));
  // The order still follows the host names, which is why number 2 comes before number 1:
  // "long-name-aaa.fon" sorts first but came later, so it takes the next free number.
  EXPECT_EQ(FindNames(w.pc, "*.*", 0x10),
            (std::vector<std::string>{"LONG-N~2.FON", "LONG-N~1.FON", "ZNAKOP~2", "ZNAKOP~1"}));
  // The number of a file that is gone becomes free: "long-name-abc.fon" gets the 2 that
  // "long-name-aaa.fon" had, while the font that was there from the start keeps its 1.
  std::filesystem::remove(w.HostPath("long-name-aaa.fon"));
  WriteHostFile(w.HostPath("long-name-abc.fon"), "abc");
  EXPECT_EQ(FindNames(w.pc, "*.FON", 0),
            (std::vector<std::string>{"LONG-N~2.FON", "LONG-N~1.FON"}));
  int handle = w.pc.OpenFile("LONG-N~1.FON", FileMode::kReadOnly);
  EXPECT_EQ(w.pc.ReadFile(handle, 0, 4), "font");
  EXPECT_TRUE(w.pc.FileSystem().Resolve("C:\\ZNAKOP~1").exists);
  // The folder's alias must still lead to the "-b" folder, although "-a" now sorts before it.
  EXPECT_EQ(w.pc.FileSystem().Resolve("C:\\ZNAKOP~1").hostPath,
            w.HostPath("znakopis-fonts-b").string());
}

TEST(DosNames, HostNamesWithOneCp852FormKeepTheirOwnAliasesAfterAChange) {
  TestWorld w;
  // Neither name has a CP852 character: both come out as the same bytes.
  const std::string china = "\xE4\xB8\xAD\xE5\x9B\xBD.fon";
  // In UTF-8 the first name starts with E4 and this one with E6, so the first sorts earlier and
  // gets ~1.FON. A check by the CP852 form alone could not tell which of the two owns which alias.
  const std::string japan = "\xE6\x97\xA5\xE6\x9C\xAC.fon";
  WriteHostFile(w.HostPath(china), "china");
  WriteHostFile(w.HostPath(japan), "japan");
  ASSERT_EQ(FindNames(w.pc, "*.FON", 0), (std::vector<std::string>{"~1.FON", "~2.FON"}));
  // The changes build on one another in the same world, so their order matters: the last one
  // removes the file that the one before it created.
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
    // The pattern starts with "~" so that NEW.FON, present after the second change, stays out of
    // the result.
    EXPECT_EQ(FindNames(w.pc, "~*.FON", 0), (std::vector<std::string>{"~1.FON", "~2.FON"}));
    // The listing alone would look right even if the two aliases had changed places, so each one
    // is also followed to its host file.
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
    // The host path keeps the spelling found on disk, not the one asked for; the host tells upper
    // and lower case apart, so any other spelling would open nothing.
    EXPECT_EQ(resolved.hostPath, w.HostPath("Cesky.Fon").string()) << name;
  }
  // Case is ignored in each part of the path: the drive letter, the folder and the file name.
  EXPECT_EQ(w.pc.FileSystem().Resolve("c:\\FONTS\\old.FON").hostPath,
            w.HostPath("fonts/Old.fon").string());
}

// --- wildcards and paths ------------------------------------------------------

struct PatternCase {
  // Searched for with mask 0. The expected list holds either the names found or, when the search
  // fails, a single entry of the form "error N".
  const char* pattern;
  std::vector<std::string> expected;
};

TEST(DosNames, WildcardsMatchFieldByField) {
  TestWorld w;
  for (const char* name : {"A.FON", "AB.FON", "ABC.TXT", "README", "X.F"}) {
    WriteHostFile(w.HostPath(name), "x");
  }
  // Name and extension are matched separately, and a pattern without a dot asks for an empty
  // extension: "A*" therefore misses A.FON and ABC.TXT, while "*" finds README. When nothing
  // matches, a pattern with wildcards gives error 18 and a plain name error 2.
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
  // The error tells which part of the path failed: 15 for a drive that is not there, 3 for a
  // folder on the way that is missing or is a file, 2 for a plain last name that is not found.
  const struct {
    // The last part is the name to look for, not a step to follow. A closing ".." therefore finds
    // the entry ".." itself, and a closing backslash leaves an empty name that finds nothing. NUL
    // is found in any folder that exists, and shows without its extension.
    const char* search;
    // Attribute bits of the entries to include beside plain files; 0x10 adds the folders and the
    // dot entries.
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

// The name a path creates is the name DOS shows for it: CreatedPath gives it
// in CP852, and the file system creates the host file under the same name
// (in UTF-8), which CreatedPath's own result then finds. What no name can be
// made of stays as it was given.
TEST(DosNames, APathCreatesTheFileItsCreatedPathNames) {
  TestWorld w;
  MakeFolder(w.HostPath("fonts"));
  const struct {
    const char* path;  // CP852
    const char* created;
    const char* hostFile;  // UTF-8, below the test folder
  } cases[] = {
      {"novy.fon", "NOVY.FON", "NOVY.FON"},
      {"LONGFILENAME.FONTS", "LONGFILE.FON", "LONGFILE.FON"},
      {"\xA7lu\x9Cou\x9Fk\xEC.fon", "\xA6LU\x9BOU\xACK.FON", "ŽLUŤOUČK.FON"},
      {"c:fonts\\\x85.fon", "c:FONTS\\\xDE.FON", "fonts/Ů.FON"},
      {"C:/Fonts/../fonts/x.f", "C:/FONTS/../FONTS/X.F", "fonts/X.F"},
      {"\\\\fonts\\\\y", "\\\\FONTS\\\\Y", "fonts/Y"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.path);
    EXPECT_EQ(dos::dosname::CreatedPath(c.path), c.created);
    const dos::ResolvedName resolved = w.pc.FileSystem().Resolve(c.path);
    EXPECT_EQ(resolved.hostPath, w.HostPath(c.hostFile).string());
    EXPECT_FALSE(resolved.exists);
    w.pc.CloseFile(w.pc.OpenFile(c.path));
    EXPECT_TRUE(std::filesystem::exists(w.HostPath(c.hostFile)));
    EXPECT_EQ(w.pc.FileSystem().Resolve(c.created).hostPath, resolved.hostPath);
  }
  for (const char* kept : {"A*.FON", "/?.FON", "A.B.C", "..", "C:", "", "\xFF.FON"})
    EXPECT_EQ(dos::dosname::CreatedPath(kept), kept);
}

// A file brought in from elsewhere takes the name DOS makes of its name up
// to the first dot, with its new extension; one taken gives way to an alias
// of it, numbered past the names taken.
TEST(DosNames, AFileBroughtInTakesTheNameMadeOfItsOwnOrAnAliasOfIt) {
  const struct {
    const char* name;  // CP852
    std::vector<std::string> taken;
    std::optional<std::string> brought;
  } cases[] = {
      {"Lat2-Terminus16.psf.gz", {}, "LAT2-TER.FON"},
      {"my font.psf", {}, "MYFONT.FON"},
      {"\xA7lu\x9Cou\x9Fk\xEC k\x85\xE5.fon", {}, "\xA6LU\x9BOU\xACK.FON"},
      {"cp852.v2.bdf", {}, "CP852.FON"},
      {"abcdefghijkl", {}, "ABCDEFGH.FON"},
      {"a+b=c;d.hex", {}, "ABCD.FON"},
      {".psf", {}, std::nullopt},
      {"  ?*.fon", {}, std::nullopt},
      {"muj.fon", {"MUJ.FON"}, "MUJ~1.FON"},
      {"MUJ", {"MUJ.FON", "MUJ~1.FON"}, "MUJ~2.FON"},
      {"Lat2-Terminus16.psf.gz", {"LAT2-TER.FON"}, "LAT2-T~1.FON"},
      {"abcdefghijkl",
       {"ABCDEFGH.FON", "ABCDEF~1.FON", "ABCDEF~2.FON", "ABCDEF~3.FON", "ABCDEF~4.FON",
        "ABCDEF~5.FON", "ABCDEF~6.FON", "ABCDEF~7.FON", "ABCDEF~8.FON", "ABCDEF~9.FON"},
       "ABCDE~10.FON"},
      // Another font's name is no name of this one.
      {"muj.fon", {"MUJ~1.FON"}, "MUJ.FON"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    const auto taken = [&](const std::string& name) {
      return std::find(c.taken.begin(), c.taken.end(), name) != c.taken.end();
    };
    EXPECT_EQ(dos::dosname::BroughtInName(c.name, ".FON", taken), c.brought);
  }
  // When every name is taken, none is made up.
  EXPECT_EQ(dos::dosname::BroughtInName("muj", ".FON", [](const std::string&) { return true; }),
            std::nullopt);
}

TEST(DosNames, PathsOfAnyLengthWork) {
  TestWorld w;
  std::string hostFolder;
  std::string dosPath = "C:";
  for (int i = 0; i < 12; ++i) {
    // Even "folder11" has just eight characters, so no part needs an alias and the DOS path can be
    // built beside the host path by changing case alone.
    hostFolder += "/folder" + std::to_string(i);
    dosPath += "\\FOLDER" + std::to_string(i);
  }
  MakeFolder(w.folder.Path().string() + hostFolder);
  WriteHostFile(w.folder.Path().string() + hostFolder + "/deep.fon", "x");
  // The path has 2 + 10 * 8 + 2 * 9 = 100 characters. The check keeps the test meaningful: with
  // fewer or shorter folders it would no longer go past 64.
  ASSERT_GT(dosPath.size(), 64u);
  EXPECT_EQ(FindNames(w.pc, dosPath + "\\*.FON", 0), std::vector<std::string>{"DEEP.FON"});
}

TEST(DosNames, ReadOnlyFilesAndFolders) {
  TestWorld w;
  WriteHostFile(w.HostPath("locked.fon"), "12345");
  WriteHostFile(w.HostPath("open.fon"), "x");
  MakeFolder(w.HostPath("dir"));
  // Takes the write bit from owner, group and others alike, so the file counts as read-only
  // whichever class the user running the test falls into.
  std::filesystem::permissions(w.HostPath("locked.fon"), std::filesystem::perms::owner_read |
                                                             std::filesystem::perms::group_read |
                                                             std::filesystem::perms::others_read);
  std::vector<DosEntry> found;
  ASSERT_EQ(w.pc.FileSystem().Find("*.*", 0x10, found), 0);
  // Must hold before the entries are read by index below, since found[0] to found[2] rely on this
  // order and count.
  ASSERT_EQ(Names(found), (std::vector<std::string>{"DIR", "LOCKED.FON", "OPEN.FON"}));
  EXPECT_EQ(found[0].attribute, platform::dos::attr::kDirectory);
  EXPECT_EQ(found[1].attribute, platform::dos::attr::kReadOnly);
  EXPECT_EQ(found[1].size, 5u);
  EXPECT_EQ(found[2].attribute, 0);

  // Without a mode OpenFile asks for more than reading, so the missing write bit ends in a fatal
  // report that carries the DOS name as it was given. Opening for reading alone succeeds below.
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
    // Receives the host path of the folder being searched, a/fonts, which holds keep.fon with
    // three bytes and the folder sub before the change.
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
         // Moves "a" aside and builds a new a/fonts under the old name. A search that held on to
         // the earlier folder would still show KEEP.FON and SUB; the new one holds just OTHER.FON.
         fs::rename(d.parent_path(), d.parent_path().string() + "-old");
         WriteHostFile(d / "other.fon", "1");
       },
       {"OTHER.FON:0:1"}},
  };
  // Each change gets its own world, so that it starts from the same two entries and no earlier
  // change shows in its result.
  for (const auto& c : cases) {
    TestWorld w;
    fs::path d = w.HostPath("a/fonts");
    WriteHostFile(d / "keep.fon", "abc");
    MakeFolder(d / "sub");
    std::vector<DosEntry> found;
    // The search before the change gives the file system the chance to remember the old listing.
    // Without it the second search would read the folder for the first time and could not be out
    // of date.
    ASSERT_EQ(w.pc.FileSystem().Find("C:\\A\\FONTS\\*.*", 0x10, found), 0);
    c.act(d);
    w.pc.FileSystem().Find("C:\\A\\FONTS\\*.*", 0x10, found);
    std::vector<std::string> seen;
    for (const DosEntry& e : found) {
      // Leaves out "." and "..", which a search with the directory bit gives in a folder below the
      // root.
      if (e.name[0] == '.') continue;
      // For example "KEEP.FON:1:3" after the chmod, where 1 is the read-only bit, and "SUB:16:0"
      // for the folder, where 16 is the directory bit 0x10.
      seen.push_back(e.name + ":" + std::to_string(e.attribute) + ":" + std::to_string(e.size));
    }
    EXPECT_EQ(seen, c.expected) << c.change;
  }
}

// --- drives and the current directory ---------------------------------------

TEST(DosDrives, CurrentDirectoryFollowsTheHostWorkingDirectory) {
  const struct {
    // The host working directory, relative to the folder that serves as drive C.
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
    // Drives count from 0 for A, so 2 is C. The answer has neither drive letter nor leading
    // backslash and is empty at the root; long folder names appear as aliases.
    EXPECT_EQ(w.pc->FileSystem().CurrentDirectory(2), c.expected) << c.below;
  }
}

TEST(DosDrives, RelativeNamesStartInTheCurrentDirectory) {
  WorldInFolder w("fonts/old");
  WriteHostFile(w.folder.Path() / "fonts/old/here.fon", "x");
  WriteHostFile(w.folder.Path() / "fonts/up.fon", "x");
  EXPECT_EQ(FindNames(*w.pc, "*.FON", 0), std::vector<std::string>{"HERE.FON"});
  // A drive letter without a backslash after it still means the current directory of that drive,
  // here FONTS\OLD, and not its root.
  EXPECT_EQ(FindNames(*w.pc, "C:*.FON", 0), std::vector<std::string>{"HERE.FON"});
  EXPECT_EQ(FindNames(*w.pc, "..\\*.FON", 0), std::vector<std::string>{"UP.FON"});
  // The leading backslash starts at the root of the drive, so the current directory plays no part.
  EXPECT_EQ(FindNames(*w.pc, "\\FONTS\\*.FON", 0), std::vector<std::string>{"UP.FON"});
}

TEST(DosDrives, WorkingDirectoryOutsideTheDriveStartsAtItsRoot) {
  TempFolder elsewhere;
  TempFolder root;
  // C covers just this folder. The working directory lies in another one and has no DOS path on
  // the drive, so the current directory falls back to the root, written as an empty string.
  std::string driveSettings = "C=" + root.Path().string();
  platform::display::HeadlessDisplay display;
  Pc pc(display, {.drives = driveSettings.c_str(), .hostCwd = elsewhere.Path().string()});
  EXPECT_EQ(pc.FileSystem().CurrentDirectory(2), "");
}

TEST(DosDrives, DriveSettingsAddDrivesAndIgnoreBadEntries) {
  TempFolder other;
  std::string o = other.Path().string();
  // The accepted entries are F, whose closing slash does no harm, and h, in lower case with blanks
  // around the sign. Ignored are the empty entries, X without a path, a path without a letter, a
  // digit, a relative path and the two letters GH. C is the test world's own drive.
  TestWorld w(",,X,=/tmp,1=" + o + ",E=relative/path,F=" + o + "/,GH=" + o + ", h = " + o);
  platform::dos::DosFileSystem& fs = w.pc.FileSystem();
  std::string present;
  // Collecting the letters of all 26 drives lets one comparison catch both a missing drive and one
  // that should not be there.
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
    expected += platform::text::UpperCp852(part.string());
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
  // A is configured with a folder that does not exist, which stands for a drive without a
  // diskette. The drive is there but not ready, so a search gives error 21 and not the 15 of an
  // unknown drive.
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
  // A counts here although it holds no diskette: the value depends on which drives are configured,
  // not on whether they are ready. With neither configured it is 0.
  EXPECT_EQ(w.pc.CmosDisketteTypes(), 0x44);
  EXPECT_EQ(FatalReport([&] { w.pc.OpenFile("A:\\NEW.FON"); }), "A:\\NEW.FON: No medium found");
}

// A host name as a Linux user types it becomes the DOS name of that very
// file: exact host names before ones that differ only in case, aliases for
// names that are no 8.3 names, the drive that holds an absolute name.
TEST(HostNames, AHostFileGetsTheDosNameThatLeadsToIt) {
  TempFolder d;
  WriteHostFile(d.Path() / "Second Drive.fon", "d");
  TestWorld w(",D=" + d.Path().string());
  for (const char* name : {"A.FON", "a.fon", "long name.fon", "sub dir/x.fon", "sub dir/X.FON"})
    WriteHostFile(w.HostPath(name), name);
  // The target is relative to the link's own folder, so it is the a.fon beside it. The link is
  // expected under its own name, LINK.FON, not under the alias of its target.
  std::filesystem::create_symlink("a.fon", w.HostPath("link.fon"));
  const std::string root = w.folder.Path().string();
  const struct {
    // Apart from the drive's folder, which becomes the drive letter, the shape of the typed path
    // stays: doubled slashes, "." and ".." are carried over and just the names are translated. The
    // case must be exact, so "A.fon" finds nothing although A.FON and a.fon both exist.
    std::string typed;
    std::optional<std::string> dosName;
  } cases[] = {
      {root + "/A.FON", "C:/A.FON"},
      {root + "/a.fon", "C:/A~1.FON"},
      {root + "/long name.fon", "C:/LONGNA~1.FON"},
      {root + "/sub dir/x.fon", "C:/SUBDIR~1/X~1.FON"},
      {root + "/sub dir/X.FON", "C:/SUBDIR~1/X.FON"},
      {root + "//sub dir/./x.fon", "C://SUBDIR~1/./X~1.FON"},
      {root + "/sub dir/../a.fon", "C:/SUBDIR~1/../A~1.FON"},
      {root + "/link.fon", "C:/LINK.FON"},
      {d.Path().string() + "/Second Drive.fon", "D:/SECOND~1.FON"},
      // No file, no regular file, or outside every drive: no DOS name.
      {root + "/missing.fon", std::nullopt},
      {root + "/A.fon", std::nullopt},
      {root + "/sub dir", std::nullopt},
      {"/etc/passwd", std::nullopt},
      {"", std::nullopt},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.typed);
    const std::optional<std::string> dosName = w.pc.FileSystem().DosNameOf(c.typed);
    EXPECT_EQ(dosName, c.dosName);
    if (dosName) {
      const platform::dos::ResolvedName resolved = w.pc.FileSystem().Resolve(*dosName);
      // Compares the files themselves and not the paths as text, because the typed name may
      // contain "..", a doubled slash or a link.
      EXPECT_TRUE(std::filesystem::equivalent(resolved.hostPath, c.typed));
    }
  }
}

TEST(HostFiles, ReadOnlyFollowsTheWriteBitOfTheUsersClass) {
  // A file of user 1000 and group 50, tested as user 2000 of group 100.
  const struct {
    // Just one digit decides, the first class that fits in the order owner, group, others. With
    // 0464 and owner 2000 it is the 4, so the file is read-only although the group's 6 would allow
    // writing.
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
    // The status is filled in by hand instead of read from a file, so the owners and groups need
    // not exist and the test needs no rights to change them.
    struct stat status {};
    status.st_mode = S_IFREG | c.mode;
    status.st_uid = c.owner;
    status.st_gid = 50;
    // The user's main group, 100, is never the file's group 50, so the group digit counts only
    // where the supplementary groups contain 50. In the last case 7 and 8 do not match, and the
    // others' 6 allows writing.
    EXPECT_EQ(platform::dos::HostReadOnly(status, 2000, 100, c.groups), c.readOnly)
        << std::oct << c.mode << std::dec << " owner " << c.owner;
  }
}

}  // namespace
