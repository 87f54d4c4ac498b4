/*
 * Plays tones by pushing 16-bit mono square-wave samples into an SDL device's queue. The first
 * Tone triggers Open; while device_ is 0 a tone does nothing. Close gives back the device before
 * the audio subsystem, and the destructor relies on it.
 */
#include "platform/display/window/AudioOutput.h"

#include <vector>

#include "platform/display/window/SquareWave.h"

namespace platform::display::window {

namespace {

constexpr int kWantedSampleRate = 48000;
constexpr std::int16_t kAmplitude = 6000;  // well below full scale: a speaker, not an alarm
constexpr double kMaxQueuedSeconds = 0.25;

}  // namespace

AudioOutput::~AudioOutput() {
  Close();
}

void AudioOutput::Open() {
  // Set before anything can fail, so a failed open is not repeated for every tone.
  tried_ = true;
  if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) return;
  ownsSubsystem_ = true;
  SDL_AudioSpec wanted{};
  wanted.freq = kWantedSampleRate;
  wanted.format = AUDIO_S16SYS;
  wanted.channels = 1;
  wanted.samples = 1024;
  wanted.callback = nullptr;  // samples are queued
  SDL_AudioSpec obtained{};
  device_ = SDL_OpenAudioDevice(nullptr, 0, &wanted, &obtained, SDL_AUDIO_ALLOW_FREQUENCY_CHANGE);
  if (device_ == 0) return;
  // The rate may differ from the wanted one, and the samples must match it.
  sampleRate_ = obtained.freq;
  SDL_PauseAudioDevice(device_, 0);
}

void AudioOutput::Tone(int hertz, int ticks) {
  if (!tried_) Open();
  if (device_ == 0) return;
  // At 48000 Hz the limit is 0.25 * 48000 * 2 = 24000 bytes; it is tested before queueing, so one
  // tone may pass it.
  if (QueuedBytes() > kMaxQueuedSeconds * sampleRate_ * sizeof(std::int16_t)) return;
  std::vector<std::int16_t> samples = SquareWave(hertz, ticks, sampleRate_, kAmplitude);
  if (samples.empty()) return;
  // A failing queue is silence, as a device that never opened.
  SDL_QueueAudio(device_, samples.data(),
                 static_cast<std::uint32_t>(samples.size() * sizeof(std::int16_t)));
}

std::uint32_t AudioOutput::QueuedBytes() const {
  return device_ == 0 ? 0 : SDL_GetQueuedAudioSize(device_);
}

void AudioOutput::Close() {
  if (device_ != 0) SDL_CloseAudioDevice(device_);
  device_ = 0;
  if (ownsSubsystem_) SDL_QuitSubSystem(SDL_INIT_AUDIO);
  ownsSubsystem_ = false;
}

}  // namespace platform::display::window
