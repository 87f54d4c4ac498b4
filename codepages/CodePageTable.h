// The shape of a code-page table: for each of the 256 bytes, the Unicode
// character a VGA text screen shows for it.
#pragma once

#include <array>

namespace codepages {

using CodePageTable = std::array<char32_t, 256>;

}  // namespace codepages
