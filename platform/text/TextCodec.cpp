#include "platform/text/TextCodec.h"

#include <optional>

#include "platform/text/Cp852.h"

namespace platform::text {

void AppendUtf8(std::string& out, char32_t c) {
  if (c < 0x80) {
    out += static_cast<char>(c);
  } else if (c < 0x800) {
    out += static_cast<char>(0xC0 | (c >> 6));
    out += static_cast<char>(0x80 | (c & 0x3F));
  } else if (c < 0x10000) {
    out += static_cast<char>(0xE0 | (c >> 12));
    out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
    out += static_cast<char>(0x80 | (c & 0x3F));
  } else {
    out += static_cast<char>(0xF0 | (c >> 18));
    out += static_cast<char>(0x80 | ((c >> 12) & 0x3F));
    out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
    out += static_cast<char>(0x80 | (c & 0x3F));
  }
}

std::string Cp852ToUtf8(std::string_view cp852) {
  std::string out;
  out.reserve(cp852.size() * 2);
  for (char byte : cp852) AppendUtf8(out, kCp852ToUnicode[static_cast<unsigned char>(byte)]);
  return out;
}

namespace {

// The character whose UTF-8 form starts at utf8[i], with i moved past it;
// nothing for a byte that starts no whole sequence (i moved past that byte
// alone, so that the rest is read again from the next byte).
std::optional<char32_t> NextCharacter(std::string_view utf8, std::size_t& i) {
  auto lead = static_cast<unsigned char>(utf8[i]);
  int extra = lead < 0x80 ? 0 : lead >= 0xF0 ? 3 : lead >= 0xE0 ? 2 : lead >= 0xC0 ? 1 : -1;
  if (extra < 0) {  // a continuation byte without its lead
    ++i;
    return std::nullopt;
  }
  char32_t c = extra == 0 ? lead : lead & (0x3F >> extra);
  for (int k = 1; k <= extra; ++k) {
    if (i + k >= utf8.size() || (static_cast<unsigned char>(utf8[i + k]) & 0xC0) != 0x80) {
      ++i;
      return std::nullopt;
    }
    c = (c << 6) | (static_cast<unsigned char>(utf8[i + k]) & 0x3F);
  }
  i += extra + 1;
  return c;
}

}  // namespace

std::string Utf8ToCp852(std::string_view utf8, char replacement) {
  std::string out;
  for (std::size_t i = 0; i < utf8.size();) {
    std::optional<char32_t> c = NextCharacter(utf8, i);
    if (!c) {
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
