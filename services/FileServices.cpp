#include "services/FileServices.h"

#include "platform/dos/DosFileSystem.h"
#include "services/DosSearch.h"
#include "services/TruthValue.h"

namespace services {

namespace {

constexpr std::uint32_t kFontImageBytes = 4096;

}  // namespace

int FileExists(platform::machine::Pc& pc, const std::string& name) {
  DtaScope dta(pc);
  platform::machine::MemoryBlock searchName = SearchNameBuffer(pc, name);
  return TruthValue(FindFirst(pc, searchName, platform::dos::attr::kAnyFile) == 0);
}

double SelectValue(double condition, double a, double b) {
  return condition != 0 ? a : b;
}

std::string ReadFontImage(platform::machine::Pc& pc, const std::string& name) {
  int handle = pc.OpenFile(name, platform::machine::FileMode::kReadOnly);
  std::string image = pc.ReadFile(handle, 0, kFontImageBytes);
  pc.CloseFile(handle);
  return image;
}

int BisectFind(const std::string& text, const std::string& pattern, int n) {
  int length = static_cast<int>(text.size());
  int k = (n >= 1 && n <= length) ? n : length;
  std::string prefix = text.substr(0, static_cast<std::size_t>(k));
  if (prefix.empty() || pattern.empty() || prefix.find(pattern) == std::string::npos) return 0;
  // Bisect for the last start from which the pattern still occurs before the
  // end of the prefix. The tested stretch always runs to the prefix's end, so
  // that a longer pattern straddling mid is not cut off: the result is then
  // the start of its last occurrence, as it is for a single character.
  int lo = 1;
  int hi = k;
  auto occursFrom = [&](int from) {
    return prefix.find(pattern, static_cast<std::size_t>(from - 1)) != std::string::npos;
  };
  while (lo != hi) {
    int mid = (lo + hi + 1) / 2;
    if (occursFrom(mid)) {
      lo = mid;
    } else {
      hi = mid - 1;
    }
  }
  return lo;
}

}  // namespace services
