#include "platform/display/web/WebDisplay.h"

#include <algorithm>
#include <chrono>
#include <csignal>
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

namespace platform::display::web {

namespace {

char LayoutLetter(std::string_view text) {
  if (text.size() != 1) return 0;
  char c = text[0];
  if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
  return c >= 'a' && c <= 'z' ? c : '\0';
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
  using Kind = PointerAction;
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
  bool shutDown = false;
  bool leaving = false;  // the page is hidden or closed
  bool mouse = MouseWanted();
  PendingInput pending;

  bool shown = false;  // a page other than 0 is visible
  ScreenState screen;
  std::optional<ScreenState> drawnScreen;
  BlinkPhase drawnPhase;
  // The picture the canvas shows: colour numbers, and their colours.
  std::vector<std::uint8_t> numbers =
      std::vector<std::uint8_t>(static_cast<std::size_t>(kPictureWidth) * kPictureHeight);
  std::vector<std::uint8_t> rgba =
      std::vector<std::uint8_t>(static_cast<std::size_t>(kPictureWidth) * kPictureHeight * 4);

  void DrawIfChanged(BlinkPhase blink) {
    if (!shown) return;
    BlinkPhase phase = screen.Visible(blink);
    if (drawnScreen && *drawnScreen == screen && drawnPhase == phase) return;
    // Only the cells that changed are drawn and go to the canvas (a blink
    // of the cursor is one cell), so that the program and the browser do
    // little.
    std::optional<CellBlock> changed =
        drawnScreen ? ChangedCells(*drawnScreen, drawnPhase, screen, phase) : kWholeScreen;
    bool sameCells =
        drawnScreen && drawnScreen->cells == screen.cells && drawnScreen->glyphs == screen.glyphs;
    drawnScreen = screen;
    drawnPhase = phase;
    if (!changed) return;
    RenderScreen(screen, phase, numbers, *changed);
    PictureRect rect{.x = changed->left * kCellWidth,
                     .y = changed->top * kCellHeight,
                     .width = (changed->right - changed->left + 1) * kCellWidth,
                     .height = (changed->bottom - changed->top + 1) * kCellHeight};
    for (int y = rect.y; y < rect.y + rect.height; ++y) {
      for (int x = rect.x; x < rect.x + rect.width; ++x) {
        std::size_t i = static_cast<std::size_t>(y) * kPictureWidth + x;
        std::uint32_t pixel = kVgaPalette[numbers[i] & 0x0F];
        rgba[i * 4] = static_cast<std::uint8_t>(pixel >> 16);
        rgba[i * 4 + 1] = static_cast<std::uint8_t>(pixel >> 8);
        rgba[i * 4 + 2] = static_cast<std::uint8_t>(pixel);
        rgba[i * 4 + 3] = 0xFF;
      }
    }
    DrawPicture(rgba, rect, screen, !sameCells);
  }

  // Whether the page shows the screen (a page other than 0 is visible).
  bool Follow(const machine::Pc& pc) {
    if (shutDown) return false;
    shown = pc.VisiblePage() != 0;
    return shown;
  }

  void Draw(const machine::Pc& pc, BlinkPhase blink) {
    screen = CaptureScreen(pc);
    DrawIfChanged(blink);
  }

  void ThrowIfLeaving() const {
    if (leaving && !shutDown) throw machine::Terminated{SIGTERM};
  }

  // Moves what the page queued into the pending input; whether it was input.
  bool TakeQueued() {
    bool input = false;
    for (BrowserInput next = TakeInput(); next.kind != BrowserInput::Kind::kNone;
         next = TakeInput()) {
      if (next.kind == BrowserInput::Kind::kLeave) {
        leaving = true;
      } else if (next.kind == BrowserInput::Kind::kKey) {
        for (keys::BiosKey key : KeysOf(next)) pending.Add(key);
        input = true;
      } else if (std::optional<PointerEvent> pointer = PointerOf(next); pointer && mouse) {
        pending.Add(*pointer);
        input = true;
      }
    }
    return input;
  }

  void ReadInput(machine::Pc& pc, Deadline deadline, bool programWaits) {
    if (shutDown) return;
    ThrowIfLeaving();
    bool arrived = TakeQueued();
    pending.Deliver(pc, programWaits);
    int left = MillisecondsToWait(deadline);
    if (!arrived && !(programWaits && !pending.Empty()) && !leaving && left > 0) {
      // The browser has the time, after the files are written through: a
      // waiting program has finished what it was writing.
      WriteThroughFiles();
      WaitForInput(left, programWaits);
      if (TakeQueued()) pending.Deliver(pc, programWaits);
    }
    ThrowIfLeaving();
  }
};

WebDisplay::WebDisplay() : impl_(std::make_unique<Impl>()) {}

WebDisplay::~WebDisplay() {
  Close();
}

void WebDisplay::Show(const machine::Pc& pc) {
  if (!impl_->Follow(pc)) return;
  impl_->Draw(pc, Blink());
  NoteBlinkShown(impl_->screen.Blinks());
}

void WebDisplay::ReadInput(machine::Pc& pc, Deadline deadline) {
  impl_->ReadInput(pc, deadline, ProgramWaitsForInput());
}

void WebDisplay::Tone(int hertz, int ticks) {
  if (!impl_->shutDown)
    PlayTone(hertz, static_cast<int>(ticks * kMillisecondsPerDay / kTicksPerDay));
}

void WebDisplay::FontChanged(const machine::Pc& pc, FontOrigin /*origin*/) {
  if (impl_->shown) impl_->Draw(pc, impl_->drawnPhase);
}

void WebDisplay::PageChanged(machine::Pc& pc, int page) {
  // The page shows the adapter's font memory, so it starts with the
  // adapter's own font.
  if (page != 0 && !impl_->shutDown) pc.LoadStartupFont();
  Present(pc);
}

void WebDisplay::Close() {
  if (impl_->shutDown) return;
  impl_->shutDown = true;
  WriteThroughFiles();
}

}  // namespace platform::display::web
