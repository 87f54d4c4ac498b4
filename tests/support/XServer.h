// A private X server (Xvfb) for end-to-end tests of real X clients: the
// program's own window, graphics terminals. The server picks a free display
// itself and names it once it takes clients (-displayfd): no number to guess,
// no socket of another or an earlier server taken for this one. Clients are
// started on it in process groups of their own and stopped with the server;
// windows are found by name, class or process, read back with xwd as 24-bit
// pixels, and typed to with xdotool through the XTEST extension (to the
// window under the pointer, as Xvfb runs without a window manager).
//
// Usage: skip unless XServer::Available({"xterm"}); XServer x;
//        ChildProcess& client = x.Start({.command = {...}});
//        std::optional<std::string> window = x.FindWindow("class", "xterm");
//        x.Keys(*window, {"F9", "o"}); Screenshot shot = x.Settled(*window);
// Every wait has the ceiling of WaitFor.h. A picture has settled when it stayed
// the same for a quarter of a second while nothing of the server or its
// clients ran or waited for a core (NothingRunsIn), at both ends of that span.
#pragma once

#include <fcntl.h>
#include <signal.h>
#include <unistd.h>

#include <chrono>
#include <cstdint>
#include <initializer_list>
#include <memory>
#include <optional>
#include <stdexcept>
#include <string>
#include <vector>

#include "tests/support/ChildProcess.h"
#include "tests/support/ProcessState.h"
#include "tests/support/Screenshot.h"
#include "tests/support/WaitFor.h"
#include "tests/support/X11Client.h"

namespace testing_support {

// How long a picture stays the same before it counts as settled.
inline constexpr std::chrono::milliseconds kSettleSpan = 250ms;

class XServer {
 public:
  // Whether Xvfb, xdotool, xwd and the further tools are installed.
  static bool Available(std::initializer_list<const char*> tools = {}) {
    for (const char* tool : {"Xvfb", "xdotool", "xwd"}) {
      if (!Installed(tool)) return false;
    }
    for (const char* tool : tools) {
      if (!Installed(tool)) return false;
    }
    return true;
  }

  explicit XServer(int width = 1280, int height = 800) {
    int fds[2];
    if (pipe(fds) != 0) throw std::runtime_error("no pipe for Xvfb");
    const std::string screen = std::to_string(width) + "x" + std::to_string(height) + "x24";
    std::fflush(nullptr);
    server_ = fork();
    if (server_ == 0) {
      setpgid(0, 0);
      close(fds[0]);
      const int quiet = open("/dev/null", O_WRONLY);
      dup2(quiet, STDOUT_FILENO);
      dup2(quiet, STDERR_FILENO);
      const std::string fd = std::to_string(fds[1]);
      execlp("Xvfb", "Xvfb", "-displayfd", fd.c_str(), "-nolisten", "tcp", "-screen", "0",
             screen.c_str(), static_cast<char*>(nullptr));
      _exit(127);
    }
    if (server_ > 0) setpgid(server_, server_);
    close(fds[1]);
    std::string number;
    char c;
    while (read(fds[0], &c, 1) == 1 && c != '\n') number += c;
    close(fds[0]);
    if (number.empty()) {
      StopProcessGroup(server_);
      throw std::runtime_error("Xvfb did not start");
    }
    display_ = ":" + number;
    client_ = std::make_unique<X11Client>(display_);
  }
  ~XServer() {
    clients_.clear();
    client_.reset();
    StopProcessGroup(server_);
  }
  XServer(const XServer&) = delete;
  XServer& operator=(const XServer&) = delete;

  const std::string& Display() const { return display_; }

  // Starts a client on this display; it lives until it is stopped or the
  // server ends.
  ChildProcess& Start(ChildSettings settings) {
    settings.environment.emplace_back("DISPLAY", display_);
    clients_.push_back(std::make_unique<ChildProcess>(settings));
    return *clients_.back();
  }

  // Whether the server and every client are idle (NothingRunsIn).
  bool Idle() const {
    if (!NothingRunsIn(server_)) return false;
    for (const auto& client : clients_) {
      if (client->Pid() > 0 && !NothingRunsIn(client->Pid())) return false;
    }
    return true;
  }

  // Output of a shell command line run on this display.
  std::string Run(const std::string& line) const {
    return ShellOutput(line, {{"DISPLAY", display_}});
  }
  // xdotool with these arguments; gives whether it succeeded.
  bool Xdotool(const std::string& arguments) const {
    return RunToEnd({.command = {"/bin/sh", "-c", "xdotool " + arguments},
                     .environment = {{"DISPLAY", display_}}})
               .status == 0;
  }

  // The first visible window whose class or name ("class", "name") matches
  // the pattern, once there is one.
  std::optional<std::string> FindWindow(const std::string& how, const std::string& pattern) const {
    const std::string search =
        "xdotool search --onlyvisible --" + how + " " + Quoted(pattern) + " 2>/dev/null";
    return WaitForValue<std::string>([&]() -> std::optional<std::string> {
      const std::string ids = Run(search);
      if (ids.empty()) return std::nullopt;
      return ids.substr(0, ids.find('\n'));
    });
  }
  // The mapped top-level window of the process, once there is one.
  std::optional<std::string> FindWindowOf(pid_t pid) const {
    return WaitForValue<std::string>([&]() -> std::optional<std::string> {
      const unsigned long id = client_->FindWindowOf(pid);
      if (id == 0) return std::nullopt;
      return std::to_string(id);
    });
  }

  // The window's picture as xwd writes it; empty when the window is gone.
  std::string Picture(const std::string& window) const {
    return Run("xwd -silent -id " + window + " 2>/dev/null");
  }
  // The window's pixels; throws when it is gone.
  Screenshot Shoot(const std::string& window) const { return ParseXwd(Picture(window)); }

  // The window's picture once it has settled.
  Screenshot Settled(const std::string& window) const { return ParseXwd(SettledPicture(window)); }
  std::string SettledPicture(const std::string& window) const {
    return WaitUntilSettled<std::string>([&] { return Picture(window); }, kSettleSpan,
                                         [&] { return Idle(); });
  }
  // Waits until the window's picture differs from before and then settles;
  // gives the settled picture, nothing when it never changed.
  std::optional<std::string> WaitForAnswer(const std::string& window,
                                           const std::string& before) const {
    return WaitForChangeThenSettle<std::string>([&] { return Picture(window); }, before,
                                                kSettleSpan, [&] { return Idle(); });
  }

  // Gives the window the keyboard's focus (a window that had it before may
  // have left it nowhere) and the pointer.
  bool Focus(const std::string& window) const {
    return Xdotool("mousemove --window " + window + " 40 40 windowfocus --sync " + window);
  }
  // Types the xdotool key names one after the other, each once the window
  // has shown the answer to the one before (its picture changed and
  // settled), since the editor drops keys that pile up behind the one it
  // handles; gives whether every key was answered.
  bool Keys(const std::string& window, const std::vector<std::string>& keys) const {
    bool answered = Focus(window);
    for (const std::string& key : keys) {
      const std::string before = Picture(window);
      answered = Xdotool("key " + key) && WaitForAnswer(window, before).has_value() && answered;
    }
    return answered;
  }

  // The xdotool key name that gives the Unicode character, binding it to a
  // spare key when the keyboard map has none (X11Client::KeyFor).
  std::string KeyFor(char32_t character) const { return client_->KeyFor(character); }
  // Asks the window to close, as a window manager's close button does.
  void RequestClose(const std::string& window) const { client_->RequestClose(std::stoul(window)); }
  // Makes every window paint itself anew (X11Client::ExposeAll).
  void ExposeAll() const { client_->ExposeAll(); }

 private:
  std::string display_;
  pid_t server_ = -1;
  std::unique_ptr<X11Client> client_;
  std::vector<std::unique_ptr<ChildProcess>> clients_;
};

}  // namespace testing_support
