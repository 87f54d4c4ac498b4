#include "platform/display/terminal/TerminalPicture.h"

#include <unistd.h>

#include "platform/display/ScreenRenderer.h"
#include "platform/display/UserScreenStream.h"
#include "platform/display/terminal/CursesScreen.h"

namespace platform::display::terminal {

void TerminalPicture::Start(CursesScreen& screen) {
  if (!setting_.Ask()) return;
  graphics::ProbeResult probe =
      graphics::ProbeTerminal(STDIN_FILENO, screen.OutputFd(), setting_.AskKitty());
  screen.Unread(probe.typed);
  // Over a slow line the answers are still on their way: the keyboard takes
  // them when they come, and the picture may start then.
  answersAwaited_ = !probe.answers.deviceAttributes;
  auto now = std::chrono::steady_clock::now();
  screen.Keyboard().AwaitAnswers(probe.answers, answersAwaited_ ? now + kLateAnswers : now);
  TakeAnswers(screen, probe.answers);
}

void TerminalPicture::WithoutAdapterFont() {
  picture_.reset();
  answersAwaited_ = false;
  withoutFont_ = true;
}

bool TerminalPicture::TakeAnswers(CursesScreen& screen, const graphics::TerminalAnswers& answers) {
  if (picture_ || withoutFont_) return false;
  graphics::GraphicsMode mode = graphics::ChooseGraphicsMode(setting_, answers);
  if (mode == graphics::GraphicsMode::kText) return false;
  auto protocol = mode == graphics::GraphicsMode::kKitty ? graphics::Protocol::kKitty
                                                         : graphics::Protocol::kSixel;
  graphics::SixelLimit limit;
  if (answers.sixelMaxWidth > 0) limit = {answers.sixelMaxWidth, answers.sixelMaxHeight};
  windowPixels_ = graphics::PixelsOfWindow(screen.OutputFd());
  picture_ = std::make_unique<PictureScreen>(protocol,
                                             graphics::CellSize(answers, screen.OutputFd()), limit);
  screen.SetLeavingBytes(picture_->LeavingBytes());
  return true;
}

bool TerminalPicture::Fits(const CursesScreen& screen) const {
  return picture_ && picture_->Fits(screen.Columns(), screen.Lines());
}

bool TerminalPicture::Show(CursesScreen& screen, const machine::Pc& pc, BlinkPhase blink) {
  if (!picture_) return false;
  if (!Fits(screen)) {
    if (picture_->Shown()) {
      // Text takes over while the terminal is too small for the picture.
      WriteAll(screen.OutputFd(), picture_->RemoveAll());
      screen.Resized();
    }
    return false;
  }
  if (!picture_->Shown()) screen.ClearForPicture();
  WriteAll(screen.OutputFd(),
           picture_->Show(CaptureScreen(pc), blink, screen.Columns(), screen.Lines()));
  return true;
}

void TerminalPicture::Forget() {
  if (picture_) picture_->Forget();
}

bool TerminalPicture::AnswersCame(CursesScreen& screen) {
  const graphics::TerminalAnswers& answers = screen.Keyboard().Answers();
  if (answers.deviceAttributes) answersAwaited_ = false;
  if (!picture_) return TakeAnswers(screen, answers);
  if (graphics::CellPixels cell = graphics::CellSize(answers, screen.OutputFd());
      cell != picture_->Cell()) {
    WriteAll(screen.OutputFd(), picture_->Resized(cell));
  }
  return false;
}

void TerminalPicture::Resized(CursesScreen& screen) {
  if (!picture_) return;
  const int out = screen.OutputFd();
  windowPixels_ = graphics::PixelsOfWindow(out);
  graphics::CellPixels cell = graphics::CellSize({}, out);
  WriteAll(out, picture_->Resized(cell));
  // Without the window's pixels only the terminal can tell its new cells:
  // asked again, it answers through the keyboard (AnswersCame).
  if (cell.width == 0 && screen.Keyboard().Answers().cellWidth > 0) {
    WriteAll(out, graphics::CellSizeQuery());
  }
}

bool TerminalPicture::FollowWindowPixels(CursesScreen& screen) {
  // A font zoom changes the cells' pixels and may keep their number: no
  // resize key comes then, but the window's pixel size tells.
  if (!picture_) return false;
  graphics::WindowPixels now = graphics::PixelsOfWindow(screen.OutputFd());
  if (now == windowPixels_) return false;
  screen.Resized();
  Resized(screen);
  return true;
}

}  // namespace platform::display::terminal
