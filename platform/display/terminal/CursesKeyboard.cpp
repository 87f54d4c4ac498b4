#include "platform/display/terminal/CursesKeyboard.h"

#include <curses.h>
#include <poll.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <chrono>
#include <cstdint>
#include <string>

#include "platform/display/Display.h"
#include "platform/display/terminal/InputDecoder.h"
#include "platform/display/terminal/KeySequences.h"
#include "platform/display/terminal/LinuxConsoleFont.h"
#include "platform/display/terminal/LinuxConsoleKeys.h"
#include "platform/display/terminal/TypedKeys.h"

namespace platform::display::terminal {

namespace {

// ncurses' standard key codes and their BIOS keys. Shifted keys (terminfo's
// kLFT, kHOM, ...) arrive as the plain ones; the keypad corners of VT
// terminals (ka1, kc3, ...) as the keys printed on them.
struct CursesCode {
  int code;
  keys::BiosKey key;
};
constexpr auto kCursesCodes = std::to_array<CursesCode>({
    {KEY_UP, keys::Extended(keys::scan::kUp)},
    {KEY_DOWN, keys::Extended(keys::scan::kDown)},
    {KEY_LEFT, keys::Extended(keys::scan::kLeft)},
    {KEY_RIGHT, keys::Extended(keys::scan::kRight)},
    {KEY_HOME, keys::Extended(keys::scan::kHome)},
    {KEY_END, keys::Extended(keys::scan::kEnd)},
    {KEY_PPAGE, keys::Extended(keys::scan::kPgUp)},
    {KEY_NPAGE, keys::Extended(keys::scan::kPgDn)},
    {KEY_IC, keys::Extended(keys::scan::kIns)},
    {KEY_DC, keys::Extended(keys::scan::kDel)},
    {KEY_F(1), keys::Extended(keys::scan::kF1)},
    {KEY_F(2), keys::Extended(keys::scan::kF1 + 1)},
    {KEY_F(3), keys::Extended(keys::scan::kF1 + 2)},
    {KEY_F(4), keys::Extended(keys::scan::kF1 + 3)},
    {KEY_F(5), keys::Extended(keys::scan::kF1 + 4)},
    {KEY_F(6), keys::Extended(keys::scan::kF1 + 5)},
    {KEY_F(7), keys::Extended(keys::scan::kF1 + 6)},
    {KEY_F(8), keys::Extended(keys::scan::kF1 + 7)},
    {KEY_F(9), keys::Extended(keys::scan::kF1 + 8)},
    {KEY_F(10), keys::Extended(keys::scan::kF10)},
    {KEY_F(11), keys::Extended(keys::scan::kF11)},
    {KEY_F(12), keys::Extended(keys::scan::kF12)},
    {KEY_BACKSPACE, keys::key::kBackspace},
    {KEY_ENTER, keys::key::kEnter},
    {KEY_BTAB, keys::Extended(keys::scan::kTab)},
    {KEY_SR, keys::Extended(keys::scan::kUp)},
    {KEY_SF, keys::Extended(keys::scan::kDown)},
    {KEY_SLEFT, keys::Extended(keys::scan::kLeft)},
    {KEY_SRIGHT, keys::Extended(keys::scan::kRight)},
    {KEY_SHOME, keys::Extended(keys::scan::kHome)},
    {KEY_SEND, keys::Extended(keys::scan::kEnd)},
    {KEY_A1, keys::Extended(keys::scan::kHome)},
    {KEY_A3, keys::Extended(keys::scan::kPgUp)},
    {KEY_C1, keys::Extended(keys::scan::kEnd)},
    {KEY_C3, keys::Extended(keys::scan::kPgDn)},
    {KEY_FIND, keys::Extended(keys::scan::kHome)},
    {KEY_SELECT, keys::Extended(keys::scan::kEnd)},
    // The suspend key of a terminfo entry that names Ctrl+Z as one (the Linux
    // console's kspd): ncurses hands it over as a key code, not as the byte.
    {KEY_SUSPEND, KeyForControlCharacter(0x1A)},
});
static_assert(kCursesCodes.size() == 38, "one entry per standard key code");

// Codes for taught sequences: above every code ncurses hands out itself (its
// extended terminfo keys count up from KEY_MAX), below its 16-bit limit.
constexpr int kFirstTaughtCode = 0x7000;

// Moves the decoded keys into the input. On the Linux console, which sends
// some keys alike with and without Ctrl, those get Ctrl when it is held, as
// the console reports it: asked once per read (consoleCtrl) and only when a
// key needs it.
void TakeKeys(bool linuxConsole, std::vector<keys::BiosKey>& keys, std::optional<bool>& consoleCtrl,
              std::vector<TerminalInput>& input) {
  for (keys::BiosKey key : keys) {
    if (linuxConsole && HasCtrlForm(key)) {
      if (!consoleCtrl) consoleCtrl = ConsoleCtrlHeld(STDIN_FILENO);
      if (*consoleCtrl) key = WithCtrlHeld(key);
    }
    input.push_back({TerminalInput::Kind::kKey, key});
  }
  keys.clear();
}

}  // namespace

std::optional<keys::BiosKey> KeyForCursesCode(int code) {
  for (const CursesCode& entry : kCursesCodes) {
    if (entry.code == code) return entry.key;
  }
  return std::nullopt;
}

void CursesKeyboard::Teach() {
  linuxConsole_ = IsLinuxConsole(STDIN_FILENO);
  keypad(stdscr, TRUE);
  // The terminfo entry's mouse sequence (kmous: Esc [ M, or Esc [ < where
  // the entry knows SGR) would make ncurses read each report itself, in the
  // form the entry assumes; the decoder reads both forms instead.
  char* mouseKey = tigetstr("kmous");
  if (mouseKey != nullptr && reinterpret_cast<std::intptr_t>(mouseKey) != -1 && *mouseKey) {
    define_key(mouseKey, 0);
  }
  set_escdelay(kEscapeDelayMs);
  int nextCode = kFirstTaughtCode;
  for (const KeySequence& entry : kKeySequences) {
    std::string bytes(entry.bytes);
    int code = key_defined(bytes.c_str());
    if (code > 0) {
      sequenceCodes_.emplace(code, entry.key);
    } else if (code == 0 && define_key(bytes.c_str(), nextCode) == OK) {
      sequenceCodes_.emplace(nextCode++, entry.key);
    }
    // code < 0: the sequence clashes with a prefix of another key; leave it.
  }
}

bool CursesKeyboard::HungUp(int waitMs, double waitedMs) {
  if (waitedMs >= waitMs / 2.0) {
    emptyEarlyReturns_ = 0;
    return false;
  }
  // Readable (or hung up) and yet nothing was read: the end of the input.
  pollfd terminal{STDIN_FILENO, POLLIN, 0};
  bool ended =
      poll(&terminal, 1, 0) == 1 && (terminal.revents & (POLLIN | POLLHUP | POLLERR | POLLNVAL));
  emptyEarlyReturns_ = ended ? emptyEarlyReturns_ + 1 : 0;
  return emptyEarlyReturns_ >= 3;
}

std::optional<keys::BiosKey> CursesKeyboard::KeyForCode(int code) const {
  auto known = sequenceCodes_.find(code);
  if (known != sequenceCodes_.end()) return known->second;
  return KeyForCursesCode(code);
}

void CursesKeyboard::AwaitAnswers(const graphics::TerminalAnswers& earlier,
                                  std::chrono::steady_clock::time_point until) {
  decoder_.StartAnswers(earlier);
  awaitAnswersUntil_ = until;
}

InputDecoder::Hold CursesKeyboard::HoldAtEndOfBurst() const {
  auto now = std::chrono::steady_clock::now();
  auto quiet = now - lastCharacter_;
  bool awaited = !decoder_.Answers().deviceAttributes && now < awaitAnswersUntil_;
  if (awaited && quiet < std::chrono::milliseconds(kAnswerPieceGapMs)) {
    return InputDecoder::Hold::kAnswers;
  }
  if (quiet < std::chrono::milliseconds(kReportPieceGapMs))
    return InputDecoder::Hold::kPointerReport;
  return InputDecoder::Hold::kNothing;
}

int CursesKeyboard::WaitWhileHolding(int waitMs) const {
  if (waitMs <= 0 || !decoder_.Holding()) return waitMs;
  auto now = std::chrono::steady_clock::now();
  bool awaited = !decoder_.Answers().deviceAttributes && now < awaitAnswersUntil_;
  auto settled = awaited ? std::min(lastCharacter_ + std::chrono::milliseconds(kAnswerPieceGapMs),
                                    awaitAnswersUntil_)
                         : lastCharacter_ + std::chrono::milliseconds(kReportPieceGapMs);
  return std::min(waitMs, MillisecondsToWait(settled, now));
}

bool CursesKeyboard::HungUpSince(int waitMs, std::chrono::steady_clock::time_point started) {
  if (waitMs <= 0) return false;
  std::chrono::duration<double, std::milli> waited = std::chrono::steady_clock::now() - started;
  return HungUp(waitMs, waited.count());
}

std::vector<TerminalInput> CursesKeyboard::Read(int waitMs) {
  std::vector<TerminalInput> input;
  std::vector<keys::BiosKey> keys;
  std::optional<bool> consoleCtrl;
  const int answersBefore = decoder_.AnswerCount();
  auto takeKeys = [&] { TakeKeys(linuxConsole_, keys, consoleCtrl, input); };
  // A report comes after the keys decoded before it.
  decoder_.SetPointerSink([&](const PointerReport& report) {
    takeKeys();
    input.push_back({.kind = TerminalInput::Kind::kPointer, .pointer = report});
  });
  decoder_.SetModeSink([&](const ModeReport& report) {
    takeKeys();
    input.push_back({.kind = TerminalInput::Kind::kMode, .mode = report});
  });
  waitMs = WaitWhileHolding(waitMs);
  auto started = std::chrono::steady_clock::now();
  int taken = 0;
  for (; taken < kMostPerRead; ++taken) {
    const bool first = taken == 0;
    wtimeout(stdscr, first ? waitMs : 0);
    wint_t character = 0;
    int kind = wget_wch(stdscr, &character);
    if (kind == ERR) {  // nothing more pending, or a signal
      if (first && HungUpSince(waitMs, started))
        input.push_back({TerminalInput::Kind::kHangUp, {}});
      break;
    }
    emptyEarlyReturns_ = 0;
    if (kind != KEY_CODE_YES) {
      lastCharacter_ = std::chrono::steady_clock::now();
      decoder_.Character(static_cast<char32_t>(character), keys);
    } else if (character == KEY_RESIZE) {
      decoder_.EndOfBurst(keys, HoldAtEndOfBurst());
      takeKeys();
      input.push_back({TerminalInput::Kind::kResize, {}});
    } else if (auto key = KeyForCode(static_cast<int>(character))) {
      decoder_.Key(*key, keys);
    } else {
      decoder_.EndOfBurst(keys);  // a key the program has no use for
    }
  }
  // A read cut off at its bound ends no burst: more is pending.
  if (taken < kMostPerRead) decoder_.EndOfBurst(keys, HoldAtEndOfBurst());
  takeKeys();
  if (decoder_.AnswerCount() != answersBefore) input.push_back({TerminalInput::Kind::kAnswer, {}});
  decoder_.SetPointerSink(nullptr);
  decoder_.SetModeSink(nullptr);
  return input;
}

}  // namespace platform::display::terminal
