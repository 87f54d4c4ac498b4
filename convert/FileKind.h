// Which format a file is in: an input's from its content (its name only
// telling a bare code-page entry from a raw font), an output's from its name.
#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace convert {

enum class FileKind { kRaw, kPsf, kBdf, kHex, kCpi, kPng };

struct OutputKind {
  FileKind kind;
  bool gzip = false;                 // .psf.gz
  std::optional<int> impliedHeight;  // .fon: 16, .fNN (.f01 to .f32): NN
};

// The kind of output `path` names; nothing for a name of no known format.
std::optional<OutputKind> OutputKindOf(const std::string& path);

// The name ending of a raw font of `height` rows: .fon for 16, else .fNN.
std::string RawEndingFor(int height);

// The format of input `bytes` (already uncompressed), read from `path`;
// nothing when it is none the converter reads.
std::optional<FileKind> InputKindOf(std::string_view bytes, const std::string& path);

// "PSF", "raw", ... as listings name them.
const char* KindName(FileKind kind);

}  // namespace convert
