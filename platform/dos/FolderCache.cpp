#include "platform/dos/FolderCache.h"

#include <sys/inotify.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>

namespace platform::dos {

namespace {

// Folders kept at once: the dialog's folder, its ancestors on the way there,
// and the one it came from.
constexpr std::size_t kMaxKept = 8;

// The browser's file systems (the web build) report no changes: its C library
// declares inotify but has none, so no instance is made there and every
// listing is fresh.
#if defined(__EMSCRIPTEN__)
int MakeNotifier() {
  return -1;
}
int AddWatch(int /*notify*/, const std::string& /*hostPath*/) {
  return -1;
}
void RemoveWatch(int /*notify*/, int /*watch*/) {}
#else
// Every change that can alter what a search of the folder reports.
constexpr std::uint32_t kWatchMask = IN_ATTRIB | IN_MODIFY | IN_CREATE | IN_DELETE | IN_MOVED_FROM |
                                     IN_MOVED_TO | IN_DELETE_SELF | IN_MOVE_SELF | IN_ONLYDIR;

int MakeNotifier() {
  return inotify_init1(IN_NONBLOCK | IN_CLOEXEC);
}

int AddWatch(int notify, const std::string& hostPath) {
  return notify >= 0 ? inotify_add_watch(notify, hostPath.c_str(), kWatchMask) : -1;
}

void RemoveWatch(int notify, int watch) {
  if (notify >= 0 && watch >= 0) inotify_rm_watch(notify, watch);
}
#endif

}  // namespace

FolderCache::FolderCache() = default;

FolderCache::~FolderCache() {
  if (notify_ >= 0) close(notify_);
}

void FolderCache::Drop(std::map<std::string, Kept>::iterator it) {
  int watch = it->second.watch;
  kept_.erase(it);
  bool shared = std::any_of(kept_.begin(), kept_.end(),
                            [watch](const auto& kept) { return kept.second.watch == watch; });
  if (!shared) RemoveWatch(notify_, watch);  // harmless when the host removed it already
}

void FolderCache::DropChanged() {
  if (notify_ < 0) return;
  alignas(inotify_event) char buffer[4096];
  for (;;) {
    ssize_t got = read(notify_, buffer, sizeof buffer);
    if (got <= 0) return;  // nothing more pending
    for (ssize_t at = 0; at < got;) {
      const auto* event = reinterpret_cast<const inotify_event*>(buffer + at);
      at += static_cast<ssize_t>(sizeof(inotify_event) + event->len);
      for (auto it = kept_.begin(); it != kept_.end();) {
        auto next = std::next(it);
        // An overflowed queue may have lost any event: drop everything.
        if ((event->mask & IN_Q_OVERFLOW) || it->second.watch == event->wd) Drop(it);
        it = next;
      }
    }
  }
}

FolderCache::Listing* FolderCache::List(const std::string& hostPath) {
  describer_.reset();
  // The watch is made with the first listing: a run that lists no folder
  // (the usage text, installing a font) never pays for it.
  if (!notifyMade_) {
    notifyMade_ = true;
    notify_ = MakeNotifier();
  }
  DropChanged();
  ++uses_;
  struct stat status {};
  if (stat(hostPath.c_str(), &status) != 0 || !S_ISDIR(status.st_mode)) return nullptr;
  if (Listing* kept = StillKept(hostPath, status.st_dev, status.st_ino)) return kept;
  return ListAfresh(hostPath, status.st_dev, status.st_ino);
}

FolderCache::Listing* FolderCache::StillKept(const std::string& hostPath, dev_t device,
                                             ino_t inode) {
  auto it = kept_.find(hostPath);
  if (it == kept_.end()) return nullptr;
  if (it->second.device == device && it->second.inode == inode) {
    it->second.lastUse = uses_;
    return &it->second.listing;
  }
  Drop(it);  // the path leads to another folder now
  return nullptr;
}

FolderCache::Listing* FolderCache::ListAfresh(const std::string& hostPath, dev_t device,
                                              ino_t inode) {
  // Watch first, so that a change made while the folder is read is not missed.
  int watch = AddWatch(notify_, hostPath);
  auto entries = ListHostFolder(hostPath, aliases_[hostPath]);
  if (!entries) {
    if (watch >= 0 && std::none_of(kept_.begin(), kept_.end(), [watch](const auto& kept) {
          return kept.second.watch == watch;
        })) {
      RemoveWatch(notify_, watch);
    }
    return nullptr;
  }
  Listing fresh;
  fresh.descriptions.resize(entries->size());
  fresh.described.assign(entries->size(), false);
  fresh.entries = std::move(*entries);
  if (watch < 0) {
    scratch_ = std::move(fresh);
    return &scratch_;
  }
  while (kept_.size() >= kMaxKept) {
    Drop(std::min_element(kept_.begin(), kept_.end(), [](const auto& a, const auto& b) {
      return a.second.lastUse < b.second.lastUse;
    }));
  }
  Kept& kept = kept_[hostPath];
  kept = Kept{.listing = std::move(fresh),
              .device = device,
              .inode = inode,
              .watch = watch,
              .lastUse = uses_};
  return &kept.listing;
}

const std::optional<DosEntry>& FolderCache::Describe(Listing& listing, const std::string& hostPath,
                                                     std::size_t index) {
  if (!listing.described[index]) {
    if (!describer_ || describerPath_ != hostPath) {
      describer_.reset();
      describer_.emplace(hostPath);
      describerPath_ = hostPath;
    }
    const HostEntry& entry = listing.entries[index];
    listing.descriptions[index] = describer_->Describe(entry.hostName, entry.dosName);
    listing.described[index] = true;
  }
  return listing.descriptions[index];
}

}  // namespace platform::dos
