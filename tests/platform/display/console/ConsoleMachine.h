// A PC emulated by QEMU (software emulation: TCG) running Debian's own kernel
// with a test initramfs (make_initramfs.sh, guest_init.sh), whose first
// virtual console the test types on and looks at.
//
// The host talks to the guest's init over the serial port, one command and
// its answer lines at a time, and to QEMU's monitor for keys (sendkey) and
// pictures (screendump). Both are unix sockets the test listens on and QEMU
// connects to, so nothing waits for a socket file to appear. Every read
// waits for a line or the prompt it expects, up to a generous deadline; a
// machine that dies or never answers fails the test with QEMU's log.
//
// Ownership: one machine per test; the destructor ends it (or stops QEMU).
#pragma once

#include <poll.h>
#include <sys/socket.h>
#include <sys/un.h>
#include <unistd.h>

#include <chrono>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <optional>
#include <sstream>
#include <stdexcept>
#include <string>
#include <vector>

#include "fontformats/Font.h"
#include "fontformats/Psf.h"
#include "tests/support/ChildProcess.h"
#include "tests/support/Screenshot.h"

namespace testing_support {

// What the guest's console holds: its cells as /dev/vcsa1 gives them (the
// glyph number and the attribute of each), the cursor, and its font with the
// Unicode map, as kbd's setfont saves them.
struct ConsoleState {
  int rows = 0;
  int columns = 0;
  int cursorRow = 0;
  int cursorColumn = 0;
  std::string cells;  // glyph, attribute; row by row
  std::string psf;    // the font file setfont -O wrote
  fontformats::Font font;

  std::uint8_t Glyph(int row, int column) const {
    return static_cast<std::uint8_t>(cells.at(2 * (row * columns + column)));
  }
  std::uint8_t Attribute(int row, int column) const {
    return static_cast<std::uint8_t>(cells.at(2 * (row * columns + column) + 1));
  }
  // The glyph numbers of one row.
  std::string RowGlyphs(int row) const {
    std::string glyphs;
    for (int column = 0; column < columns; ++column)
      glyphs += static_cast<char>(Glyph(row, column));
    return glyphs;
  }
};

inline std::string HexToBytes(const std::string& hex) {
  std::string bytes;
  for (std::size_t at = 0; at + 1 < hex.size(); at += 2) {
    bytes += static_cast<char>(std::stoi(hex.substr(at, 2), nullptr, 16));
  }
  return bytes;
}

class ConsoleMachine {
 public:
  static constexpr std::chrono::seconds kAnswerLimit{120};

  // Starts QEMU on kernel and initramfs with the kernel's command line
  // extended by extraArguments, and waits for the guest's first answer.
  ConsoleMachine(const std::filesystem::path& kernel, const std::filesystem::path& initramfs,
                 const std::string& extraArguments, const std::filesystem::path& folder)
      : folder_(folder) {
    int serialListener = Listen(folder / "serial");
    int monitorListener = Listen(folder / "monitor");
    // no_timer_check: the kernel's check that the IO-APIC timer ticks counts
    // ticks within a short busy wait, which an emulated CPU on a loaded host
    // can miss; it then panics ("IO-APIC + timer doesn't work").
    std::vector<std::string> arguments = {
        "qemu-system-x86_64",
        "-accel",
        "tcg",
        "-m",
        "256",
        "-smp",
        "1",
        "-no-reboot",
        "-display",
        "none",
        "-vga",
        "std",
        "-kernel",
        kernel.string(),
        "-initrd",
        initramfs.string(),
        "-append",
        "console=ttyS0 quiet loglevel=1 panic=-1 no_timer_check " + extraArguments,
        "-chardev",
        "socket,id=serial,path=" + (folder / "serial").string(),
        "-serial",
        "chardev:serial",
        "-chardev",
        "socket,id=monitor,path=" + (folder / "monitor").string(),
        "-monitor",
        "chardev:monitor"};
    qemu_.emplace(ChildSettings{.command = arguments, .output = folder / "qemu.log"});
    serial_ = Accept(serialListener);
    monitor_ = Accept(monitorListener);
    ReadUntil(monitor_, monitorText_, "(qemu) ");
    Answer("GUEST ready");
  }

  ~ConsoleMachine() {
    try {
      if (serial_ >= 0) Send("off");
    } catch (const std::runtime_error&) {
      // A machine that went away already is stopped below all the same.
    }
    if (qemu_ && !qemu_->WaitForExit(std::chrono::seconds(30))) qemu_->Stop();
    if (serial_ >= 0) close(serial_);
    if (monitor_ >= 0) close(monitor_);
  }
  ConsoleMachine(const ConsoleMachine&) = delete;
  ConsoleMachine& operator=(const ConsoleMachine&) = delete;

  // Sends a command line to the guest's init.
  void Send(const std::string& command) { SendLine(serial_, command); }

  // The rest of the first line from the guest that begins with prefix.
  std::string Answer(const std::string& prefix) {
    for (;;) {
      std::string line = ReadLine();
      if (line.rfind(prefix, 0) == 0) return line.substr(std::min(line.size(), prefix.size() + 1));
      log_ += line + "\n";
    }
  }

  // Runs a monitor command and returns what it printed.
  std::string Monitor(const std::string& command) {
    SendLine(monitor_, command);
    monitorText_.clear();
    ReadUntil(monitor_, monitorText_, "(qemu) ");
    return monitorText_;
  }

  // Presses and releases keys given as QEMU names ("f10", "z", "esc", "shift-a").
  void Type(const std::vector<std::string>& keys) {
    for (const std::string& key : keys) Monitor("sendkey " + key);
  }

  ConsoleState State() {
    Send("dump");
    std::string screen = HexToBytes(Answer("VCSA"));
    ConsoleState state;
    state.psf = HexToBytes(Answer("FONT"));
    if (screen.size() < 4) throw std::runtime_error("the guest could not read /dev/vcsa1");
    state.rows = static_cast<std::uint8_t>(screen[0]);
    state.columns = static_cast<std::uint8_t>(screen[1]);
    state.cursorColumn = static_cast<std::uint8_t>(screen[2]);
    state.cursorRow = static_cast<std::uint8_t>(screen[3]);
    state.cells = screen.substr(4);
    state.font = fontformats::ReadPsf(state.psf);
    return state;
  }

  Screenshot ScreenDump() {
    std::filesystem::path path = folder_ / "screen.ppm";
    std::filesystem::remove(path);
    Monitor("screendump " + path.string());
    return ReadPpm(path);
  }

  // What QEMU and the guest said that no answer took, for failure messages.
  std::string Log() const {
    std::ifstream in(folder_ / "qemu.log");
    std::stringstream qemu;
    qemu << in.rdbuf();
    return log_ + qemu.str();
  }

 private:
  static int Listen(const std::filesystem::path& path) {
    int fd = socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
    sockaddr_un address{};
    address.sun_family = AF_UNIX;
    std::string name = path.string();
    if (fd < 0 || name.size() >= sizeof address.sun_path)
      throw std::runtime_error("no socket for " + name);
    name.copy(address.sun_path, name.size());
    if (bind(fd, reinterpret_cast<sockaddr*>(&address), sizeof address) != 0 || listen(fd, 1) != 0)
      throw std::runtime_error("cannot listen on " + name);
    return fd;
  }

  int Accept(int listener) {
    pollfd ready{listener, POLLIN, 0};
    int got = poll(&ready, 1, static_cast<int>(kAnswerLimit.count() * 1000));
    int fd = got == 1 ? accept4(listener, nullptr, nullptr, SOCK_CLOEXEC) : -1;
    close(listener);
    if (fd < 0) throw std::runtime_error("QEMU did not connect:\n" + Log());
    return fd;
  }

  // A machine that went away fails the test with its log; it does not end the
  // test program by SIGPIPE.
  void SendLine(int fd, const std::string& text) {
    std::string line = text + "\n";
    if (send(fd, line.data(), line.size(), MSG_NOSIGNAL) != static_cast<ssize_t>(line.size()))
      throw std::runtime_error("the machine went away:\n" + Log());
  }

  std::string ReadLine() {
    std::size_t end;
    while ((end = serialText_.find('\n')) == std::string::npos) Read(serial_, serialText_);
    std::string line = serialText_.substr(0, end);
    serialText_.erase(0, end + 1);
    if (!line.empty() && line.back() == '\r') line.pop_back();
    return line;
  }

  void ReadUntil(int fd, std::string& text, const std::string& mark) {
    while (text.find(mark) == std::string::npos) Read(fd, text);
  }

  void Read(int fd, std::string& text) {
    pollfd ready{fd, POLLIN, 0};
    if (poll(&ready, 1, static_cast<int>(kAnswerLimit.count() * 1000)) != 1)
      throw std::runtime_error("the machine did not answer in time:\n" + Log());
    char buffer[65536];
    ssize_t got = read(fd, buffer, sizeof buffer);
    if (got <= 0) throw std::runtime_error("the machine went away:\n" + Log());
    text.append(buffer, static_cast<std::size_t>(got));
  }

  std::filesystem::path folder_;
  std::optional<ChildProcess> qemu_;
  int serial_ = -1;
  int monitor_ = -1;
  std::string serialText_;
  std::string monitorText_;
  std::string log_;
};

}  // namespace testing_support
