// The DOS kernel and the disk BIOS through the PC: the int 21h searches with
// their transfer area, the current drive and directory, the diskette verify
// of int 13h, and the binary files.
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

#include "platform/dos/HostFolder.h"
#include "platform/machine/Errors.h"
#include "platform/text/Cp852Case.h"
#include "tests/support/DosWorld.h"
#include "tests/support/FatalReport.h"
#include "tests/support/Needs.h"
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

// --- int 21h and int 13h ----------------------------------------------------

struct Machine {
  explicit Machine(Pc& pc) : pc(pc) {}
  // Held by reference, so the test world that owns the PC must outlive this struct.
  Pc& pc;

  // The block comes in by value and the interrupt changes that copy in place. A caller can thus
  // pass a braced list of registers and read the results from the returned block, while its own
  // block keeps its old contents.
  RegisterBlock Call(std::uint8_t number, RegisterBlock r) {
    pc.Interrupt(number, r);
    return r;
  }
  // Function 1Ah takes the address in DS:DX. The offset is 0 because the area starts at the
  // beginning of the block's segment.
  void SetDta(const platform::machine::MemoryBlock& block) {
    Call(0x21, {.ax = 0x1A00, .dx = 0, .ds = block.Segment(), .es = 0xFFFF});
  }
  // CX is the attribute mask of the search. The result goes to the transfer area set last, so
  // SetDta must run before this.
  RegisterBlock FindFirst(const platform::machine::MemoryBlock& name, std::uint16_t cx) {
    return Call(0x21, {.ax = 0x4E00, .cx = cx, .ds = name.Segment(), .es = 0xFFFF});
  }
  // Function 4Fh gets neither a name nor an address: it goes on with the search that belongs to
  // the current transfer area.
  RegisterBlock FindNext() { return Call(0x21, {.ax = 0x4F00, .ds = 0xFFFF, .es = 0xFFFF}); }
  // DOS wants names closed by a zero byte, hence the extra byte: "*.FON" takes 6. The caller must
  // hold the returned block for as long as its address is in use, since destroying it frees the
  // memory for the next allocation.
  platform::machine::MemoryBlock Text(const std::string& text) {
    platform::machine::MemoryBlock block = pc.Allocate(static_cast<std::uint32_t>(text.size()) + 1);
    pc.WriteBytes(block.Address(), text + '\0');
    return block;
  }
  // DOS puts the found name at offset 30 of the transfer area, closed by a zero byte.
  std::string DtaName(const platform::machine::MemoryBlock& dta) {
    return pc.ReadString({dta.Segment(), 30});
  }
};

bool Carry(const RegisterBlock& r) {
  return (r.flags & platform::machine::kCarryFlag) != 0;
}

TEST(DosInterrupt, FindFirstFillsTheTransferAreaAsDosDoes) {
  ZNAKOPIS_PLATFORM_NEEDS(!testing_support::kInBrowser,
                          "the browser has no setting of a file's times (utimensat)");
  TestWorld w;
  WriteHostFile(w.HostPath("cesky.fon"), std::string(4096, 'x'));
  std::tm when{};
  when.tm_year = 2023 - 1900;
  when.tm_mon = 4;
  when.tm_mday = 17;
  when.tm_hour = 13;
  when.tm_min = 45;
  when.tm_sec = 31;
  // With -1 mktime works out by itself whether summer time applies, so the local time stays
  // 13:45:31. The DOS stamp checked below is in local time too.
  when.tm_isdst = -1;
  std::time_t stamp = std::mktime(&when);
  // The first entry is the access time, the second the modification time, which is the one DOS
  // reports.
  timespec times[2] = {{stamp, 0}, {stamp, 0}};
  ASSERT_EQ(utimensat(AT_FDCWD, w.HostPath("cesky.fon").c_str(), times, 0), 0);

  Machine m(w.pc);
  platform::machine::MemoryBlock dta = w.pc.Allocate(44);
  // The filler shows later which bytes the search left alone; zeros could not be told from a
  // written end of the name.
  w.pc.WriteBytes(dta.Address(), std::string(44, '\xEE'));
  m.SetDta(dta);
  platform::machine::MemoryBlock name = m.Text("*.FON");
  RegisterBlock r = m.FindFirst(name, 0);
  EXPECT_EQ(r.ax, 0);
  EXPECT_FALSE(Carry(r));
  std::string bytes = w.pc.ReadBytes(dta.Address(), 44);
  EXPECT_EQ(bytes[21], 0);                                               // attribute
  // Hours, minutes and seconds share one word, with the seconds in steps of two: 31 / 2 gives 15,
  // so the odd second is lost.
  EXPECT_EQ(w.pc.PeekWord(dta.Segment(), 22), 13 << 11 | 45 << 5 | 15);  // time
  // Years count from 1980, so 2023 gives 43. The month counts from 1, so tm_mon 4 becomes 5.
  EXPECT_EQ(w.pc.PeekWord(dta.Segment(), 24), 43 << 9 | 5 << 5 | 17);    // date
  EXPECT_EQ(w.pc.PeekWord(dta.Segment(), 26), 4096);                     // size, low word
  EXPECT_EQ(w.pc.PeekWord(dta.Segment(), 28), 0);
  // The length of 10 is given so that the closing zero is compared as well; without it the literal
  // would end before that byte.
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
  // AX is 0 while a match was found. The name has to be taken in each round, because the next call
  // overwrites the same transfer area.
  for (RegisterBlock r = m.FindFirst(name, 0); r.ax == 0; r = m.FindNext()) {
    seen.push_back(m.DtaName(dta));
  }
  EXPECT_EQ(seen, (std::vector<std::string>{"A.FON", "B.FON", "D.FON"}));
  // Asking twice proves that a finished search stays finished and does not start over.
  for (int again = 0; again < 2; ++again) {
    RegisterBlock r = m.FindNext();
    EXPECT_EQ(r.ax, dos::kNoMoreFiles);
    EXPECT_TRUE(Carry(r));
  }
}

TEST(DosInterrupt, FailedFindFirstReportsItsErrorAndEndsTheSearch) {
  // D: is set up but its host folder does not exist, while Q: is not set up at all. The first must
  // read as a missing path, the second as an invalid drive.
  TestWorld w(",D=/nonexistent/znakopis-drive");
  WriteHostFile(w.HostPath("a.fon"), "x");
  // A plain name without a match gives "file not found", but a pattern without a match gives "no
  // more files".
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
  // The position belongs to the transfer area, not to the last search made: back in the first area
  // the next match is B.FON, although *.TXT was searched in between.
  ASSERT_EQ(m.FindNext().ax, 0);
  EXPECT_EQ(m.DtaName(first), "B.FON");
  m.SetDta(second);
  ASSERT_EQ(m.FindNext().ax, 0);
  EXPECT_EQ(m.DtaName(second), "Y.TXT");
}

TEST(DosInterrupt, CurrentDriveAndDirectory) {
  WorldInFolder w("fonts/old", ",D=/tmp");
  Machine m(*w.pc);
  // Function 19h counts drives from 0 for A:, so 2 is C:.
  EXPECT_EQ(platform::machine::Low(m.Call(0x21, {.ax = 0x1900, .ds = 0xFFFF, .es = 0xFFFF}).ax), 2);

  platform::machine::MemoryBlock buffer = w.pc->Allocate(64);
  // Function 47h counts differently from 19h: 0 is the current drive, 1 is A:, 3 is C: and 4 is
  // D:. The current directory of D: is its root, which gives an empty text, so only the carry flag
  // tells it from a drive that does not exist.
  const struct {
    std::uint8_t dl;
    bool ok;
    const char* expected;
  } cases[] = {{0, true, "FONTS\\OLD"}, {3, true, "FONTS\\OLD"}, {4, true, ""},
               {1, false, ""},          {5, false, ""},          {0xF1, false, ""}};
  for (const auto& c : cases) {
    // Clearing the buffer each time keeps the directory of an earlier case from being read as the
    // answer of this one.
    w.pc->WriteBytes(buffer.Address(), std::string(64, '\0'));
    RegisterBlock r =
        m.Call(0x21, {.ax = 0x4700, .dx = c.dl, .si = 0, .ds = buffer.Segment(), .es = 0xFFFF});
    EXPECT_EQ(Carry(r), !c.ok) << int(c.dl);
    if (!c.ok) {
      EXPECT_EQ(r.ax, dos::kInvalidDrive) << int(c.dl);
    }
    // The text has neither a drive letter nor a leading backslash.
    EXPECT_EQ(w.pc->ReadString(buffer.Address()), c.expected) << int(c.dl);
  }
}

TEST(DosInterrupt, TransferAreaCanBeReadBack) {
  TestWorld w;
  Machine m(w.pc);
  // The address is only stored here and no search follows, so it need not belong to an allocated
  // block. Offset and segment differ so that a swap of the two would show.
  m.Call(0x21, {.ax = 0x1A00, .dx = 0x1234, .ds = 0x2345, .es = 0xFFFF});
  RegisterBlock r = m.Call(0x21, {.ax = 0x2F00, .ds = 0xFFFF, .es = 0xFFFF});
  EXPECT_EQ(r.es, 0x2345);
  EXPECT_EQ(r.bx, 0x1234);
}

TEST(DiskInterrupt, VerifyTellsWhetherADisketteIsIn) {
  TempFolder diskette;
  TestWorld w(",A=/nonexistent/znakopis-diskette,B=" + diskette.Path().string());
  Machine m(w.pc);
  // Unit 0 is A:, whose folder is missing, and unit 1 is B:, whose folder exists. Unit 2 has no
  // drive and 80h is the first hard disk number; both answer like an empty drive.
  const struct {
    std::uint8_t unit;
    std::uint8_t status;
  } cases[] = {{0, 0x80}, {1, 0x00}, {2, 0x80}, {0x80, 0x80}};
  for (const auto& c : cases) {
    // AH = 04h is verify and AL = 1 asks for one sector. The status comes back in AH, with the
    // carry flag set when it is not 0.
    RegisterBlock r =
        m.Call(0x13, {.ax = 0x0401, .cx = 0x0001, .dx = c.unit, .ds = 0xFFFF, .es = 0xFFFF});
    EXPECT_EQ(platform::machine::High(r.ax), c.status) << int(c.unit);
    EXPECT_EQ(Carry(r), c.status != 0) << int(c.unit);
  }
  // The same PC goes on running, so this shows that the folder is looked up at each call and not
  // once at the start.
  std::filesystem::remove_all(diskette.Path());  // the diskette is taken out
  EXPECT_EQ(
      platform::machine::High(m.Call(0x13, {.ax = 0x0401, .dx = 1, .ds = 0xFFFF, .es = 0xFFFF}).ax),
      0x80);
}

// --- binary files -------------------------------------------------------------

TEST(BinaryFiles, MissingFileIsCreatedUnderItsDosName) {
  TestWorld w;
  MakeFolder(w.HostPath("fonts"));
  // The literals that begin with a CP852 byte are split because a hex escape takes every hex digit
  // that follows: "\xACESKY" would swallow the E.
  const struct {
    const char* dosName;
    const char* hostName;
  } cases[] = {
      {"NOVY.FON", "NOVY.FON"},
      {"novy2.fon", "NOVY2.FON"},  // in DOS's upper case
      {"C:\\FONTS\\NEW.FON", "fonts/NEW.FON"},
      {"LONGFILENAME.FONTS", "LONGFILE.FON"},  // cut to 8.3 as DOS does
      {"\xAC"
       "ESKY.FON",
       "\xC4\x8C"
       "ESKY.FON"},  // CP852 C caron becomes UTF-8
      {"\x9F"
       "tvrt.fon",
       "\xC4\x8C"
       "TVRT.FON"},  // c caron takes its capital as a..z do
  };
  for (const auto& c : cases) {
    // No mode is given, and in the default mode a missing file is created, empty.
    int handle = w.pc.OpenFile(c.dosName);
    EXPECT_EQ(w.pc.FileLength(handle), 0u) << c.dosName;
    w.pc.CloseFile(handle);
    EXPECT_TRUE(std::filesystem::exists(w.HostPath(c.hostName))) << c.dosName;
    // The DOS name as first given must lead back to the file, even where the host name was cut or
    // converted.
    EXPECT_TRUE(w.pc.FileSystem().Resolve(c.dosName).exists) << c.dosName;
  }
}

TEST(BinaryFiles, ReadWriteAndExtend) {
  TestWorld w;
  WriteHostFile(w.HostPath("font.fon"), "abcdef");
  int handle = w.pc.OpenFile("FONT.FON");
  EXPECT_EQ(w.pc.FileLength(handle), 6u);
  // Positions count from 0, so "XY" replaces "cd".
  w.pc.WriteFile(handle, 2, "XY");
  // The file is 6 bytes long, so bytes 6 to 9 become zeros and "end" fills 10 to 12, which makes
  // the length 13.
  w.pc.WriteFile(handle, 10, "end");  // past the end: the gap reads as zero bytes
  EXPECT_EQ(w.pc.FileLength(handle), 13u);
  EXPECT_EQ(w.pc.ReadFile(handle, 0, 13), std::string("abXYef\0\0\0\0end", 13));
  // Byte 13 would be needed, but the last one is 12. The read ends with a report and does not
  // return the three bytes that are there.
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
  // Opening for reading only must not create the file that was missing.
  EXPECT_FALSE(std::filesystem::exists(w.HostPath("MISSING.FON")));

  // The handle was valid until the close. The report names the number and not KEPT.FON.
  int handle = w.pc.OpenFile("KEPT.FON");
  w.pc.CloseFile(handle);
  EXPECT_EQ(FatalReport([&] { w.pc.ReadFile(handle, 0, 1); }),
            "file handle " + std::to_string(handle) + ": Bad file descriptor");
}

// Names that lead to something other than a regular file: the host folder
// of a test world with one of each kind, and what that kind is.
struct SpecialEntry {
  const char* hostName;
  // Shown in the trace when a check fails, to tell which kind it was.
  const char* what;
};
// The host names must match those that MakeSpecialEntries creates.
constexpr SpecialEntry kSpecialEntries[] = {
    {"dev.fon", "a symbolic link to a character device"},
    {"fifo.fon", "a FIFO"},
    {"sock.fon", "a socket"},
    {"dir.fon", "a directory"},
    {"gone.fon", "a symbolic link that leads nowhere"},
};

// The ASSERT macros return from the function they stand in, so it has to return void. A failure
// here ends this helper but not the test that called it.
void MakeSpecialEntries(const TestWorld& w) {
  std::filesystem::create_symlink("/dev/null", w.HostPath("dev.fon"));
  ASSERT_EQ(mkfifo(w.HostPath("fifo.fon").c_str(), 0600), 0);
  int sock = socket(AF_UNIX, SOCK_STREAM, 0);
  sockaddr_un address{};
  address.sun_family = AF_UNIX;
  std::string path = w.HostPath("sock.fon").string();
  // The path field of a Unix socket address is a short fixed array. Strictly less leaves room for
  // the closing zero, which the zeroed structure already holds.
  ASSERT_LT(path.size(), sizeof address.sun_path);
  std::copy(path.begin(), path.end(), address.sun_path);
  // Binding is what creates the socket's entry in the folder. The entry stays there after the
  // close.
  ASSERT_EQ(bind(sock, reinterpret_cast<sockaddr*>(&address), sizeof address), 0);
  close(sock);
  MakeFolder(w.HostPath("dir.fon"));
  // Neither the target nor its folder exists, so a write through this link would have to create
  // something, which the test can look for.
  std::filesystem::create_symlink(w.HostPath("nowhere/target.fon"), w.HostPath("gone.fon"));
}

TEST(BinaryFiles, OnlyRegularFilesOpenAndNothingIsWrittenIntoAnythingElse) {
  ZNAKOPIS_PLATFORM_NEEDS(!testing_support::kInBrowser, "the browser has no FIFOs or sockets");
  TestWorld w;
  MakeSpecialEntries(w);
  for (const SpecialEntry& entry : kSpecialEntries) {
    SCOPED_TRACE(entry.what);
    std::string dosName = platform::text::UpperCp852(entry.hostName);
    dos::ResolvedName resolved = w.pc.FileSystem().Resolve(dosName);
    // Even the link that leads nowhere counts as existing, so its name is not free for a new file.
    EXPECT_TRUE(resolved.exists);
    EXPECT_FALSE(resolved.regular);
    // Read-write mode would create a missing file, so it must refuse these names as well. The
    // refusal has to come before an ordinary open, since opening a FIFO for reading waits for a
    // writer.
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
  // The directory attribute adds the folder to the matches, but still none of the other special
  // entries.
  EXPECT_EQ(FindNames(w.pc, "*.*", platform::dos::attr::kDirectory),
            std::vector<std::string>{"DIR.FON"});
  // A missing name passes the check, to be created.
  w.pc.RequireRegularFile("NEW.FON");
  // The check only looks at the name; creating the file is left to the open.
  EXPECT_FALSE(std::filesystem::exists(w.HostPath("NEW.FON")));
}

TEST(BinaryFiles, ASymbolicLinkToARegularFileIsThatFile) {
  TestWorld w;
  WriteHostFile(w.HostPath("fonts/real.fon"), "abcdef");
  // A relative target is taken from the folder of the link itself, so this leads to fonts/real.fon
  // in the test world.
  std::filesystem::create_symlink("fonts/real.fon", w.HostPath("link.fon"));
  // The search gives the link's own name. REAL.FON is not in the list because it lies in the FONTS
  // folder.
  EXPECT_EQ(FindNames(w.pc, "*.FON", 0), std::vector<std::string>{"LINK.FON"});
  EXPECT_TRUE(w.pc.FileSystem().Resolve("LINK.FON").regular);
  w.pc.RequireRegularFile("LINK.FON");
  int handle = w.pc.OpenFile("LINK.FON");
  EXPECT_EQ(w.pc.FileLength(handle), 6u);
  w.pc.WriteFile(handle, 2, "XY");
  w.pc.CloseFile(handle);
  EXPECT_EQ(ReadHostFile(w.HostPath("fonts/real.fon")), "abXYef");
  // The write went through the link and did not replace it with a new file.
  EXPECT_TRUE(std::filesystem::is_symlink(w.HostPath("link.fon")));
}

TEST(BinaryFiles, NulIsFoundInAnyFolderButIsNoFileToOpen) {
  TestWorld w;
  MakeFolder(w.HostPath("fonts"));
  // As a device name NUL counts in every folder and with any extension, so nul.fon in FONTS is
  // found as plain NUL.
  for (const char* name : {"NUL", "C:\\FONTS\\nul.fon"}) {
    EXPECT_EQ(FindNames(w.pc, name, 0), std::vector<std::string>{"NUL"});
    EXPECT_EQ(FatalReport([&] { w.pc.OpenFile(name); }),
              std::string(name) + ": not a regular file");
  }
  // Only the name itself finds the device; a pattern that would match it does not list it.
  EXPECT_EQ(FindNames(w.pc, "C:\\FONTS\\*.*", 0), std::vector<std::string>{"error 18"});
}

}  // namespace
