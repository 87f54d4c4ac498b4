// Ending the program from outside (a signal, a closed window), or by a
// display whose library failed, while a change is pending: the editor stores
// the glyph on its way out, and the end goes on to the entry point.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "app/EditingLoop.h"
#include "app/EditorState.h"
#include "platform/display/HeadlessDisplay.h"
#include "platform/machine/Errors.h"
#include "platform/machine/Pc.h"
#include "tests/app/EditorSessionFixture.h"
#include "tests/support/TestWorld.h"

namespace editor_test {
namespace {

using platform::keys::BiosKey;

// How the run ends once the script has run out.
enum class WayOut { kSignal, kDisplayFailure };

// A headless display whose user ends the program when the script runs out,
// or whose screen then fails as a display library's failure would end it.
class TerminatingDisplay : public platform::display::HeadlessDisplay {
 public:
  WayOut wayOut = WayOut::kSignal;

 protected:
  void ReadInput(platform::machine::Pc& pc, Deadline deadline) override {
    if (ProgramWaitsForInput() && ScriptUsedUp()) {
      if (wayOut == WayOut::kSignal) throw platform::machine::Terminated{15};
      throw platform::machine::DisplayFailure("window display: cannot draw into the window");
    }
    HeadlessDisplay::ReadInput(pc, deadline);
  }
};

struct TerminatedRun {
  testing_support::TempFolder folder;
  std::string drives = "C=" + folder.Path().string();
  TerminatingDisplay display;
  platform::machine::Pc pc{
      display,
      platform::machine::PcSettings{.drives = drives.c_str(), .hostCwd = folder.Path().string()}};
  textui::Toolkit ui{pc, "", ""};
  app::EditorState ed{ui};

  // Runs the keys and expects the run to be ended from outside.
  std::string Run(const std::string& font, const std::vector<BiosKey>& keys) {
    testing_support::WriteHostFile(folder.Path() / "T.FON", font);
    ed.font.Open(pc, "T.FON");
    ed.FontFileName = "T.FON";
    pc.GetConsole().SelectPages(1, 1);
    for (const auto& k : keys) display.AddKey(k);
    if (display.wayOut == WayOut::kSignal) {
      EXPECT_THROW(app::RunEditor(ed), platform::machine::Terminated);
    } else {
      EXPECT_THROW(app::RunEditor(ed), platform::machine::DisplayFailure);
    }
    return testing_support::ReadHostFile(folder.Path() / "T.FON");
  }
};

TEST(Termination, PendingChangeIsStoredAtItsCode) {
  struct Case {
    const char* what;
    std::vector<BiosKey> keys;
    int changedCode;  // -1: the file stays as it was
  } cases[] = {
      {"in the grid", {key::kSpace}, 0},
      {"after a code move", {key::kCtrlRight, key::kSpace}, 1},
      {"while browsing the strip", {key::kSpace, key::kF9, kIdle, key::Char('A'), key::kDown}, 0},
      {"in the help screen", {key::kSpace, key::kF1, key::kDown}, 0},
      {"in the quit question", {key::kSpace, key::kEsc}, 0},
      {"undone before", {key::kSpace, key::Ctrl('U')}, -1},
  };
  for (WayOut wayOut : {WayOut::kSignal, WayOut::kDisplayFailure}) {
    for (const auto& c : cases) {
      SCOPED_TRACE(std::string(c.what) +
                   (wayOut == WayOut::kSignal ? ", a signal" : ", a display failure"));
      TerminatedRun run;
      run.display.wayOut = wayOut;
      std::string expected = EmptyFont();
      if (c.changedCode >= 0) expected[16 * c.changedCode] = '\x80';
      EXPECT_EQ(run.Run(EmptyFont(), c.keys), expected);
    }
  }
}

}  // namespace
}  // namespace editor_test
