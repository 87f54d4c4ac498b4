// Quoting checked against GNU ls itself, which shows each name as a file in
// a folder of the test, in a UTF-8 locale and in the C locale, and against
// bash, which reads every quoted form back as the very bytes.
#include <gtest/gtest.h>
#include <locale.h>

#include <string>
#include <vector>

#include "quoting/ShellQuoting.h"
#include "tests/support/ChildProcess.h"
#include "tests/support/Needs.h"
#include "tests/support/TempFolder.h"

namespace quoting {
namespace {

using testing_support::RunToEnd;

// The calling thread in another locale while it lives; the rest of the
// test program keeps its own.
class ThreadLocale {
 public:
  explicit ThreadLocale(const char* name) : locale_(newlocale(LC_ALL_MASK, name, nullptr)) {
    if (locale_) previous_ = uselocale(locale_);
  }
  ~ThreadLocale() {
    if (!locale_) return;
    uselocale(previous_);
    freelocale(locale_);
  }
  ThreadLocale(const ThreadLocale&) = delete;
  ThreadLocale& operator=(const ThreadLocale&) = delete;
  bool Available() const { return locale_ != nullptr; }

 private:
  locale_t locale_;
  locale_t previous_ = nullptr;
};

// Names as hostile files and fonts give them, and as real ones do.
const std::vector<std::string> kNames = {"plain.fon",
                                         "Lat2-Terminus16.psf.gz",
                                         "a b",
                                         "it's",
                                         "''",
                                         "it's a",
                                         "it's é",
                                         "#it's",
                                         "~it's",
                                         "it's{}",
                                         "it's#",
                                         "it's$",
                                         "a'b\"c",
                                         "\x1b[2J",
                                         "bel\a",
                                         "\x1b]0;title\a",
                                         "\x1b]2;x\x1b\\",
                                         "two\nlines",
                                         "tab\there",
                                         "cr\r",
                                         "del\x7f",
                                         "\x01",
                                         "\x1f",
                                         "~home",
                                         "a~",
                                         "#c",
                                         "a#",
                                         "{",
                                         "}",
                                         "{}",
                                         "a{b}",
                                         "é",
                                         "žluťoučký kůň",
                                         "\xff",
                                         "broken\xc3",
                                         "\xc3x",
                                         "\xc2\x9b[31m",
                                         "\xe2\x80\xae",
                                         "\xe2\x80\xa8",
                                         "a=b",
                                         "=a",
                                         "-x",
                                         "*",
                                         "a?",
                                         "[x]",
                                         "a\\b",
                                         "!",
                                         "$HOME",
                                         "`id`",
                                         "a|b",
                                         "a;b",
                                         "a&b",
                                         "a<b",
                                         "a>b",
                                         "(a)",
                                         "a^b",
                                         "%",
                                         "+",
                                         ",",
                                         ".x",
                                         "a:b",
                                         "@",
                                         "]",
                                         "_",
                                         "\xe2\x80\x8b",
                                         "it's\t",
                                         "\x1b'",
                                         "'\n'",
                                         "a'b\x1b[2J"};

// What ls shows for a name: GNU ls 9.1 writes an empty '' first when a name
// holds a single quote and ends with a character that needs an escape
// ('''it'\''s'$'\t', where 'it'\''s'$'\t' will do); bash reads both forms
// as the same bytes.
std::string AsLsShows(const std::string& name, const std::string& quoted) {
  const std::size_t lastEscapes = quoted.rfind("'$'");
  const bool endsEscaped =
      lastEscapes != std::string::npos && quoted.find('\'', lastEscapes + 3) == quoted.size() - 1;
  return name.find('\'') != std::string::npos && endsEscaped ? "''" + quoted : quoted;
}

struct Style {
  const char* lsName;
  std::string (*quote)(std::string_view);
};
const Style kStyles[] = {{"shell-escape", ShellEscaped},
                         {"shell-escape-always", ShellEscapedAlways}};

// What ls prints for each name, one line each, in `locale`.
std::vector<std::string> LsLines(const char* style, const char* locale,
                                 const testing_support::TempFolder& folder) {
  std::vector<std::string> command = {
      "ls", "-d", "-1", "-U", std::string("--quoting-style=") + style, "--"};
  command.insert(command.end(), kNames.begin(), kNames.end());
  const testing_support::Finished run =
      RunToEnd({.command = command, .folder = folder.Path(), .environment = {{"LC_ALL", locale}}});
  EXPECT_EQ(run.status, 0) << run.err;
  std::vector<std::string> lines;
  std::size_t start = 0;
  for (std::size_t end; (end = run.out.find('\n', start)) != std::string::npos; start = end + 1)
    lines.push_back(run.out.substr(start, end - start));
  return lines;
}

TEST(ShellQuotingTest, NamesAreShownAsLsShowsThem) {
  ZNAKOPIS_PLATFORM_NEEDS(!testing_support::kInBrowser,
                          "the browser has no other programs to run (ls, bash)");
  testing_support::TempFolder folder;
  for (const std::string& name : kNames) testing_support::WriteHostFile(folder.Path() / name, "");
  for (const char* locale : {"C.UTF-8", "C"}) {
    ThreadLocale thread(locale);
    ASSERT_TRUE(thread.Available()) << locale;
    for (const Style& style : kStyles) {
      const std::vector<std::string> ls = LsLines(style.lsName, locale, folder);
      ASSERT_EQ(ls.size(), kNames.size()) << style.lsName << " " << locale;
      for (std::size_t i = 0; i < kNames.size(); ++i) {
        EXPECT_EQ(AsLsShows(kNames[i], style.quote(kNames[i])), ls[i])
            << style.lsName << " " << locale << ": " << ls[i];
      }
    }
  }
}

// Every form, read by bash, is the text again; none holds a control
// character, so a terminal shows it as it is, on one line.
TEST(ShellQuotingTest, BashReadsEveryFormBackAndNoneHoldsAControlCharacter) {
  ZNAKOPIS_PLATFORM_NEEDS(!testing_support::kInBrowser,
                          "the browser has no other programs to run (ls, bash)");
  std::vector<std::string> texts = kNames;
  texts.emplace_back("");
  for (int byte = 1; byte < 256; ++byte) texts.emplace_back(1, static_cast<char>(byte));
  for (const char* locale : {"C.UTF-8", "C"}) {
    ThreadLocale thread(locale);
    ASSERT_TRUE(thread.Available()) << locale;
    for (const Style& style : kStyles) {
      std::string script = "printf '%s\\0'";
      for (const std::string& text : texts) {
        const std::string quoted = style.quote(text);
        for (char c : quoted) {
          const auto byte = static_cast<unsigned char>(c);
          EXPECT_TRUE(byte >= 0x20 && byte != 0x7F) << quoted << " holds byte " << int(byte);
        }
        script += " " + quoted;
      }
      const testing_support::Finished run = RunToEnd({.command = {"bash", "-c", script}});
      ASSERT_EQ(run.status, 0) << run.err;
      std::vector<std::string> back;
      std::size_t start = 0;
      for (std::size_t end; (end = run.out.find('\0', start)) != std::string::npos; start = end + 1)
        back.push_back(run.out.substr(start, end - start));
      EXPECT_EQ(back, texts) << style.lsName << " " << locale;
    }
  }
}

}  // namespace
}  // namespace quoting
