// The upper case of code page 852 against the C library's towupper in a
// UTF-8 locale, every byte taken to its character and back by glibc's iconv:
// a byte becomes the byte of its capital where code page 852 holds one.
#include <gtest/gtest.h>

#include <clocale>
#include <cstdint>
#include <cwctype>
#include <optional>
#include <string>

#include "platform/text/Cp852Case.h"
#include "tests/support/Iconv.h"
#include "tests/support/Needs.h"

namespace platform::text {
namespace {

// The capital's byte as towupper and iconv give it; the byte itself where the
// capital is the character or code page 852 lacks it.
std::uint8_t TheirUpperCase(std::uint8_t byte) {
  const std::optional<std::string> wide =
      testing_support::Iconv("CP852", "UTF-32LE", std::string(1, static_cast<char>(byte)));
  if (!wide || wide->size() != 4) return byte;
  const auto code = static_cast<char32_t>(
      static_cast<std::uint8_t>((*wide)[0]) | static_cast<std::uint8_t>((*wide)[1]) << 8 |
      static_cast<std::uint8_t>((*wide)[2]) << 16 | static_cast<std::uint8_t>((*wide)[3]) << 24);
  const auto capital = static_cast<char32_t>(std::towupper(static_cast<std::wint_t>(code)));
  std::string capitalBytes(4, '\0');
  for (int i = 0; i < 4; ++i) capitalBytes[i] = static_cast<char>((capital >> (8 * i)) & 0xFF);
  const std::optional<std::string> back = testing_support::Iconv("UTF-32LE", "CP852", capitalBytes);
  return back && back->size() == 1 ? static_cast<std::uint8_t>((*back)[0]) : byte;
}

TEST(Cp852CaseTest, EveryByteBecomesTheByteOfTheCapitalTowupperGives) {
  ZNAKOPIS_PLATFORM_NEEDS(!testing_support::kInBrowser,
                          "the browser has no towupper for letters beyond ASCII");
  const std::string previous = std::setlocale(LC_CTYPE, nullptr);
  ASSERT_NE(std::setlocale(LC_CTYPE, "C.UTF-8"), nullptr);
  ASSERT_EQ(TheirUpperCase(0x9F), 0xAC) << "the oracle takes c caron to C caron";
  for (int byte = 0; byte < 256; ++byte) {
    // The control bytes are the VGA's symbol glyphs on the screen, no letters.
    const bool symbol = byte < 0x20 || byte == 0x7F;
    const std::uint8_t expected = symbol ? static_cast<std::uint8_t>(byte) : TheirUpperCase(byte);
    EXPECT_EQ(kCp852UpperCase[byte], expected) << "byte " << byte;
  }
  std::setlocale(LC_CTYPE, previous.c_str());
}

TEST(Cp852CaseTest, TextsTakeTheCapitalOfEveryLetter) {
  // "žluťoučký kůň.fon" in CP852 becomes "ŽLUŤOUČKÝ KŮŇ.FON"; ß has no capital.
  EXPECT_EQ(UpperCp852(std::string("\xA7lu\x9Cou\x9Fk\xEC k\x85\xE5.fon\xE1")),
            "\xA6LU\x9BOU\xACK\xED K\xDE\xD5.FON\xE1");
  EXPECT_EQ(UpperCp852(std::string()), "");
}

}  // namespace
}  // namespace platform::text
