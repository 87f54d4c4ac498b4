// The toolkit's shared state.
//
// Ownership: the application creates one Toolkit on its Pc and passes it to
// every toolkit routine. MenuExitKey is the one text that ChoiceMenu and
// EditField write (the KeyCode of the key that ended them); KnownDrives is the
// drive list of the file dialog, filled on its first drive change and kept
// for the run.
#pragma once

#include <string>

#include "platform/keys/BiosKey.h"
#include "platform/machine/Pc.h"

namespace textui {

struct Toolkit {
  platform::machine::Pc& pc;
  std::string MenuExitKey;
  std::string KnownDrives;
};

// Whether a key ends a menu or a field: the key, upper-cased in both bytes,
// is looked for in exitKeys. Only its first occurrence counts, and it counts
// when it starts the list or follows a byte other than 0: a hit right after a
// 0 byte is the scan half of a two-byte entry, so a typed "H" never matches
// the entry for Up.
bool IsExitKey(const std::string& key, const std::string& exitKeys);

// Colour characters: value = code - 48; out of [low, high] (a blank included) gives fallback.
int DecodeColour(char c, int low, int high, int fallback);

}  // namespace textui
