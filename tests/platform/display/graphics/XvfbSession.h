// A private X server (Xvfb) for end-to-end tests of the real program in real
// X clients: xterm, the program's own window. Clients are started with
// Start, keys typed with xdotool through the XTEST extension (to the window
// under the pointer, as Xvfb runs without a window manager), and windows
// read back with xwd as 24-bit pixels.
#pragma once

#include <fcntl.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <optional>
#include <stdexcept>
#include <string>
#include <thread>
#include <vector>

namespace xvfb_test {

// A window's pixels as 0xRRGGBB, row by row.
struct Screenshot {
  int width = 0;
  int height = 0;
  std::vector<std::uint32_t> pixels;
  std::uint32_t At(int x, int y) const { return pixels[static_cast<std::size_t>(y) * width + x]; }
};

// An XWD file of a 24-bit TrueColor window, 32 bits per pixel.
inline Screenshot ParseXwd(const std::string& data) {
  auto card = [&](std::size_t field) {
    std::size_t at = field * 4;
    if (at + 4 > data.size()) throw std::runtime_error("short XWD header");
    return static_cast<std::uint32_t>(static_cast<unsigned char>(data[at]) << 24 |
                                      static_cast<unsigned char>(data[at + 1]) << 16 |
                                      static_cast<unsigned char>(data[at + 2]) << 8 |
                                      static_cast<unsigned char>(data[at + 3]));
  };
  const std::uint32_t headerSize = card(0);
  const std::uint32_t width = card(4), height = card(5);
  const std::uint32_t byteOrder = card(7);
  const std::uint32_t bitsPerPixel = card(11), bytesPerLine = card(12);
  const std::uint32_t redMask = card(14), greenMask = card(15), blueMask = card(16);
  const std::uint32_t colours = card(19);
  if (bitsPerPixel != 32 || redMask != 0xFF0000 || greenMask != 0xFF00 || blueMask != 0xFF) {
    throw std::runtime_error("XWD not of 32-bit pixels 0xRRGGBB");
  }
  std::size_t at = headerSize + static_cast<std::size_t>(colours) * 12;
  if (at + static_cast<std::size_t>(bytesPerLine) * height > data.size()) {
    throw std::runtime_error("short XWD pixels");
  }
  Screenshot shot{static_cast<int>(width), static_cast<int>(height), {}};
  shot.pixels.resize(static_cast<std::size_t>(width) * height);
  for (std::uint32_t y = 0; y < height; ++y) {
    const unsigned char* line =
        reinterpret_cast<const unsigned char*>(data.data()) + at + y * bytesPerLine;
    for (std::uint32_t x = 0; x < width; ++x) {
      const unsigned char* p = line + x * 4;
      std::uint32_t value =
          byteOrder == 0 ? p[0] | p[1] << 8 | p[2] << 16 : p[3] | p[2] << 8 | p[1] << 16;
      shot.pixels[static_cast<std::size_t>(y) * width + x] = value & 0xFFFFFF;
    }
  }
  return shot;
}

// Writes a screenshot as a binary PPM, for looking at a failure.
inline void WritePpm(const Screenshot& shot, const std::filesystem::path& path) {
  std::ofstream out(path, std::ios::binary);
  out << "P6\n" << shot.width << " " << shot.height << "\n255\n";
  for (std::uint32_t pixel : shot.pixels) {
    out.put(static_cast<char>(pixel >> 16))
        .put(static_cast<char>(pixel >> 8))
        .put(static_cast<char>(pixel));
  }
}

class XvfbSession {
 public:
  // Whether the tools are installed.
  static bool Available() {
    for (const char* tool : {"Xvfb", "xterm", "xdotool", "xwd"}) {
      if (std::system(("command -v " + std::string(tool) + " >/dev/null 2>&1").c_str()) != 0) {
        return false;
      }
    }
    return true;
  }

  // The server picks a free display itself and names it once it takes
  // clients (-displayfd): no display number to guess, no socket of another
  // or an earlier server taken for this one.
  XvfbSession() {
    int fds[2];
    if (pipe(fds) != 0) throw std::runtime_error("no pipe for Xvfb");
    server_ = fork();
    if (server_ == 0) {
      setpgid(0, 0);
      close(fds[0]);
      int devnull = open("/dev/null", O_WRONLY);
      dup2(devnull, STDOUT_FILENO);
      dup2(devnull, STDERR_FILENO);
      std::string fd = std::to_string(fds[1]);
      execlp("Xvfb", "Xvfb", "-displayfd", fd.c_str(), "-screen", "0", "1280x800x24", "-nolisten",
             "tcp", static_cast<char*>(nullptr));
      _exit(127);
    }
    close(fds[1]);
    std::string number;
    char c;
    while (read(fds[0], &c, 1) == 1 && c != '\n') number += c;
    close(fds[0]);
    if (number.empty()) {
      Stop(server_);
      throw std::runtime_error("Xvfb did not start");
    }
    display_ = ":" + number;
  }
  ~XvfbSession() {
    for (pid_t client : clients_) Stop(client);
    Stop(server_);
  }
  XvfbSession(const XvfbSession&) = delete;
  XvfbSession& operator=(const XvfbSession&) = delete;

  const std::string& Display() const { return display_; }

  // Starts a client on this display with extra environment settings.
  pid_t Start(const std::vector<std::string>& command, const std::vector<std::string>& env) {
    std::vector<std::string> all = env;
    all.push_back("DISPLAY=" + display_);
    pid_t pid = Spawn(command, all);
    clients_.push_back(pid);
    return pid;
  }

  // Ends a client started here (its window may hold the keyboard's focus).
  void End(pid_t client) {
    for (pid_t& started : clients_) {
      if (started == client) Stop(started);
    }
  }

  // Output of a command run on this display.
  std::string Run(const std::string& command) const {
    std::string line = "DISPLAY=" + display_ + " " + command;
    std::string out;
    if (FILE* pipe = popen(line.c_str(), "r")) {
      char buffer[4096];
      std::size_t n;
      while ((n = std::fread(buffer, 1, sizeof buffer, pipe)) > 0) out.append(buffer, n);
      pclose(pipe);
    }
    return out;
  }

  // The id of the first window whose class (or name) matches, waiting for
  // it up to a minute (a busy machine starts clients slowly).
  std::optional<std::string> FindWindow(const std::string& how, const std::string& pattern) const {
    for (int wait = 0; wait < 1200; ++wait) {
      std::string search = "xdotool search --onlyvisible --";
      search += how;
      search += " '";
      search += pattern;
      search += "' 2>/dev/null";
      std::string id = Run(search);
      if (!id.empty()) return id.substr(0, id.find('\n'));
      Pause(50);
    }
    return std::nullopt;
  }

  // Gives the window the keyboard's focus (a window that had it before may
  // have left it nowhere) and the pointer, and types the xdotool key names,
  // one after the other: each once the window has shown the answer to the
  // one before (its picture changed and settled), since the editor drops
  // keys that pile up behind the one it handles.
  void Keys(const std::string& window, const std::vector<std::string>& keys) const {
    Run("xdotool mousemove --window " + window + " 40 40 windowfocus --sync " + window);
    for (const std::string& key : keys) {
      std::vector<std::uint32_t> before = Shoot(window).pixels;
      Run("xdotool key " + key);
      WaitForAnswer(window, before);
    }
  }

  // Waits until the window's picture differs from before and then stays the
  // same for a fifth of a second, each at most a minute (a ceiling only a
  // fault reaches).
  void WaitForAnswer(const std::string& window, const std::vector<std::uint32_t>& before) const {
    std::vector<std::uint32_t> now = Shoot(window).pixels;
    for (int round = 0; round < 1200 && now == before; ++round) {
      Pause(50);
      now = Shoot(window).pixels;
    }
    std::vector<std::uint32_t> last;
    for (int round = 0; round < 300 && now != last; ++round) {
      last = std::move(now);
      Pause(200);
      now = Shoot(window).pixels;
    }
  }

  Screenshot Shoot(const std::string& window) const {
    return ParseXwd(Run("xwd -silent -id " + window));
  }

  static void Pause(int ms) { std::this_thread::sleep_for(std::chrono::milliseconds(ms)); }

 private:
  static pid_t Spawn(const std::vector<std::string>& command, const std::vector<std::string>& env) {
    pid_t pid = fork();
    if (pid == 0) {
      setpgid(0, 0);
      for (const std::string& setting : env) putenv(const_cast<char*>(setting.c_str()));
      std::vector<char*> argv;
      argv.reserve(command.size() + 1);
      for (const std::string& word : command) argv.push_back(const_cast<char*>(word.c_str()));
      argv.push_back(nullptr);
      int devnull = open("/dev/null", O_WRONLY);
      dup2(devnull, STDOUT_FILENO);
      dup2(devnull, STDERR_FILENO);
      execvp(argv[0], argv.data());
      _exit(127);
    }
    return pid;
  }
  static void Stop(pid_t& pid) {
    if (pid <= 0) return;
    kill(-pid, SIGTERM);
    kill(pid, SIGTERM);
    for (int wait = 0; wait < 40; ++wait) {
      if (waitpid(pid, nullptr, WNOHANG) == pid) {
        pid = -1;
        return;
      }
      Pause(25);
    }
    kill(-pid, SIGKILL);
    kill(pid, SIGKILL);
    waitpid(pid, nullptr, 0);
    pid = -1;
  }

  std::string display_;
  pid_t server_ = -1;
  std::vector<pid_t> clients_;
};

}  // namespace xvfb_test
