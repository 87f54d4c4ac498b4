// The speaker of the window display: tones queued to an SDL audio device.
//
// The device is opened on the first tone; when none opens (no sound card, no
// sound server, the dummy driver refusing) every tone is silence and nothing
// fails. Tones are queued and play while the program goes on, one after the
// other as the speaker would; a queue already holding more than a fraction of a
// second takes no more, so that a held key cannot pile up a long noise.
#pragma once

#include <SDL.h>

#include <cstdint>

namespace platform::display::window {

class AudioOutput {
 public:
  AudioOutput() = default;
  ~AudioOutput();
  AudioOutput(const AudioOutput&) = delete;
  AudioOutput& operator=(const AudioOutput&) = delete;

  void Tone(int hertz, int ticks);

  // Whether a device is open (it opens on the first tone).
  bool IsOpen() const { return device_ != 0; }
  int SampleRate() const { return sampleRate_; }
  // Bytes of samples waiting in the device's queue.
  std::uint32_t QueuedBytes() const;

  void Close();

 private:
  void Open();

  bool tried_ = false;
  bool ownsSubsystem_ = false;
  SDL_AudioDeviceID device_ = 0;
  int sampleRate_ = 0;
};

}  // namespace platform::display::window
