// The real program in its window on a private X server (XServer.h): the
// editor started with the window display in a temporary folder, keys typed
// with xdotool as a user's keyboard (or an input method) gives them, and the
// window closed as a window manager closes it (WM_DELETE_WINDOW).
//
// Usage: skip unless XvfbHarness::Available(); XvfbHarness x; x.Start({"T"}, romFont);
// x.WaitForWindow(); x.WaitUntilSettled(); x.Keys("F9"); x.Type("ř"); ...; x.CloseWindow();
// x.WaitForExit() gives the exit status. The destructor ends what is left.
#pragma once

#include <signal.h>

#include <chrono>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "codepages/Utf8.h"
#include "tests/support/ChildProcess.h"
#include "tests/support/TempFolder.h"
#include "tests/support/WaitFor.h"
#include "tests/support/XServer.h"

namespace xvfb_e2e {

class XvfbHarness {
 public:
  static bool Available() { return testing_support::XServer::Available(); }

  // The server only where it can start, so that a test can still skip.
  XvfbHarness() {
    if (Available()) x_ = std::make_unique<testing_support::XServer>(1024, 768);
  }

  testing_support::TempFolder folder;

  const std::string& DisplayName() const { return x_->Display(); }

  // Starts the editor with these arguments in the folder, on the window
  // display, with the given start-up font file; extraEnvironment adds
  // "NAME=value" entries.
  void Start(const std::vector<std::string>& arguments, const std::string& romFont,
             const std::vector<std::string>& extraEnvironment = {},
             const std::string& binary = ZNAKOPIS_BINARY) {
    testing_support::ChildSettings settings{.command = {binary},
                                            .folder = folder.Path(),
                                            .environment = {{"ZNAKOPIS_DISPLAY", "window"},
                                                            {"ZNAKOPIS_ROMFONT", romFont},
                                                            {"SDL_AUDIODRIVER", "dummy"}},
                                            .output = folder.Path() / "editor.out"};
    settings.command.insert(settings.command.end(), arguments.begin(), arguments.end());
    for (const std::string& extra : extraEnvironment) {
      const std::size_t equals = extra.find('=');
      settings.environment.emplace_back(extra.substr(0, equals), extra.substr(equals + 1));
    }
    editor_ = &x_->Start(settings);
  }

  // What the editor wrote to standard output and standard error.
  std::string EditorOutput() const {
    return testing_support::ReadHostFile(folder.Path() / "editor.out");
  }

  // Waits until the editor's window is mapped, and gives it the keyboard.
  bool WaitForWindow() {
    if (!x_ || !editor_) return false;
    std::optional<std::string> window = x_->FindWindowOf(editor_->Pid());
    if (!window) return false;
    window_ = *window;
    return x_->Xdotool("windowfocus --sync " + window_);
  }

  // The window's picture as xwd dumps it.
  std::string Picture() const { return x_->Picture(window_); }

  // Waits until the window's picture has settled (XServer.h): the editor has
  // drawn its screen and waits for keys; gives whether it shows a picture.
  bool WaitUntilSettled() { return !x_->SettledPicture(window_).empty(); }

  // Sends keys or text (send gives whether xdotool ran) and waits until the
  // editor has shown its answer: the picture differs from the one before and
  // then settles. Gives whether the picture changed.
  bool AndWaitForTheAnswer(const std::function<bool()>& send) {
    const std::string before = Picture();
    if (!send()) return false;
    return x_->WaitForAnswer(window_, before).has_value();
  }

  // xdotool key names, as "F9", "Return", "space".
  bool Keys(const std::string& names) { return x_->Xdotool("key --delay 30 " + names); }
  // Text typed as xdotool types it: characters missing from the keyboard map
  // come from a key bound to them, which SDL knows no key position for, so
  // they arrive as text alone. The key stays bound (xdotool's type would
  // unbind it at once, and a client slow to read the key press then finds
  // no symbol on it).
  bool Type(const std::string& utf8) {
    for (char32_t character : CodePoints(utf8)) {
      const std::string key = x_->KeyFor(character);
      if (key.empty() || !Keys(key)) return false;
    }
    return true;
  }

  // Asks the window to close, as a window manager's close button does.
  void CloseWindow() { x_->RequestClose(window_); }

  void Signal(int signal) { editor_->Signal(signal); }

  // The editor's exit status (128 + the signal when a signal killed it), or
  // nothing when it still runs after the ceiling.
  std::optional<int> WaitForExit(std::chrono::milliseconds limit = testing_support::kPatience) {
    return editor_->WaitForExit(limit);
  }

 private:
  // The Unicode characters of UTF-8 text (a byte that starts no character
  // stands for itself).
  static std::vector<char32_t> CodePoints(const std::string& utf8) {
    std::vector<char32_t> out;
    for (std::size_t i = 0; i < utf8.size();) {
      std::optional<char32_t> character = codepages::DecodeUtf8(utf8, i);
      out.push_back(character ? *character : static_cast<unsigned char>(utf8[i++]));
    }
    return out;
  }

  std::unique_ptr<testing_support::XServer> x_;
  testing_support::ChildProcess* editor_ = nullptr;
  std::string window_;
};

}  // namespace xvfb_e2e
