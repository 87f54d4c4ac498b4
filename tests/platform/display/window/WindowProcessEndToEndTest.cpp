// The real program in its window on Xvfb: text typed without a key press of
// its own (xdotool, input methods) reaches the editor, and the way the run
// ends decides the exit status — closing the window is the user's own choice
// (status 0), a termination signal is not (status 1). Either way the glyph
// under edit is stored.
#include <gtest/gtest.h>
#include <signal.h>

#include <functional>
#include <string>
#include <vector>

#include "tests/platform/display/window/XvfbHarness.h"
#include "tests/support/Needs.h"
#include "tests/support/TestWorld.h"
#include "tests/support/VgaPicture.h"
#include "tests/support/WaitFor.h"

namespace {

using xvfb_e2e::XvfbHarness;

class WindowProcess : public ::testing::Test {
 protected:
  void SetUp() override {
    ZNAKOPIS_NEEDS(XvfbHarness::Available(),
                   "Xvfb, xdotool or xwd (packages xvfb, xdotool, x11-apps) missing");
    testing_support::WriteHostFile(x.folder.Path() / "T.FON", font);
    testing_support::WriteHostFile(x.folder.Path() / "rom.fon", font);
    x.Start({"T"}, (x.folder.Path() / "rom.fon").string());
    ASSERT_TRUE(x.WaitForWindow()) << x.EditorOutput();
    x.WaitUntilSettled();
  }

  // One key or text after the other, each once the editor has shown its
  // answer to the one before: the strip browse reads only keys pressed after
  // it started waiting.
  void Step(const std::function<bool()>& send) {
    ASSERT_TRUE(x.AndWaitForTheAnswer(send)) << "the window's picture did not change";
  }

  // F9, then "ř" typed as xdotool types it, then Enter: the strip browse
  // chooses code 253; Space inverts its top-left pixel and Esc stores the
  // glyph before it asks whether to end.
  void ChangeGlyphThroughTypedText() {
    Step([&] { return x.Keys("F9"); });
    Step([&] { return x.Type("ř"); });
    Step([&] { return x.Keys("Return"); });
    Step([&] { return x.Keys("space"); });
    Step([&] { return x.Keys("Escape"); });
    ASSERT_TRUE(testing_support::WaitFor([&] { return ReadFont() != font; }));
    EXPECT_EQ(ChangedCodes(), std::vector<int>{253}) << "the typed ř chose no code 253";
    EXPECT_TRUE(ReadFont() == Expected());
  }

  // The codes whose glyphs in the font file differ from the font the run began with.
  std::vector<int> ChangedCodes() const {
    std::string now = ReadFont();
    std::vector<int> codes;
    for (int code = 0; code < 256; ++code) {
      if (now.compare(code * 16, 16, font, code * 16, 16) != 0) codes.push_back(code);
    }
    return codes;
  }

  std::string ReadFont() const { return testing_support::ReadHostFile(x.folder.Path() / "T.FON"); }
  std::string Expected() const {
    std::string expected = font;
    expected[253 * 16] = static_cast<char>(font[253 * 16] ^ 0x80);
    return expected;
  }

  const std::string font = vga_picture::DistinctFont();
  XvfbHarness x;
};

TEST_F(WindowProcess, ClosingTheWindowAfterTypedTextEndsWithStatusZero) {
  ChangeGlyphThroughTypedText();
  x.CloseWindow();
  EXPECT_EQ(x.WaitForExit(), 0) << x.EditorOutput();
  EXPECT_TRUE(ReadFont() == Expected());
}

TEST_F(WindowProcess, ClosingTheWindowStoresTheGlyphUnderEditAndEndsWithStatusZero) {
  Step([&] { return x.Keys("space"); });
  x.CloseWindow();
  EXPECT_EQ(x.WaitForExit(), 0) << x.EditorOutput();
  std::string expected = font;
  expected[0] = static_cast<char>(font[0] ^ 0x80);
  EXPECT_EQ(ChangedCodes(), std::vector<int>{0});
  EXPECT_TRUE(ReadFont() == expected);
}

TEST_F(WindowProcess, TerminationSignalsEndWithStatusOneAndStoreTheGlyph) {
  for (int signal : {SIGTERM, SIGHUP, SIGINT, SIGQUIT}) {
    SCOPED_TRACE(signal);
    if (signal != SIGTERM) {
      testing_support::WriteHostFile(x.folder.Path() / "T.FON", font);
      x.Start({"T"}, (x.folder.Path() / "rom.fon").string());
      ASSERT_TRUE(x.WaitForWindow()) << x.EditorOutput();
      x.WaitUntilSettled();
    }
    Step([&] { return x.Keys("space"); });
    x.Signal(signal);
    EXPECT_EQ(x.WaitForExit(), 1) << x.EditorOutput();
    std::string expected = font;
    expected[0] = static_cast<char>(font[0] ^ 0x80);
    EXPECT_EQ(ChangedCodes(), std::vector<int>{0});
    EXPECT_TRUE(ReadFont() == expected);
  }
}

}  // namespace
