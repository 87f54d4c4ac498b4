#include "platform/display/terminal/TerminalDisplay.h"

#include <signal.h>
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
#include "platform/display/terminal/TickClock.h"
#include "platform/display/terminal/UserScreenText.h"
#include "platform/keys/BiosKey.h"
#include "platform/machine/Errors.h"
#include "platform/machine/Pc.h"

namespace platform::display::terminal {

using terminal::CursesScreen;

namespace {

// Tones below this are the short clicks of copy and paste: a terminal bell is
// no click, so they stay silent. Higher tones (the refusal) ring the bell.
constexpr int kLowestBellHertz = 100;

}  // namespace

TerminalDisplay::TerminalDisplay() = default;

TerminalDisplay::~TerminalDisplay() {
  Shutdown();
}

bool TerminalDisplay::FullScreen() const {
  return screen_ && !screen_->Left();
}

std::optional<terminal::ColourDepth> TerminalDisplay::UserScreenColours() {
  // Read once, before ncurses takes the terminal (its terminfo entry is
  // current then).
  if (!userScreenColours_) {
    userScreenColours_.emplace();
    if (isatty(STDOUT_FILENO) == 1) {
      // Colour sequences only for a terminal known to understand them: a
      // dumb one would print them as they are.
      const terminal::TerminfoFacts facts = terminal::ReadTerminfo(STDOUT_FILENO);
      if (facts.known && facts.fullScreen) *userScreenColours_ = facts.colours;
    }
  }
  return *userScreenColours_;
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
    UserScreenColours();
    // Ours before ncurses starts, so that ncurses leaves these signals alone.
    signals_.Install();
    jobControl_.Install();
    screen_ = std::make_unique<CursesScreen>();
    if (consoleFontLoaded_) screen_->UseLoadedConsoleFont();
    StartGraphics();
    pictureClock_ = std::chrono::steady_clock::now();
    if (!screen_->Fits() && !PictureFits()) screen_->AskToGrow();
  } else {
    screen_->Return();
    if (picture_) picture_->Forget();
  }
  StartPointer();
}

void TerminalDisplay::LeaveFullScreen() {
  if (!FullScreen()) return;
  if (picture_) picture_->Forget();
  // The terminal's own mouse (selection, its menus) back first.
  if (pointer_) terminal::WriteAll(screen_->OutputFd(), pointer_->StopBytes());
  screen_->Leave();
  if (consoleSession_) {
    consoleSession_->GiveBack();
    consoleFontGivenBack_ = true;
  }
  if (!heldUserText_.empty()) {
    terminal::WriteAll(STDOUT_FILENO, heldUserText_);
    heldUserText_.clear();
  }
}

void TerminalDisplay::ThrowIfTerminated() const {
  if (!signals_.Installed()) return;
  if (int signal = TerminationSignals::Pending()) throw machine::Terminated{signal};
}

void TerminalDisplay::Present(const machine::Pc& pc) {
  if (pc.VisiblePage() == 0) {
    LeaveFullScreen();
    return;
  }
  EnterFullScreen();
  if (consoleFontGivenBack_ && FullScreen()) {
    consoleFontGivenBack_ = false;
    LoadConsoleFont(pc);
  }
  if (FullScreen() && !ShowPicture(pc)) screen_->Show(terminal::CaptureVisiblePage(pc));
}

bool TerminalDisplay::PictureFits() const {
  return picture_ && picture_->Fits(screen_->Columns(), screen_->Lines());
}

bool TerminalDisplay::ShowPicture(const machine::Pc& pc) {
  if (!picture_) return false;
  if (!PictureFits()) {
    if (picture_->Shown()) {
      // Text takes over while the terminal is too small for the picture.
      terminal::WriteAll(screen_->OutputFd(), picture_->RemoveAll());
      screen_->Resized();
    }
    return false;
  }
  if (!picture_->Shown()) screen_->ClearForPicture();
  auto elapsed = std::chrono::duration_cast<std::chrono::milliseconds>(
      std::chrono::steady_clock::now() - pictureClock_);
  terminal::WriteAll(screen_->OutputFd(),
                     picture_->Show(CaptureScreen(pc), BlinkPhaseAt(elapsed.count()),
                                    screen_->Columns(), screen_->Lines()));
  return true;
}

void TerminalDisplay::PumpInput(machine::Pc& pc, bool programWaits) {
  ThrowIfTerminated();
  if (!FullScreen()) {
    // The user's own screen has no keyboard of the program's: only pace the
    // wait, and stop at once when asked to (there is no screen to give back).
    if (JobControl::Pending()) jobControl_.Stop();
    if (programWaits) terminal::SleepSeconds(kInputWaitMs / 1000.0);
    ThrowIfTerminated();
    return;
  }
  InputEvents events;
  bool waitForInput = programWaits && pending_.Empty();
  for (const terminal::TerminalInput& input :
       screen_->Keyboard().Read(waitForInput ? kInputWaitMs : 0)) {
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
    terminal::WriteAll(screen_->OutputFd(),
                       pointer_->ModeAnswer(input.mode.mode, input.mode.state));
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
  terminal::WriteAll(screen_->OutputFd(),
                     pointer_->StartBytes(picture_ != nullptr, terminal::FirstPixelOfReports(
                                                                   screen_->Keyboard().Answers())));
}

void TerminalDisplay::Suspend(machine::Pc& pc) {
  // The terminal goes back to the user and comes back to the editor by the
  // same steps as when the user's screen (page 0) is shown and left again.
  LeaveFullScreen();
  jobControl_.Stop();
  EnterFullScreen();
  Present(pc);
}

std::uint32_t TerminalDisplay::Ticks(bool sameAsLast) {
  ThrowIfTerminated();
  double now = terminal::SecondsSinceLocalMidnight();
  std::uint32_t tick = terminal::TickAt(now);
  if (!sameAsLast) return tick;
  // Sleep to the start of the next tick; an interrupting signal (a resize)
  // only shortens one round. A tick is about 55 ms.
  constexpr double kTickSeconds = 1 / terminal::kTicksPerSecond;
  for (int round = 0; round < 4; ++round) {
    double wait = terminal::TickStart(tick + 1) - now;
    terminal::SleepSeconds(wait > kTickSeconds ? kTickSeconds : wait + 0.0002);
    ThrowIfTerminated();
    now = terminal::SecondsSinceLocalMidnight();
    std::uint32_t next = terminal::TickAt(now);
    if (next != tick) return next;
  }
  return terminal::TickAt(now);
}

void TerminalDisplay::Tone(int hertz, int /*ticks*/) {
  if (hertz < kLowestBellHertz) return;
  if (FullScreen()) {
    screen_->Bell();
  } else if (isatty(STDOUT_FILENO)) {
    terminal::WriteAll(STDOUT_FILENO, "\a");
  }
}

void TerminalDisplay::StreamText(std::string_view cp852, std::uint8_t attribute, bool lineBreak) {
  if (FullScreen()) {
    // The text belongs on the user's screen, which is hidden behind the full
    // screen now: it appears there when the full screen goes.
    heldUserText_ +=
        terminal::FormatUserScreenText(cp852, attribute, lineBreak, UserScreenColours());
    return;
  }
  // The usage text and the install message are the whole answer of their
  // roads: one that cannot be written is a failed run.
  if (!terminal::WriteAll(STDOUT_FILENO, terminal::FormatUserScreenText(cp852, attribute, lineBreak,
                                                                        UserScreenColours()))) {
    throw machine::FatalError(std::string("standard output: ") + std::strerror(errno));
  }
}

void TerminalDisplay::FontChanged(const machine::Pc& pc) {
  if (!loadingStartupFont_) programFontLoaded_ = true;
  if (LoadConsoleFont(pc) && consoleSession_ && !loadingStartupFont_) consoleSession_->Installed();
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

void TerminalDisplay::VisiblePageChanged(machine::Pc& pc, int page) {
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
  // use for it.
  // A picture that starts late, once the terminal's answers come, finds the
  // font the program loaded meanwhile.
  if ((!picture_ && !consoleSession_ && !answersAwaited_) || startupFontLoaded_ ||
      programFontLoaded_) {
    return;
  }
  try {
    // A font that a pipe delivers may keep the start waiting: a termination
    // signal still ends it.
    std::string glyphs =
        BuildStartupFont(StartupFontSources::FromEnvironment(), [this] { ThrowIfTerminated(); });
    startupFontLoaded_ = true;
    loadingStartupFont_ = true;
    pc.LoadFont(0, glyphs);
    loadingStartupFont_ = false;
  } catch (const machine::FatalError&) {
    // Without that font the picture would show no characters: text instead;
    // a console goes on with the user's own font.
    loadingStartupFont_ = false;
    picture_.reset();
    noPictureFont_ = true;
  }
}

void TerminalDisplay::Shutdown() {
  LeaveFullScreen();
  screen_.reset();
  jobControl_.Restore();
  signals_.Restore();
  shutDown_ = true;
}

}  // namespace platform::display::terminal
