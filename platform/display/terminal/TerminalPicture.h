// The terminal display's picture part: the full screen as the emulated VGA
// picture (PictureScreen.h) on terminals that show pixels, kitty graphics or
// sixel.
//
// Start asks the terminal when the full screen first starts (as the setting
// lets it, graphics/GraphicsMode.h). The first screen waits for the
// terminal's device attributes at most 100 ms; answers that come later (a
// slow line) are taken by the keyboard, never as keys, for kLateAnswers, and
// the picture starts when they come (AnswersCame). While the terminal is too
// small for the picture at its own size, text stands in (Show gives false).
// A change of the cells' pixel size alone (a font zoom), which only the
// window's pixel size tells, lays the picture out again.
//
// The picture shows the adapter's font memory, so while it is up or may
// still start it wants the adapter's start-up font (Pc::LoadStartupFont);
// without that font there is no picture, for good.
//
// Ownership and call order: one in the TerminalDisplay for its whole life,
// beside the CursesScreen it draws around; Start once the screen exists.
#pragma once

#include <chrono>
#include <memory>

#include "platform/display/VgaTiming.h"
#include "platform/display/graphics/CapabilityProbe.h"
#include "platform/display/graphics/GraphicsMode.h"
#include "platform/display/terminal/PictureScreen.h"

namespace platform::machine {
class Pc;
}  // namespace platform::machine

namespace platform::display::terminal {

class CursesScreen;

class TerminalPicture {
 public:
  // How long after the queries pieces of an answer are still waited for.
  static constexpr std::chrono::seconds kLateAnswers{5};

  explicit TerminalPicture(graphics::GraphicsSetting setting) : setting_(setting) {}

  // Asks the terminal, when the setting lets it; answers that came start the
  // picture when they ask for one.
  void Start(CursesScreen& screen);
  // The picture is up, or may still start: it needs the adapter's font.
  bool WantsAdapterFont() const { return picture_ || answersAwaited_; }
  // The adapter's font cannot be had: no picture, now or later.
  void WithoutAdapterFont();

  // There is a picture (it may not fit now).
  bool Up() const { return picture_ != nullptr; }
  // The terminal holds the picture at its own size at least.
  bool Fits(const CursesScreen& screen) const;
  // The picture is on the terminal now.
  bool Shown() const { return picture_ && picture_->Shown(); }
  // Draws the emulated screen as the picture when it fits; false when the
  // text screen shows it instead (the picture, if shown, taken away).
  bool Show(CursesScreen& screen, const machine::Pc& pc, BlinkPhase blink);
  // The terminal shows something else now (text, the user's screen).
  void Forget();

  // The keyboard took more answers: true when they started the picture.
  bool AnswersCame(CursesScreen& screen);
  // The terminal changed its size: the picture is laid out for its cells.
  void Resized(CursesScreen& screen);
  // The cells' pixels changed with no resize (a font zoom): laid out again;
  // true when so.
  bool FollowWindowPixels(CursesScreen& screen);

  // For the pointer: the picture when it shows, else none; and the cell's
  // pixels the picture is laid out for (zeros without one), in which the
  // terminal reports the pointer while the picture is up.
  const PictureScreen* OnShow() const { return Shown() ? picture_.get() : nullptr; }
  graphics::CellPixels Cell() const { return picture_ ? picture_->Cell() : graphics::CellPixels{}; }

 private:
  // Starts the picture when the answers ask for one and there is none yet.
  bool TakeAnswers(CursesScreen& screen, const graphics::TerminalAnswers& answers);

  graphics::GraphicsSetting setting_;
  std::unique_ptr<PictureScreen> picture_;
  // The device attributes have not come yet: a picture may still start.
  bool answersAwaited_ = false;
  // The start-up font could not be had: no picture.
  bool withoutFont_ = false;
  // The window's pixel size when the picture was last laid out.
  graphics::WindowPixels windowPixels_;
};

}  // namespace platform::display::terminal
