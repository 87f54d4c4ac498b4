// The code-page tables against glibc's iconv, which knows the printable
// range 20h..FFh but not the VGA's symbols at 01h..1Fh and 7Fh.
#include <gtest/gtest.h>
#include <iconv.h>

#include <cstdint>
#include <set>

#include "codepages/CodePages.h"

namespace codepages {
namespace {

// The Unicode character iconv gives for one byte of `codePage`.
char32_t IconvCharacter(int codePage, int byte) {
  std::string name = "CP" + std::to_string(codePage);
  iconv_t cd = iconv_open("UTF-32LE", name.c_str());
  if (reinterpret_cast<std::intptr_t>(cd) == -1) ADD_FAILURE() << "iconv lacks " << name;
  char in = static_cast<char>(byte);
  unsigned char out[4] = {};
  char* inPtr = &in;
  char* outPtr = reinterpret_cast<char*>(out);
  std::size_t inLeft = 1, outLeft = 4;
  std::size_t done = iconv(cd, &inPtr, &inLeft, &outPtr, &outLeft);
  iconv_close(cd);
  if (done == static_cast<std::size_t>(-1)) return 0xFFFFFFFF;
  return out[0] | out[1] << 8 | out[2] << 16 | static_cast<char32_t>(out[3]) << 24;
}

TEST(CodePagesTest, PrintableBytesMatchIconv) {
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
