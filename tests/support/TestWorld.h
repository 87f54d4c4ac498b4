// A fresh emulated world for one test: a temporary host folder mounted as
// drive C: (also the current directory), a headless display and a Pc on it.
//
// Usage: TestWorld w; w.display.AddKey(...); ...; run code on w.pc; then look
// at w.Text(page, row) / w.Attr(page, row, column) and at the files in
// w.folder.
#pragma once

#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

#include "platform/display/HeadlessDisplay.h"
#include "platform/machine/Pc.h"
#include "tests/support/ScreenText.h"
#include "tests/support/TempFolder.h"

namespace testing_support {

class TestWorld {
 public:
  // extraDrives is appended to the drive settings, e.g. ",A=/missing,D=/some/folder".
  explicit TestWorld(const std::string& extraDrives = "")
      : drives_("C=" + folder.Path().string() + extraDrives),
        pc(display, platform::machine::PcSettings{.drives = drives_.c_str(),
                                                  .hostCwd = folder.Path().string()}) {}

  TempFolder folder;

 private:
  std::string drives_;

 public:
  platform::display::HeadlessDisplay display;
  platform::machine::Pc pc;

  // The 80 characters of a row (1-based) of a page.
  std::string Text(int page, int row) const { return RowText(pc, page, row); }
  // Characters of a row from column first to last, inclusive.
  std::string Text(int page, int row, int first, int last) const {
    return RowText(pc, page, row, first, last);
  }
  int Attr(int page, int row, int column) const { return pc.CellAttribute(page, row, column); }

  std::filesystem::path HostPath(const std::string& name) const { return folder.Path() / name; }
};

}  // namespace testing_support
