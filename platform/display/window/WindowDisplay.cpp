#include "platform/display/window/WindowDisplay.h"

#include <SDL.h>

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <cstdio>
#include <cstring>
#include <optional>
#include <string>
#include <thread>
#include <utility>

#include "platform/display/BiosClock.h"
#include "platform/display/KeyTranslation.h"
#include "platform/display/ScreenRenderer.h"
#include "platform/display/TerminationSignals.h"
#include "platform/display/VgaPalette.h"
#include "platform/display/VgaTiming.h"
#include "platform/display/window/AudioOutput.h"
#include "platform/display/window/SdlWindow.h"
#include "platform/machine/Errors.h"
#include "platform/machine/Pc.h"

namespace platform::display::window {

namespace {

// The Latin letter SDL's key code names (the user's layout), or 0.
char LayoutLetter(SDL_Keycode layoutKey) {
  return layoutKey >= SDLK_a && layoutKey <= SDLK_z ? static_cast<char>(layoutKey) : '\0';
}

KeyModifiers ModifiersOf(std::uint16_t sdlModifiers) {
  return {.shift = (sdlModifiers & KMOD_SHIFT) != 0,
          .ctrl = (sdlModifiers & KMOD_CTRL) != 0,
          .leftAlt = (sdlModifiers & KMOD_LALT) != 0,
          .numLock = (sdlModifiers & KMOD_NUM) != 0};
}

}  // namespace

struct WindowDisplay::Impl {
  bool shutDown = false;
  bool closed = false;  // the user closed the window
  TerminationSignals signals;

  std::unique_ptr<SdlWindow> window;  // made when a page other than 0 first shows
  AudioOutput audio;

  // What the window shows, and what it showed at the last frame.
  ScreenState screen;
  std::optional<ScreenState> drawnScreen;
  BlinkPhase drawnPhase;
  bool exposed = false;  // the window system lost the picture
  // The renderer's colour numbers, and the window's pixels made of them.
  std::vector<std::uint8_t> numbers =
      std::vector<std::uint8_t>(static_cast<std::size_t>(kPictureWidth) * kPictureHeight);
  std::vector<std::uint32_t> picture =
      std::vector<std::uint32_t>(static_cast<std::size_t>(kPictureWidth) * kPictureHeight);
  std::uint64_t frames = 0;

  // The key press handled last, while the event after it may still be the
  // text that press typed: SDL sends a key's text as the very next event.
  // Text that follows no key press of its own (an input method, an on-screen
  // keyboard, synthetic typing) comes after some other event.
  struct KeyPress {
    bool gaveBiosKey = false;  // its text, if any, must not arrive again
    std::uint8_t scan = 0;     // the PC scan code its text carries
  };
  std::optional<KeyPress> lastPress;

  // Keys and pointer events on their way to the program (PointerInput.h).
  PendingInput pending;
  bool mouse = MouseWanted();

  bool Shown() const { return window && window->Shown(); }

  void ThrowIfClosed() const {
    if (closed) throw machine::Terminated{0};
    if (int signal = TerminationSignals::Pending(); signal && signals.Installed()) {
      throw machine::Terminated{signal};
    }
  }

  // Shows the window for a page other than 0, hides it for page 0.
  void FollowVisiblePage(const machine::Pc& pc) {
    if (pc.VisiblePage() == 0) {
      if (window) window->Hide();
      return;
    }
    if (!window) {
      window = std::make_unique<SdlWindow>();
      // After SDL has set up its own handlers: SIGHUP (the terminal that
      // started the program went away) ends the run like closing the window.
      signals.Install();
    }
    if (!window->Shown()) {
      window->Show();
      exposed = true;
    }
  }

  // Draws a frame when the screen, or the blink as far as it shows, differs
  // from the last frame, or when the window system lost the picture.
  void DrawIfChanged(BlinkPhase blink) {
    if (!Shown()) return;
    BlinkPhase phase = screen.Visible(blink);
    if (!exposed && drawnScreen && *drawnScreen == screen && drawnPhase == phase) return;
    RenderScreen(screen, phase, numbers);
    ApplyVgaPalette(numbers, picture);
    window->Draw(picture, exposed);
    drawnScreen = screen;
    drawnPhase = phase;
    exposed = false;
    ++frames;
  }

  // The window for the visible page; whether it shows.
  bool Follow(const machine::Pc& pc) {
    if (shutDown) return false;
    FollowVisiblePage(pc);
    return Shown();
  }

  void Draw(const machine::Pc& pc, BlinkPhase blink) {
    screen = CaptureScreen(pc);
    DrawIfChanged(blink);
  }

  void HandleWindowEvent(const SDL_WindowEvent& event) {
    switch (event.event) {
      case SDL_WINDOWEVENT_CLOSE:
        closed = true;
        break;
      case SDL_WINDOWEVENT_EXPOSED:
      case SDL_WINDOWEVENT_SIZE_CHANGED:
      case SDL_WINDOWEVENT_RESTORED:
      case SDL_WINDOWEVENT_SHOWN:
        exposed = true;
        break;
      default:
        break;
    }
  }

  // A pointer event of SDL's into the pending input; gives whether it was one.
  // (It leaves the key press before it alone: a key's text may still follow.)
  bool HandlePointer(const SDL_Event& event) {
    using Kind = PointerAction;
    std::optional<PointerEvent> pointer;
    switch (event.type) {
      case SDL_MOUSEMOTION:
        pointer = EventAt(Kind::kMove, window->PointAt(event.motion.x, event.motion.y));
        break;
      case SDL_MOUSEBUTTONDOWN:
      case SDL_MOUSEBUTTONUP: {
        if (event.button.button != SDL_BUTTON_LEFT && event.button.button != SDL_BUTTON_RIGHT) {
          return true;  // no button of the PC's driver
        }
        auto button = event.button.button == SDL_BUTTON_LEFT ? machine::MouseButton::kLeft
                                                             : machine::MouseButton::kRight;
        pointer = EventAt(event.type == SDL_MOUSEBUTTONDOWN ? Kind::kPress : Kind::kRelease,
                          window->PointAt(event.button.x, event.button.y), button);
        break;
      }
      case SDL_MOUSEWHEEL: {
        int x = 0;
        int y = 0;
        SDL_GetMouseState(&x, &y);
        int steps =
            event.wheel.direction == SDL_MOUSEWHEEL_FLIPPED ? event.wheel.y : -event.wheel.y;
        if (steps != 0)
          pointer =
              EventAt(Kind::kWheel, window->PointAt(x, y), machine::MouseButton::kLeft, steps);
        break;
      }
      default:
        return false;
    }
    if (pointer && mouse && window) pending.Add(*pointer);
    return true;
  }

  // One SDL event; keys and pointer events go into the pending input. Gives
  // whether it was input for the program.
  bool Handle(const SDL_Event& event) {
    if (HandlePointer(event)) return true;
    std::optional<KeyPress> press = std::exchange(lastPress, std::nullopt);
    switch (event.type) {
      case SDL_QUIT:
        closed = true;
        return false;
      case SDL_WINDOWEVENT:
        HandleWindowEvent(event.window);
        return false;
      case SDL_KEYDOWN: {
        // SDL's scancodes are the USB usages that name key positions.
        auto position = static_cast<KeyPosition>(event.key.keysym.scancode);
        std::optional<keys::BiosKey> key = TranslateKeyPress(
            position, LayoutLetter(event.key.keysym.sym), ModifiersOf(event.key.keysym.mod));
        lastPress = KeyPress{.gaveBiosKey = key.has_value(), .scan = PcScanCode(position)};
        if (!key) return false;
        pending.Add(*key);
        return true;
      }
      case SDL_TEXTINPUT: {
        if (press && press->gaveBiosKey) return false;  // the key press stored it already
        bool stored = false;
        for (keys::BiosKey key : TranslateText(event.text.text, press ? press->scan : 0)) {
          pending.Add(key);
          stored = true;
        }
        return stored;
      }
      default:
        return false;
    }
  }

  // Every event SDL has; whether one was input for the program.
  bool TakeEvents() {
    bool input = false;
    SDL_Event event;
    while (SDL_PollEvent(&event)) input = Handle(event) || input;
    return input;
  }

  void ReadInput(machine::Pc& pc, Deadline deadline, bool programWaits) {
    if (shutDown) return;
    ThrowIfClosed();
    if (!window) {
      // Page 0 is the terminal: no input reaches the program there, but a
      // polling loop still must not spin.
      std::int64_t wait = MillisecondsToWait(deadline);
      if (wait > 0) std::this_thread::sleep_for(std::chrono::milliseconds(wait));
      return;
    }
    bool arrived = TakeEvents();
    pending.Deliver(pc, programWaits);
    // What waits for a look of the program's is not what it waits for: the
    // wait is for the window system, until the deadline (SDL's queue is empty
    // now: InputWait.h).
    bool deliverable = programWaits && !pending.Empty();
    if (!arrived && !deliverable && !closed && MillisecondsToWait(deadline) > 0) {
      window->WaitForInput(MillisecondsToWait(deadline));
      if (TakeEvents()) pending.Deliver(pc, programWaits);
    }
    DrawIfChanged(drawnPhase);
    ThrowIfClosed();
  }

  void Shutdown() {
    if (shutDown) return;
    shutDown = true;
    signals.Restore();
    window.reset();
    audio.Close();
    SDL_Quit();
    std::fflush(stdout);
  }
};

WindowDisplay::WindowDisplay() : impl_(std::make_unique<Impl>()) {}

WindowDisplay::~WindowDisplay() {
  impl_->Shutdown();
}

void WindowDisplay::Show(const machine::Pc& pc) {
  if (!impl_->Follow(pc)) return;
  impl_->Draw(pc, Blink());
  NoteBlinkShown(impl_->screen.Blinks());
}

void WindowDisplay::ReadInput(machine::Pc& pc, Deadline deadline) {
  impl_->ReadInput(pc, deadline, ProgramWaitsForInput());
}

void WindowDisplay::Tone(int hertz, int ticks) {
  if (!impl_->shutDown) impl_->audio.Tone(hertz, ticks);
}

void WindowDisplay::FontChanged(const machine::Pc& pc, FontOrigin /*origin*/) {
  // Every cell shows the new glyph of its code at once.
  if (impl_->Shown()) impl_->Draw(pc, impl_->drawnPhase);
}

void WindowDisplay::PageChanged(machine::Pc& pc, int page) {
  // The window shows the adapter's font memory, so it starts with the
  // adapter's own font; the usage and install roads, which never show it,
  // never build that font (and never fail for lack of it).
  if (page != 0 && !impl_->shutDown) pc.LoadStartupFont();
  Present(pc);
}

void WindowDisplay::Close() {
  impl_->Shutdown();
}

bool WindowDisplay::WindowShown() const {
  return impl_->Shown();
}

std::uint32_t WindowDisplay::WindowId() const {
  return impl_->window ? impl_->window->Id() : 0;
}

std::uint64_t WindowDisplay::FramesDrawn() const {
  return impl_->frames;
}

std::vector<std::uint32_t> WindowDisplay::ReadBackPicture() {
  if (!impl_->Shown() || !impl_->drawnScreen) return {};
  RenderScreen(*impl_->drawnScreen, impl_->drawnPhase, impl_->numbers);
  ApplyVgaPalette(impl_->numbers, impl_->picture);
  return impl_->window->DrawAndReadBack(impl_->picture);
}

bool WindowDisplay::AudioOpen() const {
  return impl_->audio.IsOpen();
}

std::uint32_t WindowDisplay::QueuedAudioBytes() const {
  return impl_->audio.QueuedBytes();
}

}  // namespace platform::display::window
