/*
 * Checks how text is fitted to a fixed width by padding or cutting it on the right, on the left or
 * on both sides. A table of cases goes through Apply, which picks the function under test and
 * hands on width and fill by reference, because the functions correct both in place. A further
 * test looks at those corrected values, and the last calls CenterText without a fill.
 */
#include <gtest/gtest.h>

#include "services/Justify.h"

using services::CenterText;
using services::PadLeft;
using services::PadRight;

namespace {

// The value names the side that is filled or cut, not where the text ends up: kRight leaves the
// text at the left edge.
enum class Fit { kRight, kLeft, kCenter };

struct Case {
  Fit fit;
  const char* text;
  int width;
  const char* fill;
  const char* expected;
};

std::string Apply(Fit fit, const std::string& text, int& width, std::string& fill) {
  switch (fit) {
    case Fit::kRight:
      return PadRight(text, width, fill);
    case Fit::kLeft:
      return PadLeft(text, width, fill);
    case Fit::kCenter:
      return CenterText(text, width, fill);
  }
  return {};
}

}  // namespace

TEST(Justify, FitsTextsAsTheTableOfCasesSays) {
  // An odd remainder goes to the right: "abc" in 8 gets 2 fills before and 3 after. Centring 10
  // letters in 6 drops 1 at the left and 3 at the right. A fill of "ab" is used whole once, then
  // its first character repeats.
  const Case cases[] = {
      {Fit::kRight, "abc", 0, "", ""},
      {Fit::kLeft, "abc", 0, "", ""},
      {Fit::kCenter, "abc", 0, "", ""},
      {Fit::kRight, "", 3, "", "   "},
      {Fit::kLeft, "", 3, "", "   "},
      {Fit::kCenter, "", 3, "", "   "},
      {Fit::kRight, "", 5, "ab", "abaaa"},
      {Fit::kRight, "", 1, "ab", "a"},
      {Fit::kRight, "F10:", 8, "", "F10:    "},
      {Fit::kRight, "abcdef", 4, "", "abcd"},
      {Fit::kLeft, " 5", 3, "", "  5"},
      {Fit::kLeft, " 200", 3, "", "200"},
      {Fit::kLeft, "abc", 3, "", "abc"},
      {Fit::kCenter, "abc", 8, "*", "**abc***"},
      {Fit::kCenter, "abc", 3, "", "abc"},
      {Fit::kCenter, "abcd", 3, "", "abc"},
      {Fit::kCenter, "abcdefghij", 6, "", "bcdefg"},
      {Fit::kCenter, "abcdefghij", 5, "", "cdefg"},
  };
  for (const Case& c : cases) {
    // Each case needs its own variables, since the call may change them.
    int width = c.width;
    std::string fill = c.fill;
    EXPECT_EQ(Apply(c.fit, c.text, width, fill), c.expected)
        << "text '" << c.text << "' width " << c.width << " fill '" << c.fill << "'";
  }
}

TEST(Justify, NegativeWidthAndEmptyFillAreWrittenBack) {
  for (Fit fit : {Fit::kRight, Fit::kLeft, Fit::kCenter}) {
    int width = -4;
    std::string fill;
    EXPECT_EQ(Apply(fit, "abc", width, fill), "");
    EXPECT_EQ(width, 0);
    EXPECT_EQ(fill, " ");
  }
}

TEST(Justify, TitleOf59CharactersStandsWithTenBlanksLeftAndElevenRight) {
  std::string title(59, 'T');
  std::string line = CenterText(title, 80);
  EXPECT_EQ(line, std::string(10, ' ') + title + std::string(11, ' '));
}
