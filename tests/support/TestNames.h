// Names of parameterised test cases made from texts such as terminal types
// ("xterm-256color"): gtest takes letters, digits and underscores only.
#pragma once

#include <cctype>
#include <string>

namespace testing_support {

// The text with every character gtest refuses in a name turned into '_'.
inline std::string TestNameOf(std::string text) {
  for (char& c : text) {
    if (!std::isalnum(static_cast<unsigned char>(c))) c = '_';
  }
  return text;
}

}  // namespace testing_support
