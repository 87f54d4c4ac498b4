// The editor on a display whose library fails while the program runs: a
// headless display that, once its script is used up (the editor has taken
// the keys the test gave it, and waits for more), makes the library fail on
// its next frame, as the display's own frame would, by calling fail.
//
// Usage: FailedEdit edit = EditUntilTheDisplayFails(
//            [](const Pc&) { EncodeSixel(IndexedPicture(0, 0), palette); }, {key::kSpace});
//        edit.font holds the stored glyph, edit.report what the failure said.
#pragma once

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "app/EditingLoop.h"
#include "app/EditorState.h"
#include "platform/display/HeadlessDisplay.h"
#include "platform/machine/Errors.h"
#include "platform/machine/Pc.h"
#include "tests/support/TestWorld.h"

namespace testing_support {

class FailingDisplay : public platform::display::HeadlessDisplay {
 public:
  explicit FailingDisplay(std::function<void(const platform::machine::Pc&)> fail)
      : fail_(std::move(fail)) {}

 protected:
  void Show(const platform::machine::Pc& pc) override {
    if (ScriptUsedUp()) fail_(pc);
  }

 private:
  std::function<void(const platform::machine::Pc&)> fail_;
};

struct FailedEdit {
  std::string font;    // T.FON after the run
  std::string report;  // the failure's one line; empty when none came
};

// The editor on T.FON (a font of zeros) takes the keys, then waits once
// more, and the display fails.
inline FailedEdit EditUntilTheDisplayFails(
    const std::function<void(const platform::machine::Pc&)>& fail,
    const std::vector<platform::keys::BiosKey>& keys) {
  TempFolder folder;
  const std::string drives = "C=" + folder.Path().string();
  FailingDisplay display(fail);
  platform::machine::Pc pc(display, {.drives = drives.c_str(), .hostCwd = folder.Path().string()});
  textui::Toolkit ui{pc, "", ""};
  app::EditorState ed{ui};
  WriteHostFile(folder.Path() / "T.FON", std::string(4096, '\0'));
  ed.font.Open(pc, "T.FON");
  ed.FontFileName = "T.FON";
  pc.GetConsole().SelectPages(1, 1);
  for (platform::keys::BiosKey key : keys) display.AddKey(key);
  // One more key for the editor to wait for: every key before it is done.
  display.AddKey(platform::keys::key::kIns);
  FailedEdit edit;
  try {
    app::RunEditor(ed);
  } catch (const platform::machine::DisplayFailure& failure) {
    edit.report = failure.what();
  }
  edit.font = ReadHostFile(folder.Path() / "T.FON");
  return edit;
}

}  // namespace testing_support
