// Termination signals become a note instead of killing the program; the
// screen image is the visible page with its cursor.
#include <gtest/gtest.h>
#include <signal.h>

#include "platform/display/TerminationSignals.h"
#include "platform/display/terminal/ScreenImage.h"
#include "tests/support/TestWorld.h"

namespace platform::display::terminal {
namespace {

TEST(TerminationSignals, SignalsAreNotedWhileInstalledAndHandlersComeBack) {
  for (int number : {SIGTERM, SIGHUP, SIGINT, SIGQUIT}) {
    SCOPED_TRACE(number);
    struct sigaction before {};
    sigaction(number, nullptr, &before);
    {
      TerminationSignals signals;
      signals.Install();
      EXPECT_EQ(TerminationSignals::Pending(), 0);
      raise(number);  // would end the test run if not caught
      EXPECT_EQ(TerminationSignals::Pending(), number);
      signals.Restore();
      signals.Install();  // a fresh start forgets the old note
      EXPECT_EQ(TerminationSignals::Pending(), 0);
    }
    struct sigaction after {};
    sigaction(number, nullptr, &after);
    EXPECT_EQ(after.sa_handler, before.sa_handler);
  }
}

// A signal the program was started with ignored (nohup, a background job of a
// script) stays ignored: the caller asked for the program not to end by it.
TEST(TerminationSignals, SignalsIgnoredAtTheStartStayIgnored) {
  for (int number : {SIGTERM, SIGHUP, SIGINT, SIGQUIT}) {
    SCOPED_TRACE(number);
    struct sigaction ignore {};
    ignore.sa_handler = SIG_IGN;
    struct sigaction before {};
    sigaction(number, &ignore, &before);
    {
      TerminationSignals signals;
      signals.Install();
      raise(number);
      EXPECT_EQ(TerminationSignals::Pending(), 0);
      struct sigaction during {};
      sigaction(number, nullptr, &during);
      EXPECT_EQ(during.sa_handler, SIG_IGN);
    }
    struct sigaction after {};
    sigaction(number, &before, &after);
    EXPECT_EQ(after.sa_handler, SIG_IGN);
  }
}

TEST(ScreenImage, CapturesTheVisiblePageAndItsCursor) {
  testing_support::TestWorld world;
  machine::Console& console = world.pc.GetConsole();
  console.SelectPages(2, 2);
  console.SetColour(14, 1);
  console.Locate(25, 79, true, 0, 8);
  console.Write("\x01Z");
  console.Locate(3, 7);
  console.SelectPages(1, 2);  // drawing elsewhere does not change what is seen
  console.Write("X");

  ScreenImage image = CaptureVisiblePage(world.pc);
  EXPECT_EQ(image.Character(25, 79), 0x01);
  EXPECT_EQ(image.Character(25, 80), 'Z');
  EXPECT_EQ(image.Attribute(25, 80), 0x1E);
  EXPECT_NE(image.Character(1, 1), 'X');
  EXPECT_EQ(image.cursorRow, 3);
  EXPECT_EQ(image.cursorColumn, 7);
  EXPECT_TRUE(image.cursorVisible);
  EXPECT_EQ(image.cursorShape, CursorShape::kBlock);

  console.Locate(std::nullopt, std::nullopt, false);
  EXPECT_FALSE(CaptureVisiblePage(world.pc).cursorVisible);
}

}  // namespace
}  // namespace platform::display::terminal
