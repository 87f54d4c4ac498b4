// How the real converter treats the file it writes to: a font an editor has
// open, a file this user may not write, a replaced file's owner and mode,
// symbolic links that lead nowhere or in a circle, and long names.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <pwd.h>
#include <sys/file.h>
#include <sys/ioctl.h>
#include <sys/prctl.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <climits>
#include <filesystem>

#include "convert/ConvertError.h"
#include "convert/OutputFile.h"
#include "fontformats/Psf.h"
#include "fontformats/RawFont.h"
#include "tests/convert/ConvertHarness.h"
#include "tests/fontformats/FontSamples.h"
#include "tests/support/Needs.h"

namespace convert {
namespace {

using convert_testing::FilesIn;
using convert_testing::RunBinary;
using testing_support::ReadHostFile;
using testing_support::TempFolder;
using testing_support::WriteHostFile;

std::string Raw() {
  return fontformats::WriteRawFont(fontformats_testing::PatternFont(16));
}

// Another process holding the lock the editor takes on the font it edits
// (flock, exclusive) until the holder goes out of scope; it goes by the
// process name `name` (the editor's, "znakopis", unless told otherwise).
class LockHolder {
 public:
  explicit LockHolder(const std::string& path, const std::string& name = "znakopis") {
    int ready[2], release[2];
    if (pipe(ready) != 0 || pipe(release) != 0) std::abort();
    pid_ = fork();
    if (pid_ == 0) {
      close(ready[0]);
      close(release[1]);
      prctl(PR_SET_NAME, name.c_str());
      int fd = open(path.c_str(), O_RDONLY);
      char held = fd >= 0 && flock(fd, LOCK_EX | LOCK_NB) == 0 ? 'y' : 'n';
      if (write(ready[1], &held, 1) != 1) _exit(2);
      char ignored;
      while (read(release[0], &ignored, 1) > 0) {
      }
      _exit(0);
    }
    close(ready[1]);
    close(release[0]);
    release_ = release[1];
    char held = 'n';
    held_ = read(ready[0], &held, 1) == 1 && held == 'y';
    close(ready[0]);
  }
  ~LockHolder() {
    close(release_);
    int status = 0;
    waitpid(pid_, &status, 0);
  }
  LockHolder(const LockHolder&) = delete;
  LockHolder& operator=(const LockHolder&) = delete;
  bool Held() const { return held_; }
  pid_t Pid() const { return pid_; }

 private:
  pid_t pid_ = -1;
  int release_ = -1;
  bool held_ = false;
};

TEST(OutputFileTest, AFontOpenInAnEditorIsRefusedAndLeftAlone) {
  TempFolder folder;
  WriteHostFile(folder.Path() / "in.fon", Raw());
  WriteHostFile(folder.Path() / "CV.FON", "the editor's font");
  {
    LockHolder editor((folder.Path() / "CV.FON").string());
    ASSERT_TRUE(editor.Held());
    convert_testing::Outcome outcome = RunBinary(
        (folder.Path() / "in.fon").string() + " " + (folder.Path() / "CV.FON").string(), folder);
    EXPECT_EQ(outcome.status, 1);
    EXPECT_EQ(outcome.err, (folder.Path() / "CV.FON").string() + ": open in another editor\n");
    EXPECT_EQ(ReadHostFile(folder.Path() / "CV.FON"), "the editor's font");
    EXPECT_EQ(FilesIn(folder.Path()), (std::vector<std::string>{"CV.FON", "in.fon"}));
  }
  // Once the editor has let go, the font is replaced.
  convert_testing::Outcome outcome = RunBinary(
      (folder.Path() / "in.fon").string() + " " + (folder.Path() / "CV.FON").string(), folder);
  EXPECT_EQ(outcome.status, 0) << outcome.err;
  EXPECT_EQ(ReadHostFile(folder.Path() / "CV.FON"), Raw());
}

// Another program holding the lock is named as Linux names it: the editor
// by the words it has always had, any other by its process name (quoted
// as ls quotes names) and number.
TEST(OutputFileTest, AnotherProgramHoldingTheLockIsNamed) {
  TempFolder folder;
  const std::string in = (folder.Path() / "in.fon").string();
  const std::string out = (folder.Path() / "CV.FON").string();
  WriteHostFile(in, Raw());
  WriteHostFile(out, "held");
  struct Case {
    std::string name;    // the holder's process name
    std::string reason;  // after "OUT: "; "" for "locked by NAME (process PID)"
    std::string shown;   // the name in that reason
  };
  const Case cases[] = {
      {"znakopis", "open in another editor", ""},
      {"fontd", "", "fontd"},
      {"znakopis-editor", "", "znakopis-editor"},
      {"evil\x1b]0;x\a", "", "'evil'$'\\033'']0;x'$'\\a'"},
  };
  const std::string arguments = in + " " + out;
  for (const Case& c : cases) {
    LockHolder holder(out, c.name);
    ASSERT_TRUE(holder.Held());
    std::string err = out + ": ";
    if (c.reason.empty()) {
      err.append("locked by ").append(c.shown).append(" (process ");
      err.append(std::to_string(holder.Pid())).append(")");
    }
    err.append(c.reason).append("\n");
    convert_testing::Outcome outcome = RunBinary(arguments, folder);
    EXPECT_EQ(outcome.status, 1);
    EXPECT_EQ(outcome.err, err);
    EXPECT_EQ(ReadHostFile(out), "held");
  }
}

// A second converter on the output of a first that still works on it is
// told which program holds it. The first one holds its claim while it
// writes its reports to a pipe that no one reads, which takes more than
// the pipe holds.
TEST(OutputFileTest, ASecondConverterOnTheSameOutputNamesTheFirst) {
  TempFolder folder;
  const std::string in = (folder.Path() / "cjk.psf").string();
  const std::string out = (folder.Path() / "out.fon").string();
  fontformats::Font cjk = fontformats_testing::PatternFont(16);
  cjk.unicode.resize(256);
  for (int g = 0; g < 256; ++g) cjk.unicode[g] = {std::u32string(1, 0x4E00 + g)};
  WriteHostFile(in, fontformats::WritePsf2(cjk));
  WriteHostFile(out, "old");
  int reports[2];
  ASSERT_EQ(pipe2(reports, O_CLOEXEC), 0);
  ASSERT_GT(fcntl(reports[1], F_SETPIPE_SZ, 4096), 0);
  const pid_t first = fork();
  if (first == 0) {
    const int nothing = open("/dev/null", O_RDWR);
    dup2(nothing, STDIN_FILENO);
    dup2(nothing, STDOUT_FILENO);
    dup2(reports[1], STDERR_FILENO);
    execl(ZNAKOPIS_CONVERT_BINARY, ZNAKOPIS_CONVERT_BINARY, in.c_str(), out.c_str(), "--verbose",
          static_cast<char*>(nullptr));
    _exit(127);
  }
  close(reports[1]);
  // The reports begin once the output is claimed, and 255 lines of them
  // cannot all go into 4096 bytes.
  ASSERT_TRUE(testing_support::WaitFor([&] {
    int waiting = 0;
    return ioctl(reports[0], FIONREAD, &waiting) == 0 && waiting > 0;
  }));
  convert_testing::Outcome second = RunBinary(in + " " + out, folder);
  EXPECT_EQ(second.status, 1);
  EXPECT_EQ(second.err,
            out + ": locked by znakopis-convert (process " + std::to_string(first) + ")\n");
  std::string firstReports;
  char buffer[4096];
  for (ssize_t n; (n = read(reports[0], buffer, sizeof buffer)) > 0;)
    firstReports.append(buffer, static_cast<std::size_t>(n));
  close(reports[0]);
  int status = 0;
  ASSERT_EQ(waitpid(first, &status, 0), first);
  EXPECT_EQ(testing_support::ExitStatus(status), 0) << firstReports;
  EXPECT_EQ(std::count(firstReports.begin(), firstReports.end(), '\n'), 256);
  EXPECT_EQ(ReadHostFile(out).size(), 4096u);
}

// Another program gives the output's name to another file after it was
// claimed (a second converter renaming its own font into place), and an
// editor may have opened that one: the new file is claimed in its turn.
TEST(OutputFileTest, ANameGivenToAnotherFileMeanwhileIsClaimedAgain) {
  TempFolder folder;
  const std::string out = (folder.Path() / "CV.FON").string();
  auto giveNameToNewFile = [&] {
    WriteHostFile(out + ".other", "the editor's font");
    std::filesystem::rename(out + ".other", out);
  };
  {
    WriteHostFile(out, "old");
    OutputFile output(out);
    giveNameToNewFile();
    LockHolder editor(out);
    ASSERT_TRUE(editor.Held());
    try {
      output.Replace(Raw());
      ADD_FAILURE() << "a font open in an editor was replaced";
    } catch (const ConvertError& error) {
      EXPECT_STREQ(error.what(), (out + ": open in another editor").c_str());
    }
    EXPECT_TRUE(ReadHostFile(out) == "the editor's font") << "the editor's font was replaced";
  }
  {
    // No editor has it: it is replaced, keeping the new file's mode.
    OutputFile output(out);
    giveNameToNewFile();
    ASSERT_EQ(chmod(out.c_str(), 0640), 0);
    output.Replace(Raw());
    EXPECT_TRUE(ReadHostFile(out) == Raw()) << "the font was not replaced";
    struct stat info {};
    ASSERT_EQ(stat(out.c_str(), &info), 0);
    EXPECT_EQ(info.st_mode & 0777, 0640u);
  }
  {
    // A new output another program created and an editor opened meanwhile.
    std::filesystem::remove(out);
    OutputFile output(out);
    giveNameToNewFile();
    LockHolder editor(out);
    ASSERT_TRUE(editor.Held());
    EXPECT_THROW(output.Replace(Raw()), ConvertError);
    EXPECT_TRUE(ReadHostFile(out) == "the editor's font") << "the editor's font was replaced";
  }
  EXPECT_EQ(FilesIn(folder.Path()), (std::vector<std::string>{"CV.FON"}));
}

// The command that runs the converter as a user who is not the superuser:
// the superuser may replace any file, as cp does, so when the test runs as
// root the converter runs as "nobody", when setpriv can make it so.
std::optional<std::string> AsPlainUser() {
  if (geteuid() != 0) return std::string();
  if (getpwnam("nobody") == nullptr || access("/usr/bin/setpriv", X_OK) != 0) return std::nullopt;
  return std::string("/usr/bin/setpriv --reuid=nobody --regid=nogroup --clear-groups ");
}

TEST(OutputFileTest, AWriteProtectedFontIsRefusedAsCpRefusesIt) {
  std::optional<std::string> plainUser = AsPlainUser();
  ZNAKOPIS_NEEDS(plainUser, "no way to run as a plain user (setpriv of util-linux, user nobody)");
  TempFolder folder;
  // The folder is writable to everyone: only the file's own mode protects it.
  chmod(folder.Path().c_str(), 0777);
  std::string in = (folder.Path() / "in.fon").string();
  std::string prot = (folder.Path() / "prot.psf").string();
  WriteHostFile(in, Raw());
  chmod(in.c_str(), 0644);
  WriteHostFile(prot, "protected");
  chmod(prot.c_str(), 0444);
  convert_testing::Outcome outcome = RunBinary(in + " " + prot, folder, *plainUser);
  EXPECT_EQ(outcome.status, 1);
  EXPECT_EQ(outcome.err, prot + ": Permission denied\n");
  EXPECT_EQ(ReadHostFile(prot), "protected");
  EXPECT_EQ(FilesIn(folder.Path()), (std::vector<std::string>{"in.fon", "prot.psf"}));
}

// A replaced file keeps its owner and group where the user may give them
// (the superuser may), and its mode without the set-ID bits, which would
// otherwise pass to a file of other contents.
TEST(OutputFileTest, AReplacedFileKeepsItsOwnerButNoSetIdBits) {
  TempFolder folder;
  std::string in = (folder.Path() / "in.fon").string();
  std::string out = (folder.Path() / "out.fon").string();
  WriteHostFile(in, Raw());
  WriteHostFile(out, "old");
  const passwd* nobody = getpwnam("nobody");
  bool root = geteuid() == 0 && nobody != nullptr;
  if (root) {
    ASSERT_EQ(chown(out.c_str(), nobody->pw_uid, nobody->pw_gid), 0);
  }
  ASSERT_EQ(chmod(out.c_str(), 06754), 0);
  struct stat before {};
  ASSERT_EQ(stat(out.c_str(), &before), 0);
  convert_testing::Outcome outcome = RunBinary(in + " " + out, folder);
  ASSERT_EQ(outcome.status, 0) << outcome.err;
  struct stat after {};
  ASSERT_EQ(stat(out.c_str(), &after), 0);
  EXPECT_EQ(after.st_mode & 07777, 0754u);
  EXPECT_EQ(after.st_uid, before.st_uid);
  EXPECT_EQ(after.st_gid, before.st_gid);
  EXPECT_EQ(ReadHostFile(out), Raw());
}

// A link is followed to the file it names, which is created when missing;
// the link itself stays. Links in a circle are refused.
TEST(OutputFileTest, LinksAreFollowedNeverReplaced) {
  TempFolder folder;
  auto at = [&](const std::string& name) { return (folder.Path() / name).string(); };
  WriteHostFile(at("in.fon"), Raw());
  std::filesystem::create_symlink("new.fon", at("dangling.fon"));
  std::filesystem::create_symlink("dangling.fon", at("chain.fon"));
  convert_testing::Outcome outcome = RunBinary(at("in.fon") + " " + at("chain.fon"), folder);
  ASSERT_EQ(outcome.status, 0) << outcome.err;
  EXPECT_TRUE(std::filesystem::is_symlink(at("chain.fon")));
  EXPECT_TRUE(std::filesystem::is_symlink(at("dangling.fon")));
  EXPECT_EQ(ReadHostFile(at("new.fon")), Raw());

  std::filesystem::create_symlink("loop-b.fon", at("loop-a.fon"));
  std::filesystem::create_symlink("loop-a.fon", at("loop-b.fon"));
  outcome = RunBinary(at("in.fon") + " " + at("loop-a.fon"), folder);
  EXPECT_EQ(outcome.status, 1);
  EXPECT_EQ(outcome.err, at("loop-a.fon") + ": Too many levels of symbolic links\n");
  EXPECT_EQ(std::filesystem::read_symlink(at("loop-a.fon")), "loop-b.fon");
  EXPECT_EQ(FilesIn(folder.Path()),
            (std::vector<std::string>{"chain.fon", "dangling.fon", "in.fon", "loop-a.fon",
                                      "loop-b.fon", "new.fon"}));
}

// Any name the file system takes will do, however long; so, too, when a
// file of that name is replaced.
TEST(OutputFileTest, TheLongestNameAFileSystemTakesWorks) {
  TempFolder folder;
  std::string in = (folder.Path() / "in.fon").string();
  WriteHostFile(in, Raw());
  std::string name = std::string(NAME_MAX - 4, 'n') + ".fon";
  std::string out = (folder.Path() / name).string();
  const std::string arguments = in + " " + out;
  for (int time = 0; time < 2; ++time) {
    convert_testing::Outcome outcome = RunBinary(arguments, folder);
    ASSERT_EQ(outcome.status, 0) << outcome.err;
    EXPECT_EQ(ReadHostFile(out), Raw());
  }
  EXPECT_EQ(FilesIn(folder.Path()), (std::vector<std::string>{"in.fon", name}));
}

}  // namespace
}  // namespace convert
