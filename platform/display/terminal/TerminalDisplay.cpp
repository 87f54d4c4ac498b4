#include "platform/display/terminal/TerminalDisplay.h"

#include <unistd.h>

#include "platform/display/terminal/CursesScreen.h"
#include "platform/display/terminal/LinuxConsoleFont.h"
#include "platform/display/terminal/ScreenImage.h"
#include "platform/display/terminal/TerminfoFacts.h"
#include "platform/machine/Errors.h"
#include "platform/machine/Pc.h"

namespace platform::display::terminal {

namespace {

// Tones below this are the short clicks of copy and paste: a terminal bell is
// no click, so they stay silent. Higher tones (the refusal) ring the bell.
constexpr int kLowestBellHertz = 100;

// The colours of the terminal on standard output, read before ncurses takes
// the terminal (its terminfo entry is current then): nothing for a file or a
// pipe, or a terminal not known to understand them (a dumb one would print
// the sequences as they are).
std::optional<ColourDepth> UserScreenColours() {
  if (isatty(STDOUT_FILENO) != 1) return std::nullopt;
  const TerminfoFacts facts = ReadTerminfo(STDOUT_FILENO);
  if (facts.known && facts.fullScreen) return facts.colours;
  return std::nullopt;
}

}  // namespace

TerminalDisplay::TerminalDisplay(graphics::GraphicsSetting graphics) : picture_(graphics) {
  UserScreen().UseColours(UserScreenColours());
}

TerminalDisplay::TerminalDisplay()
    : TerminalDisplay(graphics::GraphicsSetting::FromEnvironment(IsLinuxConsole(STDIN_FILENO))) {}

TerminalDisplay::~TerminalDisplay() {
  Close();
}

bool TerminalDisplay::FullScreen() const {
  return screen_ && !screen_->Left();
}

bool TerminalDisplay::PageFits() const {
  return screen_->Fits() || picture_.Fits(*screen_);
}

void TerminalDisplay::EnterFullScreen() {
  if (closed_ || FullScreen()) return;
  console_.TakeOver();
  if (!screen_) {
    // Ours before ncurses starts, so that ncurses leaves these signals alone.
    signals_.Install();
    jobControl_.Install();
    screen_ = std::make_unique<CursesScreen>();
    if (console_.FontLoaded()) screen_->UseLoadedConsoleFont();
    picture_.Start(*screen_);
    if (!PageFits()) screen_->AskToGrow();
  } else {
    screen_->Return();
    picture_.Forget();
  }
  // The user's screen is behind the full screen now: page 0's text waits.
  UserScreen().Hide(true);
  StartPointer();
}

void TerminalDisplay::LeaveFullScreen() {
  if (!FullScreen()) return;
  picture_.Forget();
  // The terminal's own mouse (selection, its menus) back first.
  if (pointer_) WriteAll(screen_->OutputFd(), pointer_->StopBytes());
  screen_->Leave();
  console_.GiveBack();
  UserScreen().Hide(false);
}

void TerminalDisplay::ThrowIfTerminated() const {
  if (!signals_.Installed()) return;
  if (int signal = TerminationSignals::Pending()) throw machine::Terminated{signal};
}

void TerminalDisplay::Show(const machine::Pc& pc) {
  if (pc.VisiblePage() == 0) {
    LeaveFullScreen();
    return;
  }
  EnterFullScreen();
  if (!FullScreen()) return;
  if (console_.TakeFontGivenBack()) console_.LoadFont(pc, screen_.get());
  // The picture draws the blink; text leaves it to the terminal.
  if (!picture_.Up() || !picture_.Show(*screen_, pc, Blink()))
    screen_->Show(CaptureVisiblePage(pc));
}

void TerminalDisplay::StartPointer() {
  if (!pointer_) pointer_.emplace(MouseWanted() && !IsLinuxConsole(STDIN_FILENO));
  WriteAll(screen_->OutputFd(),
           pointer_->StartBytes(picture_.Up(), FirstPixelOfReports(screen_->Keyboard().Answers())));
}

void TerminalDisplay::Tone(int hertz, int /*ticks*/) {
  if (hertz < kLowestBellHertz) return;
  if (FullScreen()) {
    screen_->Bell();
  } else if (isatty(STDOUT_FILENO)) {
    WriteAll(STDOUT_FILENO, "\a");
  }
}

void TerminalDisplay::FontChanged(const machine::Pc& pc, FontOrigin origin) {
  // A font the program installed stays in the console at the end.
  if (console_.LoadFont(pc, screen_.get()) && origin == FontOrigin::kProgram) console_.Installed();
}

void TerminalDisplay::PageChanged(machine::Pc& pc, int page) {
  if (page == 0) {
    LeaveFullScreen();
    return;
  }
  EnterFullScreen();
  LoadStartupFont(pc);
  Present(pc);
}

void TerminalDisplay::LoadStartupFont(machine::Pc& pc) {
  // Other text terminals have no use for the adapter's font. A picture that
  // starts late, once the terminal's answers come, finds the font the
  // program loaded meanwhile.
  if (!picture_.WantsAdapterFont() && !console_.Under()) return;
  bool loaded = false;
  try {
    // A font that a pipe delivers may keep the start waiting: a termination
    // signal still ends it.
    loaded = pc.LoadStartupFont([this] { ThrowIfTerminated(); });
  } catch (const machine::DisplayFailure&) {
    throw;  // the console could not take it: that ends the run
  } catch (const machine::FatalError&) {
    loaded = false;
  }
  // Without that font the picture would show no characters: text instead;
  // a console goes on with the user's own font.
  if (!loaded) picture_.WithoutAdapterFont();
}

void TerminalDisplay::Close() {
  LeaveFullScreen();
  screen_.reset();
  jobControl_.Restore();
  signals_.Restore();
  closed_ = true;
}

}  // namespace platform::display::terminal
