// Tones as square waves through SDL's audio queue, and the blink arithmetic.
#include <gtest/gtest.h>

#include <cstdlib>

#include "platform/display/BiosClock.h"
#include "platform/display/VgaTiming.h"
#include "platform/display/window/AudioOutput.h"
#include "platform/display/window/SquareWave.h"
#include "tests/platform/display/window/WindowTestSupport.h"

namespace platform::display::window {
namespace {

// Zero counts as not positive, so silence has no changes, and neither has an empty or one-sample
// vector, since the loop starts at the second sample.
int SignChanges(const std::vector<std::int16_t>& samples) {
  int changes = 0;
  for (std::size_t i = 1; i < samples.size(); ++i)
    changes += (samples[i] > 0) != (samples[i - 1] > 0);
  return changes;
}

TEST(SquareWave, HasTheFrequencyAndLengthOfTheTone) {
  struct Case {
    int hertz, ticks, rate;
  };
  for (Case c :
       {Case{5000, 1, 48000}, Case{50, 1, 48000}, Case{50, 1, 44100}, Case{440, 18, 22050}}) {
    std::vector<std::int16_t> samples = SquareWave(c.hertz, c.ticks, c.rate, 1000);
    // One tick is 65536 periods of the PC's 1193182 Hz timer, about 54.9 ms, or some 2636 samples
    // at 48000 Hz.
    double seconds = c.ticks * 65536.0 / 1193182.0;
    EXPECT_NEAR(static_cast<double>(samples.size()), seconds * c.rate, 1.0) << c.hertz;
    // Each period changes sign twice: 50 Hz for one tick is 2.75 periods, so about 5.5 changes are
    // expected.
    EXPECT_NEAR(SignChanges(samples), 2 * c.hertz * seconds, 2.0) << c.hertz;
    int high = 0;
    for (std::int16_t s : samples) {
      ASSERT_TRUE(s == 1000 || s == -1000);
      high += s > 0;
    }
    // A tone may end inside a period and leave more samples on one side, hence the margin of half
    // a period plus one: 481 samples for 50 Hz at 48000 Hz.
    EXPECT_NEAR(high, static_cast<double>(samples.size()) / 2,
                static_cast<double>(c.rate) / c.hertz / 2.0 + 1)
        << c.hertz;
  }
}

TEST(SquareWave, UnplayableFrequenciesAreSilenceOfTheSameLength) {
  // 30000 Hz is above half the sample rate of 48000, so no square wave can carry it.
  for (int hertz : {0, -5, 30000}) {
    std::vector<std::int16_t> samples = SquareWave(hertz, 2, 48000, 1000);
    EXPECT_EQ(samples.size(), SquareWave(1000, 2, 48000, 1000).size());
    EXPECT_EQ(SignChanges(samples), 0);
    EXPECT_EQ(samples.front(), 0);
  }
}

TEST(AudioOutput, DummyDeviceQueuesTheTone) {
  window_test::UseDummyDrivers();
  AudioOutput audio;
  audio.Tone(5000, 1);
  ASSERT_TRUE(audio.IsOpen());
  // The amplitude does not affect the length, so 1 will do; each sample takes two bytes. The queue
  // may hold less, as the device can already have taken some.
  std::uint32_t expected =
      static_cast<std::uint32_t>(SquareWave(5000, 1, audio.SampleRate(), 1).size() * 2);
  EXPECT_GT(audio.QueuedBytes(), 0u);
  EXPECT_LE(audio.QueuedBytes(), expected);
  // A held key's tones cannot pile up without end.
  for (int i = 0; i < 100; ++i) audio.Tone(50, 1);
  // Pitch does not change the length, so a hundred queued tones would come to about 100 times
  // `expected`.
  EXPECT_LT(audio.QueuedBytes(), expected * 10);
}

TEST(AudioOutput, NoDeviceIsSilenceNotAnError) {
  setenv("SDL_AUDIODRIVER", "no-such-driver", 1);
  AudioOutput audio;
  EXPECT_NO_THROW(audio.Tone(5000, 1));
  EXPECT_FALSE(audio.IsOpen());
  EXPECT_EQ(audio.QueuedBytes(), 0u);
}

TEST(WindowDisplayTones, PlayThroughTheDummyDevice) {
  window_test::UseDummyDrivers();
  window_test::WindowWorld w;
  w.pc.GetConsole().Sound(50, 1);
  EXPECT_TRUE(w.display.AudioOpen());
  EXPECT_GT(w.display.QueuedAudioBytes(), 0u);
}

// Four phases of 114.1 ms make a cycle: the cursor changes at every step, the text at every second
// one. The cycle ends at 456.6 ms, so 456 is still the last phase and 457 the first again.
TEST(VgaTiming, CursorBlinksTwiceAsFastAsText) {
  struct Case {
    std::int64_t milliseconds;
    BlinkPhase phase;
  };
  // 8 frames at 70.086 Hz last 114.1 ms.
  for (Case c : {Case{0, {true, true}}, Case{114, {true, true}}, Case{115, {false, true}},
                 Case{229, {true, false}}, Case{343, {false, false}}, Case{456, {false, false}},
                 Case{457, {true, true}}}) {
    EXPECT_EQ(BlinkPhaseAt(c.milliseconds), c.phase) << c.milliseconds;
  }
  // The wait must be the smallest whole number of milliseconds that reaches the change: from 114
  // it is 1, from 0 it is 115. A wait of zero would fail the first check.
  for (std::int64_t ms : {0LL, 100LL, 114LL, 115LL, 5000LL}) {
    std::int64_t wait = MillisecondsToNextBlink(ms);
    EXPECT_NE(BlinkPhaseAt(ms + wait).cursorOn, BlinkPhaseAt(ms).cursorOn) << ms;
    EXPECT_EQ(BlinkPhaseAt(ms + wait - 1).cursorOn, BlinkPhaseAt(ms).cursorOn) << ms;
  }
}

}  // namespace
}  // namespace platform::display::window
