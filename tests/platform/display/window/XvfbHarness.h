// The real program in a window on a private X server: an Xvfb of its own
// (display number chosen by the server, killed at the end), the editor started
// on it with the window display in a temporary folder, keys typed with
// xdotool as a user's keyboard (or an input method) gives them, and the
// window closed as a window manager closes it (WM_DELETE_WINDOW).
//
// Usage: skip unless XvfbHarness::Available(); XvfbHarness x; x.Start({"T"});
// x.WaitForWindow(); x.WaitUntilSettled(); x.Keys("F9"); x.Type("ř"); ...; x.CloseWindow();
// x.WaitForExit() gives the exit status. The destructor ends what is left.
#pragma once

#include <fcntl.h>
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include "codepages/Utf8.h"
#include "tests/platform/display/window/X11Client.h"
#include "tests/support/TestWorld.h"

extern char** environ;

namespace xvfb_e2e {

using namespace std::chrono_literals;

// Single quotes for the shell.
inline std::string Quoted(const std::string& text) {
  std::string out = "'";
  for (char c : text) out += c == '\'' ? std::string("'\\''") : std::string(1, c);
  return out + "'";
}

inline std::string Output(const std::string& command) {
  std::string out;
  FILE* pipe = popen(command.c_str(), "r");
  if (!pipe) return out;
  char buffer[4096];
  while (std::size_t n = std::fread(buffer, 1, sizeof buffer, pipe)) out.append(buffer, n);
  pclose(pipe);
  return out;
}

// Polls until done() holds or the time is up; gives done()'s last answer.
// The default limit is a ceiling only a fault reaches, also on a loaded
// two-core machine.
inline bool WaitUntil(const std::function<bool()>& done,
                      std::chrono::milliseconds limit = 60000ms) {
  auto end = std::chrono::steady_clock::now() + limit;
  while (!done()) {
    if (std::chrono::steady_clock::now() > end) return done();
    std::this_thread::sleep_for(20ms);
  }
  return true;
}

// The Unicode characters of UTF-8 text (a byte that starts no character
// stands for itself).
inline std::vector<char32_t> CodePoints(const std::string& utf8) {
  std::vector<char32_t> out;
  for (std::size_t i = 0; i < utf8.size();) {
    std::optional<char32_t> character = codepages::DecodeUtf8(utf8, i);
    out.push_back(character ? *character : static_cast<unsigned char>(utf8[i++]));
  }
  return out;
}

class XvfbHarness {
 public:
  static bool Available() {
    return std::system(
               "command -v Xvfb >/dev/null && command -v xdotool >/dev/null && "
               "command -v xwd >/dev/null") == 0;
  }

  XvfbHarness() { StartServer(); }
  ~XvfbHarness() {
    if (editor_ > 0) {
      kill(editor_, SIGKILL);
      waitpid(editor_, nullptr, 0);
    }
    x_.reset();
    if (server_ > 0) {
      kill(server_, SIGTERM);
      waitpid(server_, nullptr, 0);
    }
  }
  XvfbHarness(const XvfbHarness&) = delete;
  XvfbHarness& operator=(const XvfbHarness&) = delete;

  testing_support::TempFolder folder;

  const std::string& DisplayName() const { return display_; }

  // Starts the editor with these arguments in the folder, on the window
  // display, with the given start-up font file; extraEnvironment adds
  // "NAME=value" entries.
  void Start(const std::vector<std::string>& arguments, const std::string& romFont,
             const std::vector<std::string>& extraEnvironment = {},
             const std::string& binary = ZNAKOPIS_BINARY) {
    std::vector<std::string> environment;
    for (char** entry = environ; *entry; ++entry) {
      std::string text = *entry;
      if (text.rfind("DISPLAY=", 0) == 0 || text.rfind("WAYLAND_DISPLAY=", 0) == 0 ||
          text.rfind("ZNAKOPIS_", 0) == 0 || text.rfind("SDL_", 0) == 0)
        continue;
      environment.push_back(text);
    }
    environment.push_back("DISPLAY=" + display_);
    environment.push_back("ZNAKOPIS_DISPLAY=window");
    environment.push_back("ZNAKOPIS_ROMFONT=" + romFont);
    environment.push_back("SDL_AUDIODRIVER=dummy");
    for (const std::string& extra : extraEnvironment) environment.push_back(extra);
    std::vector<std::string> argv{binary};
    argv.insert(argv.end(), arguments.begin(), arguments.end());

    std::vector<char*> args, env;
    for (std::string& a : argv) args.push_back(a.data());
    args.push_back(nullptr);
    for (std::string& e : environment) env.push_back(e.data());
    env.push_back(nullptr);
    std::string directory = folder.Path().string();
    std::string output = (folder.Path() / "editor.out").string();

    editor_ = fork();
    if (editor_ == 0) {
      if (chdir(directory.c_str()) != 0) _exit(126);
      int in = open("/dev/null", O_RDONLY);
      int out = open(output.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
      dup2(in, 0);
      dup2(out, 1);
      dup2(out, 2);
      execve(args[0], args.data(), env.data());
      _exit(127);
    }
  }

  // What the editor wrote to standard output and standard error.
  std::string EditorOutput() const {
    return testing_support::ReadHostFile(folder.Path() / "editor.out");
  }

  // Waits until the editor's window is mapped, and gives it the keyboard.
  bool WaitForWindow() {
    bool found = WaitUntil([&] {
      window_ = x_ ? x_->FindWindowOf(editor_) : 0;
      return window_ != 0;
    });
    if (!found) return false;
    return Xdotool("windowfocus --sync " + std::to_string(window_));
  }

  // The window's picture as xwd dumps it.
  std::string Picture() const {
    return Output("DISPLAY=" + display_ + " xwd -silent -id " + std::to_string(window_));
  }

  // Waits until the window's picture stays the same for a quarter of a
  // second (the editor has drawn its screen and waits for keys), at most a
  // minute; gives whether it did.
  bool WaitUntilSettled() {
    std::string last = Picture();
    for (int round = 0; round < 240; ++round) {
      std::this_thread::sleep_for(250ms);
      std::string now = Picture();
      if (!now.empty() && now == last) return true;
      last = std::move(now);
    }
    return false;
  }

  // Sends keys or text (send gives whether xdotool ran) and waits until the
  // editor has shown its answer: the picture differs from the one before and
  // then settles. Gives whether the picture changed.
  bool AndWaitForTheAnswer(const std::function<bool()>& send) {
    std::string before = Picture();
    if (!send()) return false;
    bool changed = WaitUntil([&] {
      std::string now = Picture();
      return !now.empty() && now != before;
    });
    WaitUntilSettled();
    return changed;
  }

  // xdotool key names, as "F9", "Return", "space".
  bool Keys(const std::string& names) { return Xdotool("key --delay 30 " + names); }
  // Text typed as xdotool types it: characters missing from the keyboard map
  // come from a key bound to them, which SDL knows no key position for, so
  // they arrive as text alone. The key stays bound (xdotool's type would
  // unbind it at once, and a client slow to read the key press then finds
  // no symbol on it).
  bool Type(const std::string& utf8) {
    for (char32_t character : CodePoints(utf8)) {
      std::string key = x_ ? x_->KeyFor(character) : "";
      if (key.empty() || !Keys(key)) return false;
    }
    return true;
  }

  // Asks the window to close, as a window manager's close button does.
  void CloseWindow() { x_->RequestClose(window_); }

  void Signal(int signal) { kill(editor_, signal); }

  // The editor's exit status (128 + the signal when a signal killed it), or
  // nothing when it still runs after the time limit.
  std::optional<int> WaitForExit(std::chrono::milliseconds limit = 60000ms) {
    int status = 0;
    bool ended = WaitUntil([&] { return waitpid(editor_, &status, WNOHANG) == editor_; }, limit);
    if (!ended) return std::nullopt;
    editor_ = 0;
    return WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
  }

 private:
  void StartServer() {
    int fds[2];
    if (pipe(fds) != 0) return;
    server_ = fork();
    if (server_ == 0) {
      close(fds[0]);
      int quiet = open("/dev/null", O_WRONLY);
      dup2(quiet, 1);
      dup2(quiet, 2);
      std::string fd = std::to_string(fds[1]);
      execlp("Xvfb", "Xvfb", "-displayfd", fd.c_str(), "-nolisten", "tcp", "-screen", "0",
             "1024x768x24", static_cast<char*>(nullptr));
      _exit(127);
    }
    close(fds[1]);
    std::string number;
    char c;
    while (read(fds[0], &c, 1) == 1 && c != '\n') number += c;
    close(fds[0]);
    if (number.empty()) return;
    display_ = ":" + number;
    x_ = std::make_unique<X11Client>(display_);
  }

  bool Xdotool(const std::string& command) {
    return std::system(("DISPLAY=" + display_ + " xdotool " + command).c_str()) == 0;
  }

  std::string display_;
  pid_t server_ = 0;
  pid_t editor_ = 0;
  std::unique_ptr<X11Client> x_;
  unsigned long window_ = 0;
};

}  // namespace xvfb_e2e
