// UTF-8 against glibc's iconv: every Unicode scalar value encoded and decoded
// as iconv does, and every kind of broken sequence refused as iconv refuses it.
#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "codepages/Utf8.h"
#include "tests/support/Iconv.h"

namespace codepages {
namespace {

// Every scalar value: the code points up to U+10FFFF without the surrogates.
std::vector<char32_t> AllScalarValues() {
  // Gives 1,112,064 values in rising order: 0x110000 code points less the 0x800 surrogates.
  std::vector<char32_t> all;
  for (char32_t c = 0; c <= kLastCodePoint; ++c) {
    if (c < 0xD800 || c > 0xDFFF) all.push_back(c);
  }
  return all;
}

// Four bytes for each character, lowest first and without a byte order mark: U+20AC becomes AC 20
// 00 00. This is the input form iconv is asked to read.
std::string AsUtf32Le(const std::vector<char32_t>& characters) {
  std::string bytes;
  for (char32_t c : characters) {
    for (int shift = 0; shift < 32; shift += 8) bytes += static_cast<char>((c >> shift) & 0xFF);
  }
  return bytes;
}

TEST(Utf8Test, EveryScalarValueEncodesAsIconvEncodesIt) {
  std::vector<char32_t> all = AllScalarValues();
  std::string ours;
  // The encodings are appended to one string, so a wrong length anywhere shifts all that follows
  // and shows in the comparison.
  for (char32_t c : all) AppendUtf8(ours, c);
  std::optional<std::string> theirs = testing_support::Iconv("UTF-32LE", "UTF-8", AsUtf32Le(all));
  ASSERT_TRUE(theirs);
  // Compared inside EXPECT_TRUE because EXPECT_EQ would print both strings, over four million
  // bytes each, on a mismatch.
  EXPECT_TRUE(ours == *theirs) << "the encodings differ";
}

TEST(Utf8Test, IconvsUtf8DecodesToEveryScalarValueInTurn) {
  std::vector<char32_t> all = AllScalarValues();
  std::optional<std::string> utf8 = testing_support::Iconv("UTF-32LE", "UTF-8", AsUtf32Le(all));
  ASSERT_TRUE(utf8);
  std::size_t at = 0;
  for (char32_t expected : all) {
    // Each call moves `at` past the character it took, so the next one starts right behind it.
    std::optional<char32_t> c = DecodeUtf8(*utf8, at);
    // Stops at the first mismatch: from there on the position could be out of step and every later
    // comparison would fail too.
    ASSERT_EQ(c, expected) << CodePointName(expected);
  }
  // Nothing may be left over after the last character.
  EXPECT_EQ(at, utf8->size());
}

TEST(Utf8Test, BrokenSequencesAreRefusedAsIconvRefusesThem) {
  struct Case {
    // The length is taken up to the first zero byte of the literal, so an input containing one
    // would be cut short. Even the overlong NUL has none: its bytes are C0 80.
    std::string_view bytes;
    const char* what;
  };
  const auto cases = std::to_array<Case>({
      {"\x80", "a continuation byte without its lead"},
      {"\xBF\x41", "a continuation byte before ASCII"},
      {"\xC0\x80", "an overlong NUL"},
      {"\xC1\xBF", "an overlong two-byte form"},
      {"\xE0\x80\x80", "an overlong three-byte form"},
      {"\xF0\x80\x80\x80", "an overlong four-byte form"},
      {"\xED\xA0\x80", "a high surrogate"},
      {"\xED\xBF\xBF", "a low surrogate"},
      {"\xF4\x90\x80\x80", "above U+10FFFF"},
      {"\xF5\x80\x80\x80", "a lead byte past U+10FFFF"},
      {"\xF8\x88\x80\x80\x80", "a five-byte form"},
      {"\xFF", "byte FFh"},
      {"\xC3", "a lead at the end"},
      {"\xE2\x82", "a three-byte form cut short"},
      {"\xF0\x9F\x98", "a four-byte form cut short"},
      {"\xC3\x41", "a lead before ASCII"},
      {"\xE2\x41\x82", "ASCII inside a sequence"},
  });
  for (const Case& c : cases) {
    // Checks the case itself first: an input that iconv accepts would not belong in this table.
    EXPECT_FALSE(testing_support::Iconv("UTF-8", "UTF-32LE", c.bytes)) << "iconv takes " << c.what;
    std::size_t at = 0;
    EXPECT_EQ(DecodeUtf8(c.bytes, at), std::nullopt) << c.what;
    // A refusal must leave the position where it was, so the caller can still tell where the
    // broken sequence starts.
    EXPECT_EQ(at, 0u) << c.what;
  }
}

// Whether DecodeUtf8 takes the whole of `bytes` as one character.
bool DecodesAsOneCharacter(std::string_view bytes) {
  // Both conditions count: in C3 A9 80 the first two bytes decode, but the position stops at 2 of
  // 3. The result is tested for having a value, so a decoded NUL counts as a character.
  std::size_t at = 0;
  return DecodeUtf8(bytes, at) && at == bytes.size();
}

// Every two-byte string, and every second byte after each lead of a longer
// form (where the overlong, surrogate and out-of-range edges lie), is one
// character exactly when iconv takes it as one.
TEST(Utf8Test, TheEdgesOfEachFormAreIconvs) {
  std::vector<std::string> inputs;
  for (int first = 0; first < 256; ++first) {
    for (int second = 0; second < 256; ++second) {
      std::string two{static_cast<char>(first), static_cast<char>(second)};
      // A lead goes in with each length up to its own full form: E0h gives strings of two and
      // three bytes, F0h of two, three and four. The shorter ones are sequences cut off at the
      // end.
      if (first >= 0xC0) inputs.push_back(two);
      if (first >= 0xE0) inputs.push_back(two + "\x80");
      if (first >= 0xF0) inputs.push_back(two + "\x80\x80");
    }
  }
  for (const std::string& bytes : inputs) {
    std::optional<std::string> utf32 = testing_support::Iconv("UTF-8", "UTF-32LE", bytes);
    // Four bytes of UTF-32 are exactly one character.
    bool iconvTakesOne = utf32 && utf32->size() == 4;
    ASSERT_EQ(DecodesAsOneCharacter(bytes), iconvTakesOne)
        << std::hex << static_cast<int>(static_cast<unsigned char>(bytes[0])) << " "
        << static_cast<int>(static_cast<unsigned char>(bytes[1])) << " of " << bytes.size();
  }
}

TEST(Utf8Test, DecodingStopsAtTheEndAndStartsWhereItIsTold) {
  std::string_view text = "a\xC3\xA9";
  // Starts behind the "a"; the two bytes of the next character take the position from 1 to 3,
  // which is the end.
  std::size_t at = 1;
  EXPECT_EQ(DecodeUtf8(text, at), U'\u00E9');
  EXPECT_EQ(at, 3u);
  // At the end there is no character to give, and the position stays.
  EXPECT_EQ(DecodeUtf8(text, at), std::nullopt);
  EXPECT_EQ(at, 3u);
}

TEST(Utf8Test, CodePointNamesHaveFourDigitsAtLeast) {
  // E9 is filled up with zeros to four digits; longer values below keep their five or six.
  EXPECT_EQ(CodePointName(U'\u00E9'), "U+00E9");
  EXPECT_EQ(CodePointName(U'\u2302'), "U+2302");
  EXPECT_EQ(CodePointName(U'\U0001F600'), "U+1F600");
  EXPECT_EQ(CodePointName(kLastCodePoint), "U+10FFFF");
}

}  // namespace
}  // namespace codepages
