// The code-page tables against glibc's iconv, which knows the printable
// range 20h..FFh but not the VGA's symbols at 01h..1Fh and 7Fh.
#include <gtest/gtest.h>

#include <optional>
#include <set>
#include <string>

#include "codepages/CodePages.h"
#include "tests/support/Iconv.h"
#include "tests/support/Needs.h"

namespace codepages {
namespace {

// The Unicode character iconv gives for one byte of `codePage`.
char32_t IconvCharacter(int codePage, int byte) {
  std::string name = "CP" + std::to_string(codePage);
  std::optional<std::string> out =
      testing_support::Iconv(name.c_str(), "UTF-32LE", std::string(1, static_cast<char>(byte)));
  if (!out || out->size() != 4) return 0xFFFFFFFF;
  auto at = [&](int i) { return static_cast<char32_t>(static_cast<unsigned char>((*out)[i])); };
  return at(0) | at(1) << 8 | at(2) << 16 | at(3) << 24;
}

TEST(CodePagesTest, PrintableBytesMatchIconv) {
  ZNAKOPIS_PLATFORM_NEEDS(!testing_support::kInBrowser,
                          "the browser has no iconv with DOS code pages");
  for (const KnownCodePage& page : kKnownCodePages) {
    for (int byte = 0x20; byte < 0x100; ++byte) {
      if (byte == 0x7F) continue;
      EXPECT_EQ((*page.table)[byte], IconvCharacter(page.number, byte))
          << "code page " << page.number << " byte " << byte;
    }
  }
}

TEST(CodePagesTest, ControlBytesShowTheVgaSymbols) {
  // 00h blank, 01h the smiley, 0Dh the note, 1Bh the left arrow, 7Fh the house.
  for (const KnownCodePage& page : kKnownCodePages) {
    const CodePageTable& t = *page.table;
    EXPECT_EQ(t[0x00], U' ');
    EXPECT_EQ(t[0x01], U'\u263A');
    EXPECT_EQ(t[0x0D], U'\u266A');
    EXPECT_EQ(t[0x1B], U'\u2190');
    EXPECT_EQ(t[0x7F], U'\u2302');
  }
}

TEST(CodePagesTest, EveryByteHasADistinctCharacterThatLeadsBackToIt) {
  for (const KnownCodePage& page : kKnownCodePages) {
    std::set<char32_t> seen;
    for (int byte = 0; byte < 256; ++byte) {
      char32_t c = DistinctCharacter(*page.table, byte);
      EXPECT_TRUE(seen.insert(c).second) << "code page " << page.number << " byte " << byte;
      if (!IsControlByte(byte)) {
        EXPECT_EQ(FromUnicode(*page.table, c), byte);
      }
    }
  }
  // CP852 shows the section sign at 15h and F5h: the printable byte keeps it.
  EXPECT_EQ(DistinctCharacter(kCp852, 0x15), U'\u0015');
  EXPECT_EQ(DistinctCharacter(kCp852, 0xF5), U'\u00A7');
  EXPECT_EQ(DistinctCharacter(kCp852, 0x00), U'\0');
  EXPECT_EQ(DistinctCharacter(kCp437, 0x15), U'\u00A7');
}

TEST(CodePagesTest, FindsOnlyTheKnownCodePages) {
  EXPECT_EQ(FindCodePage(852), &kCp852);
  EXPECT_EQ(FindCodePage(866), &kCp866);
  EXPECT_EQ(FindCodePage(737), nullptr);
}

}  // namespace
}  // namespace codepages
