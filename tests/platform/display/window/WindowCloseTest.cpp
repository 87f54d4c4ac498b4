// Closing the window, the hang-up of the terminal that started the program,
// or SDL failing to draw into the window, while a glyph is modified: the
// editor stores it and the run ends, as after SIGTERM in the terminal.
#include <SDL.h>
#include <gtest/gtest.h>
#include <signal.h>

#include <functional>

#include "app/EditingLoop.h"
#include "app/EditorState.h"
#include "platform/machine/Errors.h"
#include "tests/platform/display/window/WindowTestSupport.h"
#include "tests/support/TestWorld.h"

namespace {

// The window display with a user at the keyboard: Space when the editor first
// waits for a key, then the way out (the close button, a signal) when it waits
// again. A program that goes on waiting after that ends the script.
class UserAtTheWindow : public platform::display::window::WindowDisplay {
 public:
  explicit UserAtTheWindow(std::function<void(WindowDisplay&)> leave) : leave_(std::move(leave)) {}

 protected:
  void ReadInput(platform::machine::Pc& pc, Deadline deadline) override {
    const bool programWaits = ProgramWaitsForInput();
    if (programWaits) ++waits_;
    if (programWaits && waits_ <= 2) {
      SDL_Event event{};
      if (waits_ == 1) {
        event.type = SDL_KEYDOWN;
        event.key.keysym.scancode = SDL_SCANCODE_SPACE;
        event.key.keysym.sym = SDLK_SPACE;
        SDL_PushEvent(&event);
        event = {};
        event.type = SDL_TEXTINPUT;
        SDL_strlcpy(event.text.text, " ", sizeof event.text.text);
        SDL_PushEvent(&event);
      } else {
        leave_(*this);
      }
    }
    if (waits_ > kWaitsAfterClose) throw platform::machine::ScriptEnded{};
    WindowDisplay::ReadInput(pc, deadline);
  }

 private:
  static constexpr int kWaitsAfterClose = 100;
  std::function<void(WindowDisplay&)> leave_;
  int waits_ = 0;
};

struct WayOut {
  const char* name;
  std::function<void(platform::display::window::WindowDisplay&)> leave;
  // SDL failed, and said why, rather than the user asking the run to end.
  const char* failure = nullptr;
};

class WindowClose : public ::testing::TestWithParam<WayOut> {};

TEST_P(WindowClose, StoresTheModifiedGlyphAndEndsTheRun) {
  window_test::UseDummyDrivers();
  testing_support::TempFolder folder;
  const std::string font = window_test::DistinctFont();
  testing_support::WriteHostFile(folder.Path() / "T.FON", font);
  testing_support::WriteHostFile(folder.Path() / "rom.fon", font);
  UserAtTheWindow user(GetParam().leave);
  const std::string drives = "C=" + folder.Path().string();
  platform::machine::Pc pc(
      user, {.drives = drives.c_str(),
             .hostCwd = folder.Path().string(),
             .startupFont = window_test::StartupFontFrom((folder.Path() / "rom.fon").string())});
  textui::Toolkit ui{pc, "", ""};
  app::EditorState ed{ui};
  ed.font.Open(pc, "T.FON");
  ed.FontFileName = "T.FON";
  pc.GetConsole().SelectPages(1, 1);

  if (GetParam().failure) {
    try {
      app::RunEditor(ed);
      ADD_FAILURE() << "the run went on";
    } catch (const platform::machine::DisplayFailure& failure) {
      EXPECT_EQ(std::string(failure.what()), GetParam().failure);
    }
  } else {
    EXPECT_THROW(app::RunEditor(ed), platform::machine::Terminated);
  }
  std::string expected = font;
  expected[0] = static_cast<char>(font[0] ^ 0x80);  // Space inverted the top-left pixel of code 0
  EXPECT_EQ(testing_support::ReadHostFile(folder.Path() / "T.FON"), expected);
}

INSTANTIATE_TEST_SUITE_P(WaysOut, WindowClose,
                         ::testing::Values(WayOut{"CloseButton",
                                                  [](auto&) {
                                                    SDL_Event event{};
                                                    event.type = SDL_QUIT;
                                                    SDL_PushEvent(&event);
                                                  }},
                                           WayOut{"HangUp", [](auto&) { raise(SIGHUP); }},
                                           WayOut{"Terminate", [](auto&) { raise(SIGTERM); }},
                                           WayOut{"Quit", [](auto&) { raise(SIGQUIT); }},
                                           // A surface SDL cannot make: its rows
                                           // would be longer than SDL counts.
                                           WayOut{"SdlCannotDraw",
                                                  [](auto& window) {
                                                    SDL_SetWindowSize(
                                                        SDL_GetWindowFromID(window.WindowId()),
                                                        600'000'000, 2);
                                                  },
                                                  "window display: cannot draw into the window: "
                                                  "Out of memory"}),
                         [](const ::testing::TestParamInfo<WayOut>& info) {
                           return std::string(info.param.name);
                         });

}  // namespace
