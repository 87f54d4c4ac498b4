// Base64 (RFC 4648, with padding), the text form of the kitty graphics
// protocol's payloads.
#pragma once

#include <span>
#include <string>

namespace platform::display::graphics {

std::string Base64(std::span<const unsigned char> bytes);

}  // namespace platform::display::graphics
