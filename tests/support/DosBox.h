// DOS programs in a real DOS emulator nobody here wrote: Debian's DOSBox
// 0.74 on a private Xvfb (XServer.h), with SDL's dummy audio and a
// configuration of its own that mounts a host folder as C:, runs a batch
// file there and ends. The window shows the emulated VGA unscaled (9-dot
// text cells, 720x400 for an 80x25 text mode, as DOSBox's plain VGA machine
// draws them); the test waits until the picture is the one it expects and
// types keys into the window as a user would.
//
// Usage: ASSERT_TRUE(DosBox::Available());
//        DosBox dos(folder, {"MUJ", "SHOW 1"});  // lines of the batch file
//        std::optional<Screenshot> shot = dos.WaitForPicture(
//            [&](const Screenshot& s) {...});
//        dos.TypeUntilThePictureChanges("1", *shot);
//        std::optional<int> status = dos.WaitForExit();
// The batch file and DOSBox's own settings and home lie outside the folder;
// the folder holds what the batch file reads and writes.
#pragma once

#include <chrono>
#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <stdexcept>
#include <string>
#include <vector>

#include "tests/support/ChildProcess.h"
#include "tests/support/Screenshot.h"
#include "tests/support/TempFolder.h"
#include "tests/support/WaitFor.h"
#include "tests/support/XServer.h"

namespace testing_support {

class DosBox {
 public:
  // How long a typed key may go unanswered before it is typed again.
  static constexpr std::chrono::milliseconds kRetype = 2s;

  // Whether dosbox and the X server's tools are installed.
  static bool Available() { return XServer::Available({"dosbox"}); }

  // DOSBox's emulated machine: "vgaonly" is a plain VGA; "cga" has no VGA.
  DosBox(const std::filesystem::path& folder, const std::vector<std::string>& batch,
         const std::string& machine = "vgaonly")
      : server_(std::make_unique<XServer>()) {
    std::string lines;
    for (const std::string& line : batch) lines += line + "\r\n";
    WriteHostFile(own_.Path() / "batch" / "RUN.BAT", lines);
    WriteHostFile(own_.Path() / "dosbox.conf",
                  Configuration(folder, own_.Path() / "batch", machine));
    std::filesystem::create_directories(own_.Path() / "home");
    dosbox_ = &server_->Start(
        {.command = {"dosbox", "-conf", (own_.Path() / "dosbox.conf")},
         .environment = {{"HOME", own_.Path() / "home"}, {"SDL_AUDIODRIVER", "dummy"}},
         .output = own_.Path() / "dosbox.log"});
  }

  // The window, once DOSBox shows it.
  std::optional<std::string> Window() {
    if (!window_) window_ = server_->FindWindow("name", "DOSBox");
    return window_;
  }

  // The window's picture now; nothing when there is no window (any more),
  // or while it is not yet one of 24-bit pixels (SDL still setting it up).
  std::optional<Screenshot> Picture() {
    if (!Window()) return std::nullopt;
    const std::string xwd = server_->Picture(*window_);
    if (xwd.empty()) return std::nullopt;
    try {
      return ParseXwd(xwd);
    } catch (const std::runtime_error&) {
      return std::nullopt;
    }
  }

  // Waits until the picture is one that `expected` accepts; gives it, or
  // nothing when the ceiling passed first. `last` (where given) keeps the
  // last picture seen, to say what was shown instead.
  std::optional<Screenshot> WaitForPicture(const std::function<bool(const Screenshot&)>& expected,
                                           Screenshot* last = nullptr) {
    return WaitForValue<Screenshot>([&]() -> std::optional<Screenshot> {
      std::optional<Screenshot> shot = Picture();
      if (!shot) return std::nullopt;
      if (last) *last = *shot;
      return expected(*shot) ? shot : std::nullopt;
    });
  }

  // Types the key (an xdotool key name) into the window until the picture
  // differs from `shown`, which the program took the key to change; gives
  // whether it did within the ceiling. A key that reaches DOSBox while it
  // sets its window up for a video mode can be lost (SDL 1.2 then reads the
  // keys' state from the X server, and a press it has not handled yet counts
  // as one it has), so the key is typed again when no answer came within
  // kRetype: the program must take that key alone, so that a key typed once
  // more than needed changes nothing.
  bool TypeUntilThePictureChanges(const std::string& key, const Screenshot& shown) {
    const auto end = std::chrono::steady_clock::now() + kPatience;
    const auto changed = [&] {
      if (HasEnded(dosbox_->Pid())) return true;
      const std::optional<Screenshot> now = Picture();
      return now && !(*now == shown);
    };
    do {
      if (!Window() || !server_->Focus(*window_) || !server_->Xdotool("key " + key)) return false;
      if (WaitFor(changed, kRetype)) return true;
    } while (std::chrono::steady_clock::now() < end);
    return false;
  }

  // DOSBox's exit status once the batch file has ended it.
  std::optional<int> WaitForExit() { return dosbox_->WaitForExit(); }

  // What DOSBox wrote on its standard output and error, for a failure.
  std::string Log() const { return ReadHostFile(own_.Path() / "dosbox.log"); }

 private:
  // No sound, no scaling or aspect correction, every frame drawn; C: is the
  // folder, D: the batch file's, and DOSBox ends with the batch file.
  static std::string Configuration(const std::filesystem::path& folder,
                                   const std::filesystem::path& batch, const std::string& machine) {
    return "[sdl]\nfullscreen=false\noutput=surface\nautolock=false\n"
           "[dosbox]\nmachine=" +
           machine +
           "\nmemsize=16\n"
           "[render]\nframeskip=0\naspect=false\nscaler=none\n"
           "[mixer]\nnosound=true\n[speaker]\npcspeaker=false\ntandy=off\n"
           "[midi]\nmpu401=none\nmididevice=none\n"
           "[sblaster]\nsbtype=none\noplmode=none\n[gus]\ngus=false\n"
           "[autoexec]\nmount c \"" +
           folder.string() + "\"\nmount d \"" + batch.string() + "\"\nc:\ncall d:\\RUN.BAT\nexit\n";
  }

  TempFolder own_{"znakopis-dosbox-XXXXXX"};
  std::unique_ptr<XServer> server_;
  ChildProcess* dosbox_ = nullptr;
  std::optional<std::string> window_;
};

}  // namespace testing_support
