#include "convert/Options.h"

#include <charconv>

namespace convert {

namespace {

int Number(const std::string& option, const std::string& value, int low, int high) {
  int n = 0;
  auto [end, error] = std::from_chars(value.data(), value.data() + value.size(), n);
  if (value.empty() || error != std::errc() || end != value.data() + value.size() || n < low ||
      n > high) {
    throw UsageError(option + " needs a number from " + std::to_string(low) + " to " +
                     std::to_string(high) + ", not \"" + value + "\"");
  }
  return n;
}

}  // namespace

Options ParseOptions(const std::vector<std::string>& args) {
  Options options;
  bool onlyFiles = false;
  for (std::size_t i = 0; i < args.size(); ++i) {
    std::string arg = args[i];
    if (onlyFiles || arg.size() < 2 || arg[0] != '-') {
      options.files.push_back(arg);
      continue;
    }
    if (arg == "--") {
      onlyFiles = true;
      continue;
    }
    // "--name=value" and "--name value" alike.
    std::optional<std::string> inlineValue;
    if (std::size_t eq = arg.find('='); arg.rfind("--", 0) == 0 && eq != std::string::npos) {
      inlineValue = arg.substr(eq + 1);
      arg = arg.substr(0, eq);
    }
    auto value = [&]() -> std::string {
      if (inlineValue) return *inlineValue;
      if (i + 1 >= args.size()) throw UsageError(arg + " needs a value");
      return args[++i];
    };
    auto flag = [&](bool& target) {
      if (inlineValue) throw UsageError(arg + " takes no value");
      target = true;
    };
    if (arg == "--help" || arg == "-h") {
      flag(options.help);
    } else if (arg == "--version") {
      flag(options.version);
    } else if (arg == "--list") {
      flag(options.list);
    } else if (arg == "--psf1") {
      flag(options.psf1);
    } else if (arg == "--pad" || arg == "--scale") {
      bool ignored = false;
      flag(ignored);
      options.fit = arg == "--pad" ? HeightFit::kPad : HeightFit::kScale;
    } else if (arg == "--codepage") {
      options.codePage = Number(arg, value(), 1, 65535);
    } else if (arg == "--height") {
      options.height = Number(arg, value(), 1, 32);
    } else if (arg == "--cpi-page") {
      options.cpiPage = Number(arg, value(), 1, 65535);
    } else if (arg == "--cpi-size") {
      options.cpiSize = Number(arg, value(), 1, 32);
    } else if (arg == "--text") {
      options.text.push_back(value());
    } else if (arg == "--zoom") {
      options.zoom = Number(arg, value(), 1, 16);
    } else {
      throw UsageError("unknown option " + arg);
    }
  }
  if (options.help || options.version) return options;
  if (options.list) {
    if (options.files.empty()) throw UsageError("--list needs at least one file");
  } else if (options.files.size() != 2) {
    throw UsageError(options.files.size() < 2 ? "an input and an output file are needed"
                                              : "only one input and one output file");
  }
  return options;
}

std::string UsageText() {
  return "Usage: znakopis-convert INPUT OUTPUT [options]\n"
         "       znakopis-convert --list INPUT...\n"
         "Converts 8-pixel-wide screen fonts between raw files (.fon, .f16, .f14, .f08),\n"
         "PSF 1 and 2 (.psf, .psf.gz), BDF (.bdf), GNU Unifont (.hex) and DOS code-page\n"
         "files (.cpi, .cp, input only), and draws them as a PNG sheet (.png).\n"
         "The input's format follows from its content, the output's from its name.\n"
         "\n"
         "Options:\n"
         "  --codepage N     code page of a raw input, and the order to put a Unicode\n"
         "                   font in (437, 850, 852 or 866; default 852)\n"
         "  --height H       make the glyphs H rows high (.fon and .f16 are always 16)\n"
         "  --pad            ... by centring them between blank rows (default)\n"
         "  --scale          ... by repeating each row (H a multiple of the height)\n"
         "  --cpi-page N     the code page to take from a code-page file\n"
         "  --cpi-size H     the font height to take from a code-page file\n"
         "  --psf1           write PSF version 1 instead of 2\n"
         "  --text TEXT      a line of sample text under the PNG sheet (repeatable)\n"
         "  --zoom N         PNG pixels per font pixel (default 2)\n"
         "  --list           describe each INPUT: format, size, code pages, Unicode\n"
         "  --help           show this text\n"
         "  --version        show the program's version\n";
}

}  // namespace convert
