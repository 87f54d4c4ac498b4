// The option letters and the mask shorthands of EditField, decoded, and the
// check of its room on the screen.
//
// Internal to the toolkit: EditField (EditField.cpp) checks its caller's
// arguments and decodes their texts with these once per call.
#pragma once

#include <string>

#include "platform/machine/Pc.h"
#include "textui/EditField.h"

namespace textui::edit_field {

struct FieldOptions {
  bool confine = false;         // "c": the arrows wrap inside the field instead of leaving it
  bool typeAtEndExits = false;  // "i": typing the last position ends the field
  bool escRestores = false;     // "e": Esc gives the initial text back
  bool showOnly = false;        // "s": draw and return
  bool eraseOnReturn = false;   // "r"
  bool overwrite = false;       // "p": start in overwrite mode
  bool highlight = false;       // "y": the initial text starts highlighted
  bool lowerCase = false;       // "l": typed letters become small
  bool upperCase = false;       // "u": typed letters become capitals
};

// Letters looked for in either case.
FieldOptions DecodeFieldOptions(const std::string& options);

// Ends the program (the platform's error report) when the field has no
// capacity (an empty text), a width below 1, or does not fit on its row.
void RequireRoom(const platform::machine::Pc& pc, const EditFieldArgs& field);

// The first occurrence of each shorthand (@N digits, @L small letters,
// @U capitals) becomes its character class.
void ExpandMask(std::string& mask);

}  // namespace textui::edit_field
