// EditField: the single-line masked input field.
//
// Returns the edited text, always as long as the initial text; the key that
// ended the input goes to Toolkit::MenuExitKey (not in show-only mode).
// Write-backs: width (reduced to the capacity), colours (padded to 4), mask
// (shorthands @N @L @U expanded), picture (cut to the capacity).
//
// The pointer: a left click in one of clickAreas ends the input as the
// area's key would (Toolkit::exitClick holds where); nothing else the
// pointer does changes the field.
#pragma once

#include <string>
#include <vector>

#include "textui/Toolkit.h"

namespace textui {

struct EditFieldArgs {
  int row = 1;
  int column = 1;
  int width = 1;
  std::string text;
  int start = 1;
  std::string colours;
  std::string options;
  std::string exitKeys;
  std::string mask;
  std::string picture;
  std::vector<ClickArea> clickAreas{};
};

std::string EditField(Toolkit& ui, EditFieldArgs& field);

}  // namespace textui
