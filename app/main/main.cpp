// The command's entry point: the program run once on its command line's
// words, on the road every entry point takes (ProgramStart.h).

#include <algorithm>
#include <string>
#include <utility>
#include <vector>

#include "app/main/ProgramStart.h"

int main(int argc, char** argv) {
  std::vector<std::string> words(argv + std::min(argc, 1), argv + argc);
  return program_start::RunProgramOnWords(std::move(words));
}
