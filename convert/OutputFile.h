// The converter's output on the host: claimed before the conversion, so that
// a file it may not replace is refused before any work, and written at the
// end so that it appears complete or not at all.
//
// Call order: OutputFile output(path) (refuses at once), then Replace(bytes)
// once; the destructor releases the claim. Nothing is written before Replace.
#pragma once

#include <sys/types.h>

#include <string>
#include <string_view>

namespace convert {

class OutputFile {
 public:
  // Follows symbolic links to the file they lead to (which need not exist
  // yet), and claims an existing one: ConvertError naming `path` when it is
  // no regular file, when this user may not write it ("Permission denied",
  // as cp says; the superuser may, as with cp), when the links loop, or
  // when an editor has it open or another program (a second converter)
  // holds its lock, the reason naming the holder (LockHolder.h): the
  // editor's own lock (flock) is taken and held until the end, so that no
  // editor opens it meanwhile.
  explicit OutputFile(std::string path);
  ~OutputFile();
  OutputFile(const OutputFile&) = delete;
  OutputFile& operator=(const OutputFile&) = delete;

  // Puts `bytes` in place: a temporary file in the same folder is renamed
  // over the target, so that a failure leaves it as it was. When the name
  // was given to another file since the claim, that file is claimed first
  // (refused as above when an editor holds it). A replaced file
  // keeps its permissions, and its owner and group where this user may give
  // them; never its set-user-ID and set-group-ID bits. ConvertError naming
  // the path on failure, the temporary file removed.
  void Replace(std::string_view bytes);

 private:
  // Claims the file the target names now, dropping an earlier claim.
  void Claim();
  // True when the target still names the file claimed (or, with no claim,
  // still names nothing).
  bool ClaimStillHolds() const;

  std::string path_;    // as the command line names it
  std::string target_;  // the file a link chain ends at
  int claim_ = -1;      // an opening of the existing file, holding its lock
  bool exists_ = false;
  uid_t owner_ = 0;
  gid_t group_ = 0;
  mode_t mode_ = 0;
};

}  // namespace convert
