#include "services/Justify.h"

namespace services {

namespace {

// The common first steps: an empty fill becomes a blank, a negative width 0,
// and an empty text the whole fill string.
std::string Prepare(std::string_view text, int& width, std::string& fill) {
  if (fill.empty()) fill = " ";
  if (width < 0) width = 0;
  return text.empty() ? fill : std::string(text);
}

}  // namespace

std::string PadRight(std::string_view text, int& width, std::string& fill) {
  std::string copy = Prepare(text, width, fill);
  auto w = static_cast<std::size_t>(width);
  if (copy.size() > w) return copy.substr(0, w);
  return copy + std::string(w - copy.size(), fill[0]);
}

std::string PadLeft(std::string_view text, int& width, std::string& fill) {
  std::string copy = Prepare(text, width, fill);
  auto w = static_cast<std::size_t>(width);
  if (copy.size() > w) return copy.substr(copy.size() - w);
  return std::string(w - copy.size(), fill[0]) + copy;
}

std::string CenterText(std::string_view text, int& width, std::string& fill) {
  std::string copy = Prepare(text, width, fill);
  auto w = static_cast<std::size_t>(width);
  if (copy.size() > w) {
    // Start position INT((L + 1 - W) / 2), counted from 1: the right side loses more.
    std::size_t start = (copy.size() + 1 - w) / 2;
    return copy.substr(start - 1, w);
  }
  std::size_t surplus = w - copy.size();
  return std::string(surplus / 2, fill[0]) + copy + std::string(surplus - surplus / 2, fill[0]);
}

std::string PadRight(std::string_view text, int width) {
  std::string fill;
  return PadRight(text, width, fill);
}

std::string PadLeft(std::string_view text, int width) {
  std::string fill;
  return PadLeft(text, width, fill);
}

std::string CenterText(std::string_view text, int width) {
  std::string fill;
  return CenterText(text, width, fill);
}

}  // namespace services
