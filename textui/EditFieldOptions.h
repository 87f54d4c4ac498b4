// The option letters and the mask shorthands of EditField, decoded.
//
// Internal to the toolkit: EditField (EditField.cpp) decodes its caller's
// texts with these once per call.
#pragma once

#include <string>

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

// The first occurrence of each shorthand (@N digits, @L small letters,
// @U capitals) becomes its character class.
void ExpandMask(std::string& mask);

}  // namespace textui::edit_field
