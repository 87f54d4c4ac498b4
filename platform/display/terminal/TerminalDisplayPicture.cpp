// The TerminalDisplay's picture in a graphics terminal: asking the terminal
// at the start, taking its answers whenever they come, and laying the
// picture out again when the terminal's cells change (TerminalDisplay.h).
#include <unistd.h>

#include <chrono>

#include "platform/display/UserScreenStream.h"
#include "platform/display/graphics/CapabilityProbe.h"
#include "platform/display/terminal/CursesScreen.h"
#include "platform/display/terminal/LinuxConsoleFont.h"
#include "platform/display/terminal/PictureScreen.h"
#include "platform/display/terminal/TerminalDisplay.h"
#include "platform/machine/Pc.h"

namespace platform::display::terminal {

void TerminalDisplay::StartGraphics() {
  if (!graphicsSetting_.Ask()) return;
  graphics::ProbeResult probe =
      graphics::ProbeTerminal(STDIN_FILENO, screen_->OutputFd(), graphicsSetting_.AskKitty());
  screen_->Unread(probe.typed);
  // Over a slow line the answers are still on their way: the keyboard takes
  // them when they come, and the picture may start then.
  answersAwaited_ = !probe.answers.deviceAttributes;
  auto now = std::chrono::steady_clock::now();
  screen_->Keyboard().AwaitAnswers(probe.answers, answersAwaited_ ? now + kLateAnswers : now);
  TakeAnswers(probe.answers);
}

bool TerminalDisplay::TakeAnswers(const graphics::TerminalAnswers& answers) {
  if (picture_ || noPictureFont_) return false;
  graphics::GraphicsMode mode = graphics::ChooseGraphicsMode(graphicsSetting_, answers);
  if (mode == graphics::GraphicsMode::kText) return false;
  auto protocol = mode == graphics::GraphicsMode::kKitty ? graphics::Protocol::kKitty
                                                         : graphics::Protocol::kSixel;
  graphics::SixelLimit limit;
  if (answers.sixelMaxWidth > 0) limit = {answers.sixelMaxWidth, answers.sixelMaxHeight};
  windowPixels_ = graphics::PixelsOfWindow(screen_->OutputFd());
  picture_ = std::make_unique<PictureScreen>(
      protocol, graphics::CellSize(answers, screen_->OutputFd()), limit);
  screen_->SetLeavingBytes(picture_->LeavingBytes());
  return true;
}

void TerminalDisplay::AnswersCame(machine::Pc& pc) {
  const graphics::TerminalAnswers& answers = screen_->Keyboard().Answers();
  if (answers.deviceAttributes) answersAwaited_ = false;
  if (!picture_) {
    if (!TakeAnswers(answers)) return;
    LoadStartupFont(pc);
    StartPointer();  // pixels for the mouse, now that a picture shows
  } else if (graphics::CellPixels cell = graphics::CellSize(answers, screen_->OutputFd());
             cell != picture_->Cell()) {
    WriteAll(screen_->OutputFd(), picture_->Resized(cell));
  }
  Present(pc);
}

void TerminalDisplay::FollowWindowPixels(machine::Pc& pc) {
  // A font zoom changes the cells' pixels and may keep their number: no
  // resize key comes then, but the window's pixel size tells.
  if (!picture_) return;
  graphics::WindowPixels now = graphics::PixelsOfWindow(screen_->OutputFd());
  if (now == windowPixels_) return;
  screen_->Resized();
  PictureResized();
  Present(pc);
}

void TerminalDisplay::PictureResized() {
  const int out = screen_->OutputFd();
  windowPixels_ = graphics::PixelsOfWindow(out);
  graphics::CellPixels cell = graphics::CellSize({}, out);
  WriteAll(out, picture_->Resized(cell));
  // Without the window's pixels only the terminal can tell its new cells:
  // asked again, it answers through the keyboard (AnswersCame).
  if (cell.width == 0 && screen_->Keyboard().Answers().cellWidth > 0) {
    WriteAll(out, graphics::CellSizeQuery());
  }
}

}  // namespace platform::display::terminal
