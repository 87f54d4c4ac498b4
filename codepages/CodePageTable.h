// The shape of a code-page table: for each of the 256 bytes, the Unicode
// character a VGA text screen shows for it. The tables are written with
// std::to_array, so that one short of an entry does not compile (an array
// of explicit size would fill the gap with U+0000 without a word).
#pragma once

#include <array>

namespace codepages {

using CodePageTable = std::array<char32_t, 256>;

}  // namespace codepages
