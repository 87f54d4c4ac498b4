#include "platform/display/terminal/CursesScreen.h"

#include <curses.h>
#include <fcntl.h>
#include <langinfo.h>
#include <unistd.h>

#include <algorithm>
#include <clocale>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <limits>
#include <string>
#include <vector>

#include "platform/display/UserScreenStream.h"
#include "platform/display/terminal/LinuxConsoleFont.h"
#include "platform/display/terminal/TerminfoFacts.h"
#include "platform/display/terminal/TerminfoString.h"
#include "platform/machine/Errors.h"
#include "platform/text/Text.h"

namespace platform::display::terminal {

namespace {

// ncursesw writes wide characters in the encoding of LC_CTYPE: take the
// user's locale, and UTF-8 when that is not a UTF-8 one (a plain "C").
void ChooseUtf8Locale() {
  std::setlocale(LC_CTYPE, "");
  if (std::strcmp(nl_langinfo(CODESET), "UTF-8") != 0) std::setlocale(LC_CTYPE, "C.UTF-8");
}

// The most columns, and rows, that ncurses can drive.
constexpr int kLargestSide = std::numeric_limits<short>::max();

ColourDepth DepthOfTerminal() {
  if (!has_colors() || start_color() != OK) return ColourDepth::kNone;
  if (COLORS >= 16 && COLOR_PAIRS >= 128) return ColourDepth::kSixteen;
  if (COLORS >= 8 && COLOR_PAIRS >= 64) return ColourDepth::kEight;
  return ColourDepth::kNone;
}

// Why the terminal on fd cannot be driven, before ncurses is asked to.
std::optional<std::string> RefusalOf(int fd, const char* type) {
  // A terminal that cannot put the cursor on a cell or clear the screen would
  // show a blind editor that still changes the font.
  if (const TerminfoFacts facts = ReadTerminfo(fd); type && facts.known && !facts.fullScreen) {
    return "terminal: a terminal of type \"" + std::string(type) +
           "\" cannot address the cursor or clear the screen";
  }
  // ncurses keeps a side in a short: a larger terminal would fail newterm,
  // which would then seem to blame the terminal's type.
  if (std::optional<TerminalSize> size = SizeOfTerminal(fd);
      size && (size->rows > kLargestSide || size->columns > kLargestSide)) {
    std::string report = "terminal: a terminal of " + std::to_string(size->columns);
    report += "×"_cp;
    report += std::to_string(size->rows) + " cells is too large: ncurses drives " +
              std::to_string(kLargestSide) + " columns and rows at most";
    return report;
  }
  return std::nullopt;
}

// The size the terminal reports, not LINES and COLUMNS: those may be left
// from another size (eval $(resize), a shell's old export), which would hide
// rows the editor draws or keep the notice up for good. ncurses 6.4 reads
// them again on a resize even with use_tioctl, so they go (nothing the
// program starts could need them: it starts nothing). Before newterm.
void UseReportedSize() {
  unsetenv("LINES");
  unsetenv("COLUMNS");
  use_tioctl(TRUE);
}

}  // namespace

CursesScreen::CursesScreen() {
  // Without a keyboard on standard input the editor could never be used.
  if (!isatty(STDIN_FILENO))
    throw machine::FatalError("terminal: standard input is not a terminal");
  ChooseUtf8Locale();
  FILE* output = OpenOutput();
  outputFd_ = fileno(output);
  const char* type = std::getenv("TERM");
  if (std::optional<std::string> refusal = RefusalOf(outputFd_, type)) {
    if (ownOutput_) std::fclose(ownOutput_);
    throw machine::FatalError(*refusal);
  }
  UseReportedSize();
  screen_ = newterm(nullptr, output, stdin);
  if (!screen_) {
    if (ownOutput_) std::fclose(ownOutput_);
    throw machine::FatalError(type ? "terminal: cannot drive a terminal of type \"" +
                                         std::string(type) + "\""
                                   : std::string("terminal: TERM is not set"));
  }
  set_term(screen_);
  raw();
  noecho();
  nonl();  // Enter arrives as CR (Enter), Ctrl+J as LF (Ctrl+Enter)
  intrflush(stdscr, FALSE);
  keyboard_.Teach();
  depth_ = DepthOfTerminal();
  int combinations = depth_ == ColourDepth::kSixteen ? 128 : 64;
  useDefaultPair_ = COLOR_PAIRS <= combinations;
  // Pair 0, where it is used, is the emulated screen's usual 7 on 0, painted
  // explicitly so that a terminal with a light background shows it as the
  // adapter would.
  if (depth_ != ColourDepth::kNone) assume_default_colors(COLOR_WHITE, COLOR_BLACK);
  char* shape = tigetstr("Ss");
  // tigetstr gives -1 for a name that is no string capability.
  if (shape != nullptr && reinterpret_cast<std::intptr_t>(shape) != -1) setCursorShape_ = shape;
}

FILE* CursesScreen::OpenOutput() {
  if (isatty(STDOUT_FILENO) == 1) return stdout;
  // Standard output goes to a file or a pipe: the screen belongs on the
  // terminal all the same, or the user would type at an invisible editor.
  int terminal = open("/dev/tty", O_WRONLY | O_NOCTTY | O_CLOEXEC);
  ownOutput_ = terminal >= 0 ? fdopen(terminal, "w") : nullptr;
  if (ownOutput_) return ownOutput_;
  if (terminal >= 0) close(terminal);
  return stdout;
}

CursesScreen::~CursesScreen() {
  Leave();
  // The user's size back, unless the user has chosen another one meanwhile.
  if (sizeBeforeAsking_ && SizeOfTerminal(outputFd_) == sizeAsked_) {
    WriteAll(outputFd_, ResizeRequest(*sizeBeforeAsking_));
  }
  delscreen(screen_);
  if (ownOutput_) std::fclose(ownOutput_);
}

bool CursesScreen::Fits() const {
  return LINES >= machine::kScreenRows && COLS >= machine::kScreenColumns;
}

int CursesScreen::Columns() const {
  return COLS;
}

int CursesScreen::Lines() const {
  return LINES;
}

void CursesScreen::ClearForPicture() {
  wattrset(stdscr, A_NORMAL);
  werase(stdscr);
  curs_set(0);
  leaveok(stdscr, TRUE);
  clearok(curscr, TRUE);
  wrefresh(stdscr);
  cursorShown_.reset();
  shown_.reset();
  noticeShown_ = false;
}

void CursesScreen::Unread(const std::string& bytes) {
  // ungetch hands back the last byte pushed first.
  for (auto at = bytes.rbegin(); at != bytes.rend(); ++at) ungetch(static_cast<unsigned char>(*at));
}

void CursesScreen::AskToGrow() {
  if (sizeBeforeAsking_ || Fits()) return;
  std::optional<TerminalSize> now = SizeOfTerminal(outputFd_);
  if (!now) return;
  sizeBeforeAsking_ = now;
  sizeAsked_ = GrownToFit(*now, {.rows = machine::kScreenRows, .columns = machine::kScreenColumns});
  WriteAll(outputFd_, ResizeRequest(sizeAsked_));
}

void CursesScreen::UseLoadedConsoleFont() {
  consoleFontLoaded_ = true;
  shown_.reset();
  clearok(curscr, TRUE);  // ncurses itself sends only the cells whose character changed
}

void CursesScreen::Resized() {
  shown_.reset();
  noticeShown_ = false;
  clearok(curscr, TRUE);
}

void CursesScreen::Show(const ScreenImage& image) {
  if (!Fits()) {
    if (!noticeShown_) ShowNotice();
    return;
  }
  bool cursorSame = cursorShown_ &&
                    *cursorShown_ == CursorLook{image.cursorVisible, image.cursorShape} &&
                    (!image.cursorVisible ||
                     (image.cursorRow == cursorRow_ && image.cursorColumn == cursorColumn_));
  if (shown_ && cursorSame &&
      std::memcmp(shown_->data(), image.cells.data(), image.cells.size()) == 0) {
    return;  // the common case while the program waits for a key
  }
  bool changed = DrawChangedCells(image);
  bool cursorMoved = image.cursorVisible && (!cursorShown_ || image.cursorRow != cursorRow_ ||
                                             image.cursorColumn != cursorColumn_);
  std::optional<int> shape = ApplyCursor(image);
  if (changed || cursorMoved || shape) wrefresh(stdscr);
  if (shape) SendCursorShape(*shape);
}

void CursesScreen::DrawCell(int row, int column, std::uint8_t character, std::uint8_t attribute) {
  CellLook look = LookForAttribute(attribute, depth_);
  attr_t attributes = A_NORMAL;
  if (look.bold) attributes |= A_BOLD;
  if (look.blink) attributes |= A_BLINK;
  if (look.reverse) attributes |= A_REVERSE;
  wchar_t text[2] = {static_cast<wchar_t>(ConsoleCharacterFor(character, consoleFontLoaded_)),
                     L'\0'};
  cchar_t cell;
  setcchar(&cell, text, attributes, static_cast<short>(PairFor(look)), nullptr);
  mvwadd_wch(stdscr, row - 1, column - 1, &cell);
}

int CursesScreen::PairFor(const CellLook& look) {
  if (depth_ == ColourDepth::kNone) return 0;
  int pair = ColourPairFor(look.foreground, look.background, useDefaultPair_);
  if (pair != 0 && !pairsReady_[pair]) {
    init_pair(static_cast<short>(pair), static_cast<short>(look.foreground),
              static_cast<short>(look.background));
    pairsReady_[pair] = true;
  }
  return pair;
}

std::optional<int> CursesScreen::ApplyCursor(const ScreenImage& image) {
  CursorLook look{image.cursorVisible, image.cursorShape};
  std::optional<int> shape;
  if (cursorShown_ != look) {
    if (!look.visible) {
      curs_set(0);
    } else if (setCursorShape_) {
      // Showing the cursor may reset its blinking (xterm's cnorm), so the
      // shape is sent again every time the cursor reappears.
      curs_set(1);
      shape = DecscusrParameter(look.shape);
    } else if (look.shape != CursorShape::kBlock || curs_set(2) == ERR) {
      // cvvis is the block on a VT; without it the normal cursor stands in.
      curs_set(1);
    }
    cursorShown_ = look;
  }
  // A hidden cursor may stay wherever drawing left it: no bytes for moving it.
  leaveok(stdscr, look.visible ? FALSE : TRUE);
  if (look.visible) {
    wmove(stdscr, image.cursorRow - 1, image.cursorColumn - 1);
    cursorRow_ = image.cursorRow;
    cursorColumn_ = image.cursorColumn;
  }
  return shape;
}

void CursesScreen::SendCursorShape(int parameter) {
  if (!setCursorShape_) return;
  // Sent straight to the terminal after ncurses has flushed its own output.
  const char* sequence = tiparm(setCursorShape_, parameter);
  if (sequence) WriteAll(outputFd_, sequence);
  shapeChanged_ = parameter != kDecscusrUserShape;
}

bool CursesScreen::DrawChangedCells(const ScreenImage& image) {
  bool full = !shown_.has_value();
  if (full) werase(stdscr);
  if (!full && std::memcmp(shown_->data(), image.cells.data(), image.cells.size()) == 0)
    return false;
  std::bitset<machine::kScreenRows> changedRows;
  for (int row = 1; row <= machine::kScreenRows; ++row) {
    for (int column = 1; column <= machine::kScreenColumns; ++column) {
      std::size_t at = ScreenImage::Index(row, column);
      if (!full && (*shown_)[at] == image.cells[at] && (*shown_)[at + 1] == image.cells[at + 1]) {
        continue;
      }
      DrawCell(row, column, image.cells[at], image.cells[at + 1]);
      changedRows.set(row - 1);
    }
  }
  shown_ = image.cells;
  if (!full && changedRows.count() > 1 && ChangedRowLooksMoved(changedRows)) {
    RefreshRowByRow(changedRows);
  }
  return full || changedRows.any();
}

namespace {

// The characters of a window's row, as ncurses tells rows apart when it looks
// for rows that moved (it leaves the colours out).
std::wstring RowCharacters(WINDOW* window, int row, int width) {
  std::vector<cchar_t> cells(static_cast<std::size_t>(width + 1));
  mvwin_wchnstr(window, row, 0, cells.data(), width);
  std::wstring characters;
  for (int column = 0; column < width; ++column) {
    wchar_t text[CCHARW_MAX + 1] = {};
    attr_t attributes = 0;
    short pair = 0;
    getcchar(&cells[static_cast<std::size_t>(column)], text, &attributes, &pair, nullptr);
    characters += text[0];
  }
  return characters;
}

}  // namespace

bool CursesScreen::ChangedRowLooksMoved(const std::bitset<machine::kScreenRows>& changed) const {
  // ncurses pairs a new row with an old one when their characters occur
  // once among the old rows (curscr, as the terminal shows them) and once
  // among the new (stdscr) and at different rows; from such a pair it grows
  // the region it scrolls.
  std::vector<std::wstring> shown;
  std::vector<std::wstring> drawn;
  for (int row = 0; row < machine::kScreenRows; ++row) {
    shown.push_back(RowCharacters(curscr, row, COLS));
    drawn.push_back(RowCharacters(stdscr, row, COLS));
  }
  for (int row = 0; row < machine::kScreenRows; ++row) {
    if (!changed.test(static_cast<std::size_t>(row))) continue;
    const std::wstring& characters = drawn[static_cast<std::size_t>(row)];
    if (std::count(drawn.begin(), drawn.end(), characters) != 1) continue;
    auto old = std::find(shown.begin(), shown.end(), characters);
    if (old != shown.end() && old - shown.begin() != row &&
        std::count(shown.begin(), shown.end(), characters) == 1) {
      return true;
    }
  }
  return false;
}

void CursesScreen::RefreshRowByRow(const std::bitset<machine::kScreenRows>& changed) {
  std::vector<int> rows;
  for (int row = 0; row < machine::kScreenRows; ++row)
    if (changed.test(static_cast<std::size_t>(row))) rows.push_back(row);
  for (std::size_t k = 0; k + 1 < rows.size(); ++k) {
    // Only row k goes now: the later ones are held back (untouched) and
    // given back whole (touched) after; ncurses sends only their cells that
    // differ from the terminal's.
    for (std::size_t later = k + 1; later < rows.size(); ++later)
      wtouchln(stdscr, rows[later], 1, 0);
    wrefresh(stdscr);
    for (std::size_t later = k + 1; later < rows.size(); ++later)
      wtouchln(stdscr, rows[later], 1, 1);
  }
}

void CursesScreen::ShowNotice() {
  werase(stdscr);
  wattrset(stdscr, A_NORMAL);
  std::string size = std::to_string(COLS) + "×" + std::to_string(LINES);
  mvwaddstr(stdscr, 0, 0, ("Okno terminálu má jen " + size + " znaků.").c_str());
  mvwaddstr(stdscr, 1, 0, "ZNAKOPIS potřebuje aspoň 80×25.");
  mvwaddstr(stdscr, 2, 0, "Zvětšete okno, program počká.");
  mvwaddstr(stdscr, 3, 0, "Esc = konec");
  curs_set(0);
  leaveok(stdscr, TRUE);
  cursorShown_.reset();
  wrefresh(stdscr);
  noticeShown_ = true;
  shown_.reset();
}

void CursesScreen::EmptyAlternateScreen() {
  std::string clear = TerminfoString("clear");
  if (TerminfoString("smcup").empty() || clear.empty()) return;
  // The terminal's own colours first, so that the cleared cells hold nothing.
  // ncurses has flushed its output (it does after every refresh, cursor
  // change and bell), so this lands after the last image and before the rmcup
  // that endwin sends.
  WriteAll(outputFd_, TerminfoString("sgr0") + TerminfoString("op") + clear);
}

void CursesScreen::Leave() {
  if (left_) return;
  if (!leavingBytes_.empty()) WriteAll(outputFd_, leavingBytes_);
  EmptyAlternateScreen();
  endwin();
  if (shapeChanged_) SendCursorShape(kDecscusrUserShape);
  left_ = true;
  cursorShown_.reset();
}

void CursesScreen::Return() {
  if (!left_) return;
  left_ = false;
  shown_.reset();
  noticeShown_ = false;
  clearok(curscr, TRUE);
}

void CursesScreen::Bell() {
  beep();
}

}  // namespace platform::display::terminal
