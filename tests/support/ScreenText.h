// Reading the emulated screen: the characters and attributes of a row of a
// page (rows and columns 1-based).
#pragma once

#include <string>

#include "platform/machine/Pc.h"

namespace testing_support {

// Characters of a row from column first to last, inclusive.
inline std::string RowText(const platform::machine::Pc& pc, int page, int row, int first = 1,
                           int last = platform::machine::kScreenColumns) {
  std::string out;
  for (int column = first; column <= last; ++column)
    out += static_cast<char>(pc.CellCharacter(page, row, column));
  return out;
}

// Attribute bytes of a row from column first to last, inclusive.
inline std::string RowAttributes(const platform::machine::Pc& pc, int page, int row, int first = 1,
                                 int last = platform::machine::kScreenColumns) {
  std::string out;
  for (int column = first; column <= last; ++column)
    out += static_cast<char>(pc.CellAttribute(page, row, column));
  return out;
}

}  // namespace testing_support
