/*
 * Write hands the raw text to a recorder if one is set, otherwise formats it and either holds it
 * while hidden or sends it through WriteAll, which Hide also uses to flush.
 */
#include "platform/display/UserScreenStream.h"

#include <unistd.h>

#include <cerrno>
#include <cstring>

#include "platform/machine/Errors.h"
#include "platform/text/TextCodec.h"

namespace platform::display {

std::string FormatUserScreenText(std::string_view cp852, std::uint8_t attribute, bool lineBreak,
                                 std::optional<ColourDepth> terminal) {
  std::string out;
  // Empty text adds no escape sequences, so a bare line break stays one byte.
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
    // A return of zero sets no errno, so callers would otherwise report a stale reason.
    if (written == 0) errno = EIO;
    if (written <= 0) return false;
    // After 4 of 10 bytes are taken, the next round offers the remaining 6.
    bytes.remove_prefix(static_cast<std::size_t>(written));
  }
  return true;
}

void UserScreenStream::Write(std::string_view cp852, std::uint8_t attribute, bool lineBreak) {
  if (recorder_) {
    recorder_(cp852, attribute, lineBreak);
    return;
  }
  // Held text keeps the colours in force now, even if UseColours changes them before the flush.
  std::string text = FormatUserScreenText(cp852, attribute, lineBreak, colours_);
  if (hidden_) {
    held_ += text;
    return;
  }
  if (!WriteAll(STDOUT_FILENO, text))
    throw machine::FatalError(std::string("standard output: ") + std::strerror(errno));
}

void UserScreenStream::Hide(bool hidden) {
  hidden_ = hidden;
  if (hidden_ || held_.empty()) return;
  WriteAll(STDOUT_FILENO, held_);
  held_.clear();
}

}  // namespace platform::display
