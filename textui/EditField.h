// EditField: the single-line masked input field.
//
// Returns the edited text, always as long as the initial text; the key that
// ended the input goes to Toolkit::MenuExitKey (not in show-only mode).
// Write-backs: width (reduced to the capacity), colours (padded to 4), mask
// (shorthands @N @L @U expanded), picture (cut to the capacity).
#pragma once

#include <string>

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
};

std::string EditField(Toolkit& ui, EditFieldArgs& field);

}  // namespace textui
