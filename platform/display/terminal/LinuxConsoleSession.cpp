#include "platform/display/terminal/LinuxConsoleSession.h"

#include <fcntl.h>
#include <sys/ioctl.h>
#include <sys/stat.h>
#include <sys/sysmacros.h>
#include <unistd.h>

#include <cerrno>

#include "platform/display/UserScreenStream.h"

namespace platform::display::terminal {

namespace {

// The largest font the kernel keeps: 512 glyphs of 32x32 pixels, each glyph's
// rows padded to 32.
constexpr unsigned kMostGlyphs = 512;
constexpr unsigned kWidestGlyph = 32;
constexpr unsigned kTallestGlyph = 32;
constexpr std::size_t kFontBytes = kMostGlyphs * kTallestGlyph * (kWidestGlyph / 8);

// The virtual consoles tty1..tty63 are character devices of major 4.
constexpr unsigned kTtyMajor = 4;
constexpr unsigned kLastVirtualConsole = 63;

// The screen device's header: lines, columns, cursor column, cursor line.
constexpr std::size_t kScreenHeader = 4;

// The Linux console's own "clear" (cursor home, erase to the end).
constexpr const char* kClearScreen = "\x1b[H\x1b[J";

}  // namespace

std::optional<LinuxConsoleSession::SavedFont> LinuxConsoleSession::ReadFont() const {
  SavedFont font;
  font.glyphs.resize(kFontBytes);
  font.request.op = KD_FONT_OP_GET;
  font.request.width = kWidestGlyph;
  font.request.height = kTallestGlyph;
  font.request.charcount = kMostGlyphs;
  font.request.data = font.glyphs.data();
  if (ioctl(fd_, KDFONTOP, &font.request) != 0) return std::nullopt;

  // Asked with no room first, the kernel tells how many entries the map has.
  unimapdesc map{};
  if (ioctl(fd_, GIO_UNIMAP, &map) != 0 && errno != ENOMEM) return std::nullopt;
  font.map.resize(map.entry_ct);
  map.entries = font.map.data();
  if (!font.map.empty() && ioctl(fd_, GIO_UNIMAP, &map) != 0) return std::nullopt;
  font.map.resize(map.entry_ct);
  return font;
}

void LinuxConsoleSession::WriteFont(SavedFont& font) const {
  console_font_op request = font.request;
  request.op = KD_FONT_OP_SET;
  request.flags = 0;
  request.data = font.glyphs.data();
  if (ioctl(fd_, KDFONTOP, &request) != 0) return;
  unimapinit reset{};
  if (ioctl(fd_, PIO_UNIMAPCLR, &reset) != 0 || font.map.empty()) return;
  unimapdesc map{};
  map.entry_ct = static_cast<unsigned short>(font.map.size());
  map.entries = font.map.data();
  ioctl(fd_, PIO_UNIMAP, &map);
}

std::string LinuxConsoleSession::ScreenDevice() const {
  struct stat status {};
  if (fstat(fd_, &status) != 0 || !S_ISCHR(status.st_mode)) return {};
  unsigned console = minor(status.st_rdev);
  if (major(status.st_rdev) != kTtyMajor || console < 1 || console > kLastVirtualConsole) return {};
  return "/dev/vcsa" + std::to_string(console);
}

std::optional<std::string> LinuxConsoleSession::ReadScreen() const {
  std::string device = ScreenDevice();
  int screen = device.empty() ? -1 : open(device.c_str(), O_RDONLY | O_CLOEXEC);
  if (screen < 0) return std::nullopt;
  // At most 255 lines of 255 cells, two bytes each, after the header.
  std::string bytes(kScreenHeader + 255 * 255 * 2, '\0');
  std::size_t got = 0;
  for (;;) {
    ssize_t n = read(screen, bytes.data() + got, bytes.size() - got);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) break;
    got += static_cast<std::size_t>(n);
  }
  close(screen);
  if (got < kScreenHeader) return std::nullopt;
  std::size_t cells = static_cast<unsigned char>(bytes[0]) * static_cast<unsigned char>(bytes[1]);
  if (got != kScreenHeader + 2 * cells) return std::nullopt;
  bytes.resize(got);
  return bytes;
}

bool LinuxConsoleSession::WriteScreen(const std::string& screen) const {
  std::string device = ScreenDevice();
  int fd = device.empty() ? -1 : open(device.c_str(), O_RDWR | O_CLOEXEC);
  if (fd < 0) return false;
  // Only onto a console of the same size: another one would scramble it.
  char header[kScreenHeader];
  bool sameSize = pread(fd, header, sizeof header, 0) == static_cast<ssize_t>(sizeof header) &&
                  header[0] == screen[0] && header[1] == screen[1];
  // Written whole, the header's last two bytes put the cursor back too.
  bool written = sameSize &&
                 pwrite(fd, screen.data(), screen.size(), 0) == static_cast<ssize_t>(screen.size());
  close(fd);
  return written;
}

void LinuxConsoleSession::TakeOver() {
  if (taken_) return;
  taken_ = true;
  if (!installed_) font_ = ReadFont();
  screen_ = ReadScreen();
}

void LinuxConsoleSession::GiveBack() {
  if (!taken_) return;
  taken_ = false;
  if (font_ && !installed_) WriteFont(*font_);
  font_.reset();
  if (!screen_ || !WriteScreen(*screen_)) WriteAll(fd_, kClearScreen);
  screen_.reset();
}

}  // namespace platform::display::terminal
