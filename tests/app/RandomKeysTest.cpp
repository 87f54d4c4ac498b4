// Random keys through every screen: the menu, the dialogs, the help, the strip
// browse and the file dialog over a temporary drive. The program must never
// crash or hang, and every font file must stay a whole font of 4096 bytes.
#include <gtest/gtest.h>

#include <filesystem>
#include <random>
#include <vector>

#include "app/StartUp.h"
#include "platform/machine/Errors.h"
#include "tests/support/TestWorld.h"

namespace {

namespace key = platform::keys::key;
using platform::keys::BiosKey;

// Every key the editor and its dialogs know, and some they do not.
std::vector<BiosKey> KnownKeys() {
  std::vector<BiosKey> keys = {
      key::kEnter,     key::kCtrlEnter, key::kBackspace, key::kTab,      key::kSpace,
      key::kF1,        key::kF3,        key::kF9,        key::kF10,      key::kHome,
      key::kUp,        key::kPgUp,      key::kLeft,      key::kRight,    key::kEnd,
      key::kDown,      key::kPgDn,      key::kIns,       key::kDel,      key::kCtrlLeft,
      key::kCtrlRight, key::kCtrlEnd,   key::kCtrlPgDn,  key::kCtrlHome, key::kCtrlPgUp,
      key::kCtrlUp,    key::kCtrlDown,  {0, 60},         {0xE0, 72},     {0xE0, 80}};
  for (char c : std::string("CVURIXYSQZ")) keys.push_back(key::Ctrl(c));
  for (char c : std::string("0123456789abcdefghijklmnopqrstuvwxyzAKNOZ_-. /\\*?")) {
    keys.push_back(key::Char(static_cast<std::uint8_t>(c)));
  }
  for (std::uint8_t c : {0x80, 0xA0, 0xB0, 0xD4, 0xFD, 0xFF, 0x01, 0x7F})
    keys.push_back(key::Char(c));
  return keys;
}

void MakeFont(const std::filesystem::path& path, unsigned seed) {
  std::mt19937 random(seed);
  std::string font(4096, '\0');
  for (char& byte : font) byte = static_cast<char>(random());
  testing_support::WriteHostFile(path, font);
}

void ExpectWholeFonts(const std::filesystem::path& folder) {
  for (const auto& entry : std::filesystem::recursive_directory_iterator(folder)) {
    std::string name = entry.path().filename().string();
    if (!entry.is_regular_file() || name.size() < 4) continue;
    std::string extension = name.substr(name.size() - 4);
    if (extension == ".FON" || extension == ".fon") {
      EXPECT_EQ(entry.file_size(), 4096u) << entry.path();
    }
  }
}

TEST(RandomKeys, TwentyThousandKeysNeverCrashHangOrBreakAFont) {
  testing_support::TempFolder second;
  testing_support::TestWorld w(",A=/nonexistent-diskette,D=" + second.Path().string());
  MakeFont(w.HostPath("TEST.FON"), 1);
  MakeFont(w.HostPath("FONTS/cesky.fon"), 2);
  MakeFont(w.HostPath("FONTS/Long-Name-Font.fon"), 3);
  MakeFont(w.HostPath("FONTS/OLD/OLD.FON"), 4);
  MakeFont(second.Path() / "OTHER.FON", 5);

  const std::vector<BiosKey> keys = KnownKeys();
  std::mt19937 random(20261222);
  std::uniform_int_distribution<std::size_t> pick(0, keys.size() - 1);
  for (int i = 0; i < 20000; ++i) w.display.AddKey(keys[pick(random)]);
  // A run that quits is started again on the keys left, alternately with a
  // font name and with none (the file dialog first).
  for (int runs = 1; !w.display.ScriptUsedUp(); ++runs) {
    try {
      app::RunProgram(w.pc, runs % 3 == 0 ? "" : "test");
    } catch (const platform::machine::ScriptEnded&) {
      // Every key was used while the program still waited for more.
    } catch (const platform::machine::FatalError& error) {
      ADD_FAILURE() << "fatal error: " << error.what();
      break;
    }
    ExpectWholeFonts(w.folder.Path());
    ExpectWholeFonts(second.Path());
  }
}

}  // namespace
