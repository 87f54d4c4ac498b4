// FileDialog: picking a file by walking the directory tree and the drives.
//
// Returns the chosen file's full name (directory + "\" + name, upper case) or
// "" when the user leaves with Esc. Write-backs: directory (the one shown
// last), pattern (trailing blanks removed), row and column (clamped),
// options (padded to 8).
#pragma once

#include <string>

#include "textui/Toolkit.h"

namespace textui {

struct FileDialogArgs {
  std::string directory;
  std::string pattern;
  int row = 5;
  int column = 20;
  std::string options;
  std::string title;
};

std::string FileDialog(Toolkit& ui, FileDialogArgs& dialog);

}  // namespace textui
