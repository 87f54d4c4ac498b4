// ReadKeyBuffer: the next key, plus the raw bytes of the newest key in the
// BIOS type-ahead queue, with optional waiting ("W") and dropping of the keys
// that piled up ("R"). The editor calls it once per key with "wr".
#pragma once

#include <string>

#include "platform/machine/Pc.h"

namespace services {

void ReadKeyBuffer(platform::machine::Pc& pc, int& scan, int& character, std::string& key,
                   const std::string& mode);

// Whether a key waits in the BIOS queue (nothing is taken from it).
bool KeyWaiting(platform::machine::Pc& pc);

}  // namespace services
