// Running the converter for a test: in the process through RunConverter,
// or the real binary, each giving its status and both streams.
#pragma once

#include <algorithm>
#include <filesystem>
#include <sstream>
#include <string>
#include <vector>

#include "convert/Converter.h"
#include "fontformats/RawFont.h"
#include "tests/fontformats/FontSamples.h"
#include "tests/support/ChildProcess.h"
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

// A raw font of `height` rows whose glyphs all differ.
inline std::string Raw(int height) {
  return fontformats::WriteRawFont(fontformats_testing::PatternFont(height));
}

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
// It runs in the folder; paths in the arguments are whole.
inline Outcome RunBinary(const std::string& arguments, const testing_support::TempFolder& folder,
                         const std::string& wrapper = "") {
  const testing_support::Finished run = testing_support::RunToEnd(
      {.command = {"/bin/sh", "-c",
                   wrapper + testing_support::Quoted(ZNAKOPIS_CONVERT_BINARY) + " " + arguments},
       .folder = folder.Path()});
  return {run.status, run.out, run.err};
}

}  // namespace convert_testing
