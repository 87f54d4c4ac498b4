#include "platform/text/TextCodec.h"

#include <optional>

#include "codepages/Utf8.h"
#include "platform/text/Cp852.h"

namespace platform::text {

std::string Cp852ToUtf8(std::string_view cp852) {
  std::string out;
  out.reserve(cp852.size() * 2);
  for (char byte : cp852) {
    codepages::AppendUtf8(out, kCp852ToUnicode[static_cast<unsigned char>(byte)]);
  }
  return out;
}

std::string Utf8ToCp852(std::string_view utf8, char replacement) {
  std::string out;
  for (std::size_t i = 0; i < utf8.size();) {
    std::optional<char32_t> c = codepages::DecodeUtf8(utf8, i);
    if (!c) {
      // One replacement for the byte that starts no whole character; the
      // rest is read again from the next byte.
      ++i;
      out += replacement;
    } else if (*c < 0x20 || *c == 0x7F) {
      out += static_cast<char>(*c);  // control bytes stay as they are
    } else {
      auto byte = UnicodeToCp852(*c);
      out += byte ? static_cast<char>(*byte) : replacement;
    }
  }
  return out;
}

}  // namespace platform::text
