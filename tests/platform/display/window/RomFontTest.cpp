// The real program in its window (SDL's dummy driver) with ZNAKOPIS_ROMFONT
// naming what is no raw font: the run ends before the editor starts with one
// line naming the variable and the file, and status 1, whatever is there — a
// device that never ends read at most one byte past a font, under a memory
// limit that reading it whole would exceed.
#include <gtest/gtest.h>
#include <pwd.h>
#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <string>
#include <vector>

#include "tests/support/ChildProcess.h"
#include "tests/support/TempFolder.h"

namespace {

using testing_support::ChildSettings;
using testing_support::Finished;
using testing_support::Quoted;

#if defined(__has_feature)
#if __has_feature(address_sanitizer)
#define ZNAKOPIS_TEST_ASAN 1
#endif
#endif
#if defined(__SANITIZE_ADDRESS__)
#define ZNAKOPIS_TEST_ASAN 1
#endif

// The address space the program may take: far more than it needs, far less
// than a device read whole. The sanitizer's shadow memory needs more than any
// limit, so a sanitized build runs without one.
std::string MemoryLimit() {
#ifdef ZNAKOPIS_TEST_ASAN
  return "";
#else
  return "ulimit -v 1000000; ";
#endif
}

// The command as a plain user: the superuser reads every file, so when the
// test runs as root the program runs as "nobody".
std::string AsPlainUser() {
  if (geteuid() != 0) return "";
  return "/usr/bin/setpriv --reuid=nobody --regid=nogroup --clear-groups ";
}

Finished RunWithRomFont(const std::filesystem::path& folder, const std::string& romFont,
                        bool plainUser = false) {
  std::string command =
      MemoryLimit() + "exec " + (plainUser ? AsPlainUser() : "") + Quoted(ZNAKOPIS_BINARY) + " T";
  return testing_support::RunToEnd({.command = {"sh", "-c", command},
                                    .folder = folder,
                                    .environment = {{"ZNAKOPIS_DISPLAY", "window"},
                                                    {"SDL_VIDEODRIVER", "dummy"},
                                                    {"SDL_AUDIODRIVER", "dummy"},
                                                    {"ZNAKOPIS_ROMFONT", romFont}}});
}

TEST(RomFontOfTheProgram, AnyWrongFileEndsTheStartWithOneLine) {
  testing_support::TempFolder folder;
  // Open to the plain user, as a home folder would be; the font is not.
  std::filesystem::permissions(folder.Path(), std::filesystem::perms::all);
  testing_support::WriteHostFile(folder.Path() / "T.FON", std::string(4096, 'A'));
  const std::filesystem::path secret = folder.Path() / "secret.fon";
  testing_support::WriteHostFile(secret, std::string(4096, 'S'));
  chmod(secret.c_str(), geteuid() == 0 ? 0600 : 0000);
  ASSERT_TRUE(geteuid() != 0 || getpwnam("nobody") != nullptr);

  struct Case {
    std::string romFont;
    bool plainUser;
    std::string says;
  };
  const Case cases[] = {
      {"/dev/zero", false, "holds more than 4096 bytes, not a raw font of 4096 bytes"},
      {folder.Path().string(), false, "is a directory, not a raw font of 4096 bytes"},
      {secret.string(), true, "cannot be opened: Permission denied"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.romFont);
    Finished run = RunWithRomFont(folder.Path(), c.romFont, c.plainUser);
    EXPECT_EQ(run.status, 1);
    EXPECT_EQ(run.err, "znakopis: ZNAKOPIS_ROMFONT: " + c.romFont + " " + c.says + "\n");
    EXPECT_EQ(testing_support::ReadHostFile(folder.Path() / "T.FON"), std::string(4096, 'A'));
  }
}

}  // namespace
