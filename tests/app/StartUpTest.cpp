// The start-up roads: usage, install only, and the editor with its question.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "app/HelpScreen.h"
#include "app/StartUp.h"
#include "platform/machine/Errors.h"
#include "platform/text/Text.h"
#include "platform/text/TextCodec.h"
#include "tests/support/FatalReport.h"
#include "tests/support/TestWorld.h"

using platform::keys::key::kEnter;
using platform::keys::key::kEsc;
using platform::keys::key::kRight;
using testing_support::ReadHostFile;
using testing_support::TestWorld;
using testing_support::WriteHostFile;

namespace {

// Runs the program; a run that waits for more keys than the script holds ends there.
int RunWith(TestWorld& w, const std::string& arguments) {
  // Only the end of the key script is caught here. A FatalError passes through, which the test of
  // overlong command lines relies on.
  try {
    return app::RunProgram(w.pc, arguments);
  } catch (const platform::machine::ScriptEnded&) {
    // Tells a program still waiting for keys from one that ended with 0.
    return -100;
  }
}

// The size of a whole font: 256 glyphs of 16 rows, one byte a row.
std::string Font(char fill) {
  return std::string(4096, fill);
}

}  // namespace

TEST(CommandLine, IsTrimmedUpperCasedInAsciiOnlyAndCutAtCarriageReturn) {
  EXPECT_EQ(app::BuildCommandLine("   name /i  "), "NAME /I");
  // The accented letters keep their lower case while the ASCII letters around them are raised.
  EXPECT_EQ(app::BuildCommandLine("čeština"), "čEšTINA");
  // The carriage return and all after it are dropped, so "def" is lost.
  EXPECT_EQ(app::BuildCommandLine(std::string("abc\rdef", 7)), "ABC");
  // The explicit length carries the zero byte into the string; a plain literal would end there by
  // itself. The text is cut at a zero byte just as at a carriage return.
  EXPECT_EQ(app::BuildCommandLine(std::string("ab\0cd", 5)), "AB");
  EXPECT_EQ(app::BuildCommandLine("     "), "");
}

TEST(StartUp, UsageTextIsSevenCyanLinesOnTheUsersScreen) {
  // The second form shows that leading blanks do not hide the option.
  for (const char* arguments : {"/?", "   /?"}) {
    TestWorld w;
    EXPECT_EQ(RunWith(w, arguments), 0);
    const std::string& out = w.display.Stream();
    // Six lines of text, and the second line feed at the end makes the empty seventh.
    std::string expected =
        app::UsageTitleLine() + "\n" +
        std::string("Umožňuje přepisování a instalaci uživatelských fontů.        "_cp) + "\n" +
        std::string("Použití: ZNAKOPIS [název fontového souboru bez koncovky [/i]]"_cp) + "\n" +
        std::string("       - Vyvolá editaci nebo pouze instaluje zvolený font.   "_cp) + "\n" +
        std::string("         ZNAKOPIS /?                                         "_cp) + "\n" +
        std::string("       - Vyvolá tuto nápovědu.                               "_cp) + "\n\n";
    EXPECT_EQ(out, expected);
    EXPECT_EQ(app::UsageTitleLine().size(), 61u);
    // Attribute 0x03 is cyan on black; every character written must have it.
    for (std::uint8_t a : w.display.StreamAttributes()) EXPECT_EQ(a, 0x03);
    EXPECT_EQ(w.pc.VisiblePage(), 0);
  }
}

TEST(StartUp, InstallOnlyLoadsTheFontAndReportsInYellowOnBlue) {
  // Neither the case of name and option nor the number of blanks between them matters.
  for (const char* arguments : {"name /i", "NAME    /I"}) {
    TestWorld w;
    std::string font = Font('\x55');
    WriteHostFile(w.HostPath("NAME.FON"), font);
    EXPECT_EQ(RunWith(w, arguments), 0);
    EXPECT_EQ(w.display.Stream(), std::string("Font NAME.FON instalován."_cp) + "\n");
    // High digit 1 is the blue background, low digit E the yellow foreground.
    EXPECT_EQ(w.display.StreamAttributes()[0], 0x1E);
    // Font memory keeps 32 bytes for each glyph although the file has 16, so row 3 of glyph 100 is
    // at 3203 here and at 1603 in the file. An offset within glyph 0 alone would not show whether
    // the glyphs were spread out.
    EXPECT_EQ(w.pc.FontMemory()[100 * 32 + 3], 0x55);
    EXPECT_EQ(w.pc.VisiblePage(), 0);
    // Installing reads the font and must leave its file as it was.
    EXPECT_EQ(ReadHostFile(w.HostPath("NAME.FON")), font);
  }
}

TEST(StartUp, AWriteProtectedFontOfFullSizeCanStillBeInstalled) {
  TestWorld w;
  WriteHostFile(w.HostPath("ROM.FON"), Font('\x3C'));
  // With no write permission left, an install that insisted on opening the file for writing would
  // fail for an ordinary user.
  std::filesystem::permissions(w.HostPath("ROM.FON"), std::filesystem::perms::owner_read |
                                                          std::filesystem::perms::group_read |
                                                          std::filesystem::perms::others_read);
  EXPECT_EQ(RunWith(w, "rom /i"), 0);
  // The first row of glyph 7, again at 32 bytes a glyph.
  EXPECT_EQ(w.pc.FontMemory()[7 * 32], 0x3C);
  EXPECT_EQ(w.display.Stream(), std::string("Font ROM.FON instalován."_cp) + "\n");
}

TEST(StartUp, AMissingFileIsOfferedForCreationAndDecliningCreatesNothing) {
  struct Case {
    std::vector<platform::keys::BiosKey> keys;
  };
  // "Ne" by Right and Enter, by Esc, and by Right, Right (wraps to "Ano") Right, Enter.
  const Case cases[] = {{{kRight, kEnter}}, {{kEsc}}, {{kRight, kRight, kRight, kEnter}}};
  for (const Case& c : cases) {
    TestWorld w;
    for (auto k : c.keys) w.display.AddKey(k);
    // The question comes even with /i, and declining it is a normal end with 0, not an error.
    EXPECT_EQ(RunWith(w, "missing /i"), 0);
    std::string question = std::string("Soubor MISSING.FON neexistuje, založit?"_cp);
    // The program has gone back to page 0 by now, but page 1 still holds the question and can be
    // read. Column 1 is skipped because the text starts in column 2.
    EXPECT_EQ(w.Text(1, 5).substr(1, question.size()), question);
    EXPECT_EQ(w.Text(1, 7, 3, 5), "Ano");
    EXPECT_EQ(w.Text(1, 7, 13, 14), "Ne");
    EXPECT_EQ(w.pc.VisiblePage(), 0);
    EXPECT_FALSE(std::filesystem::exists(w.HostPath("MISSING.FON")));
    // Nothing was installed, so no report may reach the user's screen either.
    EXPECT_EQ(w.display.Stream(), "");
  }
}

TEST(StartUp, AnsweringAnoCreatesTheFileAndOpensTheEditorOnIt) {
  TestWorld w;
  // "Ano" is selected when the question opens, so Enter alone accepts it.
  w.display.AddKey(kEnter);
  EXPECT_EQ(RunWith(w, "novy"), -100);  // the editor waits for keys
  // A new font is written at full size, all zero bytes, before any glyph is edited.
  EXPECT_EQ(ReadHostFile(w.HostPath("NOVY.FON")), Font('\0'));
  EXPECT_EQ(w.pc.VisiblePage(), 1);
  EXPECT_EQ(w.Text(1, 1, 1, 4), "F10:");
}

// A name that already ends in ".FON", in any case, names the file itself;
// only a name without it gets the extension.
TEST(StartUp, ANameWithItsExtensionEditsThatFile) {
  struct Case {
    const char* arguments;
    const char* shownName;  // the panel's "Fontový soubor:" line
  };
  const Case cases[] = {
      {"name.fon", "NAME.FON"},
      {"Name.Fon", "NAME.FON"},
      {"NAME.FON", "NAME.FON"},
      {"fonts/name.fon", "FONTS/NAME.FON"},
      {"fonts\\NAME.fon", "FONTS\\NAME.FON"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.arguments);
    TestWorld w;
    // The file exists both beside the program's start and in FONTS, so no case has a reason to ask
    // about creation.
    WriteHostFile(w.HostPath("NAME.FON"), Font('\0'));
    std::filesystem::create_directory(w.HostPath("FONTS"));
    WriteHostFile(w.HostPath("FONTS/NAME.FON"), Font('\0'));
    EXPECT_EQ(RunWith(w, c.arguments), -100);  // the editor waits for keys, no question
    // A question left waiting for a key would give -100 as well; this line proves that the editor
    // itself is open.
    EXPECT_EQ(w.Text(1, 1, 1, 4), "F10:");
    // The last column follows from the length of the name: the 8 characters of NAME.FON fill
    // columns 60 to 67.
    EXPECT_EQ(w.Text(1, 10, 60, 59 + static_cast<int>(std::string(c.shownName).size())),
              c.shownName);
    // Adding the extension a second time would have led to this file.
    EXPECT_FALSE(std::filesystem::exists(w.HostPath("NAME.FON.FON")));
  }
}

TEST(StartUp, ANameWithItsExtensionInstallsThatFileAndIsOfferedWhenMissing) {
  TestWorld w;
  WriteHostFile(w.HostPath("NAME.FON"), Font('\x55'));
  EXPECT_EQ(RunWith(w, "name.fon /i"), 0);
  EXPECT_EQ(w.display.Stream(), std::string("Font NAME.FON instalován."_cp) + "\n");
  EXPECT_EQ(w.pc.FontMemory()[100 * 32 + 3], 0x55);

  // A second world without the file: the question must show the name with one extension, not
  // NOVY.FON.FON.
  TestWorld missing;
  missing.display.AddKey(kEsc);
  EXPECT_EQ(RunWith(missing, "novy.fon"), 0);
  std::string question = std::string("Soubor NOVY.FON neexistuje, založit?"_cp);
  EXPECT_EQ(missing.Text(1, 5).substr(1, question.size()), question);
}

// A name that names no file becomes the name DOS gives the file it creates:
// cut to 8.3 and in DOS's upper case, the letters of code page 852 included
// (the command line itself upper-cases a..z alone). The question names that
// file, the file gets that name, and the panel shows it.
TEST(StartUp, AMissingFileIsAskedAboutAndCreatedUnderItsDosName) {
  struct Case {
    std::string arguments;  // CP852, as DOS hands them over
    std::string dosName;    // CP852
    std::string hostName;   // UTF-8, in the test folder
  };
  const Case cases[] = {
      {std::string("žluťoučký"_cp), std::string("ŽLUŤOUČK.FON"_cp), "ŽLUŤOUČK.FON"},
      {"abcdefghij", "ABCDEFGH.FON", "ABCDEFGH.FON"},
      {std::string("čtyři.fon"_cp), std::string("ČTYŘI.FON"_cp), "ČTYŘI.FON"},
      {std::string("fonty/ňadro"_cp), std::string("FONTY/ŇADRO.FON"_cp), "FONTY/ŇADRO.FON"},
      {std::string("ďábel /i"_cp), std::string("ĎÁBEL.FON"_cp), "ĎÁBEL.FON"},
  };
  const std::string soubor("Soubor "_cp);
  const std::string neexistuje(" neexistuje, založit?"_cp);
  for (const Case& c : cases) {
    SCOPED_TRACE(platform::text::Cp852ToUtf8(c.arguments));
    TestWorld asked;
    std::filesystem::create_directory(asked.HostPath("FONTY"));
    asked.display.AddKey(kEsc);
    EXPECT_EQ(RunWith(asked, c.arguments), 0);
    std::string question = soubor;
    question.append(c.dosName).append(neexistuje);
    EXPECT_EQ(asked.Text(1, 5).substr(1, question.size()), question);

    TestWorld created;
    std::filesystem::create_directory(created.HostPath("FONTY"));
    created.display.AddKey(kEnter);
    EXPECT_EQ(RunWith(created, c.arguments), -100);  // the editor waits for keys
    EXPECT_EQ(created.Text(1, 10, 60, 59 + static_cast<int>(c.dosName.size())), c.dosName);
    EXPECT_EQ(ReadHostFile(created.HostPath(c.hostName)), Font('\0'));
    const std::filesystem::path folder = created.HostPath(c.hostName).parent_path();
    int files = 0;
    for (const auto& entry : std::filesystem::directory_iterator(folder))
      files += entry.is_regular_file() ? 1 : 0;
    EXPECT_EQ(files, 1) << "no other file beside the font";
  }
}

TEST(StartUp, OtherOptionsOrAFurtherWordStartTheEditorInstead) {
  // Install only needs /i as the last word, and /? gives the usage text only when it stands alone.
  // Each of these opens NAME.FON in the editor, with nothing written to the user's screen.
  for (const char* arguments : {"name /i more", "name /x", "name /?"}) {
    TestWorld w;
    WriteHostFile(w.HostPath("NAME.FON"), Font('\0'));
    EXPECT_EQ(RunWith(w, arguments), -100) << arguments;
    EXPECT_EQ(w.display.Stream(), "") << arguments;
    EXPECT_EQ(w.pc.VisiblePage(), 1) << arguments;
  }
}

TEST(StartUp, SlashQuestionFollowedByMoreIsAFontName) {
  TestWorld w;
  w.display.AddKey(kEsc);
  // The first word becomes the name and gets the extension, so the question is about "/?.FON"; Esc
  // declines it and the run ends with 0.
  EXPECT_EQ(RunWith(w, "/? x"), 0);
  EXPECT_EQ(w.Text(1, 5, 2, 14), "Soubor /?.FON");
}

// DOS hands a program at most 127 characters of arguments: a longer text ends
// with one report before the screen changes; one that fits keeps its road.
TEST(StartUp, ACommandLineLongerThanDosTakesEndsBeforeTheScreenChanges) {
  struct Case {
    std::size_t length;
    bool refused;
  };
  // 127 and 128 lie on either side of the limit. The long ones guard against a length cut to fewer
  // bits: 300 kept in one byte would be 44 and pass.
  for (const Case& c : {Case{127, false}, Case{128, true}, Case{300, true}, Case{66000, true}}) {
    SCOPED_TRACE(c.length);
    TestWorld w;
    w.display.AddKey(kEsc);  // declines the creation where it is offered
    const std::string arguments(c.length, 'a');
    // A run without a fatal error yields a fixed text instead of a report, which the accepted
    // length expects below.
    const std::string report = testing_support::FatalReport([&] { RunWith(w, arguments); });
    if (c.refused) {
      EXPECT_EQ(report, "command line: longer than the 127 characters DOS takes");
      // The Esc from the script is still there, so the refusal came before any key was read.
      EXPECT_FALSE(w.display.ScriptUsedUp());  // no question was asked
    } else {
      EXPECT_EQ(report, "(no fatal error)");
      EXPECT_EQ(w.Text(1, 5, 2, 8), "Soubor ");
    }
    EXPECT_EQ(w.pc.VisiblePage(), 0);
    EXPECT_EQ(w.display.Stream(), "");
    // The folder stays empty in every case: a refused text creates nothing, and the accepted one
    // has its creation declined.
    EXPECT_EQ(std::distance(std::filesystem::directory_iterator(w.folder.Path()),
                            std::filesystem::directory_iterator()),
              0);
  }
}
