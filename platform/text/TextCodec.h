// Conversions between the program's CP852 bytes and the host's UTF-8.
#pragma once

#include <string>
#include <string_view>

namespace platform::text {

// Each CP852 byte as the character a VGA shows for it (01h..1Fh as symbols).
std::string Cp852ToUtf8(std::string_view cp852);

// Host text (file names, the command line) as CP852; a character that CP852
// lacks becomes the given replacement byte, and so does each byte of UTF-8
// that starts no whole character (broken, overlong or a surrogate).
std::string Utf8ToCp852(std::string_view utf8, char replacement = '_');

}  // namespace platform::text
