// The text console: what the language runtime of the PC gives a program.
#include "platform/machine/Console.h"

#include <algorithm>
#include <array>
#include <string>

#include "platform/display/Display.h"
#include "platform/machine/Errors.h"
#include "platform/machine/Pc.h"

namespace platform::machine {

namespace {
namespace scan = keys::scan;

// Scan bytes that the grey cursor block of an enhanced keyboard stores with
// the character byte E0h: Home, Up, PgUp, Left, Right, End, Down, PgDn, Ins,
// Del, then the same keys with Ctrl. Such a key arrives as its white twin,
// 00h and the scan byte; E0h with any other scan byte is the typed CP852
// character E0h.
constexpr auto kGreyKeyScans = std::to_array<std::uint8_t>({
    scan::kHome,     scan::kUp,       scan::kPgUp,     scan::kLeft,     scan::kRight,
    scan::kEnd,      scan::kDown,     scan::kPgDn,     scan::kIns,      scan::kDel,
    scan::kCtrlHome, scan::kCtrlUp,   scan::kCtrlPgUp, scan::kCtrlLeft, scan::kCtrlRight,
    scan::kCtrlEnd,  scan::kCtrlDown, scan::kCtrlPgDn, scan::kCtrlIns,  scan::kCtrlDel,
});
static_assert(kGreyKeyScans.size() == 20, "ten grey keys, plain and with Ctrl");

// The highest scan code of the keys every PC keyboard has (Ctrl+PgUp).
constexpr std::uint8_t kLastPlainScan = scan::kCtrlPgUp;

bool IsGreyKeyScan(std::uint8_t scanCode) {
  return std::find(kGreyKeyScans.begin(), kGreyKeyScans.end(), scanCode) != kGreyKeyScans.end();
}

[[noreturn]] void IllegalCall(const Pc& pc, const char* operation, int value) {
  pc.Fatal(operation, "Illegal function call (argument " + std::to_string(value) + ")");
}
}  // namespace

void Console::SetColour(int foreground, int background) {
  if (foreground < 0 || foreground > 31) IllegalCall(pc_, "COLOR", foreground);
  if (background < 0 || background > 15) IllegalCall(pc_, "COLOR", background);
  foreground_ = foreground;
  background_ = background;
}

std::uint8_t Console::Attribute() const {
  // Backgrounds 8..15 show as 0..7: the blink bit belongs to the foreground.
  return static_cast<std::uint8_t>((background_ & 7) << 4 | (foreground_ & 15) |
                                   (foreground_ >= 16 ? 0x80 : 0));
}

int Console::Row() const {
  return pc_.Video().CursorRow(activePage_);
}
int Console::Column() const {
  return pc_.Video().CursorColumn(activePage_);
}

void Console::SetCursor(int row, int column) {
  pc_.Video().SetCursor(activePage_, row, column);
}

void Console::Locate(std::optional<int> row, std::optional<int> column, std::optional<bool> visible,
                     std::optional<int> startLine, std::optional<int> stopLine) {
  if (row && (*row < 1 || *row > kScreenRows)) IllegalCall(pc_, "LOCATE", *row);
  if (column && (*column < 1 || *column > kScreenColumns)) IllegalCall(pc_, "LOCATE", *column);
  if (startLine && (*startLine < 0 || *startLine > 31)) IllegalCall(pc_, "LOCATE", *startLine);
  if (stopLine && (*stopLine < 0 || *stopLine > 31)) IllegalCall(pc_, "LOCATE", *stopLine);
  if (row || column) {
    SetCursor(row.value_or(Row()), column.value_or(Column()));
    pendingWrap_ = false;
  }
  pc_.Video().SetCursorShape(visible, startLine, stopLine);
}

CellRect Console::Window() const {
  return {.top = windowTop_, .left = 1, .bottom = windowBottom_, .right = kScreenColumns};
}

void Console::ScrollWindowUp() {
  pc_.Video().ScrollRows(activePage_, Window(), 1, ScrollDirection::kUp, Attribute());
}

void Console::NewLine() {
  pendingWrap_ = false;
  int row = Row();
  if (row == windowBottom_) {
    ScrollWindowUp();
  } else if (row < kScreenRows) {
    ++row;
  }
  SetCursor(row, 1);
}

void Console::PutByte(std::uint8_t byte) {
  pc_.NoteActivity();
  if (pendingWrap_) NewLine();
  pc_.Video().SetCell(activePage_, Row(), Column(), byte, Attribute());
  if (Column() == kScreenColumns) {
    pendingWrap_ = true;  // the next byte, or a line break, moves to the next row
  } else {
    SetCursor(Row(), Column() + 1);
  }
}

void Console::Write(std::string_view text) {
  for (char c : text) PutByte(static_cast<std::uint8_t>(c));
  if (activePage_ == 0 && !text.empty()) pc_.GetDisplay().WriteUserScreen(text, Attribute(), false);
}

void Console::WriteLine(std::string_view text) {
  for (char c : text) PutByte(static_cast<std::uint8_t>(c));
  NewLine();
  if (activePage_ == 0) pc_.GetDisplay().WriteUserScreen(text, Attribute(), true);
}

void Console::SetTextWindow(int top, int bottom) {
  if (top < 1 || top > kScreenRows) IllegalCall(pc_, "VIEW PRINT", top);
  if (bottom < top || bottom > kScreenRows) IllegalCall(pc_, "VIEW PRINT", bottom);
  windowTop_ = top;
  windowBottom_ = bottom;
  SetCursor(top, 1);
  pendingWrap_ = false;
}

void Console::Clear() {
  pc_.NoteActivity();
  pc_.Video().ScrollRows(activePage_, Window(), 0, ScrollDirection::kUp, Attribute());
  SetCursor(windowTop_, 1);
  pendingWrap_ = false;
}

void Console::SelectPages(int active, int visible) {
  if (active < 0 || active >= kPageCount) IllegalCall(pc_, "SCREEN", active);
  if (visible < 0 || visible >= kPageCount) IllegalCall(pc_, "SCREEN", visible);
  activePage_ = active;
  pendingWrap_ = false;
  if (pc_.Video().ShowPage(visible)) pc_.GetDisplay().PageShown(pc_, visible);
}

int Console::ReadCellAttribute(int row, int column) {
  if (row < 1 || row > kScreenRows) IllegalCall(pc_, "SCREEN", row);
  if (column < 1 || column > kScreenColumns) IllegalCall(pc_, "SCREEN", column);
  return pc_.Video().CellAttribute(activePage_, row, column);
}

std::string Console::PollKey() {
  for (;;) {
    auto key = pc_.TakeKey();
    if (!key) return {};
    auto [character, scanCode] = *key;
    bool extended = character == keys::character::kExtended ||
                    (character == keys::character::kGrey && IsGreyKeyScan(scanCode));
    if (!extended) return keys::CharacterKey(character);
    // A plain keyboard's read knows only the scan codes up to 84h: the keys
    // only an enhanced keyboard has are passed over, as the BIOS does.
    if (!pc_.Keyboard().Enhanced() && scanCode > kLastPlainScan) continue;
    return keys::ExtendedKey(scanCode);
  }
}

void Console::Sound(int hertz, int ticks) {
  if (hertz < 37 || hertz > 32767) IllegalCall(pc_, "SOUND", hertz);
  if (ticks < 0) IllegalCall(pc_, "SOUND", ticks);
  pc_.GetDisplay().Sound(hertz, ticks);
}

std::uint32_t Console::Timer() {
  display::Display& display = pc_.GetDisplay();
  display.Present(pc_);
  // A program waiting for the clock reads it once to remember the value and
  // then until it changes. Only a second repeat of one value is that waiting
  // loop: sleeping on the first repeat, the remembering read, would make every
  // wait for the next tick last two ticks.
  std::uint32_t ticks = display.ClockTicks();
  if (lastTimer_ && ticks == *lastTimer_) {
    if (++repeatedReads_ >= 2) ticks = display.WaitForNextTick(pc_);
  }
  if (!lastTimer_ || ticks != *lastTimer_) repeatedReads_ = 0;
  lastTimer_ = ticks;
  Memory& memory = pc_.RawMemory();
  memory.SetWord(bios::kTimerCount, ticks & 0xFFFF);
  memory.SetWord(bios::kTimerCount + 2, ticks >> 16);
  return ticks;
}

void Console::EndProgram() {
  throw ProgramExit{0};
}

}  // namespace platform::machine
