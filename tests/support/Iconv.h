// glibc's iconv as an oracle: bytes converted between two of its encodings.
#pragma once

#include <iconv.h>

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace testing_support {

// `bytes` from encoding `from` into `to` (iconv's names, "CP852", "UTF-8",
// "UTF-32LE"); nothing when iconv refuses any of it (a byte sequence that is
// no character of `from`, one `to` lacks, or an encoding iconv does not
// know).
inline std::optional<std::string> Iconv(const char* from, const char* to, std::string_view bytes) {
  iconv_t cd = iconv_open(to, from);
  if (reinterpret_cast<std::intptr_t>(cd) == -1) return std::nullopt;
  std::string in(bytes);
  // No character grows beyond 4 bytes from a 1-byte form.
  std::string out(in.size() * 4 + 16, '\0');
  char* inPtr = in.data();
  char* outPtr = out.data();
  std::size_t inLeft = in.size(), outLeft = out.size();
  std::size_t done = iconv(cd, &inPtr, &inLeft, &outPtr, &outLeft);
  iconv_close(cd);
  if (done == static_cast<std::size_t>(-1) || inLeft != 0) return std::nullopt;
  out.resize(out.size() - outLeft);
  return out;
}

}  // namespace testing_support
