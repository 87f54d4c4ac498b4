// The terminal's mouse reports through the input decoder: SGR and legacy
// forms, damaged ones, reports mixed with keys, and reports that two reads
// split at any byte. None of it may ever become a key.
#include <gtest/gtest.h>

#include <string>
#include <variant>
#include <vector>

#include "platform/display/terminal/InputDecoder.h"
#include "platform/display/terminal/PointerReports.h"

namespace platform::display::terminal {
namespace {

using Action = PointerReport::Action;
using Item = std::variant<keys::BiosKey, PointerReport, ModeReport>;

// Everything the decoder gives, keys and reports in one sequence.
struct Recorder {
  InputDecoder decoder;
  std::vector<keys::BiosKey> keys;
  std::vector<Item> items;
  Recorder() {
    decoder.SetPointerSink([this](const PointerReport& r) {
      Flush();
      items.emplace_back(r);
    });
    decoder.SetModeSink([this](const ModeReport& r) {
      Flush();
      items.emplace_back(r);
    });
  }
  void Flush() {
    for (keys::BiosKey key : keys) items.emplace_back(key);
    keys.clear();
  }
  void Feed(std::u32string_view text) {
    for (char32_t c : text) decoder.Character(c, keys);
  }
  void End(InputDecoder::Hold hold = InputDecoder::Hold::kNothing) {
    decoder.EndOfBurst(keys, hold);
    Flush();
  }
};

std::vector<Item> Decode(std::u32string_view burst) {
  Recorder r;
  r.Feed(burst);
  r.End();
  return r.items;
}

PointerReport Report(Action action, int button, int x, int y, int steps = 0) {
  return {.action = action, .button = button, .steps = steps, .x = x, .y = y};
}

constexpr keys::BiosKey kA{0x61, 0x1E};
constexpr keys::BiosKey kB{0x62, 0x30};
constexpr keys::BiosKey kEnter{0x0D, 0x1C};

TEST(PointerDecoding, ReportsAndWhatIsNoReport) {
  struct Case {
    const char* name;
    std::u32string burst;
    std::vector<Item> expected;
  };
  const Case cases[] = {
      {"SGR left press at column 10, row 5", U"\x1b[<0;10;5M", {Report(Action::kPress, 0, 9, 4)}},
      {"SGR left release", U"\x1b[<0;10;5m", {Report(Action::kRelease, 0, 9, 4)}},
      {"SGR right press", U"\x1b[<2;1;1M", {Report(Action::kPress, 2, 0, 0)}},
      {"SGR middle press", U"\x1b[<1;3;4M", {Report(Action::kPress, 1, 2, 3)}},
      {"SGR drag with the left button", U"\x1b[<32;80;25M", {Report(Action::kMove, 0, 79, 24)}},
      {"SGR motion with no button", U"\x1b[<35;2;2M", {Report(Action::kMove, 3, 1, 1)}},
      {"SGR press with Shift and Ctrl", U"\x1b[<20;4;4M", {Report(Action::kPress, 0, 3, 3)}},
      {"SGR wheel away", U"\x1b[<64;7;8M", {Report(Action::kWheel, kNoButton, 6, 7, -1)}},
      {"SGR wheel toward", U"\x1b[<65;7;8M", {Report(Action::kWheel, kNoButton, 6, 7, +1)}},
      {"SGR pixels far out", U"\x1b[<0;1440;800M", {Report(Action::kPress, 0, 1439, 799)}},
      // kitty's first pixel; as a cell, it lies off the screen.
      {"SGR pixel 0,0", U"\x1b[<0;0;0M", {Report(Action::kPress, 0, -1, -1)}},
      {"legacy left press", U"\x1b[M *%", {Report(Action::kPress, 0, 9, 4)}},
      {"legacy release", U"\x1b[M#*%", {Report(Action::kRelease, kNoButton, 9, 4)}},
      {"legacy drag", U"\x1b[M@!!", {Report(Action::kMove, 0, 0, 0)}},
      {"legacy wheel", U"\x1b[Ma!!", {Report(Action::kWheel, kNoButton, 0, 0, +1)}},
      {"DECRQM answer about pixels", U"\x1b[?1016;1$y", {ModeReport{.mode = 1016, .state = 1}}},
      // Damaged or foreign: dropped whole, never keys.
      {"sideways wheel", U"\x1b[<66;1;1M", {}},
      {"an extra button", U"\x1b[<128;1;1M", {}},
      {"two fields", U"\x1b[<0;10M", {}},
      {"four fields", U"\x1b[<0;1;1;1M", {}},
      {"an empty field", U"\x1b[<0;;1M", {}},
      {"six digits", U"\x1b[<0;123456;1M", {}},
      {"a release of a motion", U"\x1b[<32;1;1m", {}},
      {"a wrong final", U"\x1b[<0;1;1x", {}},
      {"a letter in a field", U"\x1b[<0;1;1a", {}},
      {"overlong", U"\x1b[<0;1;1;1;1;1;1;1;1;1;1;1;1;1;1;1;1;1;1;1;1;1;1M", {}},
      {"a legacy report cut off", U"\x1b[M *", {}},
      {"legacy bytes below 32", U"\x1b[M\x01\x01\x01", {}},
      // Mixed with keys, in order.
      {"key, report, key", U"a\x1b[<0;2;3Mb", {kA, Report(Action::kPress, 0, 1, 2), kB}},
      {"two reports back to back",
       U"\x1b[<0;2;3M\x1b[<0;2;3m",
       {Report(Action::kPress, 0, 1, 2), Report(Action::kRelease, 0, 1, 2)}},
      {"a report broken by Enter", U"\x1b[<0;2\ra", {kEnter, kA}},
      {"damaged, then a key", U"\x1b[<0;2;;Ma", {kA}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(Decode(c.burst), c.expected);
  }
}

TEST(PointerDecoding, AReportSplitAtAnyByteIsOneReport) {
  // ncurses gives an Esc and what follows it within its escape delay in one
  // read, so a read ends inside a report from its third byte on.
  const std::u32string reports[] = {U"\x1b[<0;10;5M", U"\x1b[<2;123;45m", U"\x1b[M *%"};
  for (const std::u32string& whole : reports) {
    for (std::size_t cut = 3; cut < whole.size(); ++cut) {
      SCOPED_TRACE(std::to_string(cut));
      Recorder r;
      r.Feed(U"a");
      r.Feed(std::u32string_view(whole).substr(0, cut));
      r.End(InputDecoder::Hold::kPointerReport);
      EXPECT_TRUE(r.decoder.Holding());
      r.Feed(std::u32string_view(whole).substr(cut));
      r.Feed(U"b");
      r.End(InputDecoder::Hold::kPointerReport);
      ASSERT_EQ(r.items.size(), 3u);
      EXPECT_EQ(r.items[0], Item(kA));
      EXPECT_TRUE(std::holds_alternative<PointerReport>(r.items[1]));
      EXPECT_EQ(r.items[2], Item(kB));
    }
    // One byte a read after the first three: still one report, nothing else.
    Recorder r;
    r.Feed(std::u32string_view(whole).substr(0, 3));
    r.End(InputDecoder::Hold::kPointerReport);
    for (char32_t c : std::u32string_view(whole).substr(3)) {
      r.Feed(std::u32string(1, c));
      r.End(InputDecoder::Hold::kPointerReport);
    }
    ASSERT_EQ(r.items.size(), 1u);
    EXPECT_TRUE(std::holds_alternative<PointerReport>(r.items[0]));
  }
}

TEST(PointerDecoding, AReportCutOffForGoodIsDroppedAndKeysFollowAsUsual) {
  Recorder r;
  r.Feed(U"\x1b[<0;10");
  r.End(InputDecoder::Hold::kPointerReport);
  EXPECT_TRUE(r.decoder.Holding());
  // The rest never came: the next end of a read without the hold settles it.
  r.End();
  EXPECT_FALSE(r.decoder.Holding());
  r.Feed(U"a\x1b");
  r.End(InputDecoder::Hold::kPointerReport);  // a lone Esc is no report: not held
  EXPECT_EQ(r.items, (std::vector<Item>{kA, keys::key::kEsc}));
}

}  // namespace
}  // namespace platform::display::terminal
