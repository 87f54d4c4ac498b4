// The real program in a real terminal: a private tmux server (its own socket,
// killed at the end) with one pane running a shell in a temporary folder.
// Tests type commands and keys into it with send-keys and read the screen with
// capture-pane, colours included, parsed into cells.
//
// Usage: skip unless TmuxHarness::Available(); TmuxHarness tmux("xterm-256color");
// tmux.Type(TmuxHarness::Program() + " FONT"); tmux.Keys({"Enter"}); tmux.WaitFor(...); ...
// The program under test is first on the pane's PATH, so that a command line
// typed there stays on one row wherever the tree lies.
#pragma once

#include <gtest/gtest.h>
#include <unistd.h>

#include <chrono>
#include <cstdint>
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "codepages/Utf8.h"
#include "tests/support/ChildProcess.h"
#include "tests/support/TerminalInput.h"
#include "tests/support/TestWorld.h"
#include "tests/support/WaitFor.h"

namespace terminal_e2e {

// One cell of the captured pane: its character (UTF-8) and ANSI colours
// (-1 for the terminal's default).
struct Cell {
  std::string character = " ";
  int foreground = -1;
  int background = -1;
  bool bold = false;
  bool blink = false;
};

using Screen = std::vector<std::vector<Cell>>;

using testing_support::Quoted;
using testing_support::ShellOutput;

// The numbers of an SGR sequence's body ("1;37;44"); an empty one is 0.
inline std::vector<int> SgrParameters(const std::string& body) {
  std::vector<int> params;
  std::size_t start = 0;
  do {
    std::size_t semi = body.find(';', start);
    std::string part = body.substr(start, semi == std::string::npos ? semi : semi - start);
    params.push_back(part.empty() ? 0 : std::stoi(part));
    start = semi == std::string::npos ? semi : semi + 1;
  } while (start != std::string::npos);
  return params;
}

// What an SGR sequence does to the pen.
inline void ApplySgr(const std::vector<int>& params, Cell& pen) {
  for (std::size_t k = 0; k < params.size(); ++k) {
    int p = params[k];
    if (p == 0) {
      pen = Cell{};
    } else if (p == 1) {
      pen.bold = true;
    } else if (p == 5) {
      pen.blink = true;
    } else if (p == 22) {
      pen.bold = false;
    } else if (p == 25) {
      pen.blink = false;
    } else if (p >= 30 && p <= 37) {
      pen.foreground = p - 30;
    } else if (p == 39) {
      pen.foreground = -1;
    } else if (p >= 40 && p <= 47) {
      pen.background = p - 40;
    } else if (p == 49) {
      pen.background = -1;
    } else if (p >= 90 && p <= 97) {
      pen.foreground = p - 90 + 8;
    } else if (p >= 100 && p <= 107) {
      pen.background = p - 100 + 8;
    } else if ((p == 38 || p == 48) && k + 2 < params.size() && params[k + 1] == 5) {
      (p == 38 ? pen.foreground : pen.background) = params[k + 2];
      k += 2;
    }
  }
}

// Parses capture-pane -e output: SGR sequences set the colours of the
// characters after them.
inline Screen ParseCapture(const std::string& text, int width) {
  Screen screen;
  std::vector<Cell> row;
  Cell pen;
  auto finishRow = [&] {
    row.resize(static_cast<std::size_t>(width));
    screen.push_back(row);
    row.clear();
  };
  for (std::size_t i = 0; i < text.size();) {
    unsigned char c = static_cast<unsigned char>(text[i]);
    if (c == '\n') {
      finishRow();
      ++i;
      continue;
    }
    if (c == 0x1B && i + 1 < text.size() && text[i + 1] == '[') {
      std::size_t end = text.find_first_of("mABCDHJK", i + 2);
      if (end == std::string::npos) break;
      if (text[end] == 'm') ApplySgr(SgrParameters(text.substr(i + 2, end - i - 2)), pen);
      i = end + 1;
      continue;
    }
    // One character a cell; a byte that starts none stands alone.
    std::size_t next = i;
    if (!codepages::DecodeUtf8(text, next)) next = i + 1;
    Cell cell = pen;
    cell.character = text.substr(i, next - i);
    row.push_back(cell);
    i = next;
  }
  if (!row.empty()) finishRow();
  return screen;
}

class TmuxHarness {
 public:
  static constexpr int kWidth = 100;
  static constexpr int kHeight = 30;

  static bool Available() {
    return testing_support::Installed("tmux") && std::filesystem::exists(ZNAKOPIS_BINARY);
  }
  // The program's whole path, for commands the test runs itself.
  static std::string Binary() { return ZNAKOPIS_BINARY; }
  // The program as a command typed in the pane.
  static std::string Program() { return "znakopis"; }

  explicit TmuxHarness(const std::string& term, int width = kWidth, int height = kHeight)
      // The socket is named after the pane's folder, which no other harness
      // has while this one lives: one made later at the same address must
      // not meet this server while it is still going away and removes its
      // socket.
      : socket_("znakopis-e2e-" + folder_.Path().filename().string()), width_(width) {
    // The pane's shell prints nothing but what the test types; its prompt is "$ ".
    // tmux sets TERM itself (its default-terminal), so the pane's shell gets
    // the terminal type under test from env.
    const std::string path =
        std::filesystem::path(Binary()).parent_path().string() + ":" + std::getenv("PATH");
    // tmux gives a pane the client's PATH whatever -e says: env sets it.
    Tmux("-f /dev/null new-session -d -x " + std::to_string(width) + " -y " +
         std::to_string(height) + " -e LANG=C.UTF-8 -e LC_ALL=C.UTF-8 -c " +
         Quoted(folder_.Path().string()) + " " +
         Quoted("env TERM=" + term + " PATH=" + Quoted(path) + " bash --norc --noprofile"));
    Tmux("set-option -g status off");
    WaitFor([](const Screen& s) { return !Text(s, 1).empty(); });
    Type("PS1='$ '; clear");
    WaitFor([](const Screen& s) { return Text(s, 1) == "$" && Text(s, 2).empty(); });
  }
  ~TmuxHarness() { Tmux("kill-server"); }
  TmuxHarness(const TmuxHarness&) = delete;
  TmuxHarness& operator=(const TmuxHarness&) = delete;

  const std::filesystem::path& Folder() const { return folder_.Path(); }

  // Types a shell command line and Enter.
  void Type(const std::string& line) {
    Tmux("send-keys -l " + Quoted(line));
    Tmux("send-keys Enter");
  }
  // Sends keys by tmux name ("C-Up", "F9", "Escape") or literal text, one
  // send-keys each, so that an Esc is never glued to the next key (that is Alt).
  // The editor drops keys that pile up behind the one it handles: several
  // keys go together only where the program reads them as one, otherwise a
  // test sends the next once the program has taken the last
  // (WaitUntilKeysTaken) or the screen shows its answer. After a lone Escape
  // only the screen tells: the program waits in poll for the rest of an
  // escape sequence before it takes the Esc alone.
  void Keys(const std::vector<std::string>& keys) {
    for (const std::string& key : keys) Tmux("send-keys " + Quoted(key));
  }
  void Literal(const std::string& text) { Tmux("send-keys -l " + Quoted(text)); }
  // Bytes typed into the pane exactly as given, as a terminal sends its
  // reports (send-keys -H: each byte in hexadecimal).
  void Bytes(const std::string& bytes) {
    std::string hex;
    for (unsigned char c : bytes) {
      constexpr const char* kDigits = "0123456789abcdef";
      hex += {kDigits[c >> 4], kDigits[c & 15], ' '};
    }
    if (!hex.empty()) Tmux("send-keys -H " + hex);
  }
  void Resize(int width, int height) {
    width_ = width;
    Tmux("resize-window -x " + std::to_string(width) + " -y " + std::to_string(height));
  }

  // A tmux format of the pane, e.g. "#{cursor_flag}".
  std::string Format(const std::string& format) const {
    std::string out = Tmux("display-message -p " + Quoted(format));
    return out.substr(0, out.find('\n'));
  }

  // The process the pane's shell runs in the foreground (the program), or 0.
  int ProgramPid() const {
    std::string shell = Tmux("display-message -p '#{pane_pid}'");
    std::string child =
        ShellOutput("ps -o pid= --ppid " + std::to_string(std::atoi(shell.c_str())));
    return std::atoi(child.c_str());
  }

  // Waits until the program has read every key sent so far and waits for
  // the next one (or has ended); fails the test when it does not within a
  // minute.
  bool WaitUntilKeysTaken() const {
    auto programWaits = [&] {
      int pid = ProgramPid();
      return pid == 0 || testing_support::WaitsForInput(pid);
    };
    bool taken =
        testing_support::WaitUntilInputTaken([&] { return Format("#{pane_tty}"); }, programWaits);
    if (!taken) ADD_FAILURE() << "the program did not take the keys:\n" << Dump(Capture());
    return taken;
  }

  // Ends the editor as a user does: Esc, and "a" once the quit question
  // shows; true once the shell has printed "EXIT=0" (the command line typed
  // ends with "; echo EXIT=$?").
  bool QuitWithAno() {
    Keys({"Escape"});
    if (!WaitFor([](const Screen& s) { return Text(s, 1).starts_with("Chceš opravdu skončit ?"); }))
      return false;
    Keys({"a"});
    return WaitForText("EXIT=0");
  }

  Screen Capture() const { return ParseCapture(Tmux("capture-pane -p -e -N"), width_); }

  // Waits until the screen satisfies ready; on failure the test fails with
  // the last screen. The limit is a ceiling for a program that never answers,
  // far above what a loaded two-core machine needs.
  bool WaitFor(const std::function<bool(const Screen&)>& ready,
               std::chrono::milliseconds timeout = testing_support::kPatience) const {
    Screen screen;
    if (testing_support::WaitFor([&] { return ready(screen = Capture()); }, timeout)) return true;
    ADD_FAILURE() << "timed out; the screen was:\n" << Dump(screen);
    return false;
  }
  bool WaitForText(const std::string& text) const {
    return WaitFor([&](const Screen& s) { return Dump(s).find(text) != std::string::npos; });
  }

  // Row (1-based) as plain text, trailing blanks removed.
  static std::string Text(const Screen& screen, int row) {
    if (row < 1 || row > static_cast<int>(screen.size())) return {};
    std::string out;
    for (const Cell& cell : screen[row - 1]) out += cell.character;
    return out.substr(0, out.find_last_not_of(' ') + 1);
  }
  // Columns first..last (1-based) of a row.
  static std::string Text(const Screen& screen, int row, int first, int last) {
    std::string out;
    for (int column = first; column <= last; ++column) out += At(screen, row, column).character;
    return out;
  }
  static const Cell& At(const Screen& screen, int row, int column) {
    static const Cell kNone;
    if (row < 1 || row > static_cast<int>(screen.size())) return kNone;
    const auto& cells = screen[row - 1];
    if (column < 1 || column > static_cast<int>(cells.size())) return kNone;
    return cells[column - 1];
  }
  static std::string Dump(const Screen& screen) {
    std::string out;
    for (int row = 1; row <= static_cast<int>(screen.size()); ++row)
      out += Text(screen, row) + "\n";
    return out;
  }

 private:
  std::string Tmux(const std::string& arguments) const {
    return ShellOutput("tmux -L " + socket_ + " " + arguments + " 2>/dev/null");
  }

  // A valid 8.3 name ("zk" and six random characters), so that the
  // program's DOS view of it needs no short alias, whatever other folders
  // come and go beside it while tests run in parallel.
  testing_support::TempFolder folder_{"zkXXXXXX"};
  std::string socket_;
  int width_;
};

}  // namespace terminal_e2e
