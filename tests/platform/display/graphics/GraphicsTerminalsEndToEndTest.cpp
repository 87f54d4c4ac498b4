// The real program in graphics terminals under Xvfb, Debian's xterm speaking
// sixel (-ti vt340) and Debian's kitty: the full screen is the VGA picture,
// pixel for pixel the window's. A glyph is edited and installed through the
// menu in both, and the terminal's picture is compared with the program's own
// window showing the same screen. The terminals' answers choose the mode.
#include <gtest/gtest.h>

#include <cstdlib>
#include <optional>
#include <stdexcept>
#include <string>
#include <utility>
#include <vector>

#include "platform/display/ScreenRenderer.h"
#include "tests/support/TestWorld.h"
#include "tests/support/VgaPicture.h"
#include "tests/support/WaitFor.h"
#include "tests/support/XServer.h"

namespace {

using platform::display::kCellHeight;
using platform::display::kCellWidth;
using platform::display::kPictureHeight;
using platform::display::kPictureWidth;
using testing_support::ChildProcess;
using testing_support::Screenshot;
using testing_support::XServer;

constexpr int kColumns = platform::machine::kScreenColumns;
constexpr int kRows = platform::machine::kScreenRows;

// Sixel keeps colours in whole percent: AAh comes back as 171, 55h as 84.
bool SameColour(std::uint32_t a, std::uint32_t b) {
  for (int shift : {0, 8, 16}) {
    int difference = static_cast<int>((a >> shift) & 0xFF) - static_cast<int>((b >> shift) & 0xFF);
    if (std::abs(difference) > 2) return false;
  }
  return true;
}

// The 720x400 picture of a screenshot at (left, top).
Screenshot Crop(const Screenshot& shot, int left, int top) {
  Screenshot out{kPictureWidth, kPictureHeight, {}};
  for (int y = 0; y < kPictureHeight; ++y) {
    for (int x = 0; x < kPictureWidth; ++x) out.pixels.push_back(shot.At(left + x, top + y));
  }
  return out;
}

// The cells (row * 80 + column) in which two pictures differ.
std::vector<int> DifferingCells(const Screenshot& a, const Screenshot& b) {
  std::vector<int> cells;
  for (int row = 0; row < kRows; ++row) {
    for (int column = 0; column < kColumns; ++column) {
      bool same = true;
      for (int y = 0; y < kCellHeight && same; ++y) {
        for (int x = 0; x < kCellWidth && same; ++x) {
          int px = column * kCellWidth + x, py = row * kCellHeight + y;
          same = SameColour(a.At(px, py), b.At(px, py));
        }
      }
      if (!same) cells.push_back(row * kColumns + column);
    }
  }
  return cells;
}

// Where `picture` lies in `shot`: the offset at which every cell matches but
// at most `spare` (the blinking cursor's).
std::optional<std::pair<int, int>> Find(const Screenshot& shot, const Screenshot& picture,
                                        int spare) {
  for (int top = 0; top + kPictureHeight <= shot.height; ++top) {
    for (int left = 0; left + kPictureWidth <= shot.width; ++left) {
      // The menu bar's row first: it rules out nearly every offset at once.
      bool rowMatches = true;
      for (int x = 0; x < kPictureWidth && rowMatches; ++x) {
        rowMatches = SameColour(shot.At(left + x, top + 4), picture.At(x, 4));
      }
      if (!rowMatches) continue;
      if (static_cast<int>(DifferingCells(Crop(shot, left, top), picture).size()) <= spare) {
        return std::make_pair(left, top);
      }
    }
  }
  return std::nullopt;
}

// Keys that pick code 'o' (in "Kopie", "Konec", "Fontový soubor" and the
// strip), clear its glyph, set its top-left pixel and install the font with
// F10 and "Zaveď".
const std::vector<std::string> kEditKeys = {"F9", "o", "Return", "ctrl+r", "1"};
const std::vector<std::string> kInstallKeys = {"F10", "Z"};

// A graphics terminal, how to start it with a command after its options, and
// the pixel area the picture is centred in (its size and the picture's place).
struct TerminalCase {
  const char* name;
  std::vector<std::string> command;
  std::vector<std::pair<std::string, std::string>> env;
  const char* windowClass;
  int areaWidth;
  int areaHeight;
  int left;
  int top;
};

const TerminalCase kTerminals[] = {
    // 130x34 cells of 6x13; sixel keeps off the last row: 780x429.
    {"XtermSixel",
     {"xterm", "-ti", "vt340", "-geometry", "130x34+0+0", "-e"},
     {},
     "xterm",
     780,
     429,
     30,
     14},
    // 88x24 cells of 9x20: 792x480.
    {"Kitty",
     {"kitty", "--config", "NONE", "-o", "initial_window_width=800", "-o",
      "initial_window_height=480", "-o", "remember_window_size=no", "-o", "window_padding_width=0"},
     {{"LIBGL_ALWAYS_SOFTWARE", "1"}},
     "kitty",
     792,
     480,
     36,
     40},
};

class GraphicsTerminal : public testing::TestWithParam<TerminalCase> {
 protected:
  void SetUp() override {
    if (!XServer::Available()) GTEST_SKIP() << "Xvfb, xdotool or xwd missing";
    const std::string tool = GetParam().command.front();
    if (!testing_support::Installed(tool)) GTEST_SKIP() << tool << " missing";
  }
  // Starts the program on its own copy of the font in a folder of its own;
  // in a terminal only once Enter is typed there, as a user starts it in a
  // terminal that is up and waits (StartInTerminal).
  std::vector<std::string> Program(const testing_support::TempFolder& folder,
                                   bool afterEnter = false) {
    testing_support::WriteHostFile(folder.Path() / "T.FON", vga_picture::DistinctFont());
    // The shell stays after the program, so that the terminal shows what
    // the program left behind, longer than any slow run lasts; the session
    // ends it with its process group.
    return {"sh", "-c",
            std::string(afterEnter ? "read line; " : "") + "cd " +
                testing_support::Quoted(folder.Path().string()) + " && " +
                testing_support::Quoted(ZNAKOPIS_BINARY) + " T; sleep 3600"};
  }
  // Starts the terminal, waits until its window has settled (a terminal
  // still setting itself up answers questions late) and types Enter there,
  // which starts the program; gives the window.
  static std::optional<std::string> StartInTerminal(XServer& x, const TerminalCase& c,
                                                    std::vector<std::string> command) {
    std::vector<std::pair<std::string, std::string>> env = c.env;
    env.emplace_back("ZNAKOPIS_DISPLAY", "terminal");
    x.Start({.command = std::move(command), .environment = env});
    std::optional<std::string> terminal = x.FindWindow("class", c.windowClass);
    if (!terminal) return std::nullopt;
    x.Settled(*terminal);
    // A terminal may show a window of its class for a moment before the one
    // it keeps.
    terminal = x.FindWindow("class", c.windowClass);
    if (!terminal || !x.Focus(*terminal) || !x.Xdotool("key Return")) return std::nullopt;
    return terminal;
  }
  // Whether the window shows the picture somewhere; not when the window has
  // gone meanwhile.
  static bool Shows(const XServer& x, const std::string& window, const Screenshot& picture) {
    try {
      return Find(x.Shoot(window), picture, 1).has_value();
    } catch (const std::exception&) {
      return false;
    }
  }
};

TEST_P(GraphicsTerminal, ShowsTheWindowsPictureBeforeAndAfterAGlyphIsInstalled) {
  const TerminalCase& c = GetParam();
  XServer x;
  // The program's own window: the reference picture.
  testing_support::TempFolder windowFolder;
  ChildProcess& windowProgram =
      x.Start({.command = Program(windowFolder), .environment = {{"ZNAKOPIS_DISPLAY", "window"}}});
  std::optional<std::string> window = x.FindWindow("name", "^ZNAKOPIS$");
  ASSERT_TRUE(window) << "no window";
  Screenshot windowStart = x.Settled(*window);
  x.Keys(*window, kEditKeys);
  Screenshot windowEdited = x.Settled(*window);
  x.Keys(*window, kInstallKeys);
  Screenshot windowInstalled = x.Settled(*window);
  ASSERT_EQ(windowInstalled.width, kPictureWidth);
  ASSERT_EQ(windowInstalled.height, kPictureHeight);
  // Installing changed the places of 'o' (and the strip), at least four.
  ASSERT_GE(DifferingCells(windowEdited, windowInstalled).size(), 4u);
  windowProgram.Stop();

  // The same in the terminal.
  testing_support::TempFolder terminalFolder;
  std::vector<std::string> command = c.command;
  for (const std::string& word : Program(terminalFolder, true)) command.push_back(word);
  std::optional<std::string> terminal = StartInTerminal(x, c, command);
  ASSERT_TRUE(terminal) << "no terminal window";
  // Keys only once the first screen is there (nothing typed gets lost).
  if (!testing_support::WaitFor([&] { return Shows(x, *terminal, windowStart); })) {
    testing_support::WritePpm(x.Shoot(*terminal), testing::TempDir() + "terminal.ppm");
    FAIL() << "the terminal does not show the first screen (terminal.ppm in " << testing::TempDir()
           << ")";
  }
  x.Keys(*terminal, kEditKeys);
  Screenshot terminalEdited = x.Settled(*terminal);
  std::optional<std::pair<int, int>> at = Find(terminalEdited, windowEdited, 1);
  if (!at) {
    testing_support::WritePpm(windowEdited, testing::TempDir() + "window.ppm");
    testing_support::WritePpm(terminalEdited, testing::TempDir() + "terminal.ppm");
  }
  ASSERT_TRUE(at) << "the window's picture is nowhere in the terminal (window.ppm, terminal.ppm "
                  << "in " << testing::TempDir() << ")";
  x.Keys(*terminal, kInstallKeys);
  Screenshot terminalInstalled = Crop(x.Settled(*terminal), at->first, at->second);
  // Every cell as the window shows it, but for the cursor's blink.
  EXPECT_LE(DifferingCells(terminalInstalled, windowInstalled).size(), 1u);
  // Centred in the terminal's pixel area, with black around it.
  Screenshot whole = x.Shoot(*terminal);
  const int areaLeft = at->first - c.left, areaTop = at->second - c.top;
  for (int y = areaTop; y < areaTop + c.areaHeight; y += 3) {
    for (int x0 :
         {areaLeft, at->first - 1, at->first + kPictureWidth, areaLeft + c.areaWidth - 1}) {
      EXPECT_EQ(whole.At(x0, y), 0u) << x0 << "," << y;
    }
  }
  for (int x0 = areaLeft; x0 < areaLeft + c.areaWidth; x0 += 3) {
    for (int y :
         {areaTop, at->second - 1, at->second + kPictureHeight, areaTop + c.areaHeight - 1}) {
      EXPECT_EQ(whole.At(x0, y), 0u) << x0 << "," << y;
    }
  }

  // Ending the editor (Esc, "Ano") takes the picture away: nothing of the
  // frames' cyan is left on the terminal.
  x.Keys(*terminal, {"Escape", "a"});
  Screenshot after = x.Settled(*terminal);
  int left = 0;
  for (std::uint32_t pixel : after.pixels) {
    left += SameColour(pixel, 0x00AAAA) || SameColour(pixel, 0x55FFFF);
  }
  EXPECT_EQ(left, 0) << "pixels of the picture left behind";
}

INSTANTIATE_TEST_SUITE_P(Terminals, GraphicsTerminal, testing::ValuesIn(kTerminals),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
