/*
 * Turns CP852 text into UTF-8, coloured when a depth is given, and writes bytes to a descriptor
 * until none are left.
 */
#include "platform/display/terminal/UserScreenText.h"

#include <unistd.h>

#include <cerrno>

#include "platform/text/TextCodec.h"

namespace platform::display::terminal {

std::string FormatUserScreenText(std::string_view cp852, std::uint8_t attribute, bool lineBreak,
                                 std::optional<ColourDepth> terminal) {
  std::string out;
  // Empty text gets no colour sequences, so it yields just the line break or nothing.
  if (!cp852.empty()) {
    if (terminal) out += SgrForAttribute(attribute, *terminal);
    out += text::Cp852ToUtf8(cp852);
    if (terminal) out += "\x1b[0m";
  }
  if (lineBreak) out += '\n';
  return out;
}

bool WriteAll(int fd, std::string_view bytes) {
  while (!bytes.empty()) {
    ssize_t written = ::write(fd, bytes.data(), bytes.size());
    if (written < 0 && errno == EINTR) continue;
    // A write of zero bytes sets no errno, so the caller gets EIO as the reason.
    if (written == 0) errno = EIO;
    if (written <= 0) return false;
    bytes.remove_prefix(static_cast<std::size_t>(written));
  }
  return true;
}

}  // namespace platform::display::terminal
