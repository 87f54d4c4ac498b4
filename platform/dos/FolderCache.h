// The listings of the host folders searched last, kept while the host
// reports no change in them.
//
// A DOS program searches the same folder several times in a row (the file
// dialog lists subdirectories, then files), and a big folder costs one host
// status call per entry. The cache keeps each folder's entries with their DOS
// names and, once asked for, their DOS descriptions. It watches every kept
// folder through inotify: any change of the folder or of a file in it
// (creation, deletion, rename, write, attribute change) drops the folder, and
// a folder whose path now leads to another folder is dropped too. Where
// inotify is not available nothing is kept and every listing is fresh.
//
// Ownership: one per DosFileSystem. A listing returned by List stays valid
// until the next call of List.
#pragma once

#include <sys/types.h>

#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "platform/dos/HostFolder.h"

namespace platform::dos {

class FolderCache {
 public:
  struct Listing {
    std::vector<HostEntry> entries;
    // Filled on demand by Describe, one slot per entry.
    std::vector<std::optional<DosEntry>> descriptions;
    std::vector<bool> described;
  };

  FolderCache();
  ~FolderCache();
  FolderCache(const FolderCache&) = delete;
  FolderCache& operator=(const FolderCache&) = delete;

  // The entries of a host folder; nothing when it cannot be read.
  Listing* List(const std::string& hostPath);

  // The DOS description of entry index of a listing of hostPath (nothing when
  // the host cannot examine it); examined once per listing.
  const std::optional<DosEntry>& Describe(Listing& listing, const std::string& hostPath,
                                          std::size_t index);

 private:
  struct Kept {
    Listing listing;
    dev_t device = 0;
    ino_t inode = 0;
    int watch = -1;
    std::uint64_t lastUse = 0;
  };

  void DropChanged();
  // The kept listing of the folder at hostPath, when it is still that folder.
  Listing* StillKept(const std::string& hostPath, dev_t device, ino_t inode);
  // Reads the folder and keeps its listing while a watch on it can tell of
  // changes (without one, the listing serves this search alone).
  Listing* ListAfresh(const std::string& hostPath, dev_t device, ino_t inode);
  void Drop(std::map<std::string, Kept>::iterator it);

  int notify_ = -1;  // the inotify instance, made by the first List
  bool notifyMade_ = false;
  std::map<std::string, Kept> kept_;
  // Every alias given in a folder, by host folder, kept for the whole run
  // (also when the listing itself is dropped), so that a DOS path handed out
  // once keeps leading to the same place.
  std::map<std::string, dosname::AliasMemory> aliases_;
  Listing scratch_;  // the listing handed out when nothing can be kept
  std::uint64_t uses_ = 0;
  std::string describerPath_;
  std::optional<FolderDescriber> describer_;
};

}  // namespace platform::dos
