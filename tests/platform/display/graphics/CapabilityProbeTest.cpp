// The capability probe against scripted terminals on a pseudo-terminal, and
// the mode chosen from their answers.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <poll.h>
#include <pty.h>
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <string>
#include <thread>

#include "platform/display/graphics/CapabilityProbe.h"
#include "platform/display/graphics/GraphicsMode.h"
#include "platform/display/graphics/TerminalAnswers.h"

namespace {

using namespace platform::display::graphics;
using namespace std::chrono_literals;

// A terminal on the master side of a pseudo-terminal: it reads the program's
// queries and answers each one it knows, as its script says.
struct Script {
  const char* name;
  const char* kitty;       // answer to the kitty query, or nullptr
  const char* area;        // answer to 14t
  const char* cell;        // answer to 16t
  const char* da1;         // answer to DA1
  const char* typedFirst;  // keys the user typed before the answers
};

// Plays the terminal from a thread of its own, so that the test's thread can block inside the
// probe. Both ends of the pseudo-terminal belong to this object; the code under test only borrows
// the slave through Slave(). Received_ and typed_ have no lock: only Run touches them while it
// runs, and others must join the thread first.
class ScriptedTerminal {
 public:
  explicit ScriptedTerminal(const Script& script) : script_(script) {
    if (openpty(&master_, &slave_, nullptr, nullptr, nullptr) != 0) std::abort();
    thread_ = std::thread([this] { Run(); });
  }
  ~ScriptedTerminal() {
    // Stop and join come before the closes: Run polls and reads master_ until its loop ends, and a
    // closed descriptor number could by then belong to something else.
    stop_ = true;
    thread_.join();
    close(master_);
    close(slave_);
  }
  int Slave() const { return slave_; }
  // Everything the program wrote (after the probe has returned).
  std::string Received() {
    // Joining ends Run's last write to received_, which makes reading it here free of a race.
    // After this call the terminal answers nothing more.
    stop_ = true;
    thread_.join();
    // The destructor joins thread_ unconditionally, and joining a thread that is no longer
    // joinable throws. An empty thread takes the place of the joined one.
    thread_ = std::thread([] {});
    return received_;
  }

 private:
  // A null text stands for a terminal that ignores the query: nothing is written, yet Run marks
  // the query as dealt with.
  void Say(const char* text) {
    if (text) (void)!write(master_, text, std::string(text).size());
  }
  void Run() {
    // Received_ keeps growing and is searched from its start each round, so without these marks
    // one query would be answered again after every read.
    bool answered[4] = {};
    while (!stop_) {
      pollfd ready{.fd = master_, .events = POLLIN, .revents = 0};
      // The 5 ms limit makes an idle loop look at stop_ again; an endless wait would hang the join
      // in the destructor.
      if (poll(&ready, 1, 5) <= 0) continue;
      char buffer[256];
      ssize_t n = read(master_, buffer, sizeof buffer);
      if (n <= 0) continue;
      // Queries are searched for in everything read so far, not in this buffer alone, so one split
      // between two reads is still found.
      received_.append(buffer, n);
      // The keys go out on the first bytes from the program, before any answer, so they precede
      // the answers in the program's input.
      if (script_.typedFirst && !typed_) {
        Say(script_.typedFirst);
        typed_ = true;
      }
      // Queries that arrive together are answered in this order. DA1 stands last because its
      // answer ends the probe: sent earlier, it could cut off the others.
      const char* queries[4] = {"a=q,t=d,f=24;AAAA\x1b\\", "\x1b[14t", "\x1b[16t", "\x1b[c"};
      const char* answers[4] = {script_.kitty, script_.area, script_.cell, script_.da1};
      for (int i = 0; i < 4; ++i) {
        if (!answered[i] && received_.find(queries[i]) != std::string::npos) {
          answered[i] = true;
          Say(answers[i]);
        }
      }
    }
  }
  Script script_;
  int master_ = -1;
  int slave_ = -1;
  bool typed_ = false;
  // Set by the test's thread while Run reads it, hence atomic.
  std::atomic<bool> stop_{false};
  std::string received_;
  std::thread thread_;
};

// A script and what must come of it. The size answers give height before width: "6;20;10t" means
// cells 10 wide and 20 high. Where 16t goes unanswered, both sizes are expected to be 0.
struct ProbeCase {
  Script script;
  bool insideTmux;
  GraphicsMode mode;
  int cellWidth;
  int cellHeight;
};

// Sixel hangs on attribute 4 in the DA1 answer: "?63;1;2;4;..." has it and gives kSixel, "?65;1;9"
// lacks it and gives kText.
const ProbeCase kProbeCases[] = {
    {{"KittyLike", "\x1b_Gi=31;OK\x1b\\", "\x1b[4;800;1000t", "\x1b[6;20;10t", "\x1b[?62;c",
      nullptr},
     false,
     GraphicsMode::kKitty,
     10,
     20},
    {{"XtermWithSixel", nullptr, "\x1b[4;325;480t", "\x1b[6;13;6t",
      "\x1b[?63;1;2;4;6;9;15;16;22;28c", nullptr},
     false,
     GraphicsMode::kSixel,
     6,
     13},
    {{"XtermWithoutSixel", nullptr, "\x1b[4;325;480t", "\x1b[6;13;6t", "\x1b[?65;1;9c", nullptr},
     false,
     GraphicsMode::kText,
     6,
     13},
    // tmux answers for itself; the kitty answer passed through from outside
    // does not count there.
    {{"TmuxWithSixel", "\x1b_Gi=31;OK\x1b\\", nullptr, nullptr, "\x1b[?1;2;4c", nullptr},
     true,
     GraphicsMode::kSixel,
     0,
     0},
    {{"TmuxWithoutSixel", "\x1b_Gi=31;OK\x1b\\", nullptr, nullptr, "\x1b[?1;2c", nullptr},
     true,
     GraphicsMode::kText,
     0,
     0},
    {{"TypingDuringProbe", nullptr, nullptr, nullptr, "\x1b[?62;4c", "j\x1b[A"},
     false,
     GraphicsMode::kSixel,
     0,
     0},
};

class ProbeTest : public testing::TestWithParam<ProbeCase> {};

TEST_P(ProbeTest, AnsweringTerminalEndsTheWaitAtOnce) {
  const ProbeCase& c = GetParam();
  ScriptedTerminal terminal(c.script);
  // A limit no answering terminal reaches, however busy the machine.
  constexpr std::chrono::milliseconds kLimit = 60s;
  ProbeResult result = ProbeTerminal(terminal.Slave(), terminal.Slave(), true, kLimit);
  EXPECT_LT(result.waited, kLimit) << "DA1 ends the probe without the time limit";
  EXPECT_EQ(ChooseGraphicsMode({.forced = std::nullopt, .insideMultiplexer = c.insideTmux},
                               result.answers),
            c.mode);
  EXPECT_EQ(result.answers.cellWidth, c.cellWidth);
  EXPECT_EQ(result.answers.cellHeight, c.cellHeight);
  // For TypingDuringProbe this is "j" and an arrow key. The key starts with the same escape
  // character as an answer, yet must come back as typed input.
  EXPECT_EQ(result.typed, c.script.typedFirst ? c.script.typedFirst : "");
  // The answers were not echoed back to the terminal: it got only queries.
  std::string received = terminal.Received();
  // None of the queries Run looks for contains "OK" or "?62"; they occur only in answers, so
  // finding one here means the line echoed it.
  EXPECT_EQ(received.find("OK"), std::string::npos);
  EXPECT_EQ(received.find("?62"), std::string::npos);
}

INSTANTIATE_TEST_SUITE_P(Terminals, ProbeTest, testing::ValuesIn(kProbeCases),
                         [](const auto& info) { return std::string(info.param.script.name); });

TEST(ProbeSilentTest, SilentTerminalCostsTheTimeLimitOnce) {
  ScriptedTerminal terminal({"Silent", nullptr, nullptr, nullptr, nullptr, nullptr});
  // Long enough that waiting twice stands out from any delay of a busy machine.
  constexpr std::chrono::milliseconds kLimit = 1s;
  // Timed from outside as well, since result.waited is only the probe's own account of its wait.
  auto start = std::chrono::steady_clock::now();
  ProbeResult result = ProbeTerminal(terminal.Slave(), terminal.Slave(), true, kLimit);
  auto spent = std::chrono::steady_clock::now() - start;
  EXPECT_GE(result.waited, kLimit);
  EXPECT_LT(spent, 2 * kLimit) << "the limit is waited once, not for each question";
  EXPECT_EQ(ChooseGraphicsMode({}, result.answers), GraphicsMode::kText);
}

TEST(TerminalAnswersTest, AnswersSplitAnywhereReadTheSame) {
  const std::string bytes =
      "a\x1b_Gi=31;OK\x1b\\\x1b[4;400;720t\x1b[6;16;9tb\x1b[?62;22;4c\x1b"
      "OP";
  TerminalAnswers whole = ReadTerminalAnswers({}, bytes).answers;
  EXPECT_TRUE(whole.kittyGraphics && whole.sixel && whole.deviceAttributes);
  EXPECT_EQ(whole.areaWidth, 720);
  EXPECT_EQ(whole.cellHeight, 16);
  ReadAnswers bytewise;
  // Each result is the starting state of the next call, so every sequence here is cut at every
  // possible byte and must be carried over in the state.
  for (char c : bytes) bytewise = ReadTerminalAnswers(std::move(bytewise), std::string(1, c));
  EXPECT_EQ(bytewise.answers, whole);
  // The final ESC O P is no answer. Its bytes may lie in either field, so the sum is compared: it
  // shows that no typed byte was lost and no answer leaked in.
  EXPECT_EQ(bytewise.typed + bytewise.incomplete, "ab\x1bOP");
}

TEST(TerminalAnswersTest, KittyErrorOrOtherIdIsNoGraphics) {
  EXPECT_FALSE(ReadTerminalAnswers({}, "\x1b_Gi=31;ENOTSUPPORTED:no\x1b\\").answers.kittyGraphics);
  EXPECT_FALSE(ReadTerminalAnswers({}, "\x1b_Gi=7;OK\x1b\\").answers.kittyGraphics);
  EXPECT_FALSE(ReadTerminalAnswers({}, "\x1b[?4;62c").answers.sixel) << "4 as class, not attribute";
}

TEST(GraphicsModeTest, SettingForcesAndMultiplexersAreRecognised) {
  // Claims both kitty and sixel, so a forced sixel differs from the kitty that the answers alone
  // would give.
  TerminalAnswers kitty{.kittyGraphics = true, .deviceAttributes = true, .sixel = true};
  auto forced = [](const char* setting) {
    return GraphicsSetting{.forced = ForcedGraphicsMode(setting)};
  };
  EXPECT_EQ(ChooseGraphicsMode(forced("off"), kitty), GraphicsMode::kText);
  EXPECT_EQ(ChooseGraphicsMode(forced("sixel"), kitty), GraphicsMode::kSixel);
  // Empty answers: a forced mode needs no confirmation from the terminal. An unknown word, as in
  // the next check, forces nothing and leaves the choice to the answers.
  EXPECT_EQ(ChooseGraphicsMode(forced("kitty"), {}), GraphicsMode::kKitty);
  EXPECT_EQ(ChooseGraphicsMode(forced("bogus"), kitty), GraphicsMode::kKitty);
  EXPECT_FALSE(forced("off").Ask());
  EXPECT_TRUE(forced("sixel").Ask());
  // One sign is enough: this check and the next three each give a single one, in the first, second
  // or third argument.
  EXPECT_TRUE(InsideMultiplexer("/tmp/tmux-0/default,1,0", nullptr, "xterm"));
  EXPECT_TRUE(InsideMultiplexer(nullptr, "1234.pts-0", "xterm"));
  EXPECT_TRUE(InsideMultiplexer(nullptr, nullptr, "screen-256color"));
  EXPECT_TRUE(InsideMultiplexer(nullptr, nullptr, "tmux-256color"));
  EXPECT_FALSE(InsideMultiplexer("", nullptr, "xterm-kitty"));
}

}  // namespace
