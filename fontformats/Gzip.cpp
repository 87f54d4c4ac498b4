/*
 * Recognizes, unpacks and makes gzip data in memory through zlib. Unpacking runs through a fixed
 * buffer in a loop, so that the size limit is tested piece by piece; packing is a single call into
 * a buffer sized beforehand. A z_stream frees nothing by itself, so each FormatError raised once a
 * stream is running comes after that stream has been ended.
 */
#include "fontformats/Gzip.h"

#include <zlib.h>

#include <climits>

#include "fontformats/FormatError.h"

namespace fontformats {

namespace {

// zlib's stream lengths are unsigned int; inputs are capped far below that.
uInt ChunkOf(std::size_t n) {
  return static_cast<uInt>(n > UINT_MAX ? UINT_MAX : n);
}

}  // namespace

bool IsGzip(std::string_view bytes) {
  return bytes.size() >= 2 && static_cast<unsigned char>(bytes[0]) == 0x1F &&
         static_cast<unsigned char>(bytes[1]) == 0x8B;
}

std::string Gunzip(std::string_view compressed, std::size_t limit) {
  if (compressed.size() > UINT_MAX) throw FormatError("compressed data too large");
  z_stream stream{};
  // 16 + MAX_WBITS: gzip wrapping only.
  if (inflateInit2(&stream, 16 + MAX_WBITS) != Z_OK) throw FormatError("zlib cannot start");
  stream.next_in = reinterpret_cast<Bytef*>(const_cast<char*>(compressed.data()));
  stream.avail_in = ChunkOf(compressed.size());
  std::string out;
  char buffer[65536];
  int status = Z_OK;
  for (;;) {
    stream.next_out = reinterpret_cast<Bytef*>(buffer);
    stream.avail_out = sizeof buffer;
    status = inflate(&stream, Z_NO_FLUSH);
    std::size_t produced = sizeof buffer - stream.avail_out;
    // Tested before the append, so `out` never grows past `limit`; the total covers the members
    // joined so far.
    if (out.size() + produced > limit) {
      inflateEnd(&stream);
      throw FormatError("decompresses to more than " + std::to_string(limit >> 20) +
                        " MiB, too large for a font");
    }
    out.append(buffer, produced);
    if (status == Z_STREAM_END) {
      // Another member may follow (concatenated gzip files); trailing zero
      // padding is ignored as gzip(1) does.
      if (stream.avail_in == 0 || *stream.next_in == 0) break;
      // The reset keeps next_in and avail_in, so decoding goes on right behind the finished
      // member.
      if (inflateReset(&stream) != Z_OK) break;
      continue;
    }
    // With a fresh output buffer and no input left, no progress means the end of the stream is
    // missing. Empty input ends here too.
    if (status == Z_BUF_ERROR && stream.avail_in == 0) {
      inflateEnd(&stream);
      throw FormatError("compressed data cut short");
    }
    if (status != Z_OK) {
      inflateEnd(&stream);
      throw FormatError("damaged compressed data");
    }
  }
  inflateEnd(&stream);
  return out;
}

std::string Gzip(std::string_view bytes) {
  // Half the range leaves room for deflateBound, which exceeds the input size, to fit avail_out as
  // well.
  if (bytes.size() > UINT_MAX / 2) throw FormatError("too large to compress");
  z_stream stream{};
  if (deflateInit2(&stream, Z_BEST_COMPRESSION, Z_DEFLATED, 16 + MAX_WBITS, 8,
                   Z_DEFAULT_STRATEGY) != Z_OK) {
    throw FormatError("zlib cannot start");
  }
  std::string out(deflateBound(&stream, ChunkOf(bytes.size())), '\0');
  stream.next_in = reinterpret_cast<Bytef*>(const_cast<char*>(bytes.data()));
  stream.avail_in = ChunkOf(bytes.size());
  stream.next_out = reinterpret_cast<Bytef*>(out.data());
  stream.avail_out = ChunkOf(out.size());
  int status = deflate(&stream, Z_FINISH);
  out.resize(stream.total_out);
  deflateEnd(&stream);
  if (status != Z_STREAM_END) throw FormatError("compression failed");
  return out;
}

}  // namespace fontformats
