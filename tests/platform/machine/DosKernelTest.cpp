// The DOS kernel on its own: a memory, the processor state and the kernel,
// with a temporary host folder as drive C:.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/file.h>
#include <unistd.h>

#include <array>
#include <cerrno>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "platform/machine/DosKernel.h"
#include "platform/machine/Errors.h"
#include "tests/support/FatalReport.h"
#include "tests/support/Needs.h"
#include "tests/support/TempFolder.h"

namespace {

using platform::machine::CpuState;
using platform::machine::DosKernel;
using platform::machine::FarPtr;
using platform::machine::Memory;
using platform::machine::RegisterBlock;
using testing_support::FatalReport;
using testing_support::ReadHostFile;
using testing_support::TempFolder;
using testing_support::WriteHostFile;
namespace dos = platform::dos;

constexpr std::uint16_t kSegment = 0x2000;  // where the tests put names and transfer areas

struct Kernel {
  TempFolder folder;
  std::string drives = "C=" + folder.Path().string();
  Memory memory;
  CpuState cpu;
  DosKernel dos{memory, cpu, drives.c_str(), folder.Path().string()};

  // int 21h with DS = ES = kSegment.
  RegisterBlock Call(RegisterBlock r) {
    cpu.ds = cpu.es = kSegment;
    dos.Interrupt(r);
    return r;
  }
  void SetTransferArea(std::uint16_t offset) { Call({.ax = 0x1A00, .dx = offset}); }
  // Find first of name (put at offset 0 of the segment), or find next, into the
  // current transfer area: the name found, or "error N".
  std::string Find(const std::string& name = "") {
    if (!name.empty()) memory.Write({kSegment, 0}, name + '\0');
    RegisterBlock r = Call({.ax = static_cast<std::uint16_t>(name.empty() ? 0x4F00 : 0x4E00)});
    if (r.flags & platform::machine::kCarryFlag) return "error " + std::to_string(r.ax);
    RegisterBlock where = Call({.ax = 0x2F00});
    return memory.ReadString({cpu.es, static_cast<std::uint16_t>(where.bx + 30)});
  }
};

std::size_t OpenDescriptors() {
  std::size_t count = 0;
  for ([[maybe_unused]] const auto& entry : std::filesystem::directory_iterator("/proc/self/fd")) {
    ++count;
  }
  return count;
}

}  // namespace

TEST(DosKernel, ServicesAnswerInAxAndCarry) {
  const struct {
    const char* name;
    RegisterBlock in;
    std::uint16_t ax;
    bool carry;
  } cases[] = {
      {"current drive", {.ax = 0x1900}, 0x1902, false},
      {"current directory of the current drive",
       {.ax = 0x4700, .dx = 0, .si = 0x100},
       0x0100,
       false},
      {"current directory of C:", {.ax = 0x4700, .dx = 3, .si = 0x100}, 0x0100, false},
      {"current directory of a drive that is not there", {.ax = 0x4700, .dx = 4}, 15, true},
      {"a function DOS has but this kernel does not", {.ax = 0x3D00}, 1, true},
  };
  for (const auto& c : cases) {
    Kernel k;
    std::filesystem::create_directories(k.folder.Path() / "fonts");
    k.memory.Write({kSegment, 0x100}, "garbage");
    RegisterBlock r = k.Call(c.in);
    EXPECT_EQ(r.ax, c.ax) << c.name;
    EXPECT_EQ((r.flags & platform::machine::kCarryFlag) != 0, c.carry) << c.name;
    if (c.in.ax == 0x4700 && !c.carry) {
      EXPECT_EQ(k.memory.ReadString({kSegment, 0x100}), "") << c.name << ": C: is at its root";
    }
  }
}

TEST(DosKernel, TheTransferAreaIsWhereDsDxSetItAndSearchesFillIt) {
  Kernel k;
  WriteHostFile(k.folder.Path() / "a.fon", "x");
  RegisterBlock before = k.Call({.ax = 0x2F00});
  EXPECT_EQ(k.cpu.es, 0);  // DOS starts with the area at 0000:0080
  EXPECT_EQ(before.bx, 0x80);
  k.SetTransferArea(0x300);
  RegisterBlock after = k.Call({.ax = 0x2F00});
  EXPECT_EQ(k.cpu.es, kSegment);
  EXPECT_EQ(after.bx, 0x300);
  EXPECT_EQ(k.Find("*.FON"), "A.FON");
  EXPECT_EQ(k.memory.ReadString({kSegment, 0x300 + 30}), "A.FON");
  EXPECT_EQ(k.memory.Byte(0x80 + 30), 0);  // the old area is left alone
}

TEST(DosKernel, AnAreaNoSearchWroteHasNothingToGoOnWith) {
  Kernel k;
  WriteHostFile(k.folder.Path() / "a.fon", "x");
  k.SetTransferArea(0x300);
  k.memory.Write({kSegment, 0x300}, std::string(43, '\xA5'));
  EXPECT_EQ(k.Find(), "error 18");
  k.memory.Write({kSegment, 0x300}, std::string(43, '\0'));
  EXPECT_EQ(k.Find(), "error 18");
}

TEST(DosKernel, OnlyTheSixteenNewestUnfinishedSearchesAreKept) {
  Kernel k;
  for (const char* name : {"a.fon", "b.fon"}) WriteHostFile(k.folder.Path() / name, "x");
  // Seventeen transfer areas, each with a search that found its first entry.
  for (int area = 0; area < 17; ++area) {
    k.SetTransferArea(static_cast<std::uint16_t>(0x400 + 64 * area));
    ASSERT_EQ(k.Find("*.FON"), "A.FON") << area;
  }
  k.SetTransferArea(0x400);
  EXPECT_EQ(k.Find(), "error 18") << "the oldest search was dropped";
  for (int area = 1; area < 17; ++area) {
    k.SetTransferArea(static_cast<std::uint16_t>(0x400 + 64 * area));
    EXPECT_EQ(k.Find(), "B.FON") << area;
    EXPECT_EQ(k.Find(), "error 18") << area;
  }
}

TEST(DosKernel, BinaryFilesGetTheirOwnHandlesAndTheKernelClosesWhatIsLeftOpen) {
  ZNAKOPIS_PLATFORM_NEEDS(!testing_support::kInBrowser,
                          "the browser has no list of its open descriptors (/proc/self/fd)");
  std::size_t before = OpenDescriptors();
  {
    Kernel k;
    WriteHostFile(k.folder.Path() / "one.fon", "1111");
    int one = k.dos.OpenFile("ONE.FON");
    int two = k.dos.OpenFile("TWO.FON");
    EXPECT_GE(one, 5);  // 0..4 are DOS's own handles
    EXPECT_NE(one, two);
    EXPECT_EQ(k.dos.FileName(two), "TWO.FON");
    k.dos.WriteFile(two, 2, "ab");
    EXPECT_EQ(k.dos.FileLength(two), 4u);
    EXPECT_EQ(k.dos.ReadFile(two, 0, 4), std::string("\0\0ab", 4));
    EXPECT_EQ(k.dos.ReadFile(one, 1, 2), "11");
    std::size_t open = OpenDescriptors();
    k.dos.CloseFile(one);
    EXPECT_EQ(OpenDescriptors(), open - 1);
    EXPECT_THROW(k.dos.ReadFile(one, 0, 1), platform::machine::FatalError);
  }
  EXPECT_EQ(OpenDescriptors(), before);
}

TEST(DosKernel, TheLockIsOnTheFileTheNameLeadsToOnceItIsTaken) {
  ZNAKOPIS_PLATFORM_NEEDS(!testing_support::kInBrowser,
                          "the browser has no advisory locks (flock)");
  // Another program gives the name to another file between the opening and
  // the lock, as the converter does when it renames its new font into place.
  namespace fs = std::filesystem;
  struct Case {
    const char* change;
    void (*giveNameAway)(const fs::path& name);
    std::string newBytes;  // what the name leads to after the lock is taken
  };
  const auto cases = std::to_array<Case>({
      {"renamed over",
       [](const fs::path& name) {
         WriteHostFile(name.string() + ".new", "NEW!");
         fs::rename(name.string() + ".new", name);
       },
       "NEW!"},
      {"removed", [](const fs::path& name) { fs::remove(name); }, ""},
  });
  for (const Case& c : cases) {
    Kernel k;
    const fs::path name = k.folder.Path() / "font.fon";
    WriteHostFile(name, "OLD!");
    int handle = k.dos.OpenFile("FONT.FON");
    c.giveNameAway(name);
    std::optional<int> lock = k.dos.LockFile(handle);
    ASSERT_TRUE(lock) << c.change;
    // What the handle reads and writes is what the name leads to now (a new
    // file where it was removed), and the lock keeps other editors from it.
    EXPECT_EQ(k.dos.FileLength(handle), c.newBytes.size()) << c.change;
    k.dos.WriteFile(handle, 0, "EDIT");
    const std::string named = k.dos.FileSystem().Resolve("FONT.FON").hostPath;
    EXPECT_EQ(ReadHostFile(named), "EDIT") << c.change;
    int other = open(named.c_str(), O_RDONLY | O_CLOEXEC);
    EXPECT_TRUE(flock(other, LOCK_EX | LOCK_NB) != 0 && errno == EWOULDBLOCK) << c.change;
    close(other);
  }
  // A name given to something that is no file ends as the opening would.
  Kernel k;
  const fs::path name = k.folder.Path() / "font.fon";
  WriteHostFile(name, "OLD!");
  int handle = k.dos.OpenFile("FONT.FON");
  fs::remove(name);
  fs::create_directory(name);
  EXPECT_EQ(FatalReport([&] { k.dos.LockFile(handle); }), "FONT.FON: not a regular file");
}
