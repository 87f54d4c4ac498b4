#include "platform/display/web/WebDisplay.h"

#include <algorithm>
#include <chrono>
#include <csignal>
#include <cstdio>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "platform/display/BiosClock.h"
#include "platform/display/KeyTranslation.h"
#include "platform/display/PointerInput.h"
#include "platform/display/ScreenRenderer.h"
#include "platform/display/VgaPalette.h"
#include "platform/display/VgaTiming.h"
#include "platform/display/web/BrowserPage.h"
#include "platform/machine/Errors.h"
#include "platform/machine/Pc.h"
#include "platform/text/TextCodec.h"

namespace platform::display::web {

namespace {

char LayoutLetter(std::string_view text) {
  if (text.size() != 1) return 0;
  char c = text[0];
  if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
  return c >= 'a' && c <= 'z' ? c : 0;
}

// A key the page saw as BIOS keys: a key that types nothing by its position,
// one that types text by its character with its position's scan code.
std::vector<keys::BiosKey> KeysOf(const BrowserInput& input) {
  std::optional<KeyPosition> position = KeyPositionOfCode(input.code);
  std::string_view text = input.text;
  KeyModifiers modifiers{.shift = input.shift != 0,
                         .ctrl = input.ctrl != 0,
                         .leftAlt = input.leftAlt != 0,
                         .numLock = input.numLock != 0};
  if (position) {
    if (std::optional<keys::BiosKey> key =
            TranslateKeyPress(*position, LayoutLetter(text), modifiers)) {
      return {*key};
    }
  }
  // Ctrl or Alt alone with a typing key types nothing on a PC.
  if (modifiers.ctrl != modifiers.leftAlt) return {};
  return TranslateText(text, position ? PcScanCode(*position) : 0);
}

std::optional<PointerEvent> PointerOf(const BrowserInput& input) {
  using Kind = PointerEvent::Kind;
  ScreenPoint point = PointInPicture(input.x, input.y, input.scale, 0, 0);
  auto button = input.button == 2 ? machine::MouseButton::kRight : machine::MouseButton::kLeft;
  switch (input.kind) {
    case BrowserInput::Kind::kPointerMove:
      return EventAt(Kind::kMove, point);
    case BrowserInput::Kind::kPointerPress:
    case BrowserInput::Kind::kPointerRelease:
      if (input.button != 0 && input.button != 2) return std::nullopt;  // no PC button
      return EventAt(
          input.kind == BrowserInput::Kind::kPointerPress ? Kind::kPress : Kind::kRelease, point,
          button);
    case BrowserInput::Kind::kWheel:
      if (input.steps == 0) return std::nullopt;
      return EventAt(Kind::kWheel, point, machine::MouseButton::kLeft, input.steps);
    default:
      return std::nullopt;
  }
}

}  // namespace

struct WebDisplay::Impl {
  explicit Impl(StartupFontSources sources) : fontSources(std::move(sources)) {}

  StartupFontSources fontSources;
  bool fontLoaded = false;
  bool shutDown = false;
  bool leaving = false;  // the page is hidden or closed
  bool mouse = MouseWanted();
  PendingInput pending;

  bool shown = false;  // a page other than 0 is visible
  ScreenState screen;
  std::optional<ScreenState> drawnScreen;
  BlinkPhase drawnPhase;
  std::vector<std::uint8_t> numbers =
      std::vector<std::uint8_t>(static_cast<std::size_t>(kPictureWidth) * kPictureHeight);
  std::vector<std::uint8_t> rgba =
      std::vector<std::uint8_t>(static_cast<std::size_t>(kPictureWidth) * kPictureHeight * 4);
  std::chrono::steady_clock::time_point started = std::chrono::steady_clock::now();

  std::int64_t ElapsedMilliseconds() const {
    return std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::steady_clock::now() -
                                                                 started)
        .count();
  }

  void Attach(machine::Pc& pc) {
    if (fontLoaded) return;
    std::string glyphs = BuildStartupFont(fontSources);
    fontLoaded = true;
    pc.LoadFont(0, glyphs);
  }

  void DrawIfChanged() {
    if (!shown) return;
    BlinkPhase phase = screen.Visible(BlinkPhaseAt(ElapsedMilliseconds()));
    if (drawnScreen && *drawnScreen == screen && drawnPhase == phase) return;
    RenderScreen(screen, phase, numbers);
    for (std::size_t i = 0; i < numbers.size(); ++i) {
      std::uint32_t pixel = kVgaPalette[numbers[i] & 0x0F];
      rgba[i * 4] = static_cast<std::uint8_t>(pixel >> 16);
      rgba[i * 4 + 1] = static_cast<std::uint8_t>(pixel >> 8);
      rgba[i * 4 + 2] = static_cast<std::uint8_t>(pixel);
      rgba[i * 4 + 3] = 0xFF;
    }
    DrawPicture(rgba, screen);
    drawnScreen = screen;
    drawnPhase = phase;
  }

  void Present(const machine::Pc& pc) {
    if (shutDown) return;
    shown = pc.VisiblePage() != 0;
    if (!shown) return;
    screen = CaptureScreen(pc);
    DrawIfChanged();
  }

  void ThrowIfLeaving() const {
    if (leaving && !shutDown) throw machine::Terminated{SIGTERM};
  }

  // Moves what the page queued into the pending input.
  void TakeQueued() {
    for (BrowserInput input = TakeInput(); input.kind != BrowserInput::Kind::kNone;
         input = TakeInput()) {
      if (input.kind == BrowserInput::Kind::kLeave) {
        leaving = true;
      } else if (input.kind == BrowserInput::Kind::kKey) {
        for (keys::BiosKey key : KeysOf(input)) pending.Add(key);
      } else if (std::optional<PointerEvent> pointer = PointerOf(input); pointer && mouse) {
        pending.Add(*pointer);
      }
    }
  }

  // Hands control to the browser for at most milliseconds, after writing
  // the files through: a waiting program has finished what it was writing.
  void Wait(int milliseconds, bool forKey) {
    WriteThroughFiles();
    WaitForInput(milliseconds, forKey);
  }

  void PumpInput(machine::Pc& pc, bool programWaits) {
    if (shutDown) return;
    ThrowIfLeaving();
    TakeQueued();
    if (programWaits && pending.Empty() && !leaving) {
      std::int64_t now = ElapsedMilliseconds();
      Wait(static_cast<int>(std::min(MillisecondsToNextBlink(now),
                                     MillisecondsToNextTick(MillisecondsSinceMidnight()))),
           true);
      TakeQueued();
    }
    pending.Deliver(pc, programWaits);
    DrawIfChanged();
    ThrowIfLeaving();
  }

  std::uint32_t Ticks(bool sameAsLast) {
    ThrowIfLeaving();
    std::int64_t now = MillisecondsSinceMidnight();
    std::uint32_t ticks = TicksAt(now);
    if (!sameAsLast || shutDown) return ticks;
    // The program waits for the count to move on: the browser has the time.
    for (int round = 0; round < 3 && TicksAt(now) == ticks; ++round) {
      Wait(static_cast<int>(MillisecondsToNextTick(now)), false);
      TakeQueued();
      DrawIfChanged();
      now = MillisecondsSinceMidnight();
    }
    ThrowIfLeaving();
    return TicksAt(now);
  }
};

WebDisplay::WebDisplay(StartupFontSources fontSources)
    : impl_(std::make_unique<Impl>(std::move(fontSources))) {}

WebDisplay::~WebDisplay() {
  Shutdown();
}

void WebDisplay::PumpInput(machine::Pc& pc, bool programWaits) {
  impl_->Attach(pc);
  impl_->PumpInput(pc, programWaits);
}

void WebDisplay::Present(const machine::Pc& pc) {
  impl_->Present(pc);
}

std::uint32_t WebDisplay::Ticks(bool sameAsLast) {
  return impl_->Ticks(sameAsLast);
}

void WebDisplay::Tone(int hertz, int ticks) {
  if (!impl_->shutDown)
    PlayTone(hertz, static_cast<int>(ticks * kMillisecondsPerDay / kTicksPerDay));
}

void WebDisplay::StreamText(std::string_view cp852, std::uint8_t, bool lineBreak) {
  // The browser's console is the program's standard output.
  std::string utf8 = text::Cp852ToUtf8(cp852);
  if (lineBreak) utf8 += '\n';
  std::fwrite(utf8.data(), 1, utf8.size(), stdout);
  if (lineBreak) std::fflush(stdout);
}

void WebDisplay::FontChanged(const machine::Pc& pc) {
  impl_->Present(pc);
}

void WebDisplay::VisiblePageChanged(machine::Pc& pc, int page) {
  if (page != 0) impl_->Attach(pc);
  impl_->Present(pc);
}

void WebDisplay::Shutdown() {
  if (impl_->shutDown) return;
  impl_->shutDown = true;
  std::fflush(stdout);
  WriteThroughFiles();
}

}  // namespace platform::display::web
