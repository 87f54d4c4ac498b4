// EditField: the single-line masked input field.
//
// One call runs one FieldSession: set-up (colours, mask, picture, first
// draw), the key loop, and the finish. The session keeps the whole editing
// state; nothing survives the call except the write-backs, MenuExitKey, the
// current colour and the cursor.
#include "textui/EditField.h"

#include <string>

#include "platform/machine/Memory.h"
#include "platform/text/AsciiCase.h"
#include "textui/ColourPairs.h"
#include "textui/EditFieldOptions.h"
#include "textui/FloorModulo.h"
#include "textui/RefusalTone.h"

namespace textui {
namespace {

constexpr int kDefaultForeground = colours::kHighlight.foreground;
constexpr int kDefaultBackground = colours::kHighlight.background;
constexpr int kDefaultHighlightForeground = colours::kSelection.foreground;
constexpr int kDefaultHighlightBackground = colours::kSelection.background;
constexpr std::size_t kColourCount = 4;

// Cursor scan lines: a thin underline for insert, a block for overwrite.
constexpr int kInsertStartLine = 8;
constexpr int kOverwriteStartLine = 0;
constexpr int kCursorStopLine = 8;

using platform::machine::kScreenRows;

namespace keys = platform::keys;
namespace scan = keys::scan;
namespace character = keys::character;

using platform::text::LowerAscii;
using platform::text::UpperAscii;

class FieldSession {
 public:
  FieldSession(Toolkit& ui, EditFieldArgs& field)
      : ui_(ui), console_(ui.pc.GetConsole()), field_(field) {}

  std::string Run();

 private:
  bool Editable(int index) const {
    return index >= static_cast<int>(field_.picture.size()) || field_.picture[index] == ' ';
  }
  bool EditableBefore(int index) const {
    for (int i = index - 1; i >= 0; --i)
      if (Editable(i)) return true;
    return false;
  }
  bool EditableAfter(int index) const {
    for (int i = index + 1; i < n_; ++i)
      if (Editable(i)) return true;
    return false;
  }
  void WriteFixedCharacters();
  void ClearText();
  void SetNormalColours() { console_.SetColour(normalFg_, normalBg_); }
  void Settle(int direction);
  void Show();
  void Redraw(int direction = +1) {
    Settle(direction);
    Show();
  }
  int RunEnd() const;
  void DeleteAtCursor();
  void InsertAtCursor(char byte);
  void ShowCursor() {
    console_.Locate(std::nullopt, std::nullopt, true,
                    insert_ ? kInsertStartLine : kOverwriteStartLine, kCursorStopLine);
  }
  void HideCursor() { console_.Locate(std::nullopt, std::nullopt, false); }

  void Setup();
  void HandleScanKey(unsigned char scanCode);
  // The parts of HandleScanKey: the arrows, End and Del.
  void StepBack();
  void StepForward();
  void GoToEnd();
  void DeleteKey();
  void HandleCharacter(unsigned char code);
  void Finish();

  Toolkit& ui_;
  platform::machine::Console& console_;
  EditFieldArgs& field_;

  edit_field::FieldOptions options_{};
  int normalFg_ = kDefaultForeground, normalBg_ = kDefaultBackground;
  int highlightFg_ = kDefaultHighlightForeground, highlightBg_ = kDefaultHighlightBackground;
  int savedFg_ = 7, savedBg_ = 0;

  std::string buffer_;
  int n_ = 0;       // capacity
  int p_ = 0;       // cursor index into the buffer
  int s_ = 0;       // index of the first visible character
  int extra_ = 0;   // blanks drawn after the visible text (width asked minus width used)
  int width0_ = 0;  // width as the caller asked for it
  bool insert_ = true;
  bool highlight_ = false;
  bool done_ = false;
  std::string endingKey_;
};

void FieldSession::WriteFixedCharacters() {
  for (std::size_t i = 0; i < field_.picture.size(); ++i)
    if (field_.picture[i] != ' ') buffer_[i] = field_.picture[i];
}

// The first edit of a highlighted text starts from an empty field.
void FieldSession::ClearText() {
  buffer_.assign(n_, ' ');
  WriteFixedCharacters();
  highlight_ = false;
  SetNormalColours();
}

// Moves p onto the nearest editable position in the given direction,
// wrapping round the text; p stays (modulo n) when there is none.
void FieldSession::Settle(int direction) {
  for (int k = 0; k <= n_; ++k) {
    const int index = FloorModulo(p_ + direction * k, n_);
    if (Editable(index)) {
      p_ = index;
      return;
    }
  }
  p_ = FloorModulo(p_, n_);
}

// Scrolls so that the cursor is visible, then draws the visible stretch.
void FieldSession::Show() {
  const int width = field_.width;
  int c = p_ - s_;
  if (c < 0) {
    c = 0;
    s_ = p_;
  }
  if (c > width - 1) {
    c = width - 1;
    s_ = p_ - (width - 1);
  }
  HideCursor();
  console_.Locate(field_.row, field_.column);
  console_.Write(buffer_.substr(s_, width) + std::string(extra_, ' '));
  console_.Locate(field_.row, field_.column + c);
  ShowCursor();
}

// End of the editable stretch from the cursor: the next fixed character, or n.
int FieldSession::RunEnd() const {
  for (int q = p_; q < n_; ++q)
    if (!Editable(q)) return q;
  return n_;
}

// Closes the gap inside the stretch; a blank enters at its end.
void FieldSession::DeleteAtCursor() {
  const int q = RunEnd();
  if (q <= p_) return;  // the cursor is on a fixed character: nothing to delete
  buffer_ = buffer_.substr(0, p_) + buffer_.substr(p_ + 1, q - p_ - 1) + ' ' + buffer_.substr(q);
}

// Shifts the stretch right by one; its last character is lost.
void FieldSession::InsertAtCursor(char byte) {
  const int q = RunEnd();
  if (q <= p_) return;
  buffer_ = buffer_.substr(0, p_) + byte + buffer_.substr(p_, q - p_ - 1) + buffer_.substr(q);
}

void FieldSession::Setup() {
  if (field_.colours.size() < kColourCount) field_.colours.resize(kColourCount, ' ');
  normalFg_ = DecodeColour(field_.colours[0], 0, 31, kDefaultForeground);
  normalBg_ = DecodeColour(field_.colours[1], 0, 15, kDefaultBackground);
  highlightFg_ = DecodeColour(field_.colours[2], 0, 31, kDefaultHighlightForeground);
  highlightBg_ = DecodeColour(field_.colours[3], 0, 15, kDefaultHighlightBackground);

  console_.SetTextWindow(1, kScreenRows);
  edit_field::ExpandMask(field_.mask);

  edit_field::RequireRoom(ui_.pc, field_);
  buffer_ = field_.text;
  n_ = static_cast<int>(buffer_.size());

  const int saved = console_.ReadCellAttribute(field_.row, field_.column);
  savedFg_ = saved % 16;
  savedBg_ = saved / 16;

  if (static_cast<int>(field_.picture.size()) > n_) field_.picture.resize(n_);
  WriteFixedCharacters();

  options_ = edit_field::DecodeFieldOptions(field_.options);
  highlight_ = options_.highlight;
  if (highlight_)
    console_.SetColour(highlightFg_, highlightBg_);
  else
    SetNormalColours();
  insert_ = !options_.overwrite;

  width0_ = field_.width;
  if (field_.width > n_) field_.width = n_;
  extra_ = width0_ - field_.width;

  // Taken modulo the capacity at once, so that no later step can overflow.
  p_ = static_cast<int>((static_cast<long long>(field_.start) - 1) % n_);
  s_ = 0;
  Redraw();
}

void FieldSession::StepBack() {
  // Without "c" the field is left at its first editable position (not only
  // at index 0, so that a leading fixed character does not make the cursor
  // wrap round to the end).
  if (!options_.confine && !EditableBefore(p_)) {
    done_ = true;
    return;
  }
  p_ = FloorModulo(p_ - 1, n_);
  Redraw(-1);
}

void FieldSession::StepForward() {
  // Without "c" the field is left at its visible edge, and also past the last
  // editable position of a text wider than the field, instead of wrapping
  // round to its start.
  if (!options_.confine && (p_ + 1 == field_.width || !EditableAfter(p_))) {
    done_ = true;
    return;
  }
  p_ = FloorModulo(p_ + 1, n_);
  Redraw();
}

void FieldSession::GoToEnd() {
  const std::size_t last = buffer_.find_last_not_of(' ');
  p_ = last == std::string::npos ? 0 : static_cast<int>(last) + 1;
  if (p_ == n_) p_ = n_ - 1;
  Redraw(-1);
}

void FieldSession::DeleteKey() {
  // Del on the highlighted text empties the field.
  if (highlight_) {
    buffer_.assign(n_, ' ');
    WriteFixedCharacters();
  } else {
    DeleteAtCursor();
  }
  Redraw();
}

void FieldSession::HandleScanKey(unsigned char scanCode) {
  switch (scanCode) {
    case scan::kUp:
    case scan::kLeft:
      StepBack();
      break;
    case scan::kDown:
    case scan::kRight:
      StepForward();
      break;
    case scan::kHome:
      p_ = 0;
      Redraw();
      break;
    case scan::kEnd:
      GoToEnd();
      break;
    case scan::kPgUp:
    case scan::kPgDn:
      if (!options_.confine) done_ = true;
      break;
    case scan::kDel:
      DeleteKey();
      break;
    case scan::kIns:
      insert_ = !insert_;
      ShowCursor();
      break;
    default:
      break;
  }
  // Any extended key ends the highlight of the initial text.
  if (highlight_) {
    highlight_ = false;
    SetNormalColours();
    Redraw();
  }
}

void FieldSession::HandleCharacter(unsigned char code) {
  if (code == character::kEnter || code == character::kCtrlEnter) {
    done_ = true;
    return;
  }
  if (code == character::kEsc) {
    if (!options_.escRestores) return;
    SetNormalColours();
    done_ = true;
    buffer_ = field_.text;
    // The initial text is shown from its start, inside the field's own cells.
    p_ = 0;
    s_ = 0;
    Show();
    return;
  }
  if (code == character::kBackspace) {
    if (highlight_) ClearText();
    // Back onto the nearest editable position before the cursor, if any;
    // Backspace at the first one does nothing rather than wrap to the end.
    if (EditableBefore(p_)) {
      p_ -= 1;
      Redraw(-1);
      DeleteAtCursor();
    }
    Redraw();
    return;
  }

  char byte = static_cast<char>(code);
  if (options_.lowerCase) byte = LowerAscii(byte);
  if (options_.upperCase) byte = UpperAscii(byte);
  const bool accepted = static_cast<unsigned char>(byte) >= 32 &&
                        (field_.mask.empty() || field_.mask.find(byte) != std::string::npos);
  if (!accepted) {
    // A refused byte changes nothing, a highlighted text included.
    RefusalTone(console_);
    return;
  }
  if (highlight_) ClearText();
  if (insert_)
    InsertAtCursor(byte);
  else
    buffer_[p_] = byte;
  if (!EditableAfter(p_) && (options_.typeAtEndExits || !options_.confine)) {
    // Typed into the last editable position: it is shown in place before
    // the input ends.
    done_ = true;
    Redraw();
  } else {
    p_ = FloorModulo(p_ + 1, n_);
    Redraw();
  }
}

void FieldSession::Finish() {
  if (!options_.showOnly) ui_.MenuExitKey = endingKey_;
  HideCursor();
  if (options_.eraseOnReturn) {
    console_.SetColour(savedFg_, savedBg_);
    console_.Locate(field_.row, field_.column);
    console_.Write(std::string(width0_, ' '));
  } else if (highlight_) {
    SetNormalColours();
    Redraw();
  }
}

std::string FieldSession::Run() {
  Setup();
  if (!options_.showOnly) ui_.exitClick.reset();
  while (!options_.showOnly && !done_) {
    const std::string key = console_.PollKey();
    if (key.empty()) {
      if (const ClickArea* area = PollClickAreas(ui_, field_.clickAreas)) {
        done_ = true;
        endingKey_ = area->key;
      }
      continue;
    }
    if (IsExitKey(key, field_.exitKeys)) {
      done_ = true;
    } else if (keys::IsExtendedKey(key)) {
      HandleScanKey(keys::ScanOfKey(key));
    } else {
      HandleCharacter(keys::CharacterOfKey(key));
    }
    if (done_) endingKey_ = key;
  }
  Finish();
  return buffer_;
}

}  // namespace

std::string EditField(Toolkit& ui, EditFieldArgs& field) {
  return FieldSession(ui, field).Run();
}

}  // namespace textui
