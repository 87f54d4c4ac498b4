// The window with SDL's dummy drivers: it opens only off page 0, shows what
// the software picture shows, follows the font memory at once, and turns SDL
// events into BIOS keys and the end of the program.
#include <SDL.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <set>
#include <utility>

#include "app/EditorState.h"
#include "app/MainScreen.h"
#include "platform/display/ScreenRenderer.h"
#include "platform/display/window/WindowDisplay.h"
#include "platform/machine/Console.h"
#include "platform/machine/Errors.h"
#include "platform/text/Text.h"
#include "tests/platform/display/window/WindowTestSupport.h"
#include "tests/support/Needs.h"

namespace platform::display::window {
namespace {

using window_test::DistinctFont;
using window_test::VgaPixel;
using window_test::WindowWorld;

class WindowDisplayTest : public ::testing::Test {
 protected:
  void SetUp() override { window_test::UseDummyDrivers(); }
};

// A screen as the editor draws one: a menu bar, a frame of line-drawing
// characters, texts, blinking text and the cursor hidden.
void DrawScreen(machine::Pc& pc) {
  machine::Console& console = pc.GetConsole();
  console.SelectPages(1, 1);
  console.SetColour(7, 0);
  console.Clear();
  console.Locate(1, 1, false);
  console.SetColour(0, 7);
  console.Write("  Soubor   Zaveď   Konec                                                        ");
  console.SetColour(3, 0);
  console.Locate(3, 5);
  console.Write("\xC9" + std::string(30, '\xCD') + "\xBB");
  for (int row = 4; row <= 20; ++row) {
    console.Locate(row, 5);
    console.Write("\xBA");
    console.Locate(row, 36);
    console.Write("\xBA");
  }
  console.Locate(21, 5);
  console.Write("\xC8" + std::string(30, '\xCD') + "\xBC");
  console.SetColour(14, 3);
  console.Locate(10, 40);
  for (int code = 0; code < 256; code += 7) console.Write(std::string(1, static_cast<char>(code)));
  console.SetColour(16 + 15, 4);
  console.Locate(25, 1);
  console.Write("blikající text");
}

// Cells (row, column) whose 9x16 pixels differ between two pictures.
std::set<std::pair<int, int>> ChangedCells(const std::vector<std::uint32_t>& a,
                                           const std::vector<std::uint32_t>& b) {
  std::set<std::pair<int, int>> cells;
  for (int y = 0; y < kPictureHeight; ++y) {
    for (int x = 0; x < kPictureWidth; ++x) {
      if (a[y * kPictureWidth + x] != b[y * kPictureWidth + x])
        cells.insert({y / 16 + 1, x / 9 + 1});
    }
  }
  return cells;
}

TEST_F(WindowDisplayTest, PageZeroStaysTheTerminalAndOpensNoWindow) {
  WindowWorld w;
  testing::internal::CaptureStdout();
  w.pc.GetConsole().SetColour(3, 0);
  w.pc.GetConsole().WriteLine("Použití: ZNAKOPIS /?"_cp);
  w.pc.GetConsole().Write("Font A.FON instalován."_cp);
  w.pc.GetConsole().WriteLine();
  w.display.Present(w.pc);
  w.display.LetInputIn(w.pc, false);
  std::string out = testing::internal::GetCapturedStdout();
  EXPECT_EQ(out, "Použití: ZNAKOPIS /?\nFont A.FON instalován.\n");
  EXPECT_FALSE(w.display.WindowShown());
}

TEST_F(WindowDisplayTest, WindowOpensOffPageZeroAndHidesWhenItComesBack) {
  WindowWorld w;
  w.pc.GetConsole().SelectPages(1, 1);
  EXPECT_TRUE(w.display.WindowShown());
  w.pc.GetConsole().SelectPages(0, 0);
  EXPECT_FALSE(w.display.WindowShown());
  w.pc.GetConsole().SelectPages(2, 2);
  EXPECT_TRUE(w.display.WindowShown());
}

// How many pixels of the window's picture differ from what page 1's cells
// show in `font` (blinking text may be in either half when the frame was
// drawn).
int MismatchedPixels(const platform::machine::Pc& pc, const std::string& font,
                     const std::vector<std::uint32_t>& shown) {
  int mismatches = 0;
  for (int row = 1; row <= 25; ++row) {
    for (int column = 1; column <= 80; ++column) {
      std::uint8_t code = pc.CellCharacter(1, row, column);
      std::uint8_t attribute = pc.CellAttribute(1, row, column);
      auto glyph = reinterpret_cast<const std::uint8_t*>(font.data() + code * 16);
      for (int y = 0; y < 16; ++y) {
        for (int x = 0; x < 9; ++x) {
          std::uint32_t lit = VgaPixel(glyph, code, attribute, x, y);
          std::uint32_t got = shown[((row - 1) * 16 + y) * kPictureWidth + (column - 1) * 9 + x];
          bool blinkedOff = (attribute & 0x80) && got == kVgaPalette[(attribute >> 4) & 7];
          if (got != lit && !blinkedOff) ++mismatches;
        }
      }
    }
  }
  return mismatches;
}

// The editor's main screen (menu bar, strip of all 256 codes, glyph boxes) and
// a screen with line-drawing frames and blinking text, read back from the
// window pixel by pixel.
TEST_F(WindowDisplayTest, WindowShowsTheCellsInTheStartUpFont) {
  for (bool editor : {true, false}) {
    SCOPED_TRACE(editor ? "main screen" : "drawn screen");
    WindowWorld w;
    std::string font = DistinctFont();  // the start-up font of the world
    testing_support::WriteHostFile(w.folder.Path() / "T.FON", font);
    textui::Toolkit ui{w.pc, "", ""};
    app::EditorState ed{ui};
    if (editor) {
      ed.font.Open(w.pc, "T.FON");
      ed.FontFileName = "T.FON";
      w.pc.GetConsole().SelectPages(1, 1);
      app::SetUpEditor(ed);
    } else {
      DrawScreen(w.pc);
    }
    w.display.Present(w.pc);
    std::vector<std::uint32_t> shown = w.display.ReadBackPicture();
    ASSERT_EQ(shown.size(), static_cast<std::size_t>(kPictureWidth * kPictureHeight));
    EXPECT_EQ(MismatchedPixels(w.pc, font, shown), 0);
  }
}

// Installing a font with one glyph edited changes exactly the cells that show
// that code, at once.
TEST_F(WindowDisplayTest, InstalledGlyphChangesEveryCellOfItsCodeAtOnce) {
  WindowWorld w;
  DrawScreen(w.pc);
  w.pc.GetConsole().SetColour(7, 0);  // no blinking cells: the pictures compare exactly
  w.pc.GetConsole().Locate(25, 1);
  w.pc.GetConsole().Write(std::string(80, ' '));
  w.display.Present(w.pc);
  std::vector<std::uint32_t> before = w.display.ReadBackPicture();

  std::string font = DistinctFont();
  const std::uint8_t edited = 0xCD;  // the frame's double line
  for (int row = 0; row < 16; ++row) font[edited * 16 + row] ^= static_cast<char>(0x81);
  machine::MemoryBlock buffer = w.pc.Allocate(4096);
  w.pc.WriteBytes(buffer.Address(), font);
  machine::RegisterBlock r{
      .ax = 0x1100, .bx = 0x1000, .cx = 0x0100, .dx = 0, .bp = 0, .es = buffer.Segment()};
  w.pc.Interrupt(0x10, r);
  std::vector<std::uint32_t> after = w.display.ReadBackPicture();

  std::set<std::pair<int, int>> expected;
  for (int row = 1; row <= 25; ++row) {
    for (int column = 1; column <= 80; ++column) {
      if (w.pc.CellCharacter(1, row, column) == edited) expected.insert({row, column});
    }
  }
  ASSERT_GE(expected.size(), 60u);
  EXPECT_EQ(ChangedCells(before, after), expected);
}

// Without any display SDL would pick its invisible driver: the program must
// fail with a report instead of waiting for keys nobody can type.
TEST(WindowDisplayWithoutDisplay, FailsInsteadOfOpeningAnInvisibleWindow) {
  for (const char* variable : {"SDL_VIDEODRIVER", "DISPLAY", "WAYLAND_DISPLAY"}) unsetenv(variable);
  WindowWorld w;
  try {
    w.pc.GetConsole().SelectPages(1, 1);
  } catch (const machine::FatalError& e) {
    EXPECT_NE(std::string(e.what()).find("no graphical display"), std::string::npos) << e.what();
    return;
  }
  ZNAKOPIS_PLATFORM_NEEDS(false, "SDL found a display without DISPLAY or WAYLAND_DISPLAY");
}

// Whatever size the user gives the window, it shows the whole picture, one
// picture pixel per block of screen pixels, centred, with black margins (also
// where a larger picture was before).
TEST_F(WindowDisplayTest, ResizedWindowStillShowsThePicture) {
  WindowWorld w;
  DrawScreen(w.pc);
  w.pc.GetConsole().SetColour(7, 0);
  w.pc.GetConsole().Locate(25, 1);
  w.pc.GetConsole().Write(std::string(80, ' '));
  w.display.Present(w.pc);
  std::vector<std::uint32_t> picture = w.display.ReadBackPicture();
  SDL_Window* window = SDL_GetWindowFromID(w.display.WindowId());
  ASSERT_NE(window, nullptr);
  for (auto [width, height] : {std::pair{1500, 900}, {2200, 1250}, {800, 1000}}) {
    SDL_SetWindowSize(window, width, height);
    w.display.LetInputIn(w.pc, false);
    EXPECT_EQ(w.display.ReadBackPicture(), picture) << width << "x" << height;
    SDL_Surface* surface = SDL_GetWindowSurface(window);
    ASSERT_NE(surface, nullptr);
    ASSERT_EQ(surface->w, width);
    int scale = std::min(width / kPictureWidth, height / kPictureHeight);
    SDL_Rect inside{(width - kPictureWidth * scale) / 2, (height - kPictureHeight * scale) / 2,
                    kPictureWidth * scale, kPictureHeight * scale};
    int litMargin = 0;
    for (int y = 0; y < surface->h; ++y) {
      for (int x = 0; x < surface->w; ++x) {
        SDL_Point at{x, y};
        if (SDL_PointInRect(&at, &inside)) continue;
        std::uint32_t pixel = 0;
        std::memcpy(&pixel,
                    static_cast<std::uint8_t*>(surface->pixels) + y * surface->pitch +
                        x * surface->format->BytesPerPixel,
                    surface->format->BytesPerPixel);
        Uint8 r, g, b;
        SDL_GetRGB(pixel, surface->format, &r, &g, &b);
        litMargin += (r | g | b) != 0;
      }
    }
    EXPECT_EQ(litMargin, 0) << width << "x" << height;
  }
}

TEST_F(WindowDisplayTest, FramesAreDrawnOnlyWhenSomethingChanges) {
  WindowWorld w;
  w.pc.GetConsole().SelectPages(1, 1);
  w.pc.GetConsole().Locate(1, 1, false);
  w.display.Present(w.pc);
  w.display.LetInputIn(w.pc, false);  // the window's own first events redraw it
  std::uint64_t frames = w.display.FramesDrawn();
  for (int i = 0; i < 20; ++i) {
    w.display.Present(w.pc);
    w.display.LetInputIn(w.pc, false);
  }
  EXPECT_EQ(w.display.FramesDrawn(), frames);
  w.pc.PokeByte(0xB800, 4096 + 2, 'x');  // a direct video write on the shown page
  w.display.Present(w.pc);
  EXPECT_EQ(w.display.FramesDrawn(), frames + 1);
  w.pc.PokeByte(0xB800, 2 * 4096 + 2, 'y');  // a page not shown
  w.display.Present(w.pc);
  EXPECT_EQ(w.display.FramesDrawn(), frames + 1);
}

// A key press as SDL reports it: the key position, and the key the user's
// layout puts there (the US one unless given).
void PushKey(SDL_Scancode scancode, std::uint16_t modifiers, const char* text = nullptr,
             SDL_Keycode layoutKey = SDLK_UNKNOWN) {
  SDL_Event down{};
  down.type = SDL_KEYDOWN;
  down.key.state = SDL_PRESSED;
  down.key.keysym.scancode = scancode;
  down.key.keysym.sym = layoutKey != SDLK_UNKNOWN ? layoutKey : SDL_GetKeyFromScancode(scancode);
  down.key.keysym.mod = modifiers;
  SDL_PushEvent(&down);
  if (text) {
    SDL_Event typed{};
    typed.type = SDL_TEXTINPUT;
    SDL_strlcpy(typed.text.text, text, sizeof typed.text.text);
    SDL_PushEvent(&typed);
  }
}

std::vector<keys::BiosKey> TakeAll(machine::Pc& pc) {
  std::vector<keys::BiosKey> keys;
  while (auto key = pc.TakeKey()) keys.push_back(*key);
  return keys;
}

// Key presses with the text SDL sends after them, as a keyboard delivers them.
TEST_F(WindowDisplayTest, KeysReachTheRingAsTheBiosStoresThem) {
  struct Case {
    const char* name;
    SDL_Scancode scancode;
    std::uint16_t modifiers;
    const char* text;
    std::vector<keys::BiosKey> ring;
    SDL_Keycode layoutKey = SDLK_UNKNOWN;
  };
  const Case cases[] = {
      {"letter", SDL_SCANCODE_A, KMOD_NONE, "a", {{0x61, 0x1E}}},
      {"capital", SDL_SCANCODE_A, KMOD_LSHIFT, "A", {{0x41, 0x1E}}},
      {"Czech letter", SDL_SCANCODE_4, KMOD_NONE, "č", {{0x9F, 0x05}}},
      {"dead key first", SDL_SCANCODE_EQUALS, KMOD_NONE, nullptr, {}},
      {"outside CP852", SDL_SCANCODE_E, KMOD_NONE, "€", {}},
      {"space", SDL_SCANCODE_SPACE, KMOD_NONE, " ", {{0x20, 0x39}}},
      {"Enter", SDL_SCANCODE_RETURN, KMOD_NONE, nullptr, {{0x0D, 0x1C}}},
      {"Ctrl+Enter", SDL_SCANCODE_RETURN, KMOD_LCTRL, nullptr, {{0x0A, 0x1C}}},
      {"Esc", SDL_SCANCODE_ESCAPE, KMOD_NONE, nullptr, {{0x1B, 0x01}}},
      {"Backspace", SDL_SCANCODE_BACKSPACE, KMOD_NONE, nullptr, {{0x08, 0x0E}}},
      {"Tab", SDL_SCANCODE_TAB, KMOD_NONE, nullptr, {{0x09, 0x0F}}},
      {"F1", SDL_SCANCODE_F1, KMOD_NONE, nullptr, {{0x00, 59}}},
      {"F10", SDL_SCANCODE_F10, KMOD_NONE, nullptr, {{0x00, 68}}},
      {"Up", SDL_SCANCODE_UP, KMOD_NONE, nullptr, {{0x00, 0x48}}},
      {"Del", SDL_SCANCODE_DELETE, KMOD_NONE, nullptr, {{0x00, 83}}},
      {"Ctrl+Right", SDL_SCANCODE_RIGHT, KMOD_RCTRL, nullptr, {{0x00, 116}}},
      {"Ctrl+PgUp", SDL_SCANCODE_PAGEUP, KMOD_LCTRL, nullptr, {{0x00, 132}}},
      {"Ctrl+Home", SDL_SCANCODE_HOME, KMOD_LCTRL, nullptr, {{0x00, 119}}},
      {"Ctrl+Up", SDL_SCANCODE_UP, KMOD_LCTRL, nullptr, {{0xE0, 141}}},
      {"Ctrl+Down", SDL_SCANCODE_DOWN, KMOD_LCTRL, nullptr, {{0xE0, 145}}},
      {"Ctrl+letter, text swallowed", SDL_SCANCODE_C, KMOD_LCTRL, "c", {{0x03, 0x2E}}},
      {"Alt+letter", SDL_SCANCODE_X, KMOD_LALT, "x", {{0x00, 0x2D}}},
      {"AltGr types text", SDL_SCANCODE_V, KMOD_RALT, "@", {{0x40, 0x2F}}},
      {"keypad without NumLock", SDL_SCANCODE_KP_8, KMOD_NONE, nullptr, {{0x00, 0x48}}},
      {"keypad with NumLock", SDL_SCANCODE_KP_8, KMOD_NUM, "8", {{0x38, 0x48}}},
      {"keypad with NumLock and Shift",
       SDL_SCANCODE_KP_8,
       KMOD_NUM | KMOD_LSHIFT,
       nullptr,
       {{0x00, 0x48}}},
      // Keys only the enhanced keyboard has, as the terminal gives them.
      {"Ctrl+Ins", SDL_SCANCODE_INSERT, KMOD_LCTRL, nullptr, {{0x00, 0x92}}},
      {"Ctrl+Del", SDL_SCANCODE_DELETE, KMOD_LCTRL, nullptr, {{0x00, 0x93}}},
      // A QWERTZ layout swaps Y and Z: Ctrl and Alt follow the letter on the key.
      {"Ctrl+Y on QWERTZ", SDL_SCANCODE_Z, KMOD_LCTRL, nullptr, {{0x19, 0x15}}, SDLK_y},
      {"Ctrl+Z on QWERTZ", SDL_SCANCODE_Y, KMOD_LCTRL, nullptr, {{0x1A, 0x2C}}, SDLK_z},
      {"Alt+Z on QWERTZ", SDL_SCANCODE_Y, KMOD_LALT, nullptr, {{0x00, 0x2C}}, SDLK_z},
      {"Ctrl on a Cyrillic layout", SDL_SCANCODE_C, KMOD_LCTRL, nullptr, {{0x03, 0x2E}}, 0x0441},
      // The VGA symbols of codes below 80h are glyphs, not typed characters: an
      // arrow typed with AltGr must not arrive as Esc or a Ctrl key.
      {"left arrow typed", SDL_SCANCODE_Y, KMOD_RALT, "←", {}},
      {"down arrow typed", SDL_SCANCODE_U, KMOD_RALT, "↓", {}},
      {"house typed", SDL_SCANCODE_H, KMOD_RALT, "⌂", {}},
  };
  WindowWorld w;
  w.pc.GetConsole().SelectPages(1, 1);
  for (const Case& c : cases) {
    PushKey(c.scancode, c.modifiers, c.text, c.layoutKey);
    EXPECT_EQ(TakeAll(w.pc), c.ring) << c.name;
  }
}

// Text as an input method, an on-screen keyboard or xdotool sends it: no key
// press of its own comes right before it (at most the release of the key
// before), so it arrives whatever that earlier key gave, without a scan code,
// and once only.
TEST_F(WindowDisplayTest, TypedTextWithoutAKeyPressOfItsOwnArrivesOnce) {
  auto text = [](const char* utf8) {
    SDL_Event typed{};
    typed.type = SDL_TEXTINPUT;
    SDL_strlcpy(typed.text.text, utf8, sizeof typed.text.text);
    SDL_PushEvent(&typed);
  };
  auto release = [](SDL_Scancode scancode) {
    SDL_Event up{};
    up.type = SDL_KEYUP;
    up.key.state = SDL_RELEASED;
    up.key.keysym.scancode = scancode;
    up.key.keysym.sym = SDL_GetKeyFromScancode(scancode);
    SDL_PushEvent(&up);
  };
  using Ring = std::vector<keys::BiosKey>;
  WindowWorld w;
  w.pc.GetConsole().SelectPages(1, 1);

  // After a key that gave a BIOS key, released or not.
  PushKey(SDL_SCANCODE_F9, KMOD_NONE);
  release(SDL_SCANCODE_F9);
  text("ř");
  EXPECT_EQ(TakeAll(w.pc), (Ring{{0x00, 67}, {0xFD, 0x00}}));
  PushKey(SDL_SCANCODE_F9, KMOD_NONE);
  text("ř");
  text("ř");  // the press typed nothing itself, and the next text is no press's either
  EXPECT_EQ(TakeAll(w.pc), (Ring{{0x00, 67}, {0xFD, 0x00}}));

  // A key press's own text still comes once, and what follows is text alone.
  PushKey(SDL_SCANCODE_C, KMOD_LCTRL, "c");
  text("ř");
  EXPECT_EQ(TakeAll(w.pc), (Ring{{0x03, 0x2E}, {0xFD, 0x00}}));
  PushKey(SDL_SCANCODE_A, KMOD_NONE, "a");
  release(SDL_SCANCODE_A);
  text("xy");
  EXPECT_EQ(TakeAll(w.pc), (Ring{{0x61, 0x1E}, {0x78, 0x00}, {0x79, 0x00}}));

  // Text with no key at all before it.
  text("ž");
  EXPECT_EQ(TakeAll(w.pc), (Ring{{0xA7, 0x00}}));
}

TEST_F(WindowDisplayTest, ClosingTheWindowEndsTheProgramFromInputAndClock) {
  for (bool fromClock : {false, true}) {
    WindowWorld w;
    w.pc.GetConsole().SelectPages(1, 1);
    SDL_Event quit{};
    quit.type = SDL_QUIT;
    SDL_PushEvent(&quit);
    if (fromClock) {
      EXPECT_THROW(w.display.WaitForNextTick(w.pc), machine::Terminated);
    } else {
      EXPECT_THROW(w.display.LetInputIn(w.pc, true), machine::Terminated);
    }
    // The end holds: the program cannot go on reading keys.
    EXPECT_THROW(w.display.LetInputIn(w.pc, false), machine::Terminated);
  }
}

TEST_F(WindowDisplayTest, KeysTypedBeforeTheClockReadWaitForTheNextInputPump) {
  WindowWorld w;
  w.pc.GetConsole().SelectPages(1, 1);
  PushKey(SDL_SCANCODE_F9, KMOD_NONE);
  w.display.ClockTicks();
  std::vector<keys::BiosKey> expected = {{0x00, 67}};
  EXPECT_EQ(TakeAll(w.pc), expected);
}

}  // namespace
}  // namespace platform::display::window
