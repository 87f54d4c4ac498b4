// A text the page's calls into the program give back: a copy in the
// program's memory (malloc), which the page frees; null when there is no
// memory for it.
#pragma once

#include <cstdlib>
#include <cstring>
#include <string>

inline char* TextForThePage(const std::string& text) {
  char* copy = static_cast<char*>(std::malloc(text.size() + 1));
  if (copy) std::memcpy(copy, text.c_str(), text.size() + 1);
  return copy;
}
