// The real program in graphics terminals under Xvfb, Debian's xterm speaking
// sixel (-ti vt340, at scale 1 and, with its default largest image, at scale
// 2), Debian's mlterm (sixel, replacing the cells an image touches) and
// Debian's kitty, also over a slow line: the full screen is the VGA picture, pixel for pixel the
// window's. A glyph is edited and installed through the menu in each, and the
// terminal's picture is compared with the program's own window showing the
// same screen, cell by cell. The terminals' answers choose the mode. One X
// server and one set of the window's pictures serve every terminal.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <memory>
#include <optional>
#include <stdexcept>
#include <string>
#include <utility>
#include <vector>

#include "platform/display/ScreenRenderer.h"
#include "tests/support/Needs.h"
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

// The 720x400 picture of a screenshot at (left, top), enlarged `scale` times
// there: one pixel of each square.
Screenshot Crop(const Screenshot& shot, int left, int top, int scale) {
  Screenshot out{kPictureWidth, kPictureHeight, {}};
  for (int y = 0; y < kPictureHeight; ++y) {
    for (int x = 0; x < kPictureWidth; ++x) {
      out.pixels.push_back(shot.At(left + x * scale, top + y * scale));
    }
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

// Where `picture`, enlarged `scale` times, lies in `shot`: the offset at
// which every cell matches but at most `spare` (the blinking cursor's).
std::optional<std::pair<int, int>> Find(const Screenshot& shot, const Screenshot& picture,
                                        int spare, int scale) {
  for (int top = 0; top + kPictureHeight * scale <= shot.height; ++top) {
    for (int left = 0; left + kPictureWidth * scale <= shot.width; ++left) {
      // The menu bar's row first: it rules out nearly every offset at once.
      bool rowMatches = true;
      for (int x = 0; x < kPictureWidth && rowMatches; ++x) {
        rowMatches = SameColour(shot.At(left + x * scale, top + 4 * scale), picture.At(x, 4));
      }
      if (!rowMatches) continue;
      if (static_cast<int>(DifferingCells(Crop(shot, left, top, scale), picture).size()) <= spare) {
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
  int scale = 1;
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
    // The same kitty over a slow line: every byte between the terminal and
    // the program 300 ms late each way, so the answers come 600 ms after the
    // questions, long after the first screen.
    {"KittyOverASlowLine",
     {"kitty", "--config", "NONE", "-o", "initial_window_width=800", "-o",
      "initial_window_height=480", "-o", "remember_window_size=no", "-o", "window_padding_width=0",
      ZNAKOPIS_DELAY_RELAY, "300"},
     {{"LIBGL_ALWAYS_SOFTWARE", "1"}},
     "kitty",
     792,
     480,
     36,
     40},
    // 100x32 cells of 10x19; sixel keeps off the last row: 1000x589. mlterm
    // replaces every cell an image touches.
    {"MltermSixel", {"mlterm", "-g", "100x32+0+0", "-e"}, {}, "mlterm", 1000, 589, 140, 94},
    // 250x65 cells of 6x13; sixel keeps off the last row: 1500x832, the
    // picture twice its size in pieces within xterm's default 1000x1000.
    {"XtermSixelScaleTwo",
     {"xterm", "-ti", "vt340", "-geometry", "250x65+0+0", "-e"},
     {},
     "xterm",
     1500,
     832,
     30,
     16,
     2},
};

// Stops the terminal started (if any) when the test ends.
struct StopAtEnd {
  ChildProcess*& process;
  ~StopAtEnd() {
    if (process) process->Stop();
  }
};

// Enough of the frames' cyan on show: the editor's screen is up.
bool ShowsTheEditor(const Screenshot& shot) {
  return std::count_if(shot.pixels.begin(), shot.pixels.end(),
                       [](std::uint32_t pixel) { return SameColour(pixel, 0x00AAAA); }) > 2000;
}

// The program's own window before, during and after the edit: the pictures
// every terminal must show.
struct WindowPictures {
  Screenshot start;
  Screenshot edited;
  Screenshot installed;
};

class GraphicsTerminal : public testing::TestWithParam<TerminalCase> {
 public:
  // One X server for every terminal, large enough for the picture at twice
  // its size; the window's pictures are taken once, when the first terminal
  // asks for them.
  static void SetUpTestSuite() {
    if (XServer::Available()) server_ = std::make_unique<XServer>(1920, 1080);
  }
  static void TearDownTestSuite() {
    pictures_.reset();
    server_.reset();
  }

 protected:
  void SetUp() override {
    ZNAKOPIS_NEEDS(server_, "Xvfb, xdotool or xwd (packages xvfb, xdotool, x11-apps) missing");
    const std::string tool = GetParam().command.front();
    ZNAKOPIS_NEEDS(testing_support::Installed(tool), tool + " is not installed");
  }
  static std::unique_ptr<XServer> server_;
  static std::optional<WindowPictures> pictures_;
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
  // which starts the program; gives the window. The terminal goes when the
  // test ends (`started`), leaving the shared server to the next one.
  static std::optional<std::string> StartInTerminal(XServer& x, const TerminalCase& c,
                                                    std::vector<std::string> command,
                                                    ChildProcess*& started) {
    std::vector<std::pair<std::string, std::string>> env = c.env;
    env.emplace_back("ZNAKOPIS_DISPLAY", "terminal");
    started = &x.Start({.command = std::move(command), .environment = env});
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
  static bool Shows(const XServer& x, const std::string& window, const Screenshot& picture,
                    int scale) {
    try {
      return Find(x.Shoot(window), picture, 1, scale).has_value();
    } catch (const std::exception&) {
      return false;
    }
  }
};

std::unique_ptr<XServer> GraphicsTerminal::server_;
std::optional<WindowPictures> GraphicsTerminal::pictures_;

TEST_P(GraphicsTerminal, ShowsTheWindowsPictureBeforeAndAfterAGlyphIsInstalled) {
  const TerminalCase& c = GetParam();
  XServer& x = *server_;
  if (!pictures_) {
    // The program's own window: the reference pictures.
    testing_support::TempFolder windowFolder;
    ChildProcess& windowProgram = x.Start(
        {.command = Program(windowFolder), .environment = {{"ZNAKOPIS_DISPLAY", "window"}}});
    std::optional<std::string> window = x.FindWindow("name", "^ZNAKOPIS$");
    ASSERT_TRUE(window) << "no window";
    // The window enlarges itself on a large screen: its picture at its own
    // size.
    auto shot = [&] {
      Screenshot settled = x.Settled(*window);
      return Crop(settled, 0, 0, std::max(1, settled.width / kPictureWidth));
    };
    WindowPictures taken;
    taken.start = shot();
    x.Keys(*window, kEditKeys);
    taken.edited = shot();
    x.Keys(*window, kInstallKeys);
    taken.installed = shot();
    windowProgram.Stop();
    // Installing changed the places of 'o' (and the strip), at least four.
    ASSERT_GE(DifferingCells(taken.edited, taken.installed).size(), 4u);
    pictures_ = std::move(taken);
  }
  const Screenshot& windowStart = pictures_->start;
  const Screenshot& windowEdited = pictures_->edited;
  const Screenshot& windowInstalled = pictures_->installed;
  const int scale = c.scale;

  // The same in the terminal.
  testing_support::TempFolder terminalFolder;
  std::vector<std::string> command = c.command;
  for (const std::string& word : Program(terminalFolder, true)) command.push_back(word);
  ChildProcess* started = nullptr;
  StopAtEnd stopAtEnd{started};
  std::optional<std::string> terminal = StartInTerminal(x, c, command, started);
  ASSERT_TRUE(terminal) << "no terminal window";
  // Keys only once the first screen is there (nothing typed gets lost).
  if (!testing_support::WaitFor([&] { return Shows(x, *terminal, windowStart, scale); })) {
    testing_support::WritePpm(x.Shoot(*terminal), testing::TempDir() + "terminal.ppm");
    FAIL() << "the terminal does not show the first screen (terminal.ppm in " << testing::TempDir()
           << ")";
  }
  x.Keys(*terminal, kEditKeys);
  Screenshot terminalEdited = x.Settled(*terminal);
  std::optional<std::pair<int, int>> at = Find(terminalEdited, windowEdited, 1, scale);
  if (!at) {
    testing_support::WritePpm(windowEdited, testing::TempDir() + "window.ppm");
    testing_support::WritePpm(terminalEdited, testing::TempDir() + "terminal.ppm");
  }
  ASSERT_TRUE(at) << "the window's picture is nowhere in the terminal (window.ppm, terminal.ppm "
                  << "in " << testing::TempDir() << ")";
  x.Keys(*terminal, kInstallKeys);
  Screenshot terminalInstalled = Crop(x.Settled(*terminal), at->first, at->second, scale);
  // Every cell as the window shows it, but for the cursor's blink.
  EXPECT_LE(DifferingCells(terminalInstalled, windowInstalled).size(), 1u);
  // Centred in the terminal's pixel area, with black around it.
  Screenshot whole = x.Shoot(*terminal);
  const int areaLeft = at->first - c.left, areaTop = at->second - c.top;
  for (int y = areaTop; y < areaTop + c.areaHeight; y += 3) {
    for (int x0 :
         {areaLeft, at->first - 1, at->first + kPictureWidth * scale, areaLeft + c.areaWidth - 1}) {
      EXPECT_EQ(whole.At(x0, y), 0u) << x0 << "," << y;
    }
  }
  for (int x0 = areaLeft; x0 < areaLeft + c.areaWidth; x0 += 3) {
    for (int y : {areaTop, at->second - 1, at->second + kPictureHeight * scale,
                  areaTop + c.areaHeight - 1}) {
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

// Code after code with Ctrl+Right, each changing the strip, the panel and
// the three glyph boxes; then another window passes over the terminal's,
// which paints itself anew from what it kept of the images. xterm keeps 16
// of them: the picture must not lose what older images showed.
TEST_P(GraphicsTerminal, PaintsTheSamePictureAgainAfterManyChanges) {
  const TerminalCase& c = GetParam();
  XServer& x = *server_;
  testing_support::TempFolder folder;
  std::vector<std::string> command = c.command;
  for (const std::string& word : Program(folder, true)) command.push_back(word);
  ChildProcess* started = nullptr;
  StopAtEnd stopAtEnd{started};
  std::optional<std::string> terminal = StartInTerminal(x, c, command, started);
  ASSERT_TRUE(terminal) << "no terminal window";
  ASSERT_TRUE(testing_support::WaitFor([&] {
    try {
      return ShowsTheEditor(x.Shoot(*terminal));
    } catch (const std::exception&) {
      return false;  // a window that went again
    }
  })) << "the terminal does not show the editor";
  x.Settled(*terminal);
  const std::vector<std::string> keys(12, "ctrl+Right");
  ASSERT_TRUE(x.Keys(*terminal, keys));
  const Screenshot before = x.Settled(*terminal);
  x.ExposeAll();
  const Screenshot after = x.Settled(*terminal);
  if (!(after == before)) {
    testing_support::WritePpm(before, testing::TempDir() + "before-expose.ppm");
    testing_support::WritePpm(after, testing::TempDir() + "after-expose.ppm");
  }
  EXPECT_TRUE(after == before) << "the picture painted anew differs (before-expose.ppm, "
                               << "after-expose.ppm in " << testing::TempDir() << ")";
}

INSTANTIATE_TEST_SUITE_P(Terminals, GraphicsTerminal, testing::ValuesIn(kTerminals),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
