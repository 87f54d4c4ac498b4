#include "platform/display/terminal/TerminalDisplay.h"

#include <signal.h>
#include <time.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <string>

#include "platform/display/ScreenRenderer.h"
#include "platform/display/StartupFont.h"
#include "platform/display/VgaTiming.h"
#include "platform/display/graphics/CapabilityProbe.h"
#include "platform/display/terminal/CursesScreen.h"
#include "platform/display/terminal/LinuxConsoleFont.h"
#include "platform/display/terminal/PictureScreen.h"
#include "platform/display/terminal/ScreenImage.h"
#include "platform/display/terminal/TerminfoFacts.h"
#include "platform/keys/BiosKey.h"
#include "platform/machine/Errors.h"
#include "platform/machine/Pc.h"

namespace platform::display::terminal {

using terminal::CursesScreen;

namespace {

// Tones below this are the short clicks of copy and paste: a terminal bell is
// no click, so they stay silent. Higher tones (the refusal) ring the bell.
constexpr int kLowestBellHertz = 100;

int MillisecondsUntil(Display::Deadline deadline) {
  auto left = std::chrono::duration_cast<std::chrono::milliseconds>(
      deadline - std::chrono::steady_clock::now());
  return left.count() > 0 ? static_cast<int>(left.count()) : 0;
}

// A wait that a signal cuts short, as wanted.
void SleepUntil(Display::Deadline deadline) {
  int left = MillisecondsUntil(deadline);
  if (left <= 0) return;
  timespec pause{.tv_sec = left / 1000, .tv_nsec = (left % 1000) * 1'000'000L};
  nanosleep(&pause, nullptr);
}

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

TerminalDisplay::TerminalDisplay(graphics::GraphicsSetting graphics) : graphicsSetting_(graphics) {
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

void TerminalDisplay::EnterFullScreen() {
  if (shutDown_ || FullScreen()) return;
  // The user's console is kept before ncurses draws on it.
  if (!linuxConsole_) linuxConsole_ = terminal::LinuxConsoleDescriptor();
  if (*linuxConsole_ >= 0) {
    if (!consoleSession_) consoleSession_.emplace(*linuxConsole_);
    consoleSession_->TakeOver();
  }
  if (!screen_) {
    // Ours before ncurses starts, so that ncurses leaves these signals alone.
    signals_.Install();
    jobControl_.Install();
    screen_ = std::make_unique<CursesScreen>();
    if (consoleFontLoaded_) screen_->UseLoadedConsoleFont();
    StartGraphics();
    if (!screen_->Fits() && !PictureFits()) screen_->AskToGrow();
  } else {
    screen_->Return();
    if (picture_) picture_->Forget();
  }
  // The user's screen is behind the full screen now: page 0's text waits.
  UserScreen().Hide(true);
  StartPointer();
}

void TerminalDisplay::LeaveFullScreen() {
  if (!FullScreen()) return;
  if (picture_) picture_->Forget();
  // The terminal's own mouse (selection, its menus) back first.
  if (pointer_) WriteAll(screen_->OutputFd(), pointer_->StopBytes());
  screen_->Leave();
  if (consoleSession_) {
    consoleSession_->GiveBack();
    consoleFontGivenBack_ = true;
  }
  UserScreen().Hide(false);
}

void TerminalDisplay::ThrowIfTerminated() const {
  if (!signals_.Installed()) return;
  if (int signal = TerminationSignals::Pending()) throw machine::Terminated{signal};
}

void TerminalDisplay::Show(const machine::Pc& pc, BlinkPhase blink) {
  if (pc.VisiblePage() == 0) {
    LeaveFullScreen();
    return;
  }
  EnterFullScreen();
  if (consoleFontGivenBack_ && FullScreen()) {
    consoleFontGivenBack_ = false;
    LoadConsoleFont(pc);
  }
  if (FullScreen() && !ShowPicture(pc, blink)) screen_->Show(terminal::CaptureVisiblePage(pc));
}

bool TerminalDisplay::PictureFits() const {
  return picture_ && picture_->Fits(screen_->Columns(), screen_->Lines());
}

bool TerminalDisplay::ShowPicture(const machine::Pc& pc, BlinkPhase blink) {
  if (!picture_) return false;
  if (!PictureFits()) {
    if (picture_->Shown()) {
      // Text takes over while the terminal is too small for the picture.
      WriteAll(screen_->OutputFd(), picture_->RemoveAll());
      screen_->Resized();
    }
    return false;
  }
  if (!picture_->Shown()) screen_->ClearForPicture();
  WriteAll(screen_->OutputFd(),
           picture_->Show(CaptureScreen(pc), blink, screen_->Columns(), screen_->Lines()));
  return true;
}

void TerminalDisplay::ReadInput(machine::Pc& pc, Deadline deadline) {
  ThrowIfTerminated();
  if (!FullScreen()) {
    // The user's own screen has no keyboard of the program's: only pace the
    // wait, and stop at once when asked to (there is no screen to give back).
    if (JobControl::Pending()) jobControl_.Stop();
    SleepUntil(deadline);
    ThrowIfTerminated();
    return;
  }
  InputEvents events;
  const bool programWaits = ProgramWaitsForInput();
  // What is held for the program goes in at once when it waits for input;
  // otherwise the wait is for the terminal.
  int waitMs = programWaits && !pending_.Empty() ? 0 : MillisecondsUntil(deadline);
  for (const terminal::TerminalInput& input : screen_->Keyboard().Read(waitMs)) {
    TakeInput(input, events);
  }
  pending_.Deliver(pc, programWaits);
  AfterInput(pc, events);
  ThrowIfTerminated();
}

void TerminalDisplay::AfterInput(machine::Pc& pc, InputEvents events) {
  if (events.suspend || JobControl::Pending()) {
    Suspend(pc);
  } else if (events.answered) {
    AnswersCame(pc);
  } else if (events.resized) {
    Present(pc);
  } else {
    FollowWindowPixels(pc);
  }
}

void TerminalDisplay::TakeInput(const terminal::TerminalInput& input, InputEvents& events) {
  if (input.kind == terminal::TerminalInput::Kind::kHangUp) {
    // As the hang-up signal would have told, had it come.
    throw machine::Terminated{SIGHUP};
  }
  if (input.kind == terminal::TerminalInput::Kind::kKey &&
      input.key.character == keys::character::Ctrl('Z') && jobControl_.Available()) {
    // The terminal's suspend character, which raw mode hands over as a key.
    events.suspend = true;
  } else if (input.kind == terminal::TerminalInput::Kind::kResize) {
    screen_->Resized();
    if (picture_) PictureResized();
    events.resized = true;
  } else if (input.kind == terminal::TerminalInput::Kind::kAnswer) {
    events.answered = true;
  } else if (input.kind == terminal::TerminalInput::Kind::kMode) {
    WriteAll(screen_->OutputFd(), pointer_->ModeAnswer(input.mode.mode, input.mode.state));
  } else if (input.kind == terminal::TerminalInput::Kind::kPointer) {
    TakePointerReport(input.pointer);
  } else if (screen_->Fits() || PictureFits()) {
    pending_.Add(input.key);
  } else if (input.key.character == keys::character::kEsc) {
    // The notice's way out: the user's own end, as a confirmed quit (the
    // editor stores the glyph under edit, the status is 0).
    throw machine::Terminated{0};
  }
  // Other keys typed while the notice hides the screen are dropped: they
  // would act on a screen the user cannot see.
}

void TerminalDisplay::TakePointerReport(const terminal::PointerReport& report) {
  // Reports while the notice hides the screen act on nothing.
  bool picture = PictureFits() && picture_->Shown();
  if (!picture && !screen_->Fits()) return;
  int cellWidth = picture_ ? picture_->CellWidth() : 0;
  int cellHeight = picture_ ? picture_->CellHeight() : 0;
  for (const PointerEvent& event :
       pointer_->EventsFor(report, picture ? picture_.get() : nullptr, screen_->Columns(),
                           screen_->Lines(), cellWidth, cellHeight)) {
    pending_.Add(event);
  }
}

void TerminalDisplay::StartPointer() {
  if (!pointer_) {
    pointer_.emplace(MouseWanted() && !terminal::IsLinuxConsole(STDIN_FILENO));
  }
  WriteAll(screen_->OutputFd(),
           pointer_->StartBytes(picture_ != nullptr,
                                terminal::FirstPixelOfReports(screen_->Keyboard().Answers())));
}

void TerminalDisplay::Suspend(machine::Pc& pc) {
  // The terminal goes back to the user and comes back to the editor by the
  // same steps as when the user's screen (page 0) is shown and left again.
  LeaveFullScreen();
  jobControl_.Stop();
  EnterFullScreen();
  Present(pc);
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
  if (LoadConsoleFont(pc) && consoleSession_ && origin == FontOrigin::kProgram)
    consoleSession_->Installed();
}

bool TerminalDisplay::LoadConsoleFont(const machine::Pc& pc) {
  if (!linuxConsole_) linuxConsole_ = terminal::LinuxConsoleDescriptor();
  if (*linuxConsole_ < 0 || !terminal::LoadLinuxConsoleFont(*linuxConsole_, pc.FontMemory())) {
    return false;
  }
  consoleFontLoaded_ = true;
  if (screen_) screen_->UseLoadedConsoleFont();
  return true;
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
  // The picture shows the adapter's font memory, so it starts with the
  // adapter's own font, as the window does, and so does a Linux console,
  // which shows that memory once it is loaded; other text terminals have no
  // use for it. A picture that starts late, once the terminal's answers
  // come, finds the font the program loaded meanwhile.
  if (!picture_ && !consoleSession_ && !answersAwaited_) return;
  bool loaded = false;
  try {
    // A font that a pipe delivers may keep the start waiting: a termination
    // signal still ends it.
    loaded = pc.LoadStartupFont([this] { ThrowIfTerminated(); });
  } catch (const machine::FatalError&) {
    loaded = false;
  }
  if (!loaded) {
    // Without that font the picture would show no characters: text instead;
    // a console goes on with the user's own font.
    picture_.reset();
    noPictureFont_ = true;
  }
}

void TerminalDisplay::Close() {
  LeaveFullScreen();
  screen_.reset();
  jobControl_.Restore();
  signals_.Restore();
  shutDown_ = true;
}

}  // namespace platform::display::terminal
