/*
 * Turns the command-line arguments into an Options value, or throws a UsageError that names the
 * fault, and builds the help text. ParseOptions walks the arguments once by index; an argument
 * that counts as an option gets a short-lived OptionReader sharing that index, and ApplyOption
 * matches its name, checks its value and stores it. The number of files is checked only after the
 * walk, because --list may come after the files it applies to. The help text takes its formats and
 * code pages from the program's tables, so those parts follow the tables.
 */
#include "convert/Options.h"

#include <algorithm>
#include <charconv>
#include <optional>

#include "codepages/CodePages.h"
#include "fontformats/FontFormats.h"
#include "quoting/ShellQuoting.h"

namespace convert {

namespace {

// The whole value must be a decimal number within low to high, both included. from_chars stops at
// the first character it can't use, so "12abc" gives 12 but leaves `end` at the "a" and is
// refused; a number too big for int sets `error`.
int Number(const std::string& option, const std::string& value, int low, int high) {
  int n = 0;
  auto [end, error] = std::from_chars(value.data(), value.data() + value.size(), n);
  if (value.empty() || error != std::errc() || end != value.data() + value.size() || n < low ||
      n > high) {
    throw UsageError(option + " needs a number from " + std::to_string(low) + " to " +
                     std::to_string(high) + ", not " + quoting::ShellEscapedAlways(value));
  }
  return n;
}

// A code page the program has a table for: any other would give a font
// whose characters nothing names.
int CodePage(const std::string& option, const std::string& value) {
  int n = 0;
  auto [end, error] = std::from_chars(value.data(), value.data() + value.size(), n);
  // The table is searched only once the whole value has parsed, so the 0 that `n` starts with is
  // never looked up for a value that is no number.
  if (value.empty() || error != std::errc() || end != value.data() + value.size() ||
      !codepages::FindCodePage(n)) {
    throw UsageError(option + " needs one of the code pages " + codepages::KnownCodePageList() +
                     ", not " + quoting::ShellEscapedAlways(value));
  }
  return n;
}

// One option of the command line, "--name=value" and "--name value" alike;
// reading its value moves the caller's index past a separate value.
class OptionReader {
 public:
  // Keeps references to the caller's arguments and index, so it must not outlive them; the name is
  // a copy because it may be cut at the "=".
  OptionReader(const std::vector<std::string>& args, std::size_t& i)
      : args_(args), i_(i), name_(args[i]) {
    // The first "=" splits, so "--text=a=b" gives the value "a=b", and "--text=" gives an empty
    // value rather than none. A single-dash argument is not split: "-h=1" stays whole and ends as
    // an unknown option.
    if (std::size_t eq = name_.find('='); name_.rfind("--", 0) == 0 && eq != std::string::npos) {
      inlineValue_ = name_.substr(eq + 1);
      name_ = name_.substr(0, eq);
    }
  }

  const std::string& Name() const { return name_; }
  std::string Value() {
    if (inlineValue_) return *inlineValue_;
    if (i_ + 1 >= args_.size()) throw UsageError(name_ + " needs a value");
    // The next argument is taken whatever it looks like: "--text --list" makes "--list" the text.
    // The index is left on the value, and the caller's loop then steps past it. Call this once per
    // option, as a second call would take one argument more.
    return args_[++i_];
  }
  void Flag(bool& target) const {
    if (inlineValue_) throw UsageError(name_ + " takes no value");
    target = true;
  }

 private:
  const std::vector<std::string>& args_;
  std::size_t& i_;
  std::string name_;
  std::optional<std::string> inlineValue_;
};

// Value() is called only in the branches of options that take one. A repeated option overwrites
// the earlier value, except --text, which adds a line each time.
void ApplyOption(OptionReader& option, Options& options) {
  const std::string& arg = option.Name();
  if (arg == "--help" || arg == "-h") {
    option.Flag(options.help);
  } else if (arg == "--version") {
    option.Flag(options.version);
  } else if (arg == "--list") {
    option.Flag(options.list);
  } else if (arg == "--psf1") {
    option.Flag(options.psf1);
  } else if (arg == "--resident") {
    option.Flag(options.resident);
  } else if (arg == "--verbose") {
    option.Flag(options.verbose);
  } else if (arg == "--pad" || arg == "--scale") {
    // These two set an enum, not a bool; the throwaway target is there so that Flag still refuses
    // "--pad=3".
    bool ignored = false;
    option.Flag(ignored);
    options.fit = arg == "--pad" ? HeightFit::kPad : HeightFit::kScale;
  } else if (arg == "--codepage") {
    options.codePage = CodePage(arg, option.Value());
  } else if (arg == "--height") {
    options.height = Number(arg, option.Value(), 1, 32);
  } else if (arg == "--cpi-page") {
    options.cpiPage = Number(arg, option.Value(), 1, 65535);
  } else if (arg == "--cpi-size") {
    options.cpiSize = Number(arg, option.Value(), 1, 32);
  } else if (arg == "--text") {
    options.text.push_back(option.Value());
  } else if (arg == "--zoom") {
    options.zoom = Number(arg, option.Value(), 1, 16);
  } else {
    throw UsageError("unknown option " + quoting::ShellEscapedAlways(arg));
  }
}

// A listing takes one file or more, a conversion an input and an output.
void CheckFiles(const Options& options) {
  if (options.list) {
    if (options.files.empty()) throw UsageError("--list needs at least one file");
  } else if (options.files.size() != 2) {
    throw UsageError(options.files.size() < 2 ? "an input and an output file are needed"
                                              : "only one input and one output file");
  }
}

}  // namespace

Options ParseOptions(const std::vector<std::string>& args) {
  Options options;
  bool onlyFiles = false;
  for (std::size_t i = 0; i < args.size(); ++i) {
    const std::string& arg = args[i];
    // An empty argument and a lone "-" count as files, as does everything after "--", which lets a
    // file name start with a dash.
    if (onlyFiles || arg.size() < 2 || arg[0] != '-') {
      options.files.push_back(arg);
    } else if (arg == "--") {
      onlyFiles = true;
    } else {
      OptionReader option(args, i);
      ApplyOption(option, options);
    }
  }
  // --help and --version work without files, but a bad option beside them has already thrown by
  // now.
  if (!options.help && !options.version) CheckFiles(options);
  return options;
}

namespace {

// One line per format of the table: its name, its endings, and whether it
// is only read or only written.
std::string FormatLines() {
  std::string lines;
  for (const fontformats::FontFormat& format : fontformats::AllFormats()) {
    std::string line = "  " + std::string(format.description);
    // Pads to column 24, or by one space when the text is longer: a 10-character description makes
    // a line of 12, filled to 24, while one of 30 makes 32, extended to 33.
    line.resize(std::max<std::size_t>(line.size() + 1, 24), ' ');
    line += fontformats::EndingsText(format);
    if (format.output == fontformats::Output::kNone) line += " (input only)";
    if (!format.read) line += " (output only)";
    lines += line + "\n";
  }
  return lines;
}

}  // namespace

// The defaults and the .fon height are written out in this text, so a change to Options::zoom, for
// one, has to be repeated here.
std::string UsageText() {
  const std::string codePages = codepages::KnownCodePageList();
  return "Usage: znakopis-convert INPUT OUTPUT [options]\n"
         "       znakopis-convert --list INPUT...\n"
         "Converts 8-pixel-wide screen fonts between the formats below. The input's\n"
         "format follows from its content, the output's from its name.\n"
         "\n"
         "Formats:\n" +
         FormatLines() +
         "\n"
         "Options:\n"
         "  --codepage N     code page of a raw input, and the order to put a Unicode\n"
         "                   font in (" +
         codePages +
         "; default 852)\n"
         "  --height H       make the glyphs H rows high (a .fon or .fNN file is 16 or NN)\n"
         "  --pad            ... by centring them between blank rows (default)\n"
         "  --scale          ... by repeating each row (H a multiple of the height)\n"
         "  --cpi-page N     the code page to take from a code-page file\n"
         "  --cpi-size H     the font height to take from a code-page file\n"
         "  --psf1           write PSF version 1 instead of 2\n"
         "  --resident       a DOS font program (.com) that stays resident and loads the\n"
         "                   font again after every mode set\n"
         "  --text TEXT      a line of sample text under the PNG sheet (repeatable)\n"
         "  --zoom N         PNG pixels per font pixel (default 2)\n"
         "  --verbose        name each byte left blank, and its character, on a line\n"
         "                   of its own\n"
         "  --list           describe each INPUT: format, size, code pages, Unicode\n"
         "  --help           show this text\n"
         "  --version        show the program's version\n";
}

}  // namespace convert
