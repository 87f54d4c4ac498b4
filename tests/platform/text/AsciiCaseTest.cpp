// The ASCII case changes against the C library's in the "C" locale, which
// changes a..z and A..Z alone: every byte, and whole texts.
#include <gtest/gtest.h>

#include <cctype>
#include <clocale>
#include <string>

#include "platform/text/AsciiCase.h"

namespace platform::text {
namespace {

TEST(AsciiCaseTest, EveryByteChangesAsTheCLocaleChangesIt) {
  ASSERT_NE(std::setlocale(LC_CTYPE, "C"), nullptr);
  for (int byte = 0; byte < 256; ++byte) {
    auto c = static_cast<char>(byte);
    EXPECT_EQ(static_cast<unsigned char>(UpperAscii(c)), std::toupper(byte)) << byte;
    EXPECT_EQ(static_cast<unsigned char>(LowerAscii(c)), std::tolower(byte)) << byte;
  }
}

TEST(AsciiCaseTest, TextsChangeTheirAsciiLettersOnly) {
  // CP852 c caron (9Fh) and C caron (ACh) stay as they are.
  EXPECT_EQ(UpperAscii(std::string("font\x9F.fon")), "FONT\x9F.FON");
  EXPECT_EQ(LowerAscii(std::string("FONT\xAC.FON")), "font\xAC.fon");
  EXPECT_EQ(UpperAscii(std::string()), "");
}

}  // namespace
}  // namespace platform::text
