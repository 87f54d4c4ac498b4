// The terminal display's input: the terminal's keys, mouse reports, resizes,
// answers and Ctrl+Z, read until the deadline and handed to the Pc in order
// (TerminalDisplay.h).
#include <signal.h>
#include <time.h>

#include <chrono>

#include "platform/display/terminal/CursesScreen.h"
#include "platform/display/terminal/TerminalDisplay.h"
#include "platform/keys/BiosKey.h"
#include "platform/machine/Errors.h"
#include "platform/machine/Pc.h"

namespace platform::display::terminal {

namespace {

// A wait that a signal cuts short, as wanted.
void SleepUntil(Display::Deadline deadline) {
  int left = MillisecondsToWait(deadline);
  if (left <= 0) return;
  timespec pause{.tv_sec = left / 1000, .tv_nsec = (left % 1000) * 1'000'000L};
  nanosleep(&pause, nullptr);
}

}  // namespace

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
  int waitMs = programWaits && !pending_.Empty() ? 0 : MillisecondsToWait(deadline);
  for (const TerminalInput& input : screen_->Keyboard().Read(waitMs)) TakeInput(input, events);
  pending_.Deliver(pc, programWaits);
  AfterInput(pc, events);
  ThrowIfTerminated();
}

void TerminalDisplay::AfterInput(machine::Pc& pc, InputEvents events) {
  if (events.suspend || JobControl::Pending()) {
    Suspend(pc);
  } else if (events.answered) {
    AnswersCame(pc);
  } else if (events.resized || picture_.FollowWindowPixels(*screen_)) {
    Present(pc);
  }
}

void TerminalDisplay::TakeInput(const TerminalInput& input, InputEvents& events) {
  if (input.kind == TerminalInput::Kind::kHangUp) {
    // As the hang-up signal would have told, had it come.
    throw machine::Terminated{SIGHUP};
  }
  if (input.kind == TerminalInput::Kind::kKey &&
      input.key.character == keys::character::Ctrl('Z') && jobControl_.Available()) {
    // The terminal's suspend character, which raw mode hands over as a key.
    events.suspend = true;
  } else if (input.kind == TerminalInput::Kind::kResize) {
    screen_->Resized();
    picture_.Resized(*screen_);
    events.resized = true;
  } else if (input.kind == TerminalInput::Kind::kAnswer) {
    events.answered = true;
  } else if (input.kind == TerminalInput::Kind::kMode) {
    WriteAll(screen_->OutputFd(), pointer_->ModeAnswer(input.mode.mode, input.mode.state));
  } else if (input.kind == TerminalInput::Kind::kPointer) {
    TakePointerReport(input.pointer);
  } else if (PageFits()) {
    pending_.Add(input.key);
  } else if (input.key.character == keys::character::kEsc) {
    // The notice's way out: the user's own end, as a confirmed quit (the
    // editor stores the glyph under edit, the status is 0).
    throw machine::Terminated{0};
  }
  // Other keys typed while the notice hides the screen are dropped: they
  // would act on a screen the user cannot see.
}

void TerminalDisplay::TakePointerReport(const PointerReport& report) {
  // Reports while the notice hides the screen act on nothing.
  const PictureScreen* picture = picture_.Fits(*screen_) ? picture_.OnShow() : nullptr;
  if (!picture && !screen_->Fits()) return;
  graphics::CellPixels cell = picture_.Cell();
  for (const PointerEvent& event : pointer_->EventsFor(report, picture, screen_->Columns(),
                                                       screen_->Lines(), cell.width, cell.height)) {
    pending_.Add(event);
  }
}

void TerminalDisplay::AnswersCame(machine::Pc& pc) {
  bool started = picture_.AnswersCame(*screen_);
  if (started) {
    LoadStartupFont(pc);
    StartPointer();  // pixels for the mouse, now that a picture shows
  }
  if (started || picture_.Up()) Present(pc);
}

void TerminalDisplay::Suspend(machine::Pc& pc) {
  // The terminal goes back to the user and comes back to the editor by the
  // same steps as when the user's screen (page 0) is shown and left again.
  LeaveFullScreen();
  jobControl_.Stop();
  EnterFullScreen();
  Present(pc);
}

}  // namespace platform::display::terminal
