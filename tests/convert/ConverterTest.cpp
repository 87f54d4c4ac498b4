// The converter's command line, its conversions between heights and code
// pages, and how it fails: one line naming the file, status 1, no output
// written or changed.
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <sstream>

#include "fontformats/Bdf.h"
#include "fontformats/CodePageOrder.h"
#include "fontformats/FontFormats.h"
#include "fontformats/Gzip.h"
#include "fontformats/Psf.h"
#include "fontformats/RawFont.h"
#include "tests/convert/ConvertHarness.h"
#include "tests/fontformats/FontSamples.h"
#include "tests/support/Needs.h"

namespace convert {
namespace {

using convert_testing::Convert;
using convert_testing::FilesIn;
using convert_testing::Raw;
using testing_support::ReadHostFile;
using testing_support::TempFolder;
using testing_support::WriteHostFile;

TEST(ConverterTest, HelpAndVersionGoToStandardOutput) {
  convert_testing::Outcome help = Convert({"--help"});
  EXPECT_EQ(help.status, 0);
  EXPECT_EQ(help.out.rfind("Usage: znakopis-convert INPUT OUTPUT [options]\n", 0), 0u);
  for (const char* option :
       {"--codepage", "--height", "--pad", "--scale", "--cpi-page", "--cpi-size", "--list",
        "--psf1", "--text", "--verbose", "--version"}) {
    EXPECT_NE(help.out.find(option), std::string::npos) << option;
  }
  // Every format of the table, with its endings.
  for (const fontformats::FontFormat& format : fontformats::AllFormats()) {
    EXPECT_NE(help.out.find(std::string(format.description)), std::string::npos) << format.name;
    EXPECT_NE(help.out.find(fontformats::EndingsText(format)), std::string::npos) << format.name;
  }
  EXPECT_EQ(help.err, "");
  convert_testing::Outcome version = Convert({"--version"});
  EXPECT_EQ(version.status, 0);
  EXPECT_EQ(version.out, "znakopis-convert " ZNAKOPIS_TEST_VERSION "\n");
}

TEST(ConverterTest, CommandLineFaultsGiveOneLineAndStatusOne) {
  const std::vector<std::vector<std::string>> cases = {
      {},
      {"a.fon"},
      {"a.fon", "b.psf", "c.psf"},
      {"--list"},
      {"--bogus", "a.fon", "b.psf"},
      {"a.fon", "b.psf", "--codepage"},
      {"a.fon", "b.psf", "--codepage", "x"},
      {"a.fon", "b.psf", "--height", "0"},
      {"a.fon", "b.psf", "--height=33"},
      {"a.fon", "b.psf", "--pad=1"},
  };
  for (const auto& args : cases) {
    convert_testing::Outcome outcome = Convert(args);
    EXPECT_EQ(outcome.status, 1);
    ASSERT_EQ(outcome.ErrLines().size(), 1u) << outcome.err;
    EXPECT_EQ(outcome.err.rfind("znakopis-convert: ", 0), 0u) << outcome.err;
    EXPECT_EQ(outcome.out, "");
  }
  // Only a code page with a table will do; the error lists them.
  for (const char* codePage : {"1250", "0", "737"}) {
    convert_testing::Outcome outcome = Convert({"a.fon", "b.psf", "--codepage", codePage});
    EXPECT_EQ(outcome.status, 1);
    EXPECT_EQ(outcome.err, std::string("znakopis-convert: --codepage needs one of the code pages "
                                       "437, 850, 852, 866, not '") +
                               codePage + "' (see --help)\n");
  }
}

// Each failure names the file at fault; an output that existed is left as it
// was, and no temporary file stays behind.
TEST(ConverterTest, FailuresNameTheFileAndWriteNothing) {
  TempFolder folder;
  auto at = [&](const char* name) { return (folder.Path() / name).string(); };
  WriteHostFile(at("font.fon"), Raw(16));
  WriteHostFile(at("eight.f08"), Raw(8));
  // Forty bytes are the 32-byte PSF2 header and half of the first 16-byte glyph, so the header is
  // readable but promises more than the file holds.
  WriteHostFile(at("short.psf"),
                fontformats::WritePsf2(fontformats_testing::PatternFont(16)).substr(0, 40));
  WriteHostFile(at("text.txt"), "not a font\n");
  WriteHostFile(at("uni.psf"), fontformats::WritePsf2(fontformats::WithCodePageTable(
                                   fontformats_testing::PatternFont(16), 852)));
  // A text no conversion could produce, so that even a partial write to this file shows in the
  // check after the loop.
  WriteHostFile(at("old.psf"), "previous contents");
  std::filesystem::create_directory(at("folder"));
  struct Case {
    std::vector<std::string> args;
    std::string file;    // the file the line names
    std::string reason;  // a part of the reason
  };
  // Cases that write to old.psf check that an existing output survives; the others check that no
  // new one appears. Some faults show only once the input has been read: 8 rows cannot be scaled
  // to 14, which is not a multiple of 8, and 16 rows do not fit the 8 that .f08 stands for. In the
  // last case the byte FFh, which UTF-8 never uses, makes the option itself the name on the line.
  const Case cases[] = {
      {{at("missing.fon"), at("x.psf")}, at("missing.fon"), "No such file or directory"},
      {{at("folder"), at("x.psf")}, at("folder"), "is a folder"},
      {{"/dev/zero", at("x.psf")}, "/dev/zero", "not a regular file"},
      {{at("short.psf"), at("old.psf")}, at("short.psf"), "cut short"},
      {{at("text.txt"), at("old.psf")}, at("text.txt"), "not a font"},
      {{at("font.fon"), at("x.doc")}, at("x.doc"), "unknown output format"},
      {{at("font.fon"), at("nowhere/x.psf")}, at("nowhere/x.psf"), "No such file or directory"},
      {{at("font.fon"), at("folder")}, at("folder"), "unknown output format"},
      {{at("eight.f08"), at("old.hex")}, at("old.hex"), "16 rows"},
      {{at("font.fon"), at("x.f08")}, at("x.f08"), "promises 8"},
      {{at("font.fon"), at("old.psf"), "--height", "8"}, at("old.psf"), "never cut"},
      {{at("eight.f08"), at("old.psf"), "--height", "14", "--scale"}, at("old.psf"), "multiple"},
      {{at("font.fon"), at("x.png"), "--text", "\xFF"}, "--text", "UTF-8"},
  };
  for (const Case& c : cases) {
    convert_testing::Outcome outcome = Convert(c.args);
    EXPECT_EQ(outcome.status, 1) << c.args[0] << " " << c.args[1];
    ASSERT_EQ(outcome.ErrLines().size(), 1u) << outcome.err;
    // The name must open the line, followed by a colon; the reason is then looked for anywhere, so
    // its wording may grow around the part given.
    EXPECT_EQ(outcome.err.rfind(c.file + ": ", 0), 0u) << outcome.err;
    EXPECT_NE(outcome.err.find(c.reason), std::string::npos) << outcome.err;
  }
  EXPECT_EQ(ReadHostFile(at("old.psf")), "previous contents");
  // Looked at once, after all the cases, so a stray file from any one of them fails here. FilesIn
  // sorts the names, so the expected list has to be in sorted order too.
  EXPECT_EQ(FilesIn(folder.Path()),
            (std::vector<std::string>{"eight.f08", "folder", "font.fon", "old.psf", "short.psf",
                                      "text.txt", "uni.psf"}));
}

TEST(ConverterTest, OutputReplacesTheOldFileKeepingItsModeAndFollowingLinks) {
  TempFolder folder;
  auto at = [&](const char* name) { return (folder.Path() / name).string(); };
  WriteHostFile(at("font.fon"), Raw(16));
  WriteHostFile(at("target.f16"), "old");
  // Set explicitly, so the umask has no say in it; 0640 is also not what a new file gets under the
  // common umask 022, so a replacement that forgot the old mode would show.
  chmod(at("target.f16").c_str(), 0640);
  // The link's target is relative, so it counts from the link's folder. The converter runs inside
  // the test process here, whose working folder is another one: resolving the link against that
  // would miss target.f16.
  std::filesystem::create_symlink("target.f16", at("link.f16"));
  ASSERT_EQ(Convert({at("font.fon"), at("link.f16")}).status, 0);
  EXPECT_TRUE(std::filesystem::is_symlink(at("link.f16")));
  EXPECT_EQ(ReadHostFile(at("target.f16")), Raw(16));
  struct stat info {};
  ASSERT_EQ(stat(at("target.f16").c_str(), &info), 0);
  // st_mode also holds the file type, which the mask removes; 07777 keeps the set-ID and sticky
  // bits in the comparison along with the permissions.
  EXPECT_EQ(info.st_mode & 07777, 0640u);
  // Converting a file onto itself works: it is read whole first.
  ASSERT_EQ(Convert({at("font.fon"), at("font.fon")}).status, 0);
  // Input and output have the same height and the same default code page, so the bytes must come
  // back unchanged.
  EXPECT_EQ(ReadHostFile(at("font.fon")), Raw(16));
  EXPECT_EQ(FilesIn(folder.Path()),
            (std::vector<std::string>{"font.fon", "link.f16", "target.f16"}));
}

// 8- and 14-row fonts become 16-row files: centred by default, or each row
// doubled; a .fon is always 16 rows, the editor's size.
TEST(ConverterTest, HeightsArePaddedOrScaled) {
  TempFolder folder;
  auto at = [&](const char* name) { return (folder.Path() / name).string(); };
  WriteHostFile(at("in.f08"), Raw(8));
  WriteHostFile(at("in.f14"), Raw(14));
  struct Case {
    std::vector<std::string> args;
    // top is the number of blank rows above the glyph, repeat how many times each source row is
    // written.
    int sourceHeight, top, repeat;
  };
  // Centring leaves (16 - 8) / 2 = 4 blank rows above an 8-row glyph and (16 - 14) / 2 = 1 above a
  // 14-row one; scaling 8 to 16 writes each row twice and leaves none. The .fon cases need no
  // --height, as the name alone asks for 16. The first three write the same file one after
  // another, so each is read back before the next runs.
  const Case cases[] = {
      {{at("in.f08"), at("out.fon")}, 8, 4, 1},
      {{at("in.f14"), at("out.fon")}, 14, 1, 1},
      {{at("in.f08"), at("out.fon"), "--scale"}, 8, 0, 2},
      {{at("in.f08"), at("out.f16"), "--height", "16", "--pad"}, 8, 4, 1},
      {{at("in.f08"), at("out.psf"), "--height", "16", "--scale"}, 8, 0, 2},
      {{at("in.f14"), at("out.psf"), "--height=16"}, 14, 1, 1},
  };
  for (const Case& c : cases) {
    convert_testing::Outcome outcome = Convert(c.args);
    ASSERT_EQ(outcome.status, 0) << outcome.err;
    std::string written = ReadHostFile(c.args[1]);
    // The raw reader is given only the bytes, so the height comes from their number: 4096 / 256 =
    // 16.
    fontformats::Font font = c.args[1].ends_with(".psf") ? fontformats::ReadPsf(written)
                                                         : fontformats::ReadRawFont(written);
    ASSERT_EQ(font.height, 16);
    fontformats::Font source = fontformats_testing::PatternFont(c.sourceHeight);
    for (int glyph = 0; glyph < 256; ++glyph) {
      // Starts out blank, so the rows the loops below don't reach are the padding expected above
      // and below the glyph.
      std::string expected(16, '\0');
      for (int row = 0; row < c.sourceHeight; ++row) {
        // With 14 rows and top 1, row 13 lands on row 14, leaving rows 0 and 15 blank. With 8 rows
        // doubled, row 7 lands on rows 14 and 15.
        for (int k = 0; k < c.repeat; ++k)
          expected[c.top + row * c.repeat + k] = source.Glyph(glyph)[row];
      }
      // Stops at the first wrong glyph instead of reporting up to 256 of them.
      ASSERT_EQ(font.Glyph(glyph), expected) << c.args[1] << " glyph " << glyph;
    }
  }
}

// The bytes a report names in runs ("01h-03h, 7Fh"), in order.
std::vector<int> BytesOfRuns(const std::string& runs) {
  std::vector<int> bytes;
  std::istringstream in(runs);
  for (std::string run; std::getline(in >> std::ws, run, ',');) {
    const int first = std::stoi(run.substr(0, 2), nullptr, 16);
    const int last = run.size() > 3 ? std::stoi(run.substr(4, 2), nullptr, 16) : first;
    for (int byte = first; byte <= last; ++byte) bytes.push_back(byte);
  }
  return bytes;
}

// A raw font follows --codepage (852 by default); a Unicode font is put in
// that order, the bytes it has no glyph for counted and named on one line
// of stderr, and each on a line of its own with --verbose.
TEST(ConverterTest, CodePagesOrderTheGlyphsAndMissingOnesAreListed) {
  TempFolder folder;
  auto at = [&](const char* name) { return (folder.Path() / name).string(); };
  WriteHostFile(at("cp437.f16"), Raw(16));
  ASSERT_EQ(Convert({at("cp437.f16"), at("u.psf"), "--codepage", "437"}).status, 0);
  fontformats::Font unicode = fontformats::ReadPsf(ReadHostFile(at("u.psf")));
  EXPECT_EQ(unicode.unicode[0x82], std::vector<std::u32string>{U"é"});  // CP437's é
  fontformats::Font source = fontformats_testing::PatternFont(16);
  const std::vector<int> missing =
      fontformats::ToCodePage(fontformats::WithCodePageTable(source, 437), 852).missing;
  ASSERT_GT(missing.size(), 1u);
  // Into CP852: é is at 82h there too, Č (ACh) is not in CP437.
  const std::string ac = at("u.psf") + ": no glyph for ACh (U+010C) of code page 852, left blank";
  const std::string summary =
      at("u.psf") + ": no glyph for " + std::to_string(missing.size()) + " bytes of code page 852";
  for (bool verbose : {false, true}) {
    std::vector<std::string> args = {at("u.psf"), at("cp852.fon")};
    if (verbose) args.emplace_back("--verbose");
    convert_testing::Outcome outcome = Convert(args);
    ASSERT_EQ(outcome.status, 0);
    fontformats::Font cp852 = fontformats::ReadRawFont(ReadHostFile(at("cp852.fon")));
    EXPECT_EQ(cp852.Glyph(0x82), source.Glyph(0x82));
    EXPECT_EQ(cp852.Glyph(0xAC), std::string(16, '\0'));
    std::vector<std::string> lines = outcome.ErrLines();
    ASSERT_EQ(lines.size(), verbose ? missing.size() + 1 : 1) << outcome.err;
    EXPECT_EQ(lines.back().rfind(summary + ", left blank: ", 0), 0u) << lines.back();
    EXPECT_EQ(BytesOfRuns(lines.back().substr(lines.back().find(": ", summary.size()) + 2)),
              missing)
        << lines.back();
    EXPECT_EQ(std::find(lines.begin(), lines.end(), ac) != lines.end(), verbose) << outcome.err;
  }
}

// Debian's Lat2-Terminus16 lacks 25 glyphs of code page 852: the real
// converter says so on one line, naming them in runs.
TEST(ConverterTest, AConsoleFontsMissingGlyphsTakeOneLine) {
  const std::string font = fontformats_testing::kConsoleFonts / "Lat2-Terminus16.psf.gz";
  TempFolder folder;
  const std::string out = (folder.Path() / "MUJ.FON").string();
  convert_testing::Outcome outcome = convert_testing::RunBinary(font + " " + out, folder);
  EXPECT_EQ(outcome.status, 0);
  EXPECT_EQ(outcome.err, font +
                             ": no glyph for 25 bytes of code page 852, left blank: 01h-03h, "
                             "05h-06h, 08h-13h, 16h-17h, 1Ch-1Dh, 7Fh, B2h, DCh, DFh\n");
  outcome = convert_testing::RunBinary(font + " " + out + " --verbose", folder);
  EXPECT_EQ(outcome.ErrLines().size(), 26u) << outcome.err;
  EXPECT_EQ(outcome.ErrLines().front(),
            font + ": no glyph for 01h (U+263A) of code page 852, left blank");
}

// A raw font whose first glyph happens to begin like a PSF file is still
// read as the raw font its name and size say it is.
TEST(ConverterTest, RawFontThatStartsLikeAPsfFileIsReadAsRaw) {
  TempFolder folder;
  std::string raw = Raw(16);
  // The first four rows of glyph 0 become the mark a PSF2 file begins with. Four bytes replace
  // four, so the size is still that of a 16-row raw font.
  raw.replace(0, 4, "\x72\xB5\x4A\x86");
  // The ending is in capitals, so this also needs endings to be recognised whatever their case.
  std::string in = (folder.Path() / "ODD.FON").string();
  std::string out = (folder.Path() / "odd.f16").string();
  WriteHostFile(in, raw);
  convert_testing::Outcome outcome = Convert({in, out});
  ASSERT_EQ(outcome.status, 0) << outcome.err;
  EXPECT_EQ(ReadHostFile(out), raw);
  // Named otherwise, it is the damaged PSF file it looks like.
  std::string psf = (folder.Path() / "odd.psf").string();
  // The same bytes as before: only the name differs, so only the name can account for the
  // different result.
  WriteHostFile(psf, raw);
  EXPECT_EQ(Convert({psf, out}).status, 1);
}

TEST(ConverterTest, ListDescribesEachFileAndGoesOnAfterADamagedOne) {
  TempFolder folder;
  auto at = [&](const char* name) { return (folder.Path() / name).string(); };
  WriteHostFile(at("a.fon"), Raw(16));
  ASSERT_EQ(Convert({at("a.fon"), at("b.psf.gz")}).status, 0);
  // The missing file stands in the middle, so the description of b.psf.gz shows that the listing
  // went on after the error, while the status still reports it.
  convert_testing::Outcome outcome = Convert({"--list", at("a.fon"), at("none"), at("b.psf.gz")});
  EXPECT_EQ(outcome.status, 1);
  EXPECT_EQ(outcome.err, at("none") + ": No such file or directory\n");
  EXPECT_NE(outcome.out.find(at("a.fon") + ": raw font, 256 glyphs of 8x16\n"), std::string::npos)
      << outcome.out;
  EXPECT_NE(outcome.out.find(at("b.psf.gz") + ": PSF2, gzip-compressed, 256 glyphs of 8x16\n"),
            std::string::npos)
      << outcome.out;
  // Looked for in the whole listing, so it isn't tied to one of the two fonts.
  EXPECT_NE(outcome.out.find("852 255/255"), std::string::npos) << outcome.out;
}

// A BDF font's character set decides what its glyphs show: one the program
// has a table for is read by that table; for any other the user names the
// code page, and without it the real binary says so.
TEST(ConverterTest, BdfCharacterSetsAreReadByTheirOwnTableOrNeedACodePage) {
  TempFolder folder;
  const std::string written = fontformats_testing::PatternBdf();
  const std::string& ibm = fontformats_testing::kCp852Charset;
  ASSERT_NE(written.find(ibm), std::string::npos);
  struct Case {
    std::string charset;  // the two property lines
    std::string options;
    std::string error;  // after "FILE: ", or "" for success
    char32_t at9Bh;     // what the PSF's glyph 9Bh shows
  };
  const std::string ask =
      "; give the code page its glyphs follow with --codepage (437, 850, 852, 866)\n";
  const Case cases[] = {
      {"CHARSET_REGISTRY \"ISO8859\"\nCHARSET_ENCODING \"2\"\n", "",
       "the character set ISO8859-2 is not one the converter knows" + ask, 0},
      {"CHARSET_REGISTRY \"ISO8859\"\nCHARSET_ENCODING \"2\"\n", "--codepage 852", "", U'Ť'},
      {"CHARSET_REGISTRY \"IBM\"\nCHARSET_ENCODING \"CP1250\"\n", "",
       "the character set IBM-CP1250 is not one the converter knows" + ask, 0},
      {"", "", "the font names no character set" + ask, 0},
      {"CHARSET_REGISTRY \"IBM\"\nCHARSET_ENCODING \"CP850\"\n", "", "", U'ø'},
      {ibm, "", "", U'Ť'},
  };
  std::string in = (folder.Path() / "in.bdf").string();
  std::string out = (folder.Path() / "out.psf").string();
  const std::string files = in + " " + out + " ";
  for (const Case& c : cases) {
    std::string bdf = written;
    bdf.replace(bdf.find(ibm), ibm.size(), c.charset);
    WriteHostFile(in, bdf);
    std::filesystem::remove(out);
    convert_testing::Outcome outcome = convert_testing::RunBinary(files + c.options, folder);
    if (!c.error.empty()) {
      EXPECT_EQ(outcome.status, 1) << c.charset;
      EXPECT_EQ(outcome.err, in + ": " + c.error);
      EXPECT_FALSE(std::filesystem::exists(out));
      continue;
    }
    ASSERT_EQ(outcome.status, 0) << c.charset << outcome.err;
    fontformats::Font psf = fontformats::ReadPsf(ReadHostFile(out));
    EXPECT_EQ(psf.unicode[0x9B], std::vector<std::u32string>{std::u32string(1, c.at9Bh)})
        << c.charset;
  }
  WriteHostFile(in, written.substr(0, written.find(ibm)) + "CHARSET_REGISTRY \"KOI8\"\n" +
                        written.substr(written.find(ibm) + ibm.size()));
  convert_testing::Outcome list = convert_testing::RunBinary("--list " + in, folder);
  EXPECT_NE(list.out.find("  glyphs in byte order, character set KOI8 unknown (give --codepage)\n"),
            std::string::npos)
      << list.out;
}

// A raw file's name says its height: .fon is 16 rows, .fNN is NN rows for
// every height from 1 to 32, and a name that promises one height takes no
// other; the hint names an output the converter writes.
TEST(ConverterTest, RawFileNamesPromiseTheirHeight) {
  TempFolder folder;
  auto at = [&](const std::string& name) { return (folder.Path() / name).string(); };
  WriteHostFile(at("in.fon"), Raw(16));
  WriteHostFile(at("in.f18"), Raw(18));
  WriteHostFile(at("in.f08"), Raw(8));
  struct Case {
    std::string in, out, options;
    std::string error;  // after "OUT: ", or "" when written
    std::size_t size;   // the bytes written
  };
  // The height is settled first and then held against the name: 16 rows padded to 18 don't fit
  // out.fon, but do fit out.f18. With no --height, the name sets the height if the glyphs can grow
  // to it: 8 rows are centred in 12 for .F12, and --scale writes each row 32 / 8 = 4 times for
  // .f32. Glyphs higher than the name says are refused, as 18 rows for .f14. 00 and 33 lie outside
  // 1 to 32, so those endings belong to no format.
  const Case cases[] = {
      {"in.fon", "out.fon", "--height 18",
       "this file's name promises glyphs 16 rows high, not 18 (name it .f18)", 0},
      {"in.fon", "out.f16", "--height 18",
       "this file's name promises glyphs 16 rows high, not 18 (name it .f18)", 0},
      {"in.fon", "out.f18", "--height 18", "", 256 * 18},
      {"in.f18", "out.f14", "",
       "the glyphs are 18 rows high; this file's name promises 14 (name it "
       ".f18)",
       0},
      {"in.f18", "out.fon", "",
       "the glyphs are 18 rows high; this file's name promises 16 (name it "
       ".f18)",
       0},
      {"in.f18", "out.f18", "", "", 256 * 18},
      {"in.f08", "out.F12", "", "", 256 * 12},
      {"in.f08", "out.f01", "--height 1", "the glyphs are 8 rows high, more than the 1 asked for",
       0},
      {"in.f08", "out.f32", "--scale", "", 256 * 32},
      {"in.fon", "out.f33", "", "unknown output format", 0},
      {"in.fon", "out.f00", "", "unknown output format", 0},
  };
  for (const Case& c : cases) {
    // Several cases share an output name, so a file left by one must not pass for the output of
    // the next.
    std::filesystem::remove(at(c.out));
    convert_testing::Outcome outcome =
        convert_testing::RunBinary(at(c.in) + " " + at(c.out) + " " + c.options, folder);
    if (c.error.empty()) {
      EXPECT_EQ(outcome.status, 0) << c.out << outcome.err;
      // A raw font has one byte for each row, so the size alone proves the height: 256 * 18 = 4608
      // bytes for 18 rows.
      EXPECT_EQ(std::filesystem::file_size(at(c.out)), c.size) << c.out;
      continue;
    }
    EXPECT_EQ(outcome.status, 1) << c.out;
    // Only the beginning is compared, so the message may go on after the part given, as "unknown
    // output format" leaves room for.
    EXPECT_EQ(outcome.err.rfind(at(c.out) + ": " + c.error, 0), 0u) << outcome.err;
    EXPECT_FALSE(std::filesystem::exists(at(c.out))) << c.out;
  }
}

// Every glyph of the input reaches a PSF or BDF file; a file that cannot
// hold some says how many it leaves out, on one line.
TEST(ConverterTest, GlyphsAreKeptOrTheOnesLeftOutCounted) {
  TempFolder folder;
  auto at = [&](const std::string& name) { return (folder.Path() / name).string(); };
  WriteHostFile(at("plain512.psf"),
                fontformats::WritePsf2(fontformats_testing::PatternFont(16, 512)));
  const std::string asia = "/usr/share/consolefonts/FullCyrAsia-Fixed16.psf.gz";
  int asiaUnnamed = 0;
  if (testing_support::Have(std::filesystem::exists(asia),
                            "console-setup-linux is not installed: no FullCyrAsia-Fixed16")) {
    fontformats::Font font = fontformats::ReadPsf(fontformats::Gunzip(ReadHostFile(asia)));
    ASSERT_EQ(font.GlyphCount(), 512);
    for (const auto& entry : font.unicode) {
      asiaUnnamed += std::none_of(entry.begin(), entry.end(),
                                  [](const std::u32string& s) { return s.size() == 1; });
    }
    ASSERT_GT(asiaUnnamed, 0);
  }
  struct Case {
    std::string in, out;
    std::string report;  // after "IN: ", or "" for none
    int glyphs = 512;    // in a BDF output
  };
  const std::string leftOut =
      " glyphs without a character of their own left out; a GNU Unifont .hex names each glyph "
      "by one\n";
  std::vector<Case> cases = {
      {at("plain512.psf"), "out.fon", "glyphs 256 to 511 (256) left out; a raw font holds 256\n"},
      {at("plain512.psf"), "out.png", "glyphs 256 to 511 (256) left out; a PNG sheet holds 256\n"},
      {at("plain512.psf"), "out.hex", "256" + leftOut},
      {at("plain512.psf"), "out.bdf", ""},
      {at("plain512.psf"), "out.psf", ""},
  };
  if (asiaUnnamed > 0) {
    cases.push_back({asia, "asia.hex", std::to_string(asiaUnnamed) + leftOut});
    cases.push_back({asia, "asia.bdf", ""});
  }
  // Debian's ISO 8859-14 font lists U+1E02 (B with a dot) on A1h and again
  // on A2h, whose glyph is the small letter that its table fails to name:
  // a .hex file names A1h by it, so A2h joins the 31 glyphs that show no
  // character in what is left out; a BDF file keeps A2h, unencoded.
  const std::string iso14 = "/usr/share/consolefonts/iso14.f16.psf.gz";
  if (testing_support::Have(std::filesystem::exists(iso14),
                            "console-data is not installed: no iso14.f16")) {
    cases.push_back({iso14, "iso14.hex", "32" + leftOut});
    cases.push_back({iso14, "iso14.bdf", "", 256});
  }
  for (const Case& c : cases) {
    convert_testing::Outcome outcome = convert_testing::RunBinary(c.in + " " + at(c.out), folder);
    ASSERT_EQ(outcome.status, 0) << outcome.err;
    EXPECT_EQ(outcome.err, c.report.empty() ? "" : c.in + ": " + c.report) << c.out;
    if (c.out.ends_with(".bdf")) {
      EXPECT_EQ(fontformats::ReadBdf(ReadHostFile(at(c.out))).font.GlyphCount(), c.glyphs) << c.out;
    }
  }
}

// What a reader cannot keep of a file (BDF codes past 255 in a code page's
// font, a second glyph for a code, .hex glyphs 16 pixels wide) is counted
// on one line for each cause, by the real converter and by its listing.
TEST(ConverterTest, GlyphsAReaderLeavesOutAreCountedOnOneLineEach) {
  using fontformats_testing::HexLine;
  using fontformats_testing::WithGlyph;
  TempFolder folder;
  std::string pastByteCodes = fontformats_testing::PatternBdf();
  for (int code = 256; code <= 265; ++code) pastByteCodes = WithGlyph(pastByteCodes, code, 1);
  const std::string past =
      "10 glyphs coded past 255 left out; a font of code page 852 has codes 0 to 255";
  const std::string repeated = "1 glyph left out whose code an earlier glyph already has";
  struct Case {
    std::string name, text;
    std::vector<std::string> reports;  // after "IN: ", and in the listing
  };
  const Case cases[] = {
      {"past.bdf", pastByteCodes, {past}},
      {"twice.bdf",
       WithGlyph(WithGlyph(pastByteCodes, 65, 1), 66, 1),
       {past, "2 glyphs left out whose codes earlier glyphs already have"}},
      {"twice.hex",
       HexLine("0041", 1) + HexLine("0041", 2) + HexLine("4E00", 3, 64),
       {"1 glyph 16 pixels wide left out; only glyphs 8 pixels wide are read", repeated}},
  };
  for (const Case& c : cases) {
    const std::string in = (folder.Path() / c.name).string();
    WriteHostFile(in, c.text);
    convert_testing::Outcome outcome =
        convert_testing::RunBinary(in + " " + (folder.Path() / "out.psf").string(), folder);
    EXPECT_EQ(outcome.status, 0) << outcome.err;
    std::string err, listed;
    for (const std::string& report : c.reports) {
      err.append(in).append(": ").append(report).append("\n");
      listed.append("  ").append(report).append("\n");
    }
    EXPECT_EQ(outcome.err, err);
    outcome = convert_testing::RunBinary("--list " + in, folder);
    EXPECT_NE(outcome.out.find(listed), std::string::npos) << outcome.out;
  }
}

// A PSF font of fewer than 256 glyphs and no Unicode table says nothing of
// its characters: --list says so, an output that needs them is refused
// with the same words naming the input, and PSF, which needs none, is
// written.
TEST(ConverterTest, AFontWhoseCharactersAreUnknownIsRefusedNamingTheInput) {
  TempFolder folder;
  auto at = [&](const std::string& name) { return (folder.Path() / name).string(); };
  WriteHostFile(at("one.psf"), fontformats::WritePsf2(fontformats_testing::PatternFont(16, 1)));
  const std::string unknown =
      "1 glyph and no Unicode table: fewer than the 256 of a code page, so which characters it "
      "shows is unknown";
  convert_testing::Outcome list = convert_testing::RunBinary("--list " + at("one.psf"), folder);
  EXPECT_EQ(list.status, 0);
  EXPECT_EQ(list.out, at("one.psf") + ": PSF2, 1 glyph of 8x16\n  " + unknown + "\n");
  for (const std::string& output : {at("x.fon"), at("x.f08"), at("x.png"), at("x.bdf"), at("x.hex"),
                                    at("x.com"), at("x.psf") + " --codepage 852"}) {
    convert_testing::Outcome outcome =
        convert_testing::RunBinary(at("one.psf") + " " + output, folder);
    EXPECT_EQ(outcome.status, 1) << output;
    EXPECT_EQ(outcome.err, at("one.psf") + ": " + unknown + "; only PSF can hold it\n") << output;
  }
  EXPECT_EQ(FilesIn(folder.Path()), std::vector<std::string>{"one.psf"});
  convert_testing::Outcome psf = Convert({at("one.psf"), at("x.psf")});
  EXPECT_EQ(psf.status, 0) << psf.err;
  EXPECT_EQ(fontformats::ReadPsf(ReadHostFile(at("x.psf"))).GlyphCount(), 1);
}

}  // namespace
}  // namespace convert
