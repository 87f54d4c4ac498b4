// The start-up font: from a raw ROM font file, or built from console fonts in
// PSF 1 or 2, compressed or not, through their Unicode tables into CP852 order.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>
#include <zlib.h>

#include <atomic>
#include <map>
#include <thread>

#include "codepages/Utf8.h"
#include "platform/display/ConsoleFontFile.h"
#include "platform/display/RomFontFile.h"
#include "platform/display/StartupFont.h"
#include "platform/machine/Errors.h"
#include "tests/support/Needs.h"
#include "tests/support/TestWorld.h"
#include "tests/support/WaitFor.h"

namespace platform::display {
namespace {

using testing_support::TempFolder;
using testing_support::WriteHostFile;

std::string Glyph(std::uint8_t seed) {
  std::string rows(16, '\0');
  for (int row = 0; row < 16; ++row) rows[row] = static_cast<char>(seed * 13 + row * 29 + 1);
  return rows;
}

// A console font: glyph i shows the characters listed for it, and every glyph
// also carries a combining sequence that must not count as a character.
struct TestFont {
  std::map<int, std::vector<char32_t>> characters;  // glyph -> characters
  int glyphCount = 256;
};

std::string Le32(std::uint32_t v) {
  return {static_cast<char>(v), static_cast<char>(v >> 8), static_cast<char>(v >> 16),
          static_cast<char>(v >> 24)};
}
std::string Le16(std::uint16_t v) {
  return {static_cast<char>(v), static_cast<char>(v >> 8)};
}

std::string Psf1(const TestFont& font) {
  std::string out = {0x36, 0x04, static_cast<char>(font.glyphCount == 512 ? 0x03 : 0x02), 16};
  for (int i = 0; i < font.glyphCount; ++i) out += Glyph(static_cast<std::uint8_t>(i));
  for (int i = 0; i < font.glyphCount; ++i) {
    auto it = font.characters.find(i);
    if (it != font.characters.end()) {
      for (char32_t c : it->second) out += Le16(static_cast<std::uint16_t>(c));
    }
    out += Le16(0xFFFE) + Le16('x') + Le16(0x0301);  // a sequence: x with an acute
    out += Le16(0xFFFF);
  }
  return out;
}

std::string Psf2(const TestFont& font) {
  std::string out = "\x72\xB5\x4A\x86";
  out += Le32(0) + Le32(32) + Le32(1) + Le32(font.glyphCount) + Le32(16) + Le32(16) + Le32(8);
  for (int i = 0; i < font.glyphCount; ++i) out += Glyph(static_cast<std::uint8_t>(i));
  for (int i = 0; i < font.glyphCount; ++i) {
    auto it = font.characters.find(i);
    if (it != font.characters.end()) {
      for (char32_t c : it->second) codepages::AppendUtf8(out, c);
    }
    out += '\xFE';
    codepages::AppendUtf8(out, 'x');
    codepages::AppendUtf8(out, 0x0301);
    out += '\xFF';
  }
  return out;
}

void WriteGzip(const std::filesystem::path& path, const std::string& bytes) {
  gzFile file = gzopen(path.c_str(), "wb");
  ASSERT_NE(file, nullptr);
  ASSERT_EQ(gzwrite(file, bytes.data(), static_cast<unsigned>(bytes.size())),
            static_cast<int>(bytes.size()));
  gzclose(file);
}

void WriteFont(const std::filesystem::path& folder, const std::string& name, bool psf2, bool gzip,
               const TestFont& font) {
  std::string bytes = psf2 ? Psf2(font) : Psf1(font);
  if (gzip) {
    WriteGzip(folder / (name + ".psf.gz"), bytes);
  } else {
    WriteHostFile(folder / (name + ".psf"), bytes);
  }
}

std::string GlyphOf(const std::string& font, int code) {
  return font.substr(code * 16, 16);
}

// The main font lists A at glyph 65, č (CP852 9Fh) at glyph 200 and, at glyph
// 120, the x that its sequences also start with; its single-line corner
// stands in for the double one, and its blank for the no-break space. It lacks
// the smiley (01h), which the fallback font has at glyph 1, besides its own A
// at glyph 66 and a double corner drawn as such at glyph 201.
TEST(StartupFont, BuiltThroughTheUnicodeTablesOfEveryFormat) {
  struct Case {
    bool psf2, gzip;
  };
  for (Case c : {Case{false, false}, Case{false, true}, Case{true, false}, Case{true, true}}) {
    SCOPED_TRACE(testing::Message() << "PSF" << (c.psf2 ? 2 : 1) << (c.gzip ? " gzip" : " plain"));
    TempFolder folder;
    TestFont main{.characters = {{65, {U'A'}},
                                 {200, {U'Ą', U'č'}},
                                 {120, {U'x'}},
                                 {218, {U'┌', U'╔'}},
                                 {255, {U' ', U'\u00A0'}}},
                  .glyphCount = 512};
    TestFont fallback{.characters = {{1, {U'☺'}}, {66, {U'A'}}, {201, {U'╔'}}}};
    WriteFont(folder.Path(), "Lat2-VGA16", c.psf2, c.gzip, main);
    WriteFont(folder.Path(), "default8x16", !c.psf2, !c.gzip, fallback);

    std::string font = BuildStartupFont({.romFontPath = "", .fontFolders = {folder.Path()}});
    ASSERT_EQ(font.size(), 4096u);
    EXPECT_EQ(GlyphOf(font, 'A'), Glyph(65));
    EXPECT_EQ(GlyphOf(font, 0x9F), Glyph(200));  // č
    EXPECT_EQ(GlyphOf(font, 0xA4), Glyph(200));  // Ą, a second character of the same glyph
    EXPECT_EQ(GlyphOf(font, 'x'), Glyph(120));
    EXPECT_EQ(GlyphOf(font, 0x01), Glyph(1));    // from the fallback
    EXPECT_EQ(GlyphOf(font, 0xDA), Glyph(218));  // ┌
    EXPECT_EQ(GlyphOf(font, 0xC9), Glyph(201));  // ╔ drawn, not the main font's stand-in
    EXPECT_EQ(GlyphOf(font, ' '), Glyph(255));
    EXPECT_EQ(GlyphOf(font, 0xFF), Glyph(255));            // no-break space: only a stand-in exists
    EXPECT_EQ(GlyphOf(font, 'B'), std::string(16, '\0'));  // in neither font
    EXPECT_EQ(GlyphOf(font, 0x00), std::string(16, '\0'));
  }
}

TEST(StartupFont, FallbackAloneIsEnough) {
  TempFolder folder;
  WriteFont(folder.Path(), "default8x16", true, true, {.characters = {{66, {U'A'}}}});
  std::string font = BuildStartupFont({.romFontPath = "", .fontFolders = {folder.Path()}});
  EXPECT_EQ(GlyphOf(font, 'A'), Glyph(66));
}

TEST(StartupFont, RomFontFileIsTakenAsItIs) {
  TempFolder folder;
  std::string rom(4096, '\0');
  for (int i = 0; i < 4096; ++i) rom[i] = static_cast<char>(i * 7);
  WriteHostFile(folder.Path() / "vga.fon", rom);
  WriteFont(folder.Path(), "Lat2-VGA16", true, false, {.characters = {{65, {U'A'}}}});
  EXPECT_EQ(BuildStartupFont({.romFontPath = (folder.Path() / "vga.fon").string(),
                              .fontFolders = {folder.Path()}}),
            rom);
}

// Each failure names what the user can do about it.
TEST(StartupFont, FailuresSayWhatToInstallOrSet) {
  TempFolder folder;
  WriteHostFile(folder.Path() / "short.fon", std::string(4000, 'x'));
  struct Case {
    StartupFontSources sources;
    std::vector<std::string> named;
  };
  const Case cases[] = {
      {{.romFontPath = "", .fontFolders = {folder.Path()}},
       {"console-setup-linux", "ZNAKOPIS_ROMFONT"}},
      {{.romFontPath = (folder.Path() / "short.fon").string(), .fontFolders = {}},
       {"ZNAKOPIS_ROMFONT", "4000"}},
      {{.romFontPath = (folder.Path() / "none.fon").string(), .fontFolders = {}},
       {"ZNAKOPIS_ROMFONT", "none.fon"}},
  };
  for (const Case& c : cases) {
    try {
      BuildStartupFont(c.sources);
      ADD_FAILURE() << "no failure";
    } catch (const machine::FatalError& e) {
      for (const std::string& word : c.named)
        EXPECT_NE(std::string(e.what()).find(word), std::string::npos) << e.what();
    }
  }
}

// Whatever the variable names, at most one byte past a font is read, and the
// one line names the variable, the file and what is wrong with it.
TEST(RomFont, AnyWrongFileIsOneLineNamingTheVariableAndTheFile) {
  TempFolder folder;
  const std::filesystem::path sparse = folder.Path() / "sparse.fon";
  WriteHostFile(sparse, "");
  std::filesystem::resize_file(sparse, 3'000'000'000);
  WriteHostFile(folder.Path() / "long.fon", std::string(4097, 'x'));
  struct Case {
    std::string path;
    std::string says;
  };
  const Case cases[] = {
      {"/dev/zero", "holds more than 4096 bytes, not a raw font of 4096 bytes"},
      {"/dev/null", "holds 0 bytes, not a raw font of 4096 bytes"},
      {sparse.string(), "holds 3000000000 bytes, not a raw font of 4096 bytes"},
      {(folder.Path() / "long.fon").string(), "holds 4097 bytes, not a raw font of 4096 bytes"},
      {folder.Path().string(), "is a directory, not a raw font of 4096 bytes"},
      {(folder.Path() / "none.fon").string(), "cannot be opened: No such file or directory"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.path);
    try {
      BuildStartupFont({.romFontPath = c.path, .fontFolders = {}});
      ADD_FAILURE() << "taken as a font";
    } catch (const machine::FatalError& e) {
      EXPECT_EQ(std::string(e.what()), "ZNAKOPIS_ROMFONT: " + c.path + " " + c.says);
    }
  }
}

// A FIFO whose writer comes after the reader opened it, and writes the font
// in pieces.
TEST(RomFont, AFontThatAFifoDeliversIsTaken) {
  TempFolder folder;
  const std::filesystem::path fifo = folder.Path() / "rom.fifo";
  ASSERT_EQ(mkfifo(fifo.c_str(), 0600), 0);
  std::string rom(4096, '\0');
  for (int i = 0; i < 4096; ++i) rom[i] = static_cast<char>(i * 11 + 3);
  std::thread writer([&] {
    int fd = open(fifo.c_str(), O_WRONLY);  // waits for the reader
    for (std::size_t at = 0; fd >= 0 && at < rom.size(); at += 1000) {
      std::string piece = rom.substr(at, 1000);
      if (write(fd, piece.data(), piece.size()) != static_cast<ssize_t>(piece.size())) break;
    }
    if (fd >= 0) close(fd);
  });
  std::string font;
  EXPECT_NO_THROW(font = ReadRomFont(fifo.string()));
  writer.join();
  EXPECT_TRUE(font == rom);
}

// A FIFO that nobody writes to, or whose writer says nothing, ends the wait
// after the silence; and the caller can end it sooner.
TEST(RomFont, AFifoThatNeverDeliversEndsTheWait) {
  TempFolder folder;
  const std::filesystem::path fifo = folder.Path() / "rom.fifo";
  ASSERT_EQ(mkfifo(fifo.c_str(), 0600), 0);
  for (bool writerThere : {false, true}) {
    SCOPED_TRACE(writerThere ? "a silent writer" : "no writer");
    std::atomic<bool> done = false;
    std::thread writer([&] {
      if (!writerThere) return;
      int fd = open(fifo.c_str(), O_WRONLY);
      ASSERT_EQ(write(fd, "abc", 3), 3);
      testing_support::WaitFor([&] { return done.load(); });
      close(fd);
    });
    try {
      ReadRomFont(fifo.string());
      ADD_FAILURE() << "taken as a font";
    } catch (const machine::FatalError& e) {
      EXPECT_EQ(std::string(e.what()), "ZNAKOPIS_ROMFONT: " + fifo.string() + " sent " +
                                           (writerThere ? "3" : "0") +
                                           " bytes and then nothing for 5 seconds, not a raw font "
                                           "of 4096 bytes");
    }
    done = true;
    writer.join();
  }
  struct Ended {};
  int looks = 0;
  EXPECT_THROW(ReadRomFont(fifo.string(),
                           [&] {
                             if (++looks == 2) throw Ended{};
                           }),
               Ended);
}

TEST(ConsoleFontFile, BrokenFilesAreFatalErrorsNamingTheFile) {
  TempFolder folder;
  std::string whole = Psf2({.characters = {{65, {U'A'}}}});
  struct Case {
    const char* name;
    std::string bytes;
    bool gzip;
  };
  const Case cases[] = {
      {"empty.psf", "", false},
      {"text.psf", "not a font at all", false},
      {"cut.psf", whole.substr(0, 100), false},
      {"psf1cut.psf", Psf1({}).substr(0, 300), false},
      {"cut.psf.gz", "", true},
  };
  for (const Case& c : cases) {
    std::filesystem::path path = folder.Path() / c.name;
    if (c.gzip) {
      // A gzip stream cut in its middle.
      std::filesystem::path full = folder.Path() / "full.gz";
      WriteGzip(full, whole);
      std::string bytes = testing_support::ReadHostFile(full);
      WriteHostFile(path, bytes.substr(0, bytes.size() / 2));
    } else {
      WriteHostFile(path, c.bytes);
    }
    try {
      ReadConsoleFontFile(path.string());
      ADD_FAILURE() << c.name << " read";
    } catch (const machine::FatalError& e) {
      EXPECT_NE(std::string(e.what()).find(c.name), std::string::npos) << e.what();
    }
  }
}

// With the system's console fonts, every CP852 code but the blanks gets a
// glyph, and the letters are console-setup's own.
TEST(StartupFont, SystemFontsCoverTheWholeCodePage) {
  std::filesystem::path system = "/usr/share/consolefonts";
  ZNAKOPIS_NEEDS(std::filesystem::exists(system / "Lat2-VGA16.psf.gz") &&
                     std::filesystem::exists(system / "default8x16.psf.gz"),
                 "console-setup-linux or console-data is not installed");
  std::string font = BuildStartupFont({.romFontPath = "", .fontFolders = {system}});
  ConsoleFontGlyphs lat2(ReadConsoleFontFile((system / "Lat2-VGA16.psf.gz").string()));
  EXPECT_EQ(GlyphOf(font, 0x9F), std::string(*lat2.GlyphFor(U'č')));
  EXPECT_EQ(GlyphOf(font, 0xC4), std::string(*lat2.GlyphFor(U'─')));
  EXPECT_NE(GlyphOf(font, 0xC9), GlyphOf(font, 0xDA));  // ╔ is no ┌
  EXPECT_NE(GlyphOf(font, 0xCD), GlyphOf(font, 0xC4));  // ═ is no ─
  std::vector<int> blank;
  for (int code = 0; code < 256; ++code) {
    if (GlyphOf(font, code) == std::string(16, '\0')) blank.push_back(code);
  }
  EXPECT_EQ(blank, (std::vector<int>{0x00, 0x20, 0xFF}));
}

}  // namespace
}  // namespace platform::display
