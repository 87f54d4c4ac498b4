// The real converter on inputs made to hurt: small compressed files whose
// Unicode table would fill memory, run under a memory limit that a bounded
// reader never reaches.
#include <gtest/gtest.h>

#include <string>

#include "fontformats/Gzip.h"
#include "tests/convert/ConvertHarness.h"
#include "tests/fontformats/TableBombs.h"

namespace convert {
namespace {

using fontformats_testing::TableBomb;
using testing_support::Quoted;
using testing_support::TempFolder;
using testing_support::WriteHostFile;

#if defined(__SANITIZE_ADDRESS__)
constexpr bool kAddressSanitizer = true;
#elif defined(__has_feature)
constexpr bool kAddressSanitizer = __has_feature(address_sanitizer);
#else
constexpr bool kAddressSanitizer = false;
#endif

// The command that runs the converter with far less memory than an
// unbounded table takes (over 1 GiB) and well more than a bounded one
// needs. AddressSanitizer reserves terabytes of address space for itself,
// so there the limit is on the memory in use, which it checks itself.
std::string UnderAMemoryLimit() {
  if (kAddressSanitizer) return "env ASAN_OPTIONS=hard_rss_limit_mb=768 ";
  return "prlimit --as=" + std::to_string(384u << 20) + " ";
}

TEST(HostileInputsTest, ATableBombIsOneErrorLineWithinAMemoryLimit) {
  TempFolder folder;
  struct Case {
    const char* name;  // the input's file name
    std::string bytes;
  };
  const Case cases[] = {
      {"characters.psf.gz", TableBomb::Psf2('A', TableBomb::kFillingEntries)},
      {"sequences.psf.gz", TableBomb::Psf2('\xFE', TableBomb::kFillingEntries)},
      {"psf1.psf.gz", TableBomb::Psf1(0x0041, TableBomb::kFillingEntries / 2)},
  };
  for (const Case& c : cases) {
    const std::string in = (folder.Path() / c.name).string();
    const std::string compressed = fontformats::Gzip(c.bytes);
    ASSERT_LT(compressed.size(), 64u << 10) << c.name;
    WriteHostFile(in, compressed);
    const std::string reason =
        ": the Unicode table lists more than 1048576 characters and sequences, too many for a "
        "font\n";
    for (const std::string& arguments :
         {Quoted(in) + " " + Quoted((folder.Path() / "out.fon").string()),
          "--list " + Quoted(in)}) {
      convert_testing::Outcome outcome =
          convert_testing::RunBinary(arguments, folder, UnderAMemoryLimit());
      EXPECT_EQ(outcome.status, 1) << arguments << "\n" << outcome.err;
      EXPECT_EQ(outcome.err, in + reason) << arguments;
      EXPECT_EQ(outcome.out, "") << arguments;
    }
  }
  EXPECT_EQ(convert_testing::FilesIn(folder.Path()),
            (std::vector<std::string>{"characters.psf.gz", "psf1.psf.gz", "sequences.psf.gz"}));
}

}  // namespace
}  // namespace convert
