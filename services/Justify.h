// Fitting texts into fields: PadRight, PadLeft, CenterText.
//
// Width and fill are in-out: a negative width becomes 0 and an empty fill a
// single blank in the caller's variables. An empty text is replaced by the
// whole fill string before padding; only the first fill character is repeated.
// The two-argument forms pad with blanks and leave no write-back to look at.
#pragma once

#include <string>
#include <string_view>

namespace services {

std::string PadRight(std::string_view text, int& width, std::string& fill);
std::string PadLeft(std::string_view text, int& width, std::string& fill);
std::string CenterText(std::string_view text, int& width, std::string& fill);

std::string PadRight(std::string_view text, int width);
std::string PadLeft(std::string_view text, int width);
std::string CenterText(std::string_view text, int width);

}  // namespace services
