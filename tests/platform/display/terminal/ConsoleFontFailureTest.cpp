// The Linux console's font calls failing while the editor runs: the
// terminal's console part says which call failed and why, as a display
// failure (one line), and the editor stores the glyph under edit on its way
// out. (A descriptor that is no console fails the calls as a console that
// cannot take the font would.)
#include <gtest/gtest.h>
#include <unistd.h>

#include <string>

#include "platform/display/terminal/TerminalConsole.h"
#include "tests/support/FailingDisplay.h"

namespace platform::display::terminal {
namespace {

constexpr const char* kReport =
    "Linux console: cannot load the font: KDFONTOP: Inappropriate ioctl for device";

TEST(ConsoleFontFailure, DuringEditingTheGlyphIsStoredAndTheCallNamed) {
  int fds[2];
  ASSERT_EQ(pipe(fds), 0);
  testing_support::FailedEdit edit = testing_support::EditUntilTheDisplayFails(
      [&](const machine::Pc& pc) {
        TerminalConsole console(fds[1]);
        console.LoadFont(pc, nullptr);
      },
      {keys::key::kSpace});
  close(fds[0]);
  close(fds[1]);
  EXPECT_EQ(edit.report, kReport);
  ASSERT_EQ(edit.font.size(), 4096u);
  EXPECT_EQ(static_cast<unsigned char>(edit.font[0]), 0x80) << "the glyph was not stored";
}

}  // namespace
}  // namespace platform::display::terminal
