// The program's truth values. The state record and the services keep them
// in integers, as the program's interface has them: -1 for true, 0 for false
// (GlyphModified, KeyPending, what FileExists and DriveReady answer).
//
// They are written as kTrue and kFalse and read with IsTrue alone: 0 is
// false and every other value true, as SelectText and SelectValue take a
// condition. So a stray 1 reads as true wherever it is read, and a glyph
// marked with it is stored rather than lost.
#pragma once

namespace services {

inline constexpr int kTrue = -1;
inline constexpr int kFalse = 0;

constexpr bool IsTrue(int value) {
  return value != kFalse;
}

constexpr int TruthValue(bool condition) {
  return condition ? kTrue : kFalse;
}

}  // namespace services
