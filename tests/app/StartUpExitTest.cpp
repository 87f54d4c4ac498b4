// The user's screen after the editor road, and names the file system refuses.
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <filesystem>
#include <string>
#include <vector>

#include "app/StartUp.h"
#include "platform/machine/Errors.h"
#include "tests/support/FatalReport.h"
#include "tests/support/Needs.h"
#include "tests/support/TestWorld.h"

namespace {

namespace key = platform::keys::key;
using testing_support::TestWorld;
using testing_support::WriteHostFile;

// Fills page 0 as the user's screen before the start: every cell its own
// character and colour, the cursor at (17, 33).
void DrawUsersScreen(TestWorld& w) {
  auto& console = w.pc.GetConsole();
  for (int row = 1; row <= 25; ++row) {
    console.SetColour(row % 16, row % 8);
    console.Locate(row, 1);
    std::string line;
    for (int column = 1; column <= 80; ++column)
      line += static_cast<char>('A' + (row * 7 + column) % 26);
    console.Write(line.substr(0, row == 25 ? 79 : 80));
  }
  console.Locate(17, 33);
}

std::vector<std::pair<int, int>> Page0(const TestWorld& w) {
  std::vector<std::pair<int, int>> cells;
  for (int row = 1; row <= 25; ++row)
    for (int column = 1; column <= 80; ++column)
      cells.emplace_back(w.pc.CellCharacter(0, row, column), w.Attr(0, row, column));
  return cells;
}

TEST(StartUpExit, EveryRoadOutOfTheEditorGivesBackTheUsersScreen) {
  struct Case {
    const char* what;
    const char* arguments;
    std::vector<platform::keys::BiosKey> keys;
    bool commonExit;  // page 1 is left blank in 7 on 0
  } cases[] = {
      {"Konec from the menu", "name", {key::kF10, key::Char('k')}, true},
      {"Esc and Ano", "name", {key::kSpace, key::kEsc, key::Char('a')}, true},
      {"creation declined", "missing", {key::kEsc}, false},
      {"font selection given up", "", {key::kEsc}, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    TestWorld w;
    WriteHostFile(w.HostPath("NAME.FON"), std::string(4096, '\0'));
    DrawUsersScreen(w);
    const auto before = Page0(w);
    const std::string streamed = w.display.Stream();
    for (auto k : c.keys) w.display.AddKey(k);
    EXPECT_EQ(app::RunProgram(w.pc, c.arguments), 0);
    EXPECT_EQ(Page0(w), before);
    EXPECT_EQ(w.pc.VisiblePage(), 0);
    EXPECT_EQ(w.pc.GetConsole().ActivePage(), 0);
    EXPECT_EQ(w.pc.CursorRow(0), 17);
    EXPECT_EQ(w.pc.CursorColumn(0), 33);
    EXPECT_EQ(w.display.Stream(), streamed);
    EXPECT_FALSE(std::filesystem::exists(w.HostPath("MISSING.FON")));
    if (c.commonExit) {
      for (int row = 1; row <= 25; ++row) {
        EXPECT_EQ(w.Text(1, row), std::string(80, ' ')) << row;
        EXPECT_EQ(w.Attr(1, row, 80), 0x07) << row;
      }
    }
  }
}

TEST(StartUpExit, AWildcardNameEndsWithAReportAndCreatesNothing) {
  struct Case {
    const char* arguments;
    std::vector<platform::keys::BiosKey> keys;
  } cases[] = {
      {"n* /i", {}},          // matches NAME.FON, then cannot be opened
      {"n?me", {}},           // the same on the editor road
      {"x*", {key::kEnter}},  // no match: "Ano" to the question
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.arguments);
    TestWorld w;
    WriteHostFile(w.HostPath("NAME.FON"), std::string(4096, '\x11'));
    for (auto k : c.keys) w.display.AddKey(k);
    EXPECT_THROW(app::RunProgram(w.pc, c.arguments), platform::machine::FatalError);
    int files = 0;
    for (const auto& entry : std::filesystem::directory_iterator(w.folder.Path())) {
      (void)entry;
      ++files;
    }
    EXPECT_EQ(files, 1);
  }
}

// A name that can be no font, because a folder or a device has it or its
// folder or drive is missing, ends with the report of it before any question.
TEST(StartUpExit, ANameThatCanBeNoFontEndsWithAReportBeforeAnyQuestion) {
  ZNAKOPIS_PLATFORM_NEEDS(!testing_support::kInBrowser, "the browser has no FIFOs or sockets");
  const struct {
    const char* what;
    const char* arguments;
    const char* report;
  } cases[] = {
      {"a link to a device", "dev", "DEV.FON: not a regular file"},
      {"a link to a device, install only", "dev /i", "DEV.FON: not a regular file"},
      {"a FIFO", "fifo", "FIFO.FON: not a regular file"},
      {"a FIFO, install only", "fifo /i", "FIFO.FON: not a regular file"},
      {"a folder", "folder", "FOLDER.FON: not a regular file"},
      {"a missing folder", "nosuch/muj", "NOSUCH/MUJ.FON: No such file or directory"},
      {"a missing folder, install only", "nosuch\\muj /i",
       "NOSUCH\\MUJ.FON: No such file or directory"},
      {"a file's name as a folder", "fifo.fon/muj", "FIFO.FON/MUJ.FON: No such file or directory"},
      {"a missing drive", "q:muj", "Q:MUJ.FON: No such device"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    TestWorld w;
    std::filesystem::create_symlink("/dev/zero", w.HostPath("dev.fon"));
    ASSERT_EQ(mkfifo(w.HostPath("FIFO.FON").c_str(), 0600), 0);
    std::filesystem::create_directory(w.HostPath("FOLDER.FON"));
    const std::string report =
        testing_support::FatalReport([&] { app::RunProgram(w.pc, c.arguments); });
    EXPECT_EQ(report, c.report);
    // No question was asked: the user's screen never gave way to page 1.
    EXPECT_EQ(w.pc.VisiblePage(), 0);
    EXPECT_TRUE(w.display.ScriptUsedUp());
    EXPECT_EQ(std::distance(std::filesystem::directory_iterator(w.folder.Path()),
                            std::filesystem::directory_iterator()),
              3);
  }
}

}  // namespace
