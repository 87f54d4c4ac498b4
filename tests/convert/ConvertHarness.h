// Running the converter for a test: in the process through RunConverter,
// or the real binary, each giving its status and both streams.
#pragma once

#include <sys/wait.h>

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <sstream>
#include <string>
#include <vector>

#include "convert/Converter.h"
#include "tests/support/TempFolder.h"

namespace convert_testing {

struct Outcome {
  int status = -1;
  std::string out, err;

  // The lines of err.
  std::vector<std::string> ErrLines() const {
    std::vector<std::string> lines;
    std::istringstream in(err);
    for (std::string line; std::getline(in, line);) lines.push_back(line);
    return lines;
  }
};

// The names in `folder`, sorted: what a conversion left behind.
inline std::vector<std::string> FilesIn(const std::filesystem::path& folder) {
  std::vector<std::string> names;
  for (const auto& entry : std::filesystem::directory_iterator(folder))
    names.push_back(entry.path().filename().string());
  std::sort(names.begin(), names.end());
  return names;
}

inline Outcome Convert(const std::vector<std::string>& args) {
  std::ostringstream out, err;
  Outcome outcome;
  outcome.status = convert::RunConverter(args, out, err);
  outcome.out = out.str();
  outcome.err = err.str();
  return outcome;
}

// The real binary, through the shell; `arguments` follow its name, and
// `wrapper` (a command that runs another, such as setpriv's) comes first.
inline Outcome RunBinary(const std::string& arguments, const testing_support::TempFolder& folder,
                         const std::string& wrapper = "") {
  std::string errFile = (folder.Path() / ".stderr").string();
  std::string command =
      wrapper + std::string(ZNAKOPIS_CONVERT_BINARY) + " " + arguments + " 2>" + errFile;
  Outcome outcome;
  FILE* pipe = popen(command.c_str(), "r");
  char buffer[4096];
  for (std::size_t n; (n = fread(buffer, 1, sizeof buffer, pipe)) > 0;)
    outcome.out.append(buffer, n);
  int status = pclose(pipe);
  outcome.status = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
  outcome.err = testing_support::ReadHostFile(errFile);
  std::filesystem::remove(errFile);
  return outcome;
}

}  // namespace convert_testing
