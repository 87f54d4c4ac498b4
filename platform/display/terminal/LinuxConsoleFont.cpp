/*
 * Copies the adapter's glyphs into the layout the kernel reads, wraps them and a Unicode map in
 * ioctl requests, and issues these in order: the font, the clearing of the old map, the new map.
 * The requests hold bare pointers into the caller's array and vector, so both must outlive the
 * ioctl that reads them. The first call that fails ends the load, and what earlier calls changed
 * stays changed.
 */
#include "platform/display/terminal/LinuxConsoleFont.h"

#include <sys/ioctl.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>

#include "platform/text/Cp852.h"

namespace platform::display::terminal {

ConsoleFontData ConsoleFontFromAdapter(const AdapterFont& adapterFont) {
  ConsoleFontData data{};
  for (int glyph = 0; glyph < kConsoleGlyphs; ++glyph) {
    // Both sides step by 32 bytes: glyph 65 starts at 2080 in each, and bytes 2096 to 2111 keep
    // the zeros of the initialisation.
    std::copy_n(adapterFont.begin() + glyph * 32, kConsoleGlyphRows,
                data.begin() + glyph * kConsoleRowPitch);
  }
  return data;
}

console_font_op FontSetRequest(ConsoleFontData& data) {
  console_font_op request{};
  request.op = KD_FONT_OP_SET;
  request.flags = 0;
  request.width = 8;
  request.height = kConsoleGlyphRows;
  request.charcount = kConsoleGlyphs;
  request.data = data.data();
  return request;
}

std::vector<unipair> Cp852UnicodeMap() {
  std::vector<unipair> map;
  for (int byte = 0; byte < 256; ++byte) {
    char32_t unicode = text::kCp852ToUnicode[byte];
    if (text::UnicodeToCp852(unicode) != byte) continue;  // the other byte of a duplicate holds it
    map.push_back({static_cast<unsigned short>(unicode), static_cast<unsigned short>(byte)});
  }
  return map;
}

unimapdesc UnicodeMapRequest(std::vector<unipair>& map) {
  unimapdesc request{};
  // A map from Cp852UnicodeMap has at most 256 entries, one per byte, so the cast loses nothing.
  request.entry_ct = static_cast<unsigned short>(map.size());
  request.entries = map.data();
  return request;
}

bool IsLinuxConsole(int fd) {
  char keyboardType = 0;
  return ioctl(fd, KDGKBTYPE, &keyboardType) == 0;
}

int LinuxConsoleDescriptor() {
  for (int fd : {STDOUT_FILENO, STDERR_FILENO, STDIN_FILENO}) {
    if (IsLinuxConsole(fd)) return fd;
  }
  return -1;
}

namespace {

// The outcome of a call that did not take, by the kernel's reason.
ConsoleFontLoad NotTaken(const char* call) {
  // errno is still the failed ioctl's here, so nothing that could change it may run between that
  // call and this test.
  if (errno == EPERM || errno == EACCES)
    return {.outcome = ConsoleFontLoad::Outcome::kRefused, .failure = {}};
  return {.outcome = ConsoleFontLoad::Outcome::kFailed,
          .failure = std::string(call) + ": " + std::strerror(errno)};
}

}  // namespace

ConsoleFontLoad LoadLinuxConsoleFont(int fd, const AdapterFont& adapterFont) {
  ConsoleFontData data = ConsoleFontFromAdapter(adapterFont);
  console_font_op request = FontSetRequest(data);
  if (ioctl(fd, KDFONTOP, &request) != 0) return NotTaken("KDFONTOP");

  std::vector<unipair> map = Cp852UnicodeMap();
  unimapinit reset{};
  // PIO_UNIMAP adds pairs to the map in place, so without this the old pairs would stay beside the
  // new ones.
  if (ioctl(fd, PIO_UNIMAPCLR, &reset) != 0) return NotTaken("PIO_UNIMAPCLR");
  unimapdesc mapRequest = UnicodeMapRequest(map);
  if (ioctl(fd, PIO_UNIMAP, &mapRequest) != 0) return NotTaken("PIO_UNIMAP");
  return {};
}

}  // namespace platform::display::terminal
