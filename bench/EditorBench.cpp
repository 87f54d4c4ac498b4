// The editor's per-key work: a move to the next code reads three glyphs from
// the file, writes at most sixteen bytes and redraws the boxes; a
// transformation redraws the 128 cells of the grid. Both must stay far below
// the time between two key repeats.
#include <benchmark/benchmark.h>

#include <string>

#include "app/EditingLoop.h"
#include "app/EditorState.h"
#include "platform/machine/Errors.h"
#include "tests/support/TestWorld.h"

namespace {

namespace key = platform::keys::key;

// Runs one editor session on an empty font with the keys given, until the
// script is used up.
template <typename AddKeys>
void RunSession(AddKeys addKeys) {
  testing_support::TestWorld w;
  testing_support::WriteHostFile(w.HostPath("B.FON"), std::string(app::kFontBytes, '\0'));
  textui::Toolkit ui{w.pc, "", ""};
  app::EditorState ed{ui};
  ed.font.Open(w.pc, "B.FON");
  ed.FontFileName = "B.FON";
  w.pc.GetConsole().SelectPages(1, 1);
  addKeys(w.display);
  try {
    app::RunEditor(ed);
  } catch (const platform::machine::ScriptEnded&) {
  }
}

// Edits a pixel of every glyph and moves on: 255 stores and code changes.
void BM_EditEveryGlyph(benchmark::State& state) {
  for (auto _ : state) {
    RunSession([](platform::display::HeadlessDisplay& display) {
      for (int code = 0; code < 255; ++code) {
        display.AddKey(key::kSpace);
        display.AddKey(key::kCtrlRight);
      }
    });
  }
  state.SetItemsProcessed(state.iterations() * 510);
}
BENCHMARK(BM_EditEveryGlyph)->Unit(benchmark::kMillisecond);

// Rotates the glyph under edit: each key redraws the whole grid.
void BM_RotateGlyph(benchmark::State& state) {
  for (auto _ : state) {
    RunSession([](platform::display::HeadlessDisplay& display) {
      for (int i = 0; i < 512; ++i) display.AddKey(key::kCtrlPgUp);
    });
  }
  state.SetItemsProcessed(state.iterations() * 512);
}
BENCHMARK(BM_RotateGlyph)->Unit(benchmark::kMillisecond);

}  // namespace
