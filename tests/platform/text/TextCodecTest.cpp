// The CP852 codec against glibc's iconv, which knows CP852's printable bytes
// 20h..FFh; the VGA symbols of the control bytes and the handling of text
// CP852 cannot hold are the program's own, so they are checked case by case.
#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <string_view>

#include "platform/text/Text.h"
#include "platform/text/TextCodec.h"
#include "tests/support/Iconv.h"
#include "tests/support/Needs.h"

namespace platform::text {
namespace {

// Bytes 20h..FFh without 7Fh, which iconv takes for DEL.
std::string PrintableBytes() {
  std::string bytes;
  for (int byte = 0x20; byte < 0x100; ++byte) {
    if (byte != 0x7F) bytes += static_cast<char>(byte);
  }
  return bytes;
}

TEST(TextCodecTest, PrintableBytesBecomeTheUtf8IconvGives) {
  ZNAKOPIS_PLATFORM_NEEDS(!testing_support::kInBrowser,
                          "the browser has no iconv with DOS code pages");
  std::optional<std::string> theirs = testing_support::Iconv("CP852", "UTF-8", PrintableBytes());
  ASSERT_TRUE(theirs);
  EXPECT_EQ(Cp852ToUtf8(PrintableBytes()), *theirs);
}

TEST(TextCodecTest, IconvsUtf8OfThePrintableBytesComesBackAsThoseBytes) {
  ZNAKOPIS_PLATFORM_NEEDS(!testing_support::kInBrowser,
                          "the browser has no iconv with DOS code pages");
  std::optional<std::string> utf8 = testing_support::Iconv("CP852", "UTF-8", PrintableBytes());
  ASSERT_TRUE(utf8);
  EXPECT_EQ(Utf8ToCp852(*utf8), PrintableBytes());
}

TEST(TextCodecTest, EveryByteSurvivesTheWayThereAndBackButTheDuplicates) {
  // 00h shows a blank and 15h the section sign, both also printable bytes.
  for (int byte = 0; byte < 0x100; ++byte) {
    std::string one(1, static_cast<char>(byte));
    std::string back = Utf8ToCp852(Cp852ToUtf8(one));
    if (byte == 0x00) {
      EXPECT_EQ(back, " ");
    } else if (byte == 0x15) {
      EXPECT_EQ(back, "\xF5");
    } else {
      EXPECT_EQ(back, one) << "byte " << byte;
    }
  }
}

TEST(TextCodecTest, ControlBytesShowTheVgaSymbols) {
  struct Case {
    std::string_view cp852;
    std::string_view utf8;
  };
  using namespace std::string_view_literals;
  const auto cases = std::to_array<Case>({
      {"\x00"sv, " "},
      {"\x01", "\u263A"},
      {"\x0D", "\u266A"},
      {"\x1B", "\u2190"},
      {"\x7F", "\u2302"},
  });
  for (const Case& c : cases) {
    EXPECT_EQ(Cp852ToUtf8(std::string(c.cp852)), c.utf8) << c.utf8;
  }
}

TEST(TextCodecTest, HostTextCp852CannotHoldBecomesTheReplacement) {
  struct Case {
    std::string_view utf8;
    char replacement;
    std::string_view cp852;
  };
  using namespace std::string_view_literals;
  const auto cases = std::to_array<Case>({
      {"ko\u010Dka", '_',
       "ko\x9F"
       "ka"},                  // c caron is in CP852
      {"\u20AC5", '_', "_5"},  // the euro sign is not
      {"\u20AC", '\0', "\0"sv},
      {"\U0001F600!", '?', "?!"},
      {"\t\r\x1B\x7F", '_', "\t\r\x1B\x7F"},  // control characters pass as they are
      {"\u263A", '_', "\x01"},                // the VGA symbols lead to their bytes
      {"a\xC3", '_', "a_"},                   // broken UTF-8: one replacement a byte
      {"\xC3"
       "A",
       '_', "_A"},
      {"\xC0\x80", '_', "__"},
      {"\xED\xA0\x80.", '_', "___."},
      {"\x80\x80\xC3\xA9", '_', "__\x82"},
  });
  for (const Case& c : cases) {
    EXPECT_EQ(Utf8ToCp852(c.utf8, c.replacement), c.cp852) << c.utf8;
  }
}

TEST(TextCodecTest, CompileTimeTextsAreTheCodecsBytes) {
  EXPECT_EQ("Zaveď "_cp, Utf8ToCp852("Zaveď "));
  EXPECT_EQ("Výběr Disků>"_cp, Utf8ToCp852("Výběr Disků>"));
  EXPECT_EQ(""_cp, "");
}

}  // namespace
}  // namespace platform::text
