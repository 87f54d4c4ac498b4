/*
 * Sorts the typed words into a road without touching any drive, and later, once the emulated
 * drives exist, joins them into the one text that RunProgram splits again.
 */
#include "app/main/ProgramWords.h"

#include <algorithm>
#include <array>
#include <cstdio>
#include <string_view>

#include "app/StartUp.h"
#include "platform/text/TextCodec.h"

namespace program_words {

namespace {

constexpr auto kSwitches =
    std::to_array<std::string_view>({"/i", "/I", "/?", "--help", "-h", "--version"});

}  // namespace

Road ChooseRoad(const std::vector<std::string>& words) {
  if (words.empty()) return Road::kDos;
  const std::string& first = words.front();
  if (words.size() == 1) {
    if (first == "--help" || first == "-h") return Road::kHelp;
    if (first == "--version") return Road::kVersion;
    if (first == "/?") return Road::kDos;
  }
  // A lone /i or /I also lands here: {"/i"} gives kMisusedSwitch, while {"FONT", "/i"} gives kDos,
  // since only the first word is tested.
  const bool isSwitch = std::find(kSwitches.begin(), kSwitches.end(), first) != kSwitches.end();
  return isSwitch ? Road::kMisusedSwitch : Road::kDos;
}

std::string DosArgumentText(const platform::dos::DosFileSystem& files,
                            const std::vector<std::string>& words) {
  std::string text;
  for (std::size_t i = 0; i < words.size(); ++i) {
    if (i > 0) text += ' ';
    // Later words, such as /i, are never looked up as files, only recoded, even if a host file has
    // that name.
    const std::optional<std::string> dosName =
        i == 0 ? files.DosNameOf(words[i]) : std::optional<std::string>();
    text += dosName ? *dosName : platform::text::Utf8ToCp852(words[i]);
  }
  return text;
}

bool WriteUsageToStandardError() {
  std::string text;
  for (const std::string& line : app::UsageLines())
    text += platform::text::Cp852ToUtf8(line) + "\n";
  return std::fputs(text.c_str(), stderr) >= 0 && std::fflush(stderr) == 0;
}

}  // namespace program_words
