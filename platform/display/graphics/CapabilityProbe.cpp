/*
 * Sends the terminal a batch of queries, collects the replies under a deadline and derives pixel
 * sizes from them. ProbeTerminal switches the input to raw mode, feeds each read to the answer
 * parser and puts the old settings back before it returns. CellSize then combines the parsed
 * answers with the kernel's window size.
 */
#include "platform/display/graphics/CapabilityProbe.h"

#include <poll.h>
#include <sys/ioctl.h>
#include <termios.h>
#include <unistd.h>

#include <cerrno>

#include "platform/display/graphics/KittyImages.h"

namespace platform::display::graphics {

namespace {

using Clock = std::chrono::steady_clock;

void WriteAll(int fd, const std::string& bytes) {
  std::size_t done = 0;
  while (done < bytes.size()) {
    ssize_t n = write(fd, bytes.data() + done, bytes.size() - done);
    if (n < 0 && errno == EINTR) continue;
    // Any failure but EINTR ends the writing silently; the probe then just runs into its time
    // limit.
    if (n <= 0) return;
    done += static_cast<std::size_t>(n);
  }
}

}  // namespace

ProbeResult ProbeTerminal(int input, int output, bool askKitty, std::chrono::milliseconds limit) {
  termios saved{};
  bool restore = tcgetattr(input, &saved) == 0;
  if (restore) {
    termios raw = saved;
    raw.c_lflag &= ~static_cast<tcflag_t>(ICANON | ECHO);
    // With both at 0 a read returns at once with whatever is there, so poll alone does the waiting
    // and keeps the deadline.
    raw.c_cc[VMIN] = 0;
    raw.c_cc[VTIME] = 0;
    tcsetattr(input, TCSANOW, &raw);
  }
  std::string queries = askKitty ? KittyQuery() : std::string();
  queries += "\x1b[14t" + CellSizeQuery() + "\x1b[?2;1;0S\x1b[c";
  auto start = Clock::now();
  WriteAll(output, queries);
  ReadAnswers read;
  auto deadline = start + limit;
  while (!read.answers.deviceAttributes) {
    auto left = std::chrono::duration_cast<std::chrono::milliseconds>(deadline - Clock::now());
    if (left.count() <= 0) break;
    pollfd ready{.fd = input, .events = POLLIN, .revents = 0};
    // The cast above drops fractions of a millisecond, so one is added: with 5.9 ms left, poll
    // waits 6 rather than 5.
    int n = poll(&ready, 1, static_cast<int>(left.count()) + 1);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) break;
    char buffer[512];
    ssize_t got = ::read(input, buffer, sizeof buffer);
    if (got < 0 && (errno == EINTR || errno == EAGAIN)) continue;
    if (got <= 0) break;
    read = ReadTerminalAnswers(std::move(read), std::string_view(buffer, got));
  }
  ProbeResult result{.answers = read.answers, .typed = read.typed + read.incomplete};
  result.waited = std::chrono::duration_cast<std::chrono::milliseconds>(Clock::now() - start);
  // TCSANOW discards no unread input, so a late answer or key press stays for the next reader.
  if (restore) tcsetattr(input, TCSANOW, &saved);
  return result;
}

std::string CellSizeQuery() {
  return "\x1b[16t";
}

CellPixels CellSize(const TerminalAnswers& answers, int terminal) {
  if (answers.cellWidth > 0 && answers.cellHeight > 0) {
    return {answers.cellWidth, answers.cellHeight};
  }
  winsize size{};
  if (ioctl(terminal, TIOCGWINSZ, &size) != 0 || size.ws_col == 0 || size.ws_row == 0) return {};
  if (size.ws_xpixel > 0 && size.ws_ypixel > 0) {
    return {size.ws_xpixel / size.ws_col, size.ws_ypixel / size.ws_row};
  }
  // The area answer needs the column and row counts too, so it comes after the ioctl: 1283x800
  // pixels over 160x50 cells give 8x16, remainders dropped.
  if (answers.areaWidth > 0 && answers.areaHeight > 0) {
    return {answers.areaWidth / size.ws_col, answers.areaHeight / size.ws_row};
  }
  return {};
}

WindowPixels PixelsOfWindow(int terminal) {
  winsize size{};
  if (ioctl(terminal, TIOCGWINSZ, &size) != 0) return {};
  return {size.ws_xpixel, size.ws_ypixel};
}

}  // namespace platform::display::graphics
