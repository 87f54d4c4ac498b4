// Typed text as BIOS keys: ASCII as it is, the upper half of CP852 by
// its byte, and nothing for what CP852 lacks, the VGA symbols or broken UTF-8.
#include <gtest/gtest.h>

#include <array>
#include <cstdint>
#include <string>
#include <vector>

#include "platform/display/KeyTranslation.h"

namespace platform::display {
namespace {

TEST(TypedTextTest, TextBecomesTheCharacterBytesOfItsKeys) {
  struct Case {
    const char* utf8;
    std::string characters;  // the character bytes of the keys, in order
  };
  const auto cases = std::to_array<Case>({
      {"a", "a"},
      {"ab1", "ab1"},
      {"\u010D", "\x9F"},    // c caron
      {"\u00A7", "\xF5"},    // the section sign, not the symbol at 15h
      {"x\u20ACy", "xy"},    // CP852 has no euro sign
      {"\u263A\u2302", ""},  // VGA symbols are glyphs, not typed keys
      {"\x7F", "\x7F"},      // ASCII passes as it is
      {"\xC3"
       "a",
       "a"},               // a broken lead drops itself only
      {"\xC0\x80z", "z"},  // an overlong form types nothing
      {"\xED\xA0\x80\u00E9", "\x82"},
  });
  for (const Case& c : cases) {
    std::string characters;
    for (keys::BiosKey key : TranslateText(c.utf8, 0x1E)) {
      characters += static_cast<char>(key.character);
    }
    EXPECT_EQ(characters, c.characters) << c.utf8;
  }
}

TEST(TypedTextTest, OnlyASingleCharacterTakesTheScanCodeOfItsKey) {
  std::vector<keys::BiosKey> one = TranslateText("\u00E9", 0x03);
  ASSERT_EQ(one.size(), 1u);
  EXPECT_EQ(one[0].scan, 0x03);
  for (keys::BiosKey key : TranslateText("ab", 0x1E)) EXPECT_EQ(key.scan, 0);
}

}  // namespace
}  // namespace platform::display
