// The converter's DOS font programs: written from any font it reads, made
// 16 rows high, read back as an input and by --list; another author's
// program, or bytes of no program, refused with one line naming the file.
#include <gtest/gtest.h>

#include <random>

#include "tests/convert/ConvertHarness.h"

namespace convert {
namespace {

using convert_testing::Convert;
using convert_testing::FilesIn;
using convert_testing::Raw;
using testing_support::ReadHostFile;
using testing_support::TempFolder;
using testing_support::WriteHostFile;

// Both forms read back as the font they were made from, a shorter one made
// 16 rows high as for a .fon file; --list names the form and code page.
TEST(DosProgramConvertTest, ProgramsReadBackAsTheFontTheyLoad) {
  TempFolder folder;
  auto at = [&](const char* name) { return (folder.Path() / name).string(); };
  WriteHostFile(at("in.f08"), Raw(8));
  ASSERT_EQ(Convert({at("in.f08"), at("in.fon")}).status, 0);
  const struct {
    std::vector<std::string> args;
    const char* listed;
  } cases[] = {
      {{at("in.f08"), at("MUJ.COM")}, ": DOS font program, 256 glyphs of 8x16\n  code page 852\n"},
      {{at("in.f08"), at("r.com"), "--resident", "--codepage", "437"},
       ": DOS font program, resident, 256 glyphs of 8x16\n  code page 437\n"},
  };
  for (const auto& c : cases) {
    const convert_testing::Outcome made = Convert(c.args);
    ASSERT_EQ(made.status, 0) << made.err;
    EXPECT_EQ(made.err, "");
    const std::string& program = c.args[1];
    ASSERT_EQ(Convert({program, at("back.fon")}).status, 0);
    EXPECT_EQ(ReadHostFile(at("back.fon")), ReadHostFile(at("in.fon"))) << program;
    const convert_testing::Outcome listed = Convert({"--list", program});
    EXPECT_EQ(listed.status, 0);
    EXPECT_EQ(listed.out.rfind(program + c.listed, 0), 0u) << listed.out;
  }
  // A program made from a program of the same name is the same program.
  ASSERT_EQ(Convert({at("MUJ.COM"), at("muj.com")}).status, 0);
  EXPECT_TRUE(ReadHostFile(at("muj.com")) == ReadHostFile(at("MUJ.COM")));
}

TEST(DosProgramConvertTest, OtherProgramsAreRefusedNamingTheFile) {
  TempFolder folder;
  auto at = [&](const char* name) { return (folder.Path() / name).string(); };
  WriteHostFile(at("HELLO.COM"),
                ReadHostFile(std::filesystem::path(ZNAKOPIS_DOS_TEST_PROGRAMS) / "HELLO.COM"));
  ASSERT_GT(ReadHostFile(at("HELLO.COM")).size(), 0u);
  std::mt19937 random(28);
  std::string noise(4096, '\0');  // a raw font's size
  for (char& c : noise) c = static_cast<char>(random());
  WriteHostFile(at("noise.com"), noise);
  WriteHostFile(at("font.fon"), Raw(16));
  for (const char* name : {"HELLO.COM", "noise.com"}) {
    const std::string line =
        at(name) + ": a DOS program that znakopis-convert did not write; it holds no font\n";
    const convert_testing::Outcome converted = Convert({at(name), at("out.fon")});
    EXPECT_EQ(converted.status, 1);
    EXPECT_EQ(converted.err, line);
    const convert_testing::Outcome listed = Convert({"--list", at(name)});
    EXPECT_EQ(listed.status, 1);
    EXPECT_EQ(listed.err, line);
    EXPECT_EQ(listed.out, "");
  }
  // The real binary says the same.
  const convert_testing::Outcome binary =
      convert_testing::RunBinary(testing_support::Quoted(at("HELLO.COM")) + " out.psf", folder);
  EXPECT_EQ(binary.status, 1);
  EXPECT_EQ(
      binary.err,
      at("HELLO.COM") + ": a DOS program that znakopis-convert did not write; it holds no font\n");
  // --resident makes a DOS font program only.
  const convert_testing::Outcome resident = Convert({at("font.fon"), at("out.psf"), "--resident"});
  EXPECT_EQ(resident.status, 1);
  EXPECT_EQ(resident.err,
            "znakopis-convert: --resident makes a DOS font program: name the output .com (see "
            "--help)\n");
  EXPECT_NE(Convert({"--help"}).out.find("--resident"), std::string::npos);
  EXPECT_EQ(FilesIn(folder.Path()),
            (std::vector<std::string>{"HELLO.COM", "font.fon", "noise.com"}));
}

}  // namespace
}  // namespace convert
