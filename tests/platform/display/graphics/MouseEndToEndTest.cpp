// The real program edited with the real pointer under Xvfb: in xterm's text
// screen, in xterm speaking sixel (-ti vt340), in kitty, and in the
// program's own window. xdotool moves and clicks the pointer: it picks a
// code from the strip, draws on the grid with a drag, runs Zaveď from the
// menu bar and quits with a click on Ano; the stored font then holds exactly
// the drawn pixels. Other runs double-click in Otevři's list with xdotool's
// double click (each choice is made once), click the strip (the panel shows
// the code at once) and turn the wheel at the picture's edges in the
// terminals that report pixels. One X server serves every case.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <memory>
#include <optional>
#include <ostream>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

#include "tests/support/Needs.h"
#include "tests/support/TempFolder.h"
#include "tests/support/WaitFor.h"
#include "tests/support/XServer.h"

namespace {

using testing_support::Screenshot;
using testing_support::XServer;

// Where a cell of the emulated screen (1-based) is in a window: the pixel
// in its middle.
struct Layout {
  int left = 0;  // the screen's top left corner in the window
  int top = 0;
  int cellWidth = 0;
  int cellHeight = 0;
  std::pair<int, int> Middle(int row, int column) const {
    return {left + (column - 1) * cellWidth + cellWidth / 2,
            top + (row - 1) * cellHeight + cellHeight / 2};
  }
};

// How a window shows the emulated screen: the text area inside its border,
// and whether the screen is the picture there (in sixel above the
// terminal's last row) or text, a cell a cell. The terminal's cell follows
// from its size in cells, which the terminal tells the shell.
struct Shape {
  int border = 0;
  bool picture = true;
  bool lastRowSpare = false;
};

struct MouseCase {
  const char* name;
  std::vector<std::string> command;  // the terminal and its options, or empty: the window
  std::vector<std::pair<std::string, std::string>> env;
  const char* windowClass;
  Shape shape;
};

// xterm's window has an inner border of 2 pixels round its text; kitty's
// text starts at its window's corner (not centred in what the cells leave).
const MouseCase kCases[] = {
    {"XtermText", {"xterm", "-geometry", "80x25+0+0", "-e"}, {}, "xterm", {2, false}},
    {"XtermSixel",
     {"xterm", "-ti", "vt340", "-geometry", "130x34+0+0", "-e"},
     {},
     "xterm",
     {2, true, true}},
    {"Kitty",
     {"kitty", "--config", "NONE", "-o", "initial_window_width=800", "-o",
      "initial_window_height=480", "-o", "remember_window_size=no", "-o", "window_padding_width=0",
      "-o", "placement_strategy=top-left"},
     {{"LIBGL_ALWAYS_SOFTWARE", "1"}},
     "kitty",
     {0, true}},
    // The window: its whole area is the picture's.
    {"Window", {}, {{"ZNAKOPIS_DISPLAY", "window"}}, "", {0, true}},
};

// Where the screen lies in a window of width x height pixels of that shape
// with a terminal of columns x rows cells (the window: none): the picture
// enlarged by the largest whole factor that fits the text area and centred
// in it, as the program places it.
Layout PlaceScreen(const Shape& shape, int width, int height, int columns, int rows) {
  int cellWidth = columns > 0 ? (width - 2 * shape.border) / columns : 1;
  int cellHeight = rows > 0 ? (height - 2 * shape.border) / rows : 1;
  if (!shape.picture) return {shape.border, shape.border, cellWidth, cellHeight};
  if (columns == 0) {
    columns = width;
    rows = height;
  }
  int areaWidth = columns * cellWidth;
  int areaHeight = (rows - (shape.lastRowSpare ? 1 : 0)) * cellHeight;
  int scale = std::max(1, std::min(areaWidth / 720, areaHeight / 400));
  return {shape.border + (areaWidth - 720 * scale) / 2,
          shape.border + (areaHeight - 400 * scale) / 2, 9 * scale, 16 * scale};
}

// The editing grid's pixel (x, y) on the main screen: two cells a pixel.
std::pair<int, int> GridCell(int x, int y) {
  return {9 + y, 25 + 2 * x};
}

// The font the run must leave: glyph 'A' with row 2 set from pixel 1 to 6
// and pixel 6 set down to row 10; every other byte zero.
std::string ExpectedFont() {
  std::string font(4096, '\0');
  font[65 * 16 + 2] = static_cast<char>(0x7E);
  for (int row = 3; row <= 10; ++row) font[65 * 16 + row] = 0x02;
  return font;
}

// Enough of the frames' cyan on show: the editor's screen is up.
bool ShowsTheEditor(const Screenshot& shot) {
  int cyan = 0;
  for (std::uint32_t pixel : shot.pixels) {
    int r = static_cast<int>((pixel >> 16) & 0xFF);
    int g = static_cast<int>((pixel >> 8) & 0xFF);
    int b = static_cast<int>(pixel & 0xFF);
    cyan += r < 0x40 && g > 0x80 && b > 0x80 && std::abs(g - b) < 0x30;
  }
  return cyan > 2000;
}

// The glyphs of a font that have pixels set, as code: row bytes.
std::string Glyphs(const std::filesystem::path& path) {
  std::string font = testing_support::ReadHostFile(path);
  std::string text;
  for (std::size_t code = 0; code * 16 < font.size(); ++code) {
    std::string rows;
    bool any = false;
    for (std::size_t row = 0; row < 16 && code * 16 + row < font.size(); ++row) {
      auto byte = static_cast<unsigned char>(font[code * 16 + row]);
      any |= byte != 0;
      rows += " " + std::to_string(byte);
    }
    if (any) text += std::to_string(code) + ":" + rows + "\n";
  }
  return text.empty() ? "nothing drawn" : text;
}

// Keeps a screenshot for a failure's report; gives where.
std::string Saved(const Screenshot& shot, const std::string& name) {
  std::string path = testing::TempDir() + name + ".ppm";
  testing_support::WritePpm(shot, path);
  return " (screen in " + path + ")";
}

// Test names show the case.
void PrintTo(const MouseCase& c, std::ostream* out) {
  *out << c.name;
}

class MousePointer : public testing::TestWithParam<MouseCase> {
 protected:
  static void SetUpTestSuite() {
    if (XServer::Available()) server_ = std::make_unique<XServer>();
  }
  static void TearDownTestSuite() { server_.reset(); }
  void SetUp() override {
    ZNAKOPIS_NEEDS(server_, "Xvfb, xdotool or xwd (packages xvfb, xdotool, x11-apps) missing");
    const std::vector<std::string>& command = GetParam().command;
    ZNAKOPIS_NEEDS(command.empty() || testing_support::Installed(command.front()),
                   command.front() + " is not installed");
  }
  // The terminal or window goes with its test, also one that failed half
  // way: left on the shared server, its window would stand where the next
  // test looks for its own.
  void TearDown() override {
    if (child_) child_->Stop();
  }

  // Learns where the screen is in the window, from the window's size and
  // the terminal's in cells ("rows columns" in the file terminalSize).
  void Measure(const std::string& window, const std::filesystem::path& terminalSize) {
    std::string sizes = server_->Run("xdotool getwindowgeometry --shell " + window);
    auto value = [&](const std::string& name) {
      std::size_t at = sizes.find(name + "=");
      return at == std::string::npos ? 0 : std::stoi(sizes.substr(at + name.size() + 1));
    };
    int rows = 0;
    int columns = 0;
    std::istringstream(testing_support::ReadHostFile(terminalSize)) >> rows >> columns;
    layout_ = PlaceScreen(GetParam().shape, value("WIDTH"), value("HEIGHT"), columns, rows);
  }
  // The xdotool action that moves the pointer onto a cell of the screen.
  std::string MoveAction(const std::string& window, int row, int column) const {
    auto [x, y] = layout_.Middle(row, column);
    return "mousemove --window " + window + " " + std::to_string(x) + " " + std::to_string(y);
  }
  bool MoveTo(const std::string& window, int row, int column) const {
    return server_->Xdotool(MoveAction(window, row, column));
  }
  // Starts the editor on M.FON in folder / where with the case's display,
  // the terminal's size ("size") and the end's status ("status") written in
  // folder, and waits until the window shows the editor; gives the window,
  // focused and measured, or nothing.
  std::optional<std::string> StartEditor(const std::filesystem::path& folder,
                                         const std::string& where) {
    const MouseCase& c = GetParam();
    XServer& x = *server_;
    const std::string run = "cd '" + (folder / where).string() + "' && { stty size > '" +
                            (folder / "size").string() +
                            "' 2>/dev/null || true; } && '" ZNAKOPIS_BINARY "' M; echo $? > '" +
                            (folder / "status").string() + "'; sleep 3600";
    std::vector<std::string> command = c.command;
    for (const char* word : {"sh", "-c"}) command.emplace_back(word);
    command.push_back(run);
    std::vector<std::pair<std::string, std::string>> env = c.env;
    if (!c.command.empty()) env.emplace_back("ZNAKOPIS_DISPLAY", "terminal");
    child_ = &x.Start({.command = command, .environment = env, .output = folder / "output"});
    std::optional<std::string> window;
    bool shown = testing_support::WaitFor([&] {
      window = c.command.empty() ? x.FindWindow("name", "^ZNAKOPIS$")
                                 : x.FindWindow("class", c.windowClass);
      try {
        return window && ShowsTheEditor(x.Shoot(*window));
      } catch (const std::exception&) {
        return false;  // a window that went again
      }
    });
    if (!shown || !x.Focus(*window)) return std::nullopt;
    x.Settled(*window);
    Measure(*window, folder / "size");
    return window;
  }
  // Ends the editor with the pointer: Esc asks, a click on Ano (row 1 from
  // column 28) answers. Gives its status line once it has ended, else what
  // it wrote.
  std::string QuitWithAno(const std::string& window, const std::filesystem::path& folder) const {
    if (!server_->Keys(window, {"Escape"}) || !MoveTo(window, 1, 29) ||
        !server_->Xdotool("click 1")) {
      return "no quit question";
    }
    const auto status = [&] { return testing_support::ReadHostFile(folder / "status"); };
    if (testing_support::WaitFor([&] { return status().ends_with('\n'); })) return status();
    return "the editor did not end; output " + testing_support::ReadHostFile(folder / "output");
  }

  // Does an xdotool action and waits until the window has answered it.
  bool Answered(const std::string& window, const std::string& action) const {
    const std::string before = server_->Picture(window);
    return server_->Xdotool(action) && server_->WaitForAnswer(window, before).has_value();
  }

  static std::unique_ptr<XServer> server_;
  Layout layout_;
  testing_support::ChildProcess* child_ = nullptr;
};

std::unique_ptr<XServer> MousePointer::server_;

TEST_P(MousePointer, DrawsPicksRunsAMenuItemAndQuitsWithThePointerAlone) {
  const MouseCase& c = GetParam();
  XServer& x = *server_;
  testing_support::TempFolder folder;
  testing_support::WriteHostFile(folder.Path() / "M.FON", std::string(4096, '\0'));
  const std::optional<std::string> window = StartEditor(folder.Path(), ".");
  ASSERT_TRUE(window) << "no window showing the editor";

  // 'A' from the strip (row 4 holds codes 64..127 from column 7).
  ASSERT_TRUE(MoveTo(*window, 4, 8));
  ASSERT_TRUE(Answered(*window, "click 1")) << "the strip";
  // A drag with the left button: along row 2 and down column 6, each move
  // one jump of the pointer across several pixels.
  auto [r0, c0] = GridCell(1, 2);
  ASSERT_TRUE(MoveTo(*window, r0, c0));
  ASSERT_TRUE(Answered(*window, "mousedown 1")) << "the press";
  auto [r1, c1] = GridCell(6, 2);
  ASSERT_TRUE(Answered(*window, MoveAction(*window, r1, c1))) << "the drag along";
  auto [r2, c2] = GridCell(6, 10);
  ASSERT_TRUE(Answered(*window, MoveAction(*window, r2, c2))) << "the drag down";
  ASSERT_TRUE(x.Xdotool("mouseup 1"));
  // Zaveď on the menu bar stores the glyph and installs the font.
  ASSERT_TRUE(MoveTo(*window, 1, 38));
  ASSERT_TRUE(x.Xdotool("click 1"));
  ASSERT_TRUE(testing_support::WaitFor([&] {
    return testing_support::ReadHostFile(folder.Path() / "M.FON") == ExpectedFont();
  })) << "Zaveď did not store the drawn glyph: "
      << Glyphs(folder.Path() / "M.FON") << Saved(x.Shoot(*window), c.name);
  // The font is stored before it is installed and the screen drawn again: a
  // key typed before the editor waits again may be lost.
  x.Settled(*window);
  // The run ends, with status 0; a failing one says why in its output.
  EXPECT_EQ(QuitWithAno(*window, folder.Path()), "0\n")
      << "output " << testing_support::ReadHostFile(folder.Path() / "output");
  EXPECT_EQ(testing_support::ReadHostFile(folder.Path() / "M.FON"), ExpectedFont());
}

// xdotool's double click (two clicks 100 ms apart) on the highlighted ".."
// of Otevři's list goes up one level, and on the highlighted D.FON opens it
// with nothing drawn where the second click lands (a cell of the grid); a
// single click then draws one pixel of its own, so that D.FON shows it was
// the font opened.
TEST_P(MousePointer, ADoubleClickChoosesOnce) {
  XServer& x = *server_;
  testing_support::TempFolder folder;
  std::filesystem::create_directory(folder.Path() / "SUB");
  for (const char* name : {"A.FON", "B.FON", "C.FON", "D.FON", "SUB/M.FON"})
    testing_support::WriteHostFile(folder.Path() / name, std::string(4096, '\0'));
  const std::optional<std::string> window = StartEditor(folder.Path(), "SUB");
  ASSERT_TRUE(window) << "no window showing the editor";

  // Otevři in SUB: "..", M.FON; ".." on row 6 is highlighted.
  ASSERT_TRUE(x.Keys(*window, {"F10", "o"})) << "Otevři";
  ASSERT_TRUE(MoveTo(*window, 6, 24));
  ASSERT_TRUE(Answered(*window, "click --repeat 2 1")) << "the double click on ..";
  // One level up: "..", SUB, A.FON to D.FON; D.FON on row 11.
  ASSERT_TRUE(x.Keys(*window, {"Down", "Down", "Down", "Down", "Down"}));
  auto [row, column] = GridCell(1, 2);
  ASSERT_TRUE(MoveTo(*window, row, column));
  ASSERT_TRUE(Answered(*window, "click --repeat 2 1")) << "the double click on D.FON";
  auto [pixelRow, pixelColumn] = GridCell(5, 12);
  ASSERT_TRUE(MoveTo(*window, pixelRow, pixelColumn));
  ASSERT_TRUE(Answered(*window, "click 1")) << "the pixel";
  EXPECT_EQ(QuitWithAno(*window, folder.Path()), "0\n");
  EXPECT_EQ(Glyphs(folder.Path() / "D.FON"), "0: 0 0 0 0 0 0 0 0 0 0 0 0 4 0 0 0\n");
  EXPECT_EQ(Glyphs(folder.Path() / "SUB" / "M.FON"), "nothing drawn");
}

// A click on "Z" in the strip shows the screen that the keys show for that
// code, the panel's "Ascii kód:  90" included, at once: the screen after the
// click is the one after Ctrl+Left and Ctrl+Right back to it.
TEST_P(MousePointer, AStripClickShowsItsCodeAtOnce) {
  XServer& x = *server_;
  testing_support::TempFolder folder;
  testing_support::WriteHostFile(folder.Path() / "M.FON", std::string(4096, '\0'));
  const std::optional<std::string> window = StartEditor(folder.Path(), ".");
  ASSERT_TRUE(window) << "no window showing the editor";
  // "Z" (5Ah) on the strip's row 4, from column 7.
  ASSERT_TRUE(MoveTo(*window, 4, 7 + 26));
  ASSERT_TRUE(Answered(*window, "click 1")) << "the strip";
  const Screenshot clicked = x.Settled(*window);
  ASSERT_TRUE(x.Keys(*window, {"ctrl+Left", "ctrl+Right"}));
  const Screenshot keyed = x.Settled(*window);
  EXPECT_TRUE(clicked == keyed) << "the click's screen differs from the keys'"
                                << Saved(clicked, "clicked") << Saved(keyed, "keyed");
  EXPECT_EQ(QuitWithAno(*window, folder.Path()), "0\n");
}

INSTANTIATE_TEST_SUITE_P(Displays, MousePointer, testing::ValuesIn(kCases),
                         [](const auto& info) { return std::string(info.param.name); });

// The terminals that report pixels (mode 1016), each counting them from its
// own first pixel: xterm from 1, kitty from 0.
class PictureEdges : public MousePointer {};

// A wheel step on the picture's first and last pixel along each edge steps
// the code (toward the user: the next one); one on the margin's pixel just
// beyond changes nothing. The steps on the margin turn the wheel away, so
// that one read a pixel off on either side steps back. The code reached
// then holds the pixel a last click draws.
TEST_P(PictureEdges, AWheelStepCountsOnThePicturesEdgesAndNotJustBeyond) {
  XServer& x = *server_;
  testing_support::TempFolder folder;
  testing_support::WriteHostFile(folder.Path() / "M.FON", std::string(4096, '\0'));
  const std::optional<std::string> window = StartEditor(folder.Path(), ".");
  ASSERT_TRUE(window) << "no window showing the editor";
  // Code 10 from the strip.
  ASSERT_TRUE(MoveTo(*window, 3, 7 + 10));
  ASSERT_TRUE(Answered(*window, "click 1")) << "the strip";

  const int left = layout_.left;
  const int top = layout_.top;
  const int width = 80 * layout_.cellWidth;
  const int height = 25 * layout_.cellHeight;
  struct Edge {
    const char* name;
    std::pair<int, int> inside, beyond;
  };
  const Edge edges[] = {
      {"left", {left, top + height / 2}, {left - 1, top + height / 2}},
      {"right", {left + width - 1, top + height / 2}, {left + width, top + height / 2}},
      {"top", {left + width / 2, top}, {left + width / 2, top - 1}},
      {"bottom", {left + width / 2, top + height - 1}, {left + width / 2, top + height}},
  };
  auto move = [&](std::pair<int, int> at) {
    return "mousemove --window " + *window + " " + std::to_string(at.first) + " " +
           std::to_string(at.second);
  };
  for (const Edge& edge : edges) {
    ASSERT_TRUE(x.Xdotool(move(edge.inside)));
    EXPECT_TRUE(Answered(*window, "click 5")) << "no step on the picture's " << edge.name << " edge"
                                              << Saved(x.Shoot(*window), edge.name);
    ASSERT_TRUE(x.Xdotool(move(edge.beyond) + " click 4"));
  }
  auto [row, column] = GridCell(0, 0);
  ASSERT_TRUE(MoveTo(*window, row, column));
  ASSERT_TRUE(Answered(*window, "click 1")) << "the pixel";
  EXPECT_EQ(QuitWithAno(*window, folder.Path()), "0\n");
  EXPECT_EQ(Glyphs(folder.Path() / "M.FON"), "14: 128 0 0 0 0 0 0 0 0 0 0 0 0 0 0 0\n");
}

INSTANTIATE_TEST_SUITE_P(PixelReports, PictureEdges, testing::Values(kCases[1], kCases[2]),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
