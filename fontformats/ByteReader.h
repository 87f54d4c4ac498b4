// Bounds-checked reading of little-endian binary data. Every read past the
// end raises FormatError naming what was being read, so a reader built on it
// cannot look outside its input.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "fontformats/FormatError.h"

namespace fontformats {

class ByteReader {
 public:
  // `bytes` must outlive the reader.
  explicit ByteReader(std::string_view bytes, std::size_t at = 0) : bytes_(bytes), at_(at) {}

  std::size_t Position() const { return at_; }
  std::size_t Remaining() const { return at_ <= bytes_.size() ? bytes_.size() - at_ : 0; }
  void Seek(std::size_t at, const char* what) {
    if (at > bytes_.size()) throw FormatError(std::string(what) + " lies past the end of the file");
    at_ = at;
  }

  std::string_view Take(std::size_t count, const char* what) {
    if (count > Remaining()) throw FormatError(std::string(what) + " cut short");
    std::string_view taken = bytes_.substr(at_, count);
    at_ += count;
    return taken;
  }
  std::uint8_t U8(const char* what) { return static_cast<std::uint8_t>(Take(1, what)[0]); }
  std::uint16_t Le16(const char* what) {
    std::string_view b = Take(2, what);
    return static_cast<std::uint16_t>(Byte(b, 0) | Byte(b, 1) << 8);
  }
  std::uint32_t Le32(const char* what) {
    std::string_view b = Take(4, what);
    return Byte(b, 0) | Byte(b, 1) << 8 | Byte(b, 2) << 16 | Byte(b, 3) << 24;
  }

 private:
  static std::uint32_t Byte(std::string_view b, std::size_t i) {
    return static_cast<std::uint8_t>(b[i]);
  }

  std::string_view bytes_;
  std::size_t at_;
};

// Appends little-endian values to a byte string.
inline void PutLe16(std::string& out, std::uint32_t v) {
  out += static_cast<char>(v & 0xFF);
  out += static_cast<char>((v >> 8) & 0xFF);
}
inline void PutLe32(std::string& out, std::uint32_t v) {
  PutLe16(out, v & 0xFFFF);
  PutLe16(out, v >> 16);
}

}  // namespace fontformats
