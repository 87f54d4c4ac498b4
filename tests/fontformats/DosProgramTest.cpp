// The DOS font program as a file format: what the writer makes reads back
// with its font, form and code page; its messages' name; and only our own
// program of this version is read, changed in no byte but its fields.
#include <gtest/gtest.h>

#include <cstring>
#include <random>

#include "fontformats/DosProgram.h"
#include "fontformats/FormatError.h"
#include "tests/fontformats/FontSamples.h"

namespace fontformats {
namespace {

// The sample that other tests damage. Several offsets below count on the default name having three
// letters, so a longer default would move what they hit.
std::string Written(bool resident = false, std::string_view name = "MUJ") {
  return WriteDosProgram(fontformats_testing::PatternFont(16),
                         {.resident = resident, .name = name});
}

// Where the header's fields lie: the version follows the signature, then
// the flags, the code page, the font's offset, the name's length and the name.
std::size_t SignatureAt(const std::string& program) {
  // Counted from here, the version is at 8, the flags at 9, the code page at 10, the font's offset
  // at 12, the name's length at 14 and the name at 15. The name's field is 8 bytes long, so code
  // begins at 23. Callers add to the result unchecked, so the program must hold the signature.
  return program.find("ZNAKOPIS");
}

// Also checks that writing loses nothing more the second time: a font read back and written again
// gives the same bytes as the first font did.
TEST(DosProgramTest, WhatIsWrittenReadsBackWithItsFormAndCodePage) {
  struct Case {
    bool resident;
    // The code page the font is given, and the one expected after reading; they differ where the
    // writer records the page as unknown.
    std::optional<int> codePage, readBack;
    int glyphs;
  };
  const Case cases[] = {
      {false, 852, 852, 256},
      {true, 437, 437, 256},
      {false, std::nullopt, std::nullopt, 256},
      {true, 1250, std::nullopt, 256},  // no table: recorded as unknown
      {false, 866, 866, 512},           // the first 256 glyphs
  };
  for (const Case& c : cases) {
    Font font = fontformats_testing::PatternFont(16, c.glyphs);
    font.codePage = c.codePage;
    const std::string program = WriteDosProgram(font, {.resident = c.resident, .name = "MUJ"});
    ASSERT_TRUE(LooksLikeDosProgram(program));
    const DosProgram back = ReadDosProgram(program);
    EXPECT_EQ(back.resident, c.resident);
    EXPECT_EQ(back.font.height, 16);
    // 4096 bytes are 256 glyphs of 16 rows: the whole of a 256-glyph font, and the first half of
    // the 512-glyph one.
    EXPECT_EQ(back.font.bitmaps, font.bitmaps.substr(0, 4096));
    EXPECT_EQ(back.font.codePage, c.readBack);
    EXPECT_FALSE(back.font.HasUnicodeTable());
    // For 1250 this shows that an unknown page and one without a table are written alike; for 512
    // glyphs, that the dropped half leaves no trace.
    EXPECT_EQ(WriteDosProgram(back.font, {.resident = c.resident, .name = "MUJ"}),
              WriteDosProgram(font, {.resident = c.resident, .name = "MUJ"}))
        << "written again, the same bytes";
  }
}

// The name a program's messages begin with: upper case, printable ASCII,
// at most 8 characters, "FONT" when none is left.
TEST(DosProgramTest, TheMessagesNameIsTheFileNameAsDosShowsIt) {
  // The third text must appear nowhere in the program: LONGFONTN, one letter past the limit,
  // proves the cut at eight. The two UTF-8 bytes of one letter become two underscores. Their
  // literal is split because the e that follows would otherwise be read as part of the hex escape.
  const struct {
    const char* given;
    const char* shown;
    const char* notShown;
  } cases[] = {
      {"muj", "MUJ", "muj"},
      {"longfontname", "LONGFONT", "LONGFONTN"},
      {"my font", "MY_FONT", "MY FONT"},
      {"\xC4\x8D"
       "esky",
       "__ESKY", "\xC4\x8D"},
      {"", "FONT", nullptr},
  };
  for (const auto& c : cases) {
    const std::string program = Written(false, c.given);
    const std::size_t name = SignatureAt(program) + 15;
    EXPECT_EQ(program.substr(name, std::string_view(c.shown).size()), c.shown) << c.given;
    if (c.notShown) {
      EXPECT_EQ(program.find(c.notShown), std::string::npos) << c.given;
    }
    // The comparison above covers only as many bytes as are expected, so a longer name would pass
    // it; the length byte, 3 for MUJ and 8 for LONGFONT, rules that out.
    EXPECT_EQ(program[SignatureAt(program) + 14], static_cast<char>(std::strlen(c.shown)));
  }
}

TEST(DosProgramTest, OnlyOurOwnProgramOfThisVersionIsRead) {
  const std::string ours = Written();
  const std::size_t signature = SignatureAt(ours);
  // Each call starts from a fresh copy of the written program, so every case differs from it in
  // one byte only.
  auto with = [&](std::size_t at, int value) {
    std::string changed = ours;
    changed[at] = static_cast<char>(value);
    return changed;
  };
  // A fixed seed gives the same noise on every run, so a failure can be repeated.
  std::mt19937 random(28);
  std::string noise(ours.size(), '\0');
  for (char& c : noise) c = static_cast<char>(random());
  // Without the signature a file counts as not written here; with it and the right version, any
  // other difference counts as changed or cut.
  const std::string notOurs = "did not write", changed = "changed or cut";
  // Flipping a bit with ^ makes sure the byte really differs, whatever it was. The cut at
  // signature + 9 keeps the signature and version, so the reason is a cut and not a foreign file.
  // Signature + 16 is the second letter of MUJ, and + 15 + 7 the last byte of the name's field,
  // which three letters leave unused. A name length of 9 is one more than the field holds.
  const struct {
    const char* what;
    std::string bytes;
    std::string reason;
  } cases[] = {
      {"nothing", "", notOurs},
      {"random bytes", noise, notOurs},
      {"another program", "\xB4\x09\xBA\x09\x01\xCD\x21\xCD\x20Hello$", notOurs},
      {"another signature", with(signature, 'z'), notOurs},
      {"another version", with(signature + 8, 2),
       "a DOS font program of version 2; this converter reads version 1"},
      {"its jump", with(1, ours[1] + 1), changed},
      {"its first code byte", with(signature + 23, ours[signature + 23] ^ 1), changed},
      {"its last byte", with(ours.size() - 1, ours.back() ^ 0x20), changed},
      {"cut by a byte", ours.substr(0, ours.size() - 1), changed},
      {"a byte more", ours + '\0', changed},
      {"cut in its header", ours.substr(0, signature + 9), changed},
      {"an unknown flag", with(signature + 9, 2), changed},
      {"a code page without a table", with(signature + 10, 0xE2) /* 0x04E2: 1250 */, changed},
      {"a name too long", with(signature + 14, 9), changed},
      {"a control character in the name", with(signature + 16, 7), changed},
      {"a byte after the name", with(signature + 15 + 7, 'X'), changed},
      {"the font's offset", with(signature + 12, ours[signature + 12] + 1), changed},
  };
  for (const auto& c : cases) {
    try {
      ReadDosProgram(c.bytes);
      ADD_FAILURE() << c.what << " was read";
    } catch (const FormatError& e) {
      EXPECT_NE(std::string(e.what()).find(c.reason), std::string::npos)
          << c.what << ": " << e.what();
    }
  }
}

// Each font is wrong in one way: the first has enough glyphs but 8 rows, the second 16 rows but
// only 100 glyphs. More than 256 glyphs are no error, as the 512-glyph case above shows.
TEST(DosProgramTest, TheProgramLoads256GlyphsOf16Rows) {
  const struct {
    Font font;
    const char* reason;
  } cases[] = {
      {fontformats_testing::PatternFont(8), "16 rows high; these are 8"},
      {fontformats_testing::PatternFont(16, 100), "needs 256 glyphs"},
  };
  for (const auto& c : cases) {
    try {
      WriteDosProgram(c.font, {});
      ADD_FAILURE() << c.reason;
    } catch (const FormatError& e) {
      EXPECT_NE(std::string(e.what()).find(c.reason), std::string::npos) << e.what();
    }
  }
}

}  // namespace
}  // namespace fontformats
