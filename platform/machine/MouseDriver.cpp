// The int 33h mouse driver: its data in its resident segment, the functions
// a DOS program calls, and the feed from the display.
#include "platform/machine/MouseDriver.h"

#include <algorithm>
#include <array>

#include "platform/machine/ProgramInterface.h"

namespace platform::machine {

namespace {

// The driver's data, as word offsets into its segment.
namespace field {
constexpr std::uint16_t kInstalled = 0x00;      // 1: the driver is resident
constexpr std::uint16_t kCursorCounter = 0x02;  // signed: 0 shows the cursor, below hides it
constexpr std::uint16_t kX = 0x04;
constexpr std::uint16_t kY = 0x06;
constexpr std::uint16_t kButtons = 0x08;  // bit n: button n is down
constexpr std::uint16_t kMinX = 0x0A;
constexpr std::uint16_t kMaxX = 0x0C;
constexpr std::uint16_t kMinY = 0x0E;
constexpr std::uint16_t kMaxY = 0x10;
constexpr std::uint16_t kWheelOn = 0x12;     // 1: function 3 reports the wheel in BH
constexpr std::uint16_t kWheel = 0x14;       // signed steps since the program last asked
constexpr std::uint16_t kUnread = 0x16;      // 1: changed since the last function 3
constexpr std::uint16_t kButtonData = 0x20;  // per button, kButtonStride bytes:
constexpr std::uint16_t kButtonStride = 0x10;
// ... within a button's data:
constexpr std::uint16_t kPresses = 0x00;
constexpr std::uint16_t kPressX = 0x02;
constexpr std::uint16_t kPressY = 0x04;
constexpr std::uint16_t kReleases = 0x06;
constexpr std::uint16_t kReleaseX = 0x08;
constexpr std::uint16_t kReleaseY = 0x0A;
constexpr std::uint16_t kEnd = kButtonData + kMouseButtons * kButtonStride;
}  // namespace field

constexpr int kScreenWidthUnits = kScreenColumns * kMouseUnitsPerCell;  // 640
constexpr int kScreenHeightUnits = kScreenRows * kMouseUnitsPerCell;    // 200
constexpr std::uint16_t kInterruptVector = int33::kVector * 4;
constexpr std::uint16_t kDriverEntry = 0x0040;  // where the vector points inside the segment
constexpr int kWheelLimit = 0x7FFF;

std::uint16_t ButtonField(MouseButton button, std::uint16_t offset) {
  return static_cast<std::uint16_t>(field::kButtonData +
                                    static_cast<int>(button) * field::kButtonStride + offset);
}

std::int16_t Signed(std::uint16_t word) {
  return static_cast<std::int16_t>(word);
}

// Counts stop at their top instead of wrapping to zero.
std::uint16_t CountUp(std::uint16_t count) {
  return count == 0xFFFF ? count : static_cast<std::uint16_t>(count + 1);
}

// value held to low..high and moved down to the start of its cell, unless
// that leaves the range.
int OnCell(int value, int low, int high) {
  value = std::clamp(value, low, high);
  int cellStart = value - (value % kMouseUnitsPerCell + kMouseUnitsPerCell) % kMouseUnitsPerCell;
  return std::max(cellStart, low);
}

}  // namespace

std::uint16_t MouseDriver::Field(std::uint16_t offset) const {
  return memory_.Word(Linear(kMouseDriverSegment, offset));
}

void MouseDriver::SetField(std::uint16_t offset, std::uint16_t value) {
  memory_.SetWord(Linear(kMouseDriverSegment, offset), value);
}

void MouseDriver::PowerOn(bool installed) {
  for (std::uint16_t at = 0; at < field::kEnd; at += 2) SetField(at, 0);
  memory_.SetWord(kInterruptVector, installed ? kDriverEntry : 0);
  memory_.SetWord(kInterruptVector + 2, installed ? kMouseDriverSegment : 0);
  if (!installed) return;
  SetField(field::kInstalled, 1);
  Reset();
}

bool MouseDriver::Installed() const {
  return Field(field::kInstalled) == 1;
}

void MouseDriver::Reset() {
  SetField(field::kCursorCounter, static_cast<std::uint16_t>(-1));
  SetField(field::kMinX, 0);
  SetField(field::kMaxX, kScreenWidthUnits - 1);
  SetField(field::kMinY, 0);
  SetField(field::kMaxY, kScreenHeightUnits - 1);
  SetField(field::kWheelOn, 0);
  SetField(field::kWheel, 0);
  for (int b = 0; b < kMouseButtons; ++b) {
    auto button = static_cast<MouseButton>(b);
    for (std::uint16_t at : {field::kPresses, field::kPressX, field::kPressY, field::kReleases,
                             field::kReleaseX, field::kReleaseY}) {
      SetField(ButtonField(button, at), 0);
    }
  }
  // The buttons stay as they are held; the pointer goes to the middle, and
  // the program knows where that is.
  Place(kScreenWidthUnits / 2, kScreenHeightUnits / 2);
  SetField(field::kUnread, 0);
}

void MouseDriver::Call(RegisterBlock& r) {
  if (!Installed()) return;  // no driver: the vector leads nowhere, AX stays
  switch (r.ax) {
    case int33::kReset:
      Reset();
      r.ax = int33::kInstalled;
      r.bx = kMouseButtons;
      break;
    case int33::kShowCursor:
      StepCursorCounter(+1);
      break;
    case int33::kHideCursor:
      StepCursorCounter(-1);
      break;
    case int33::kReadPosition:
      ReadPosition(r);
      break;
    case int33::kSetPosition:
      Place(Signed(r.cx), Signed(r.dx));
      break;
    case int33::kPressData:
    case int33::kReleaseData:
      ReadButtonCount(r, r.ax == int33::kPressData);
      break;
    case int33::kHorizontalRange:
      SetRange(field::kMinX, r.cx, r.dx);
      break;
    case int33::kVerticalRange:
      SetRange(field::kMinY, r.cx, r.dx);
      break;
    case int33::kWheelSupport:
      SetField(field::kWheelOn, 1);
      SetField(field::kWheel, 0);
      r.ax = int33::kWheelSignature;
      r.cx = 1;  // the pointing device has a wheel
      break;
    default:
      break;
  }
}

void MouseDriver::ReadPosition(RegisterBlock& r) {
  std::uint16_t buttons = Field(field::kButtons);
  if (Field(field::kWheelOn) == 1) {
    int wheel = std::clamp<int>(Signed(Field(field::kWheel)), -128, 127);
    SetField(field::kWheel, 0);
    buttons = static_cast<std::uint16_t>(buttons | (static_cast<std::uint8_t>(wheel) << 8));
  }
  r.bx = buttons;
  r.cx = Field(field::kX);
  r.dx = Field(field::kY);
  SetField(field::kUnread, 0);
}

void MouseDriver::ReadButtonCount(RegisterBlock& r, bool presses) {
  std::uint16_t buttons = Field(field::kButtons);
  if (r.bx == int33::kWheelCounter && Field(field::kWheelOn) == 1) {
    // The wheel extension's own counter, through the same call.
    r.bx = Field(field::kWheel);
    SetField(field::kWheel, 0);
    r.cx = r.dx = 0;
  } else if (r.bx < kMouseButtons) {
    auto button = static_cast<MouseButton>(r.bx);
    std::uint16_t count = ButtonField(button, presses ? field::kPresses : field::kReleases);
    r.bx = Field(count);
    r.cx = Field(ButtonField(button, presses ? field::kPressX : field::kReleaseX));
    r.dx = Field(ButtonField(button, presses ? field::kPressY : field::kReleaseY));
    SetField(count, 0);
  } else {
    r.bx = r.cx = r.dx = 0;  // no such button: it was never pressed
  }
  r.ax = buttons;
}

void MouseDriver::SetRange(std::uint16_t lowField, std::uint16_t low, std::uint16_t high) {
  int a = Signed(low);
  int b = Signed(high);
  SetField(lowField, static_cast<std::uint16_t>(std::min(a, b)));
  SetField(static_cast<std::uint16_t>(lowField + 2), static_cast<std::uint16_t>(std::max(a, b)));
  Place(X(), Y());
}

void MouseDriver::StepCursorCounter(int step) {
  // Showing never lifts the counter above 0; hiding goes down without end,
  // as far as a word goes.
  int counter = Signed(Field(field::kCursorCounter)) + step;
  counter = std::clamp(counter, -0x8000, 0);
  SetField(field::kCursorCounter, static_cast<std::uint16_t>(counter));
}

void MouseDriver::Place(int x, int y) {
  // Inside the range the program set, on whole cells where the range allows.
  x = OnCell(x, Signed(Field(field::kMinX)), Signed(Field(field::kMaxX)));
  y = OnCell(y, Signed(Field(field::kMinY)), Signed(Field(field::kMaxY)));
  if (x == X() && y == Y()) return;
  SetField(field::kX, static_cast<std::uint16_t>(x));
  SetField(field::kY, static_cast<std::uint16_t>(y));
  SetField(field::kUnread, 1);
}

void MouseDriver::MoveTo(int x, int y) {
  if (!Installed()) return;
  // Far outside values are cut before the arithmetic.
  Place(std::clamp(x, -0x8000, 0x7FFF), std::clamp(y, -0x8000, 0x7FFF));
}

void MouseDriver::Record(MouseButton button, bool press) {
  if (!Installed() || ButtonDown(button) == press) return;
  auto bit = static_cast<std::uint16_t>(1U << static_cast<int>(button));
  std::uint16_t buttons = Field(field::kButtons);
  SetField(field::kButtons, static_cast<std::uint16_t>(press ? buttons | bit : buttons & ~bit));
  std::uint16_t count = ButtonField(button, press ? field::kPresses : field::kReleases);
  SetField(count, CountUp(Field(count)));
  SetField(ButtonField(button, press ? field::kPressX : field::kReleaseX), Field(field::kX));
  SetField(ButtonField(button, press ? field::kPressY : field::kReleaseY), Field(field::kY));
  SetField(field::kUnread, 1);
}

void MouseDriver::Press(MouseButton button) {
  // A press of a button the driver holds down means that its release was
  // lost on the way (a report dropped, the pointer let go outside the
  // window): it counts as that release and a new press, so that the program
  // sees a new click and not a drag from the last one.
  if (ButtonDown(button)) Record(button, false);
  Record(button, true);
}

void MouseDriver::Release(MouseButton button) {
  Record(button, false);
}

void MouseDriver::Wheel(int steps) {
  if (!Installed() || steps == 0) return;
  int total =
      std::clamp(Signed(Field(field::kWheel)) + std::clamp(steps, -kWheelLimit, kWheelLimit),
                 -kWheelLimit, kWheelLimit);
  SetField(field::kWheel, static_cast<std::uint16_t>(total));
  SetField(field::kUnread, 1);
}

bool MouseDriver::Unread() const {
  return Field(field::kUnread) == 1;
}

int MouseDriver::X() const {
  return Signed(Field(field::kX));
}

int MouseDriver::Y() const {
  return Signed(Field(field::kY));
}

bool MouseDriver::ButtonDown(MouseButton button) const {
  return (Field(field::kButtons) & (1U << static_cast<int>(button))) != 0;
}

bool MouseDriver::CursorShown() const {
  return Field(field::kCursorCounter) == 0;
}

}  // namespace platform::machine
