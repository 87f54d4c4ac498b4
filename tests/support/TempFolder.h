// A temporary host folder for one test, and whole-file reads and writes in
// it; nothing of the emulated PC, so that tests of the standalone libraries
// and tools can use it too.
#pragma once

#include <sys/stat.h>

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <random>
#include <string>
#include <string_view>

namespace testing_support {

// A temporary folder, removed with everything in it at the end of the test.
class TempFolder {
 public:
  // name ends in six X, which become letters drawn from the system's
  // entropy. Not mkdtemp: the web build's C library derives them from the
  // millisecond and the program's own addresses, the same in every copy of
  // a test program that ctest starts together, and its hundred tries of a
  // taken name can all fall within one millisecond. Lower case and digits:
  // no two folders' names differ by case alone, so each has a DOS name of
  // its own.
  explicit TempFolder(const char* name = "znakopis-XXXXXX") {
    constexpr std::string_view kLetters = "abcdefghijklmnopqrstuvwxyz0123456789";
    constexpr std::string_view kPlaceholder = "XXXXXX";
    constexpr int kTries = 100;
    std::string path = (std::filesystem::temp_directory_path() / name).string();
    if (!std::string_view(path).ends_with(kPlaceholder)) std::abort();
    std::random_device entropy;
    std::uniform_int_distribution<std::size_t> letter(0, kLetters.size() - 1);
    for (int attempt = 0; attempt < kTries; ++attempt) {
      for (std::size_t at = path.size() - kPlaceholder.size(); at < path.size(); ++at) {
        path[at] = kLetters[letter(entropy)];
      }
      if (mkdir(path.c_str(), 0700) == 0) {
        path_ = path;
        return;
      }
      if (errno != EEXIST) break;
    }
    std::perror(path.c_str());
    std::abort();
  }
  ~TempFolder() {
    std::error_code ignored;
    std::filesystem::permissions(path_, std::filesystem::perms::owner_all,
                                 std::filesystem::perm_options::add, ignored);
    std::filesystem::remove_all(path_, ignored);
  }
  TempFolder(const TempFolder&) = delete;
  TempFolder& operator=(const TempFolder&) = delete;
  const std::filesystem::path& Path() const { return path_; }

 private:
  std::filesystem::path path_;
};

inline void WriteHostFile(const std::filesystem::path& path, const std::string& bytes) {
  std::filesystem::create_directories(path.parent_path());
  std::ofstream out(path, std::ios::binary | std::ios::trunc);
  out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
}

inline std::string ReadHostFile(const std::filesystem::path& path) {
  std::ifstream in(path, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

}  // namespace testing_support
