// The temporary folders every test world stands in: each test program makes
// hundreds of them, while ctest runs other copies of the same program that
// make theirs at the same moment.
#include <gtest/gtest.h>

#include <deque>
#include <filesystem>
#include <set>
#include <string>

#include "tests/support/TempFolder.h"

namespace {

using testing_support::TempFolder;

TEST(TempFolder, FoldersMadeInARowAreEachAnEmptyFolderOfTheirOwn) {
  // Kept until the end, so that every later folder has to find a new name
  // while the earlier ones still hold theirs.
  constexpr int kFolders = 200;
  std::deque<TempFolder> folders;
  std::set<std::filesystem::path> paths;
  for (int i = 0; i < kFolders; ++i) {
    const std::filesystem::path& path = folders.emplace_back().Path();
    ASSERT_TRUE(std::filesystem::is_directory(path)) << path;
    ASSERT_TRUE(std::filesystem::is_empty(path)) << path;
    ASSERT_TRUE(paths.insert(path).second) << path << " twice";
  }
}

TEST(TempFolder, AFolderMadeRightAfterAnotherWentHasANameOfItsOwn) {
  // Made and removed again and again, the program is in the same state at
  // every making, as copies of one test program that ctest starts together
  // are: a name that followed from that state and the clock would come back
  // within the millisecond, and those copies would all try the same name
  // in the same moment.
  constexpr int kFolders = 200;
  std::filesystem::path before;
  for (int i = 0; i < kFolders; ++i) {
    std::filesystem::path path = TempFolder().Path();
    ASSERT_NE(path, before) << "folder " << i << " has the name of the one before";
    before = path;
  }
}

TEST(TempFolder, TheNameKeepsThePatternAndTheFolderGoesWithItsContents) {
  std::filesystem::path kept;
  {
    TempFolder folder("zkXXXXXX");
    kept = folder.Path();
    EXPECT_EQ(kept.parent_path(), std::filesystem::temp_directory_path());
    std::string name = kept.filename().string();
    ASSERT_EQ(name.size(), 8U) << name;
    EXPECT_EQ(name.substr(0, 2), "zk");
    // Letters of one case and digits: a DOS name that differs from no other
    // folder's by case alone, so it needs no alias.
    for (char c : name.substr(2)) {
      EXPECT_TRUE((c >= 'a' && c <= 'z') || (c >= '0' && c <= '9')) << name;
    }
    testing_support::WriteHostFile(kept / "sub" / "file", "x");
  }
  EXPECT_FALSE(std::filesystem::exists(kept));
}

}  // namespace
