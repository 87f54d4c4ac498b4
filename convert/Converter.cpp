#include "convert/Converter.h"

#include <algorithm>
#include <filesystem>
#include <ostream>

#include "codepages/CodePages.h"
#include "codepages/Utf8.h"
#include "convert/ConvertError.h"
#include "convert/FontListing.h"
#include "convert/GlyphHeight.h"
#include "convert/GlyphReports.h"
#include "convert/GlyphSheet.h"
#include "convert/HostFiles.h"
#include "convert/InputFont.h"
#include "convert/Options.h"
#include "convert/OutputFile.h"
#include "convert/PngFile.h"
#include "fontformats/CodePageOrder.h"
#include "fontformats/FontFormats.h"
#include "fontformats/FormatError.h"
#include "fontformats/Gzip.h"
#include "quoting/ShellQuoting.h"

#ifndef ZNAKOPIS_VERSION
#define ZNAKOPIS_VERSION "unknown"
#endif

namespace convert {

namespace {

struct Job {
  const Options& options;
  std::string input;
  std::string output;
  fontformats::NamedFormat kind;  // the output's format, as its name says
  std::ostream& err;
};

// The font in the code page the output needs, with that code page's Unicode
// table: formats in byte order (raw files, pictures) always have one; the
// other formats keep a Unicode font as it is unless --codepage asks for one.
fontformats::Font InCodePage(const Job& job, fontformats::Font font) {
  bool ordered = job.kind.format->byteOrder || job.options.codePage || font.codePage;
  if (!ordered) return font;
  int target = job.options.codePage.value_or(font.codePage.value_or(kDefaultCodePage));
  if (font.codePage == target && font.GlyphCount() >= 256) {
    return fontformats::WithCodePageTable(std::move(font), target);
  }
  fontformats::CodePageFont result = fontformats::ToCodePage(font, target);
  GlyphReports(job.err, job.input).MissingBytes(result.missing, target, job.options.verbose);
  return std::move(result.font);
}

// The glyphs in the height --height asks for, or the output's name
// promises; a name that promises a height holds no other.
fontformats::Font InHeight(const Job& job, fontformats::Font font) {
  const std::optional<int>& promised = job.kind.impliedHeight;
  if (job.options.height && promised && *job.options.height != *promised) {
    throw fontformats::FormatError("this file's name promises glyphs " + std::to_string(*promised) +
                                   " rows high, not " + std::to_string(*job.options.height) +
                                   " (name it " + fontformats::RawEndingFor(*job.options.height) +
                                   ")");
  }
  if (job.options.height) return FitHeight(font, *job.options.height, job.options.fit);
  if (!promised || font.height == *promised) return font;
  if (font.height > *promised) {
    throw fontformats::FormatError(
        "the glyphs are " + std::to_string(font.height) + " rows high; this file's name promises " +
        std::to_string(*promised) + " (name it " + fontformats::RawEndingFor(font.height) + ")");
  }
  return FitHeight(font, *promised, job.options.fit);
}

// The characters of --text that the font's code page lacks, on one line.
void ReportMissingText(const Job& job, const fontformats::Font& font,
                       const std::vector<char32_t>& missing) {
  if (missing.empty()) return;
  job.err << "--text: ";
  for (std::size_t i = 0; i < missing.size(); ++i)
    job.err << (i > 0 ? ", " : "") << codepages::CodePointName(missing[i]);
  job.err << (missing.size() == 1 ? " is" : " are") << " not in code page "
          << font.codePage.value_or(0) << ", left blank\n";
}

// The --text lines as bytes of the font's code page; the characters it
// lacks are left blank and reported once each, on one line.
std::vector<std::vector<int>> TextLines(const Job& job, const fontformats::Font& font) {
  const codepages::CodePageTable* table =
      font.codePage ? codepages::FindCodePage(*font.codePage) : nullptr;
  std::vector<std::vector<int>> lines;
  std::vector<char32_t> missing;
  for (const std::string& text : job.options.text) {
    lines.emplace_back();
    std::size_t at = 0;
    while (at < text.size()) {
      if (text[at] == '\n') {
        lines.emplace_back();
        ++at;
        continue;
      }
      std::optional<char32_t> c = codepages::DecodeUtf8(text, at);
      if (!c) throw ConvertError("--text", "not UTF-8 text");
      std::optional<std::uint8_t> byte;
      if (table) byte = codepages::FromUnicode(*table, *c);
      if (!table && *c < 0x80) byte = static_cast<std::uint8_t>(*c);
      if (!byte && std::find(missing.begin(), missing.end(), *c) == missing.end())
        missing.push_back(*c);
      lines.back().push_back(byte ? *byte : kBlankCell);
    }
  }
  ReportMissingText(job, font, missing);
  return lines;
}

// The output's bytes: its format's writer, or the picture sheet; gzip
// compressed when the name's ending says so.
std::string Encode(const Job& job, const fontformats::Font& font) {
  const fontformats::FontFormat& format = *job.kind.format;
  std::string bytes;
  if (format.output == fontformats::Output::kPicture) {
    bytes = EncodePng(DrawSheet(font, TextLines(job, font), job.options.zoom));
  } else {
    std::string name = std::filesystem::path(job.output).filename().string();
    name = name.substr(0, name.find('.'));
    bytes = format.write(
        font, {.psf1 = job.options.psf1, .name = name, .resident = job.options.resident});
  }
  return job.kind.gzip ? fontformats::Gzip(bytes) : bytes;
}

void Convert(const Options& options, std::ostream& err) {
  const std::string& input = options.files[0];
  const std::string& output = options.files[1];
  std::optional<fontformats::NamedFormat> kind = fontformats::FormatNamedBy(output);
  if (!kind || kind->format->output == fontformats::Output::kNone) {
    throw ConvertError(output,
                       "unknown output format (name it " + fontformats::OutputEndingsText() + ")");
  }
  if (options.resident && !kind->format->residentForm) {
    throw UsageError("--resident makes a DOS font program: name the output .com");
  }
  DecodedInput decoded = DecodeInput(input, ReadInputFile(input));
  OutputFile target(output);
  fontformats::Font font = ChooseFont(input, decoded, options);
  if (CharactersUnknown(font) && (options.codePage || !kind->format->takesUnknownCharacters)) {
    throw ConvertError(input, UnknownCharactersReason(font) + "; only " +
                                  fontformats::UnknownCharactersFormatsText() + " can hold it");
  }
  GlyphReports(err, input).LeftOutByReader(decoded.leftOut, font);
  Job job{options, input, output, *kind, err};
  std::string bytes;
  try {
    font = InHeight(job, InCodePage(job, std::move(font)));
    bytes = Encode(job, font);
  } catch (const fontformats::FormatError& e) {
    throw ConvertError(output, e.what());
  }
  GlyphReports(err, input).LeftOutByOutput(font, *kind->format);
  target.Replace(bytes);
}

}  // namespace

int RunConverter(const std::vector<std::string>& args, std::ostream& out, std::ostream& err) {
  try {
    Options options = ParseOptions(args);
    if (options.help) {
      out << UsageText();
      return 0;
    }
    if (options.version) {
      out << "znakopis-convert " ZNAKOPIS_VERSION "\n";
      return 0;
    }
    if (options.list) {
      // Every file is described, a damaged one by its error line.
      int status = 0;
      for (const std::string& path : options.files) {
        try {
          out << Describe(path, DecodeInput(path, ReadInputFile(path)));
        } catch (const ConvertError& e) {
          out.flush();
          err << e.what() << "\n";
          status = 1;
        }
      }
      return status;
    }
    Convert(options, err);
    return 0;
  } catch (const UsageError& e) {
    err << "znakopis-convert: " << e.what() << " (see --help)\n";
  } catch (const ConvertError& e) {
    err << e.what() << "\n";
  }
  return 1;
}

}  // namespace convert
