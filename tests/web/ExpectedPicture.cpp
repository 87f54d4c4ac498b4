// What the page must show, worked out without the renderer, every pixel by
// the VGA rule of VgaPicture.h:
//
//   expected_picture run DRIVE_FOLDER STARTUP_FONT OUTPUT.ppm [WORDS...]
//     the program runs headless on a copy of the page's drive C: with the
//     same start-up font and words until it first waits for a key: the
//     first frame. Prints where the cursor is ("cursor ROW COLUMN FIRST
//     LAST", 0-based, or "cursor none"); its cell shows either half of its
//     blink.
//   expected_picture render SCREEN OUTPUT.ppm
//     the picture of a screen the page showed: SCREEN holds its 4000 bytes
//     of cells (code, attribute) and its 256 glyphs of 16 rows.
//
// Writes the 720x400 picture as a binary PPM.
#include <cstdint>
#include <cstdio>
#include <exception>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "app/StartUp.h"
#include "app/main/ProgramWords.h"
#include "platform/display/HeadlessDisplay.h"
#include "platform/machine/Errors.h"
#include "platform/machine/Pc.h"
#include "tests/support/VgaPicture.h"

namespace {

namespace machine = platform::machine;

constexpr std::size_t kCellBytes = 80 * 25 * 2;
constexpr std::size_t kGlyphBytes = 256 * 16;

std::string ReadFile(const char* path) {
  std::ifstream in(path, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// cells: kCellBytes, then glyphs: kGlyphBytes.
bool WritePicture(const std::string& screen, const char* path) {
  if (screen.size() != kCellBytes + kGlyphBytes) return false;
  const auto* bytes = reinterpret_cast<const std::uint8_t*>(screen.data());
  std::ofstream out(path, std::ios::binary | std::ios::trunc);
  out << "P6\n720 400\n255\n";
  for (int y = 0; y < 400; ++y) {
    for (int x = 0; x < 720; ++x) {
      std::size_t cell = static_cast<std::size_t>(y / 16 * 80 + x / 9) * 2;
      std::uint8_t code = bytes[cell];
      std::uint8_t attribute = bytes[cell + 1];
      const std::uint8_t* glyph = bytes + kCellBytes + code * 16;
      std::uint32_t pixel = vga_picture::VgaPixel(glyph, code, attribute, x % 9, y % 16);
      out.put(static_cast<char>(pixel >> 16));
      out.put(static_cast<char>(pixel >> 8));
      out.put(static_cast<char>(pixel));
    }
  }
  return static_cast<bool>(out);
}

int FirstFrame(int argc, char** argv) {
  std::string drives = std::string("C=") + argv[2];
  platform::display::HeadlessDisplay display;
  machine::Pc pc(display, machine::PcSettings{.drives = drives.c_str(), .hostCwd = argv[2]});
  pc.LoadFont(0, ReadFile(argv[3]));
  // The words become the argument text as the page's run makes it.
  const std::vector<std::string> words(argv + 5, argv + argc);
  try {
    app::RunProgram(pc, program_words::DosArgumentText(pc.FileSystem(), words));
    std::fputs("the program ended before it waited for a key\n", stderr);
    return 1;
  } catch (const machine::ScriptEnded&) {
    // It waits for its first key: this is the first frame.
  }
  int page = pc.VisiblePage();
  std::string screen;
  for (int row = 1; row <= 25; ++row) {
    for (int column = 1; column <= 80; ++column) {
      screen += static_cast<char>(pc.CellCharacter(page, row, column));
      screen += static_cast<char>(pc.CellAttribute(page, row, column));
    }
  }
  for (int code = 0; code < 256; ++code) {
    const std::uint8_t* glyph = &pc.FontMemory()[code * machine::Pc::kFontSlot];
    screen.append(reinterpret_cast<const char*>(glyph), 16);
  }
  if (!WritePicture(screen, argv[4])) return 1;
  int row = pc.CursorRow(page) - 1;
  int column = pc.CursorColumn(page) - 1;
  if (pc.CursorVisible() && row >= 0 && row < 25 && column >= 0 && column < 80) {
    std::printf("cursor %d %d %d %d\n", row, column, pc.CursorStartLine(), pc.CursorStopLine());
  } else {
    std::puts("cursor none");
  }
  return 0;
}

}  // namespace

int main(int argc, char** argv) {
  try {
    std::string mode = argc > 1 ? argv[1] : "";
    if (mode == "run" && argc >= 5) return FirstFrame(argc, argv);
    if (mode == "render" && argc == 4) return WritePicture(ReadFile(argv[2]), argv[3]) ? 0 : 1;
  } catch (const std::exception& error) {
    // The program's own failure (a fatal report, a file it cannot read).
    std::fprintf(stderr, "expected_picture: %s\n", error.what());
    return 1;
  }
  std::fputs(
      "usage: expected_picture run DRIVE_FOLDER STARTUP_FONT OUTPUT.ppm [WORDS...]\n"
      "       expected_picture render SCREEN OUTPUT.ppm\n",
      stderr);
  return 2;
}
