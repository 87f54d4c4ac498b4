// Key scripts for the editor on a font of a temporary drive, through the
// headless display, the way the start-up opens a named font. Each input byte
// is one key of kEditorKeys; at most kMaxKeys are used.
//
// Whenever the editor asks for a key, the code it edits (and the one its grid
// holds) is noted: those are the only glyphs a key can change.
//
// Invariants: the editor never fails on a good font; every font stays 4096
// bytes; no glyph changes but those of the codes that were under edit, and
// another font on the drive does not change at all.
#include <bitset>
#include <cstddef>
#include <cstdint>
#include <string>

#include "app/EditingLoop.h"
#include "app/EditorState.h"
#include "fuzz/EditorKeyAlphabet.h"
#include "fuzz/FuzzCheck.h"
#include "platform/machine/Errors.h"
#include "services/DiskServices.h"
#include "tests/support/TestWorld.h"

namespace {

constexpr std::size_t kMaxKeys = 4000;
constexpr int kCodes = 256;

// A font whose glyphs all differ, so that a glyph stored at the wrong code
// shows.
std::string DistinctFont(int salt) {
  std::string font(app::kFontBytes, '\0');
  for (int i = 0; i < app::kFontBytes; ++i) font[i] = static_cast<char>(i * 7 + i / 16 + salt);
  return font;
}

void PrepareEditor(app::EditorState& ed, const std::string& fontName) {
  std::string drive;
  ed.StartDir = services::CurrentDir(ed.pc, drive);
  ed.YesNoItems = "AnoNe ";
  auto& console = ed.pc.GetConsole();
  console.SelectPages(1, 1);
  console.SetTextWindow(1, 25);
  console.SetColour(7, 0);
  console.Clear();
  ed.FontFileName = fontName;
  ed.font.Open(ed.pc, fontName);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  if (size > kMaxKeys) size = kMaxKeys;
  testing_support::TestWorld w;
  const std::string original = DistinctFont(0);
  const std::string other = DistinctFont(99);
  testing_support::WriteHostFile(w.HostPath("TEST.FON"), original);
  testing_support::WriteHostFile(w.HostPath("OTHER.FON"), other);

  textui::Toolkit ui{w.pc, {}, {}};
  app::EditorState ed(ui);
  PrepareEditor(ed, "TEST.FON");

  std::bitset<kCodes> edited;
  std::size_t next = 0;
  auto noteEdited = [&] {
    edited.set(static_cast<std::size_t>(ed.CurrentCode));
    edited.set(static_cast<std::size_t>(ed.GridCode));
  };
  w.display.SetKeySource([&](platform::keys::BiosKey& key) {
    noteEdited();
    if (next == size) return false;
    key = fuzz::kEditorKeys[data[next++] % fuzz::kEditorKeys.size()];
    return true;
  });
  try {
    app::RunEditor(ed);
  } catch (const platform::machine::ScriptEnded&) {
    // The keys ran out while the editor waited for more.
  }
  noteEdited();
  ed.font.Close();

  const std::string font = testing_support::ReadHostFile(w.HostPath("TEST.FON"));
  fuzz::Check(font.size() == original.size(), "the font stays 4096 bytes");
  for (int code = 0; code < kCodes; ++code) {
    if (edited.test(static_cast<std::size_t>(code))) continue;
    fuzz::Check(font.compare(code * app::kGlyphBytes, app::kGlyphBytes, original,
                             code * app::kGlyphBytes, app::kGlyphBytes) == 0,
                "only the glyphs under edit change");
  }
  fuzz::Check(testing_support::ReadHostFile(w.HostPath("OTHER.FON")) == other,
              "another font does not change");
  return 0;
}
