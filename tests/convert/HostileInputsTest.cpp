// The real converter on inputs made to hurt: small compressed files whose
// Unicode table would fill memory, run under a memory limit that a bounded
// reader never reaches; names and fields made to drive the terminal.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>

#include "fontformats/Bdf.h"
#include "fontformats/FontFormats.h"
#include "fontformats/Gzip.h"
#include "fontformats/RawFont.h"
#include "tests/convert/ConvertHarness.h"
#include "tests/fontformats/FontSamples.h"
#include "tests/fontformats/TableBombs.h"

namespace convert {
namespace {

using fontformats_testing::TableBomb;
using testing_support::Quoted;
using testing_support::TempFolder;
using testing_support::WriteHostFile;

#if defined(__SANITIZE_ADDRESS__)
constexpr bool kAddressSanitizer = true;
#elif defined(__has_feature)
constexpr bool kAddressSanitizer = __has_feature(address_sanitizer);
#else
constexpr bool kAddressSanitizer = false;
#endif

// The command that runs the converter with far less memory than an
// unbounded table takes (over 1 GiB) and well more than a bounded one
// needs. AddressSanitizer reserves terabytes of address space for itself,
// so there the limit is on the memory in use, which it checks itself.
std::string UnderAMemoryLimit() {
  if (kAddressSanitizer) return "env ASAN_OPTIONS=hard_rss_limit_mb=768 ";
  return "prlimit --as=" + std::to_string(384u << 20) + " ";
}

TEST(HostileInputsTest, ATableBombIsOneErrorLineWithinAMemoryLimit) {
  TempFolder folder;
  struct Case {
    const char* name;  // the input's file name
    std::string bytes;
  };
  const Case cases[] = {
      {"characters.psf.gz", TableBomb::Psf2('A', TableBomb::kFillingEntries)},
      {"sequences.psf.gz", TableBomb::Psf2('\xFE', TableBomb::kFillingEntries)},
      {"psf1.psf.gz", TableBomb::Psf1(0x0041, TableBomb::kFillingEntries / 2)},
  };
  for (const Case& c : cases) {
    const std::string in = (folder.Path() / c.name).string();
    const std::string compressed = fontformats::Gzip(c.bytes);
    ASSERT_LT(compressed.size(), 64u << 10) << c.name;
    WriteHostFile(in, compressed);
    const std::string reason =
        ": the Unicode table lists more than 1048576 characters and sequences, too many for a "
        "font\n";
    for (const std::string& arguments :
         {Quoted(in) + " " + Quoted((folder.Path() / "out.fon").string()),
          "--list " + Quoted(in)}) {
      convert_testing::Outcome outcome =
          convert_testing::RunBinary(arguments, folder, UnderAMemoryLimit());
      EXPECT_EQ(outcome.status, 1) << arguments << "\n" << outcome.err;
      EXPECT_EQ(outcome.err, in + reason) << arguments;
      EXPECT_EQ(outcome.out, "") << arguments;
    }
  }
  EXPECT_EQ(convert_testing::FilesIn(folder.Path()),
            (std::vector<std::string>{"characters.psf.gz", "psf1.psf.gz", "sequences.psf.gz"}));
}

// How GNU ls shows `name` in a UTF-8 locale: a path that exists, or a bare
// name, given to a file of a folder of its own for the purpose.
std::string AsLsShows(const std::string& name, const char* style = "shell-escape") {
  TempFolder scratch;
  const bool bare = name.find('/') == std::string::npos;
  if (bare) WriteHostFile(scratch.Path() / name, "");
  const testing_support::Finished ls = testing_support::RunToEnd(
      {.command = {"ls", "-d", std::string("--quoting-style=") + style, "--", name},
       .folder = bare ? scratch.Path() : std::filesystem::path(),
       .environment = {{"LC_ALL", "C.UTF-8"}}});
  EXPECT_EQ(ls.status, 0) << ls.err;
  return ls.out.substr(0, ls.out.find_last_not_of('\n') + 1);
}

// Whether `text` holds a byte a terminal takes as a command: a control
// character other than the line end.
bool HoldsAControlCharacter(const std::string& text) {
  return std::any_of(text.begin(), text.end(), [](char c) {
    const auto byte = static_cast<unsigned char>(c);
    return (byte < 0x20 && byte != '\n') || byte == 0x7F;
  });
}

// A run of the real converter in a UTF-8 locale: its report is exactly
// `err`, its listing starts with `outStart`, and neither holds a control
// character.
void ExpectRun(const TempFolder& folder, const std::string& arguments, const std::string& err,
               const std::string& outStart = "") {
  convert_testing::Outcome outcome =
      convert_testing::RunBinary(arguments, folder, "env LC_ALL=C.UTF-8 ");
  EXPECT_EQ(outcome.err, err) << arguments;
  EXPECT_EQ(outcome.out.substr(0, outStart.size()), outStart) << arguments;
  EXPECT_FALSE(HoldsAControlCharacter(outcome.err + outcome.out)) << arguments;
}

// Names with ESC, BEL, an OSC sequence or a newline, in error lines and in
// listings, reach the terminal as ls shows them: none clears the screen,
// retitles the window or splits the one line.
TEST(HostileInputsTest, FileNamesAreQuotedAsLsQuotesThem) {
  TempFolder folder;
  const std::string raw = fontformats::WriteRawFont(fontformats_testing::PatternFont(16));
  for (const std::string name : {"clear\x1b[2J", "bell\a", "title\x1b]0;PWNED\a", "two\nlines"}) {
    const std::string font = (folder.Path() / (name + ".fon")).string();
    const std::string damaged = (folder.Path() / (name + ".psf")).string();
    const std::string output = (folder.Path() / (name + ".doc")).string();
    WriteHostFile(font, raw);
    WriteHostFile(damaged, "\x72\xB5\x4A\x86 cut short");
    WriteHostFile(output, "");
    const std::string cutShort = ": PSF2 header cut short\n";
    ExpectRun(folder, Quoted(damaged) + " out.psf", AsLsShows(damaged) + cutShort);
    ExpectRun(folder, "--list " + Quoted(damaged) + " " + Quoted(font),
              AsLsShows(damaged) + cutShort, AsLsShows(font) + ": raw font, 256 glyphs of 8x16\n");
    ExpectRun(folder, Quoted(font) + " " + Quoted(output),
              AsLsShows(output) + ": unknown output format (name it " +
                  fontformats::OutputEndingsText() + ")\n");
  }
}

// Fields of a font file (a BDF's character set, a word where a number
// belongs) and values of options are quoted as ls and cp quote names.
TEST(HostileInputsTest, FieldsFromOutsideAreQuotedAsLsQuotesNames) {
  TempFolder folder;
  const std::string bdf = fontformats_testing::PatternBdf();
  const std::string& registry = fontformats_testing::kCp852Charset;
  const std::string encoding = "ENCODING 65\n";
  const std::string before = bdf.substr(0, bdf.find(encoding));
  const auto encodingLine = 1 + std::count(before.begin(), before.end(), '\n');
  const std::string input = (folder.Path() / "in.bdf").string();
  // A BDF field is one line: ESC, BEL and OSC, not a newline.
  for (const std::string field : {"CLEAR\x1b[2J", "BELL\a", "TITLE\x1b]0;PWNED\a"}) {
    std::string text = bdf;
    WriteHostFile(input, text.replace(text.find(registry), registry.size(),
                                      "CHARSET_REGISTRY \"" + field + "\"\n"));
    ExpectRun(folder, Quoted(input) + " out.psf",
              input + ": the character set " + AsLsShows(field) +
                  " is not one the converter knows; give the code page its glyphs follow with "
                  "--codepage (437, 850, 852, 866)\n");
    ExpectRun(folder, "--list " + Quoted(input), "",
              input + ": BDF, 256 glyphs of 8x16\n  glyphs in byte order, character set " +
                  AsLsShows(field) + " unknown (give --codepage)\n");
    text = bdf;
    WriteHostFile(input,
                  text.replace(text.find(encoding), encoding.size(), "ENCODING " + field + "\n"));
    ExpectRun(folder, Quoted(input) + " out.psf",
              input + ": line " + std::to_string(encodingLine) +
                  ": not a number: " + AsLsShows(field, "shell-escape-always") + "\n");
  }
  for (const std::string value : {"\x1b[2J", "\a", "\x1b]0;PWNED\a", "8\n5\n2"}) {
    ExpectRun(folder, Quoted(input) + " out.psf --codepage " + Quoted(value),
              "znakopis-convert: --codepage needs one of the code pages 437, 850, 852, 866, not " +
                  AsLsShows(value, "shell-escape-always") + " (see --help)\n");
  }
}

}  // namespace
}  // namespace convert
