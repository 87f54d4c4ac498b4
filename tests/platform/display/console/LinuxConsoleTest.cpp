// The editor on a real Linux virtual console: Debian's own kernel in QEMU,
// once on the VGA text console (vgacon) and once on the framebuffer console
// (vesafb with fbcon). Every picture QEMU takes is checked against what the
// kernel holds: the cells of /dev/vcsa1 drawn with the console's font as kbd's
// setfont reads it back. What the kernel holds is checked against the
// editor's promises: the font it shows is the start-up font or the one
// installed, byte for byte with the CP852 map, and each code of the strip is
// drawn with its own glyph.
#include <gtest/gtest.h>

#include <algorithm>
#include <bit>
#include <cctype>
#include <chrono>
#include <filesystem>
#include <functional>
#include <optional>
#include <ostream>
#include <string>
#include <vector>

#include "codepages/CodePage852.h"
#include "platform/display/StartupFont.h"
#include "platform/text/TextCodec.h"
#include "tests/platform/display/console/ConsoleMachine.h"
#include "tests/support/ChildProcess.h"
#include "tests/support/Needs.h"
#include "tests/support/TempFolder.h"

namespace {

using testing_support::ConsoleMachine;
using testing_support::ConsoleState;
using testing_support::Screenshot;

struct ConsoleKind {
  const char* name;
  const char* kernelArguments;
  // The console's size in cells and the picture's in pixels, which tell the
  // console that drew it: vgacon's 9-pixel cells, or fbcon on vesafb.
  int columns;
  int rows;
  int width;
  int height;
};

void PrintTo(const ConsoleKind& kind, std::ostream* out) {
  *out << kind.name;
}

// The strip of all 256 codes: four rows of 64 from row 2, column 6 (0-based).
constexpr int kStripRow = 2;
constexpr int kStripColumn = 6;
constexpr int kGlyphRows = 16;
const char* const kUserLine = "the user's own screen";

std::filesystem::path KernelPath() {
  return std::filesystem::path(ZNAKOPIS_CONSOLE_KERNEL_DIR) / "vmlinuz";
}

// The font the test installs: the start-up font with every pixel inverted,
// so that no glyph of it looks like the one before.
std::string InvertedFont(const std::string& font) {
  std::string inverted = font;
  for (char& row : inverted) row = static_cast<char>(~row);
  return inverted;
}

// How many pixels differ between two fonts; -1 when their sizes differ.
int ChangedBits(const std::string& before, const std::string& after) {
  if (before.size() != after.size()) return -1;
  int changed = 0;
  for (std::size_t at = 0; at < before.size(); ++at) {
    changed += std::popcount(static_cast<unsigned char>(before[at] ^ after[at]));
  }
  return changed;
}

bool QemuAvailable() {
  return testing_support::Installed("qemu-system-x86_64");
}

// The 16 rows of each glyph the console holds, as a raw 4096-byte font.
std::string RawFont(const ConsoleState& state) {
  if (state.font.height != kGlyphRows || state.font.GlyphCount() < 256) return {};
  return state.font.bitmaps.substr(0, 256 * kGlyphRows);
}

// A cell whose colours are alike shows no glyph (the strip's highlight and
// its hidden last cell are such).
bool GlyphHidden(std::uint8_t attribute) {
  return (attribute & 0x0F) == ((attribute >> 4) & 0x07);
}

// Codes whose CP852 character the console's map does not send to a glyph of
// that character: every character of the code page must reach its code.
std::string Cp852MapFaults(const ConsoleState& state) {
  std::string faults;
  if (!state.font.HasUnicodeTable()) return "no Unicode map";
  for (int code = 0; code < 256; ++code) {
    std::u32string character(1, codepages::kCp852[code]);
    bool reached = false;
    for (int glyph = 0; glyph < 256; ++glyph) {
      const auto& listed = state.font.unicode[glyph];
      if (std::find(listed.begin(), listed.end(), character) == listed.end()) continue;
      if (codepages::kCp852[glyph] != character[0]) {
        faults += " " + std::to_string(code) + "->" + std::to_string(glyph);
      }
      reached = true;
    }
    if (!reached) faults += " " + std::to_string(code) + " unmapped";
  }
  return faults;
}

// The picture's cell: the top left pixel of each cell, the cells whole.
struct CellPixels {
  const Screenshot& picture;
  int left;
  int top;

  std::uint32_t At(int x, int y) const { return picture.At(left + x, top + y); }

  // True when the cell's first 8 columns are glyph in two colours: the first
  // pixel of each kind gives its colour, every other must match.
  bool ShowsGlyph(std::string_view glyph) const {
    std::optional<std::uint32_t> colours[2];
    for (int y = 0; y < kGlyphRows; ++y) {
      for (int x = 0; x < 8; ++x) {
        bool set = (static_cast<std::uint8_t>(glyph[y]) >> (7 - x)) & 1;
        if (!colours[set]) colours[set] = At(x, y);
        if (At(x, y) != *colours[set]) return false;
      }
    }
    return !(colours[0] && colours[1] && *colours[0] == *colours[1]);
  }

  bool OneColour() const {
    for (int y = 0; y < kGlyphRows; ++y) {
      for (int x = 0; x < 8; ++x) {
        if (At(x, y) != At(0, 0)) return false;
      }
    }
    return true;
  }
};

// Cells whose pixels are not the glyph the console holds for them, in two
// colours. The cursor's cell is left out (it blinks), and so are cells whose
// colours are alike; a blinking cell may show its background alone.
std::string PictureFaults(const Screenshot& picture, const ConsoleState& state) {
  if (state.columns == 0 || state.rows == 0) return "no screen";
  const int cellWidth = picture.width / state.columns;
  const int cellHeight = picture.height / state.rows;
  if (cellHeight != kGlyphRows || cellWidth < 8) return "cells of an unexpected size";
  std::string faults;
  int count = 0;
  for (int row = 0; row < state.rows; ++row) {
    for (int column = 0; column < state.columns; ++column) {
      std::uint8_t attribute = state.Attribute(row, column);
      if ((row == state.cursorRow && column == state.cursorColumn) || GlyphHidden(attribute))
        continue;
      CellPixels cell{picture, column * cellWidth, row * cellHeight};
      if (cell.ShowsGlyph(state.font.Glyph(state.Glyph(row, column))) ||
          ((attribute & 0x80) && cell.OneColour()))
        continue;
      if (++count <= 8) faults += " (" + std::to_string(row) + "," + std::to_string(column) + ")";
    }
  }
  if (count > 8) faults += " and " + std::to_string(count - 8) + " more";
  return faults;
}

bool ShowsEditor(const ConsoleState& state) {
  return state.RowGlyphs(0).find("Kopie") != std::string::npos &&
         state.RowGlyphs(kStripRow + 1).find("@ABC") != std::string::npos;
}

// Strip cells that do not hold their own code's glyph number (in a font in
// CP852 order that glyph is the code's own).
std::string StripFaults(const ConsoleState& state) {
  std::string faults;
  for (int code = 0; code < 256; ++code) {
    int row = kStripRow + code / 64;
    int column = kStripColumn + code % 64;
    if (state.Glyph(row, column) != code && !GlyphHidden(state.Attribute(row, column))) {
      faults += " " + std::to_string(code) + "(" + std::to_string(state.Glyph(row, column)) + "/" +
                std::to_string(state.Attribute(row, column)) + ")";
    }
  }
  return faults;
}

class LinuxConsoleTest : public testing::TestWithParam<ConsoleKind> {
 protected:
  static void SetUpTestSuite() {
    folder_ = new testing_support::TempFolder("znakopis-console-XXXXXX");
    startup_ = platform::display::BuildStartupFont(platform::display::StartupFontSources{});
    installed_ = InvertedFont(startup_);
    testing_support::WriteHostFile(folder_->Path() / "THIN.FON", installed_);
    const std::string here = ZNAKOPIS_SOURCE_DIR "/tests/platform/display/console/";
    built_ = testing_support::RunToEnd(
                 {.command = {"bash", here + "make_initramfs.sh",
                              (folder_->Path() / "initramfs.gz").string(), ZNAKOPIS_BINARY,
                              here + "guest_init.sh", (folder_->Path() / "THIN.FON").string()}})
                 .status == 0;
  }
  static void TearDownTestSuite() {
    delete folder_;
    folder_ = nullptr;
  }

  void SetUp() override {
    ZNAKOPIS_NEEDS(QemuAvailable(),
                   "qemu-system-x86_64 (package qemu-system-x86) is not installed");
    ZNAKOPIS_NEEDS(std::filesystem::exists(KernelPath()),
                   "no kernel at " + KernelPath().string() +
                       " (scripts/console_kernel.sh fetches it with apt-get)");
    ASSERT_TRUE(built_) << "the initramfs could not be built";
    machineFolder_.emplace("znakopis-qemu-XXXXXX");
    machine_.emplace(KernelPath(), folder_->Path() / "initramfs.gz", GetParam().kernelArguments,
                     machineFolder_->Path());
  }
  void TearDown() override { machine_.reset(); }

  // The console's state once two reads in a row agree and it satisfies done.
  ConsoleState SteadyState(const std::function<bool(const ConsoleState&)>& done, const char* what) {
    ConsoleState last = machine_->State();
    auto deadline = std::chrono::steady_clock::now() + ConsoleMachine::kAnswerLimit;
    while (std::chrono::steady_clock::now() < deadline) {
      ConsoleState now = machine_->State();
      if (now.cells == last.cells && now.psf == last.psf && done(now)) return now;
      last = now;
    }
    std::string screen;
    for (int row = 0; row < last.rows; ++row) screen += last.RowGlyphs(row) + "\n";
    ADD_FAILURE() << "the console never came to " << what << "; it shows:\n" << screen;
    return last;
  }

  // A picture and the state it shows, taken when the state did not change
  // around it; the picture must show the state's cells in its font.
  ConsoleState CheckPicture(const char* when) {
    for (int round = 0; round < 20; ++round) {
      ConsoleState before = machine_->State();
      Screenshot picture = machine_->ScreenDump();
      ConsoleState after = machine_->State();
      if (before.cells != after.cells || before.psf != after.psf) continue;
      const ConsoleKind& kind = GetParam();
      EXPECT_EQ(std::vector<int>({after.columns, after.rows, picture.width, picture.height}),
                std::vector<int>({kind.columns, kind.rows, kind.width, kind.height}))
          << when << ": not the console asked for";
      EXPECT_EQ(PictureFaults(picture, after), "") << when << ": cells the picture draws wrong";
      return after;
    }
    ADD_FAILURE() << when << ": the screen never stood still for a picture";
    return machine_->State();
  }

  void Run(const std::string& arguments) {
    machine_->Send("run " + arguments);
    machine_->Answer("GUEST started");
  }

  void ExpectEnded(int status) {
    machine_->Send("status");
    EXPECT_EQ(machine_->Answer("STATUS"), std::to_string(status));
    EXPECT_EQ(testing_support::HexToBytes(machine_->Answer("STDERR")), "");
  }

  // The user's own screen and font before a run: a font of console-data's
  // with its own map, and a line of text.
  ConsoleState PrepareUserConsole() {
    machine_->Send("font default8x16");
    EXPECT_EQ(machine_->Answer("GUEST font"), "0");
    machine_->Send(std::string("print ") + kUserLine);
    machine_->Answer("GUEST printed");
    return CheckPicture("the user's console");
  }

  // Esc, and "a" once the question stands (typed together, the console would
  // send them as Alt+A).
  void Quit() {
    machine_->Type({"esc"});
    SteadyState(
        [](const ConsoleState& state) {
          return state.RowGlyphs(0).find("opravdu skon") != std::string::npos;
        },
        "the quit question");
    machine_->Type({"a"});
  }

  // Starts the editor on THIN.FON and waits for its first screen.
  ConsoleState StartEditor() {
    Run("THIN");
    return CheckEditor();
  }

  // Types a line on tty1's keyboard, Enter at its end.
  void TypeLine(const std::string& text) {
    std::vector<std::string> keys;
    for (char c : text) {
      if (c == ' ') {
        keys.emplace_back("spc");
      } else if (std::isupper(static_cast<unsigned char>(c))) {
        keys.push_back(std::string("shift-") +
                       static_cast<char>(std::tolower(static_cast<unsigned char>(c))));
      } else {
        keys.emplace_back(1, c);
      }
    }
    keys.emplace_back("ret");
    machine_->Type(keys);
  }

  // Waits for the editor's screen, which shows the adapter's start-up font,
  // every code of the strip in its own glyph.
  ConsoleState CheckEditor() {
    SteadyState(ShowsEditor, "the editor's screen");
    ConsoleState editor = CheckPicture("the editor's first screen");
    EXPECT_TRUE(RawFont(editor) == startup_) << "the first screen is not in the start-up font";
    EXPECT_EQ(StripFaults(editor), "") << "strip codes not drawn with their own glyph";
    EXPECT_EQ(Cp852MapFaults(editor), "");
    return editor;
  }

  static testing_support::TempFolder* folder_;
  static bool built_;
  static std::string startup_;    // the adapter's start-up font, as the editor builds it
  static std::string installed_;  // THIN.FON
  std::optional<testing_support::TempFolder> machineFolder_;
  std::optional<ConsoleMachine> machine_;
};

testing_support::TempFolder* LinuxConsoleTest::folder_ = nullptr;
bool LinuxConsoleTest::built_ = false;
std::string LinuxConsoleTest::startup_;
std::string LinuxConsoleTest::installed_;

TEST_P(LinuxConsoleTest, EditorInstallsAndGivesTheConsoleBack) {
  // Only installing: the console then holds the font and the CP852 map.
  Run("THIN /i");
  ExpectEnded(0);
  ConsoleState afterInstall = CheckPicture("after /i");
  EXPECT_TRUE(RawFont(afterInstall) == installed_) << "the console's font is not THIN.FON";
  EXPECT_EQ(Cp852MapFaults(afterInstall), "");

  // The editor, and "Zaveď" (F10, Z) inside it.
  ConsoleState user = PrepareUserConsole();
  StartEditor();
  // Z once the menu stands: the editor drops keys that pile up behind the
  // one it handles.
  const ConsoleState beforeMenu = machine_->State();
  machine_->Type({"f10"});
  SteadyState([&](const ConsoleState& state) { return state.cells != beforeMenu.cells; },
              "the menu");
  machine_->Type({"z"});
  ConsoleState loaded = SteadyState(
      [&](const ConsoleState& state) { return RawFont(state) == installed_ && ShowsEditor(state); },
      "the installed font");
  loaded = CheckPicture("after Zaveď");
  EXPECT_EQ(StripFaults(loaded), "") << "strip codes not drawn with their own glyph";
  EXPECT_NE(loaded.RowGlyphs(0).find(platform::text::Utf8ToCp852("Otevři")), std::string::npos)
      << "the menu's text keeps glyphs of the font before";
  EXPECT_EQ(Cp852MapFaults(loaded), "");
  Quit();
  ExpectEnded(0);
  ConsoleState after = CheckPicture("after the editor with Zaveď");
  EXPECT_TRUE(RawFont(after) == installed_) << "the installed font did not stay";
  EXPECT_EQ(Cp852MapFaults(after), "");
  EXPECT_TRUE(after.cells == user.cells) << "the user's screen did not come back";
  EXPECT_EQ(after.cursorRow, user.cursorRow);
  EXPECT_EQ(after.cursorColumn, user.cursorColumn);

  // Nothing installed: the user's font and map come back as they were.
  user = PrepareUserConsole();
  StartEditor();
  Quit();
  ExpectEnded(0);
  after = CheckPicture("after the editor without Zaveď");
  EXPECT_TRUE(after.psf == user.psf) << "the user's font and map did not come back";
  EXPECT_TRUE(after.cells == user.cells) << "the user's screen did not come back";

  // A screen the editor may not read is cleared at the end, its frame gone.
  machine_->Send("hide-screen");
  machine_->Answer("GUEST hidden");
  StartEditor();
  Quit();
  ExpectEnded(0);
  after = CheckPicture("after the editor on a screen it may not read");
  std::string blank(after.cells.size() / 2, ' ');
  std::string glyphs;
  for (int row = 0; row < after.rows; ++row) glyphs += after.RowGlyphs(row);
  EXPECT_EQ(glyphs, blank) << "the editor's frame stayed on the console";
  EXPECT_TRUE(after.psf == user.psf) << "the user's font and map did not come back";

  // Last, since the shell keeps tty1: suspended with Ctrl+Z from a shell with
  // job control, the editor gives the console back as at the end; the
  // shell's "fg" brings it back, and it takes the keys again: a pixel
  // inverted, then the quit question, whose "Ano" stores the glyph.
  user = PrepareUserConsole();
  machine_->Send("shell");
  machine_->Answer("GUEST shell");
  TypeLine("znakopis THIN");
  CheckEditor();
  machine_->Type({"ctrl-z"});
  const auto suspended = [&](const ConsoleState& state) {
    return state.psf == user.psf && !ShowsEditor(state);
  };
  SteadyState(suspended, "the user's font while the editor is suspended");
  TypeLine("fg");
  const ConsoleState resumed = CheckEditor();
  machine_->Type({"spc"});
  SteadyState([&](const ConsoleState& state) { return state.cells != resumed.cells; },
              "the inverted pixel after fg");
  Quit();
  SteadyState(suspended, "the user's font after the editor ended");
  machine_->Send("file THIN.FON");
  EXPECT_EQ(ChangedBits(installed_, testing_support::HexToBytes(machine_->Answer("FILE"))), 1)
      << "the glyph edited after fg was not stored";
}

INSTANTIATE_TEST_SUITE_P(Consoles, LinuxConsoleTest,
                         testing::Values(ConsoleKind{"vgacon", "", 80, 25, 720, 400},
                                         ConsoleKind{"vesafb", "vga=0x317", 128, 48, 1024, 768}),
                         [](const testing::TestParamInfo<ConsoleKind>& info) {
                           return std::string(info.param.name);
                         });

}  // namespace
