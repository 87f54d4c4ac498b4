// The toolkit's shared state.
//
// Ownership: the application creates one Toolkit on its Pc and passes it to
// every toolkit routine. MenuExitKey is the one text that ChoiceMenu and
// EditField write (the KeyCode of the key that ended them); KnownDrives is the
// drive list of the file dialog, filled on its first drive change and kept
// for the run. mouse reads the pointer for every loop of the toolkit and of
// the editor; exitClick is where the click was that ended the last menu or
// field through one of its click areas (see ClickArea).
#pragma once

#include <optional>
#include <string>
#include <vector>

#include "platform/keys/BiosKey.h"
#include "platform/machine/Pc.h"
#include "services/MouseReader.h"

namespace textui {

// A rectangle of the screen (1-based rows and columns, as the toolkit
// places everything) where a left click ends a menu or a field as the
// key would, a choice whose click does nothing after it (MouseReader); the
// key may be empty: the click then only moves within the caller's dialog,
// which looks at exitClick.
struct ClickArea {
  int top = 1, left = 1, bottom = 1, right = 1;
  std::string key;
  bool Contains(platform::machine::ScreenCell cell) const {
    return cell.Row1() >= top && cell.Row1() <= bottom && cell.Column1() >= left &&
           cell.Column1() <= right;
  }
};

struct Toolkit {
  platform::machine::Pc& pc;
  // The toolkit's shared state keeps its documented upper camel case names.
  // NOLINTBEGIN(readability-identifier-naming)
  std::string MenuExitKey;
  std::string KnownDrives;
  // NOLINTEND(readability-identifier-naming)
  services::MouseReader mouse{};
  std::optional<platform::machine::ScreenCell> exitClick{};
};

// Whether a key ends a menu or a field: the key, upper-cased in both bytes,
// is looked for in exitKeys. Only its first occurrence counts, and it counts
// when it starts the list or follows a byte other than 0: a hit right after a
// 0 byte is the scan half of a two-byte entry, so a typed "H" never matches
// the entry for Up.
bool IsExitKey(const std::string& key, const std::string& exitKeys);

// The click area a left press lands in, or nullptr; where a hit was is kept
// in exitClick. Every other pointer event lands in none.
const ClickArea* ClickedArea(Toolkit& ui, const platform::machine::PointerEvent& event,
                             const std::vector<ClickArea>& areas);

// Reads the pointer once: the click area a left press landed in, or nullptr.
const ClickArea* PollClickAreas(Toolkit& ui, const std::vector<ClickArea>& areas);

// Colour characters: value = code - 48; out of [low, high] (a blank included) gives fallback.
int DecodeColour(char c, int low, int high, int fallback);

}  // namespace textui
