// gzip compression (zlib), for console fonts shipped as .psf.gz.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>

namespace fontformats {

// Fonts are kilobytes; GNU Unifont's whole .hex is about 10 MiB. Nothing a
// reader accepts decompresses to more, so larger output means a damaged file
// or a decompression bomb.
inline constexpr std::size_t kMaxFontFileBytes = 32u << 20;

bool IsGzip(std::string_view bytes);

// The decompressed bytes of gzip data (several members are joined);
// FormatError when the data is damaged, cut short, or would grow past
// `limit` bytes.
std::string Gunzip(std::string_view compressed, std::size_t limit = kMaxFontFileBytes);

// `bytes` compressed as one gzip member.
std::string Gzip(std::string_view bytes);

}  // namespace fontformats
