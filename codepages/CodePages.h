// The DOS code pages the program knows (kKnownCodePages) and the lookups between their bytes and
// Unicode.
//
// Everything here is constexpr data and pure functions; there is nothing to
// set up and nothing to release. A table reference handed out stays valid for
// the whole program.
#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <string>

#include "codepages/CodePage437.h"
#include "codepages/CodePage850.h"
#include "codepages/CodePage852.h"
#include "codepages/CodePage866.h"
#include "codepages/CodePageTable.h"

namespace codepages {

struct KnownCodePage {
  int number;
  const CodePageTable* table;
};

inline constexpr auto kKnownCodePages = std::to_array<KnownCodePage>({
    {437, &kCp437},
    {850, &kCp850},
    {852, &kCp852},
    {866, &kCp866},
});

// The numbers of kKnownCodePages for texts: "437, 850, 852, 866".
inline std::string KnownCodePageList() {
  std::string list;
  for (const KnownCodePage& known : kKnownCodePages) {
    list += (list.empty() ? "" : ", ") + std::to_string(known.number);
  }
  return list;
}

// The table of code page `number`, or nullptr when the program has none.
constexpr const CodePageTable* FindCodePage(int number) {
  for (const KnownCodePage& known : kKnownCodePages) {
    if (known.number == number) return known.table;
  }
  return nullptr;
}

// True for the bytes whose VGA glyph is a symbol rather than a control
// character: 00h..1Fh and 7Fh.
constexpr bool IsControlByte(int byte) {
  return byte < 0x20 || byte == 0x7F;
}

// The byte showing `c`, or nothing when the code page lacks it. Printable
// bytes 20h..FFh are preferred over the VGA symbols of the control range, so
// that in CP852 U+00A7 (section sign) gives F5h and a blank gives 20h; U+0000
// gives 00h.
constexpr std::optional<std::uint8_t> FromUnicode(const CodePageTable& table, char32_t c) {
  for (int i = 0x20; i < 0x100; ++i) {
    if (table[i] == c) return static_cast<std::uint8_t>(i);
  }
  for (int i = 1; i < 0x20; ++i) {
    if (table[i] == c) return static_cast<std::uint8_t>(i);
  }
  if (c == 0) return std::uint8_t{0};
  return std::nullopt;
}

// A character naming `byte` alone, for formats whose every glyph needs a
// character of its own (a Unicode table, a .hex file): the byte's VGA
// character, except for a control byte whose character a printable byte also
// shows (00h the blank, CP852's 15h the section sign), which is named by its
// control code point instead.
constexpr char32_t DistinctCharacter(const CodePageTable& table, int byte) {
  char32_t shown = table[static_cast<std::size_t>(byte)];
  if (IsControlByte(byte) && FromUnicode(table, shown) != byte) return static_cast<char32_t>(byte);
  return shown;
}

}  // namespace codepages
