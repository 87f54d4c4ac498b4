// Row 1 as the menu bar leaves it at rest: the label (or blanks), then the
// six items in their slots (slot s at columns 6 + 10s to 13 + 10s).
#pragma once

#include <string>

#include "platform/text/Text.h"

namespace app_test {

inline std::string MenuBarRow(const std::string& label) {
  const std::string items[] = {"Kopie ",
                               std::string("Otevři"_cp),
                               std::string("Nový  "_cp),
                               std::string("Zaveď "_cp),
                               "Konec ",
                               "Pomoc "};
  std::string row = label + std::string(80 - label.size(), ' ');
  for (int s = 0; s < 6; ++s) row.replace(5 + 10 * s, 8, " " + items[s] + " ");
  return row;
}

}  // namespace app_test
