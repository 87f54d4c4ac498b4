// The picture's encoders failing while the editor runs: libsixel and zlib
// say what failed and why, as a display failure (one line), and the editor
// stores the glyph under edit on its way out.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "platform/display/VgaPalette.h"
#include "platform/display/graphics/KittyImages.h"
#include "platform/display/graphics/SixelImages.h"
#include "tests/support/FailingDisplay.h"

namespace platform::display::graphics {
namespace {

struct Case {
  const char* library;
  std::function<void()> fail;  // the library's real call, made to fail
  std::string report;
};

// libsixel refuses an image of no pixels; zlib a compression level it does
// not have.
const Case kCases[] = {
    {"libsixel",
     [] {
       Palette palette{};
       EncodeSixel(IndexedPicture(0, 0), palette);
     },
     "libsixel: cannot encode an image: "},
    {"zlib", [] { CompressImage(std::vector<unsigned char>(48, 7), 42); },
     "zlib: cannot compress an image: stream error"},
};

TEST(EncoderFailure, SaysWhatFailedAndWhy) {
  for (const Case& c : kCases) {
    SCOPED_TRACE(c.library);
    try {
      c.fail();
      ADD_FAILURE() << "no failure";
    } catch (const machine::DisplayFailure& failure) {
      EXPECT_TRUE(std::string(failure.what()).starts_with(c.report)) << failure.what();
      EXPECT_EQ(std::string(failure.what()).find('\n'), std::string::npos);
    }
  }
}

TEST(EncoderFailure, DuringEditingTheGlyphIsStored) {
  for (const Case& c : kCases) {
    SCOPED_TRACE(c.library);
    testing_support::FailedEdit edit = testing_support::EditUntilTheDisplayFails(
        [&](const machine::Pc&) { c.fail(); }, {keys::key::kSpace});
    EXPECT_TRUE(edit.report.starts_with(c.report)) << edit.report;
    ASSERT_EQ(edit.font.size(), 4096u);
    EXPECT_EQ(static_cast<unsigned char>(edit.font[0]), 0x80) << "the glyph was not stored";
  }
}

}  // namespace
}  // namespace platform::display::graphics
