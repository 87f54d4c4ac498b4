// A test world whose headless display also keeps snapshots of the screen:
// one just before each scripted key is delivered (what the user saw when
// pressing it) and one at each wait for the clock (the steps of an
// animation).
//
// Usage: RecordingWorld w; w.pc.GetConsole().SelectPages(1, 1); script keys on
// w.display; run the routine; look at w.display.beforeKey / w.display.atTick.
#pragma once

#include <string>
#include <vector>

#include "platform/display/HeadlessDisplay.h"
#include "platform/machine/Errors.h"
#include "platform/machine/Pc.h"
#include "tests/support/ScreenText.h"
#include "tests/support/TestWorld.h"

namespace testing_support {

// The visible page as text and attributes, plus the cursor.
struct Snapshot {
  std::vector<std::string> rows;        // 25 rows of 80 characters
  std::vector<std::string> attributes;  // 25 rows of 80 attribute bytes
  int cursorRow = 0, cursorColumn = 0;
  bool cursorVisible = false;
  int cursorStartLine = 0;

  std::string Text(int row, int first, int last) const {
    return rows[row - 1].substr(first - 1, last - first + 1);
  }
  int Attr(int row, int column) const {
    return static_cast<unsigned char>(attributes[row - 1][column - 1]);
  }
  bool operator==(const Snapshot&) const = default;
};

inline Snapshot TakeSnapshot(const platform::machine::Pc& pc) {
  Snapshot shot;
  const int page = pc.VisiblePage();
  for (int row = 1; row <= platform::machine::kScreenRows; ++row) {
    shot.rows.push_back(RowText(pc, page, row));
    shot.attributes.push_back(RowAttributes(pc, page, row));
  }
  shot.cursorRow = pc.CursorRow(page);
  shot.cursorColumn = pc.CursorColumn(page);
  shot.cursorVisible = pc.CursorVisible();
  shot.cursorStartLine = pc.CursorStartLine();
  return shot;
}

class RecordingDisplay : public platform::display::HeadlessDisplay {
 public:
  std::vector<Snapshot> beforeKey;
  std::vector<Snapshot> atTick;  // consecutive equal snapshots kept once

 protected:
  void ReadInput(platform::machine::Pc& pc, Deadline deadline) override {
    if (ProgramWaitsForInput() && !ScriptUsedUp()) beforeKey.push_back(TakeSnapshot(pc));
    // What showed while the program waited for the clock's next tick.
    if (WaitsForTheClock(deadline) && (atTick.empty() || !(atTick.back() == shown_)))
      atTick.push_back(shown_);
    HeadlessDisplay::ReadInput(pc, deadline);
  }
  void Show(const platform::machine::Pc& pc) override {
    HeadlessDisplay::Show(pc);
    shown_ = TakeSnapshot(pc);
  }

 private:
  Snapshot shown_;
};

class RecordingWorld {
 public:
  RecordingWorld()
      : drives_("C=" + folder_.Path().string()),
        pc(display, platform::machine::PcSettings{.drives = drives_.c_str(),
                                                  .hostCwd = folder_.Path().string()}) {}

 private:
  TempFolder folder_;
  std::string drives_;

 public:
  RecordingDisplay display;
  platform::machine::Pc pc;

  Snapshot Now() const { return TakeSnapshot(pc); }
};

}  // namespace testing_support
