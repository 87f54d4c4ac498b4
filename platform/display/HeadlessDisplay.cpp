#include "platform/display/HeadlessDisplay.h"

#include "platform/machine/Errors.h"
#include "platform/machine/Pc.h"

namespace platform::display {

void HeadlessDisplay::AddText(std::string_view cp852) {
  for (char c : cp852) AddKey(keys::key::Char(static_cast<std::uint8_t>(c)));
}

void HeadlessDisplay::PumpInput(machine::Pc& pc, bool programWaits) {
  if (!programWaits) return;
  if (script_.empty()) {
    keys::BiosKey next;
    if (source_ && source_(next)) {
      pc.StoreKey(next);
      return;
    }
    throw machine::ScriptEnded{};
  }
  for (keys::BiosKey key : script_.front()) pc.StoreKey(key);
  script_.pop_front();
}

void HeadlessDisplay::Present(const machine::Pc&) {
  ++presents_;
}

std::uint32_t HeadlessDisplay::Ticks(bool sameAsLast) {
  ++tickReads_;
  if (clockMovesOnWaitsOnly_ && !sameAsLast) return ticks_;
  return ++ticks_;
}

void HeadlessDisplay::Tone(int hertz, int ticks) {
  ++toneCount_;
  if (keepTones_) tones_.push_back({hertz, ticks});
}

void HeadlessDisplay::StreamText(std::string_view cp852, std::uint8_t attribute, bool lineBreak) {
  stream_.append(cp852);
  streamAttributes_.insert(streamAttributes_.end(), cp852.size(), attribute);
  if (lineBreak) {
    stream_ += '\n';
    streamAttributes_.push_back(attribute);
  }
}

void HeadlessDisplay::FontChanged(const machine::Pc&) {}

void HeadlessDisplay::VisiblePageChanged(machine::Pc&, int) {}

}  // namespace platform::display
