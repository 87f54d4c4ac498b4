// Every key the editor reads, sent by tmux to the real program under each
// terminal type the display must serve, arrives as the BIOS would store it:
// each step waits for the key's visible effect, and the font file written at
// the end holds exactly the glyphs the keys drew.
#include <gtest/gtest.h>

#include "tests/platform/display/terminal/TmuxHarness.h"
#include "tests/support/Needs.h"
#include "tests/support/TestNames.h"

namespace terminal_e2e {
namespace {

using H = TmuxHarness;
using Ready = std::function<bool(const Screen&)>;

// The current code in the panel.
Ready CodeIs(int code) {
  std::string text = std::to_string(code);
  text.insert(0, 3 - text.size(), ' ');
  return [text](const Screen& s) { return H::Text(s, 12, 72, 74) == text; };
}

// The grid cursor (two full blocks) at grid row and column.
Ready CursorAt(int gridRow, int gridColumn) {
  return [=](const Screen& s) {
    for (int row = 9; row <= 24; ++row) {
      for (int column = 25; column <= 40; column += 2) {
        bool here = row == 9 + gridRow && column == 25 + 2 * gridColumn;
        if ((H::At(s, row, column).character == "█") != here) return false;
      }
    }
    return true;
  };
}

Ready BackgroundIs(int row, int column, int background) {
  return [=](const Screen& s) { return H::At(s, row, column).background == background; };
}

Ready Both(const Ready& a, const Ready& b) {
  return [=](const Screen& s) { return a(s) && b(s); };
}

Ready HasText(const std::string& text) {
  return [=](const Screen& s) { return H::Dump(s).find(text) != std::string::npos; };
}

Ready LacksText(const std::string& text) {
  return [=](const Screen& s) { return H::Dump(s).find(text) == std::string::npos; };
}

// Bright light cyan (or bold cyan on 8 colours): the strip frame has the keyboard.
Ready StripFrameActive(bool active) {
  return [=](const Screen& s) {
    const Cell& corner = H::At(s, 2, 6);
    bool bright = corner.foreground >= 8 || corner.bold;
    return corner.character == "╔" && bright == active;
  };
}

struct Step {
  std::vector<std::string> keys;  // tmux key names, or literal text after "-l"
  Ready ready;                    // empty: the key shows nothing, pause instead
};

// Strip cell of a code, and the ANSI backgrounds of set, clear and cursor pixels.
int StripRow(int code) {
  return 3 + code / 64;
}
int StripColumn(int code) {
  return 7 + code % 64;
}
constexpr int kSet = 7, kClear = 0, kHighlight = 6;
constexpr int kCursorOnSet = 1, kCursorOnClear = 5;  // ANSI red and magenta

std::vector<Step> KeyTour() {
  return {
      // The grid cursor keys.
      {{"Down"}, CursorAt(1, 0)},
      {{"Up"}, CursorAt(0, 0)},
      {{"Up"}, CursorAt(15, 0)},
      {{"PgUp"}, CursorAt(0, 0)},
      {{"PgDn"}, CursorAt(15, 0)},
      {{"Right"}, CursorAt(15, 1)},
      {{"Left"}, CursorAt(15, 0)},
      {{"End"}, CursorAt(15, 7)},
      {{"Home"}, CursorAt(15, 0)},
      {{"PgUp"}, CursorAt(0, 0)},
      // A key no table knows (Ctrl+Shift+Right) does nothing, not Esc and the
      // rest of its sequence as typed characters.
      {{"C-S-Right"}, {}},
      // Moving between codes, Ctrl+Up and Ctrl+Down by their enhanced scan codes.
      {{"C-Right"}, Both(CodeIs(1), LacksText("Chceš"))},
      {{"C-Left"}, CodeIs(0)},
      {{"C-Up"}, CodeIs(192)},
      {{"C-Down"}, CodeIs(0)},
      // F1, F10 with a menu letter, Esc.
      {{"F1"}, HasText("Hlavní nápověda")},
      {{"Escape"}, Both(LacksText("Hlavní nápověda"), CodeIs(0))},
      {{"F10"}, {}},
      {{"p"}, HasText("Hlavní nápověda")},
      {{"Escape"}, Both(LacksText("Hlavní nápověda"), CodeIs(0))},
      // F3 in the font selection: the next name with the typed prefix.
      {{"F10"}, {}},
      {{"o"}, HasText("Vyber font:")},
      {{"k"}, BackgroundIs(7, 22, kHighlight)},   // ka.fon
      {{"F3"}, BackgroundIs(8, 22, kHighlight)},  // kb.fon
      {{"Escape"}, Both(LacksText("Vyber font:"), CodeIs(0))},
      // F9 and typed characters, ASCII and CP852.
      {{"F9"}, StripFrameActive(true)},
      {{"A"}, BackgroundIs(StripRow(65), StripColumn(65), kHighlight)},
      {{"Enter"}, Both(CodeIs(65), StripFrameActive(false))},
      {{"F9"}, StripFrameActive(true)},
      {{"-l", "á"}, BackgroundIs(StripRow(0xA0), StripColumn(0xA0), kHighlight)},
      {{"Enter"}, CodeIs(0xA0)},
      {{"F9"}, StripFrameActive(true)},
      {{"Up"}, BackgroundIs(StripRow(96), StripColumn(96), kHighlight)},
      {{"Up"}, BackgroundIs(StripRow(32), StripColumn(32), kHighlight)},
      {{"Home"}, BackgroundIs(StripRow(0), StripColumn(0), kHighlight)},
      {{"Enter"}, Both(CodeIs(0), StripFrameActive(false))},
      // Drawing keys on glyph 0: row 0 becomes 11101000.
      {{"Space"}, BackgroundIs(9, 25, kCursorOnSet)},
      {{"Right"}, CursorAt(0, 1)},
      {{"Enter"}, CursorAt(0, 2)},
      {{"1"}, CursorAt(0, 3)},
      {{"0"}, CursorAt(0, 4)},
      {{"BSpace"}, Both(CursorAt(1, 4), BackgroundIs(9, 33, kSet))},
      // Raw mode: Ctrl+C copies, and Ctrl+S and Ctrl+Q do not stop the output.
      // (Ctrl+Z suspends as job control does: ResizeAndSignalsTest.)
      {{"C-c"}, {}},
      {{"C-s"}, {}},
      {{"C-q"}, {}},
      {{"C-Right"}, CodeIs(1)},
      {{"C-v"}, BackgroundIs(9, 27, kSet)},
      // Glyph 2: paste, then the Ctrl transformations.
      {{"C-Right"}, Both(CodeIs(2), BackgroundIs(9, 27, kClear))},
      {{"C-v"}, BackgroundIs(9, 27, kSet)},
      {{"C-End"}, BackgroundIs(9, 31, kSet)},                                       // 01110100
      {{"C-PgDn"}, Both(BackgroundIs(9, 27, kClear), BackgroundIs(10, 27, kSet))},  // to row 1
      {{"C-y"}, Both(BackgroundIs(10, 27, kClear), BackgroundIs(10, 29, kSet))},    // 00101110
      {{"C-x"}, Both(BackgroundIs(10, 29, kClear), BackgroundIs(23, 29, kSet))},    // to row 14
      {{"Tab"}, BackgroundIs(9, 25, kSet)},                                         // inverted
      // Glyph 3.
      {{"C-Right"}, Both(CodeIs(3), BackgroundIs(9, 25, kClear))},
      {{"C-v"}, BackgroundIs(9, 25, kSet)},
      {{"C-Home"}, Both(BackgroundIs(9, 29, kClear), BackgroundIs(9, 39, kSet))},   // 11010001
      {{"C-PgUp"}, Both(BackgroundIs(9, 25, kClear), BackgroundIs(24, 25, kSet))},  // to row 15
      // Glyph 4: paste, clear, draw, revert, draw.
      {{"C-Right"}, Both(CodeIs(4), BackgroundIs(24, 25, kClear))},
      {{"C-v"}, BackgroundIs(9, 25, kSet)},
      {{"C-r"}, BackgroundIs(9, 25, kClear)},
      {{"Space"}, BackgroundIs(10, 33, kCursorOnSet)},
      {{"C-u"}, BackgroundIs(10, 33, kCursorOnClear)},
      {{"Space"}, BackgroundIs(10, 33, kCursorOnSet)},
      // The new-font field: Home, Del, Ins (insert to overwrite) and Ctrl+Enter.
      {{"F10"}, {}},
      {{"n"}, HasText("Založení nového fontu:")},
      {{"a"}, {}},
      {{"b"}, {}},
      {{"c"}, [](const Screen& s) { return H::Text(s, 1, 24, 26) == "ABC"; }},
      {{"Home"}, {}},
      {{"DC"}, [](const Screen& s) { return H::Text(s, 1, 24, 26) == "BC "; }},
      {{"IC"}, {}},
      {{"x"}, [](const Screen& s) { return H::Text(s, 1, 24, 26) == "XC "; }},
      {{"C-j"}, [](const Screen& s) { return H::Text(s, 10, 60, 65) == "XC.FON"; }},
      // The quit question.
      {{"Escape"}, HasText("Chceš opravdu skončit ?")},
      {{"a"}, HasText("EXIT=0")},
  };
}

class KeysArrive : public ::testing::TestWithParam<const char*> {};

TEST_P(KeysArrive, EveryKeyOfTheEditorReachesIt) {
  ZNAKOPIS_NEEDS(H::Available(), "tmux (package tmux) or the program is missing");
  H tmux(GetParam());
  // Two more fonts for the prefix search of F3.
  for (const char* name : {"KA.FON", "KB.FON"}) {
    testing_support::WriteHostFile(tmux.Folder() / name, std::string(4096, '\0'));
  }
  tmux.Type(H::Program() + " keys; echo EXIT=$?");
  ASSERT_TRUE(tmux.WaitForText("neexistuje, založit?"));
  tmux.Keys({"Enter"});
  ASSERT_TRUE(tmux.WaitFor(Both(CodeIs(0), CursorAt(0, 0))));

  std::vector<Step> tour = KeyTour();
  for (std::size_t i = 0; i < tour.size(); ++i) {
    const Step& step = tour[i];
    SCOPED_TRACE("step " + std::to_string(i + 1) + ": " + step.keys.back());
    if (step.keys.front() == "-l") {
      tmux.Literal(step.keys.back());
    } else {
      tmux.Keys(step.keys);
    }
    if (step.ready) {
      ASSERT_TRUE(tmux.WaitFor(step.ready));
    }
    // The next key only once the editor waits for it: its key read drops
    // keys that pile up behind the one it handles, and a screen that opens
    // (F9's) drops the keys typed before it, even once it shows.
    ASSERT_TRUE(tmux.WaitUntilKeysTaken());
  }

  std::string font = testing_support::ReadHostFile(tmux.Folder() / "KEYS.FON");
  ASSERT_EQ(font.size(), 4096u);
  auto glyph = [&](int code) { return font.substr(16 * code, 16); };
  auto rows = [](std::initializer_list<std::pair<int, int>> set, int fill = 0) {
    std::string out(16, static_cast<char>(fill));
    for (auto [row, value] : set) out[row] = static_cast<char>(value);
    return out;
  };
  EXPECT_EQ(glyph(0), rows({{0, 0xE8}}));
  EXPECT_EQ(glyph(1), rows({{0, 0xE8}}));
  EXPECT_EQ(glyph(2), rows({{14, 0xD1}}, 0xFF));
  EXPECT_EQ(glyph(3), rows({{15, 0xD1}}));
  EXPECT_EQ(glyph(4), rows({{1, 0x08}}));  // stored before the switch to XC.FON
  EXPECT_EQ(glyph(192), rows({}));
  EXPECT_EQ(testing_support::ReadHostFile(tmux.Folder() / "XC.FON").size(), 4096u);
}

INSTANTIATE_TEST_SUITE_P(TerminalTypes, KeysArrive,
                         ::testing::Values("xterm-256color", "tmux-256color", "screen-256color",
                                           "linux"),
                         [](const ::testing::TestParamInfo<const char*>& info) {
                           return testing_support::TestNameOf(info.param);
                         });

}  // namespace
}  // namespace terminal_e2e
