/*
 * Turns a 16-row font into a DOS program and back by patching a prebuilt image instead of
 * generating code. The writer copies the image and overwrites only the resident flag, code page,
 * name and glyph bytes. The reader checks the signature and version, compares the rest with the
 * image, and only then takes the font out. Both directions share one set of offsets, so a field
 * added to the writer must also be let through by IsField and checked by FieldsAreOurs.
 */
#include "fontformats/DosProgram.h"

#include <algorithm>
#include <cstdint>

#include "DosFontLoaderImage.h"  // generated: kDosFontLoaderImage, nasm's output
#include "codepages/CodePages.h"
#include "fontformats/FormatError.h"
#include "fontformats/RawFont.h"

namespace fontformats {

namespace {

// The header's fields, at the file offsets DosFontLoader.asm gives them.
constexpr std::string_view kSignature = "ZNAKOPIS";
constexpr std::size_t kSignatureAt = 3;
constexpr std::size_t kVersionAt = 11;
constexpr std::size_t kFlagsAt = 12;  // bit 0: resident
constexpr std::size_t kCodePageAt = 13;
constexpr std::size_t kFontOffsetAt = 15;
constexpr std::size_t kNameLengthAt = 17;
constexpr std::size_t kNameAt = 18;
constexpr std::size_t kNameSize = 8;
constexpr std::uint8_t kResidentFlag = 1;
constexpr int kGlyphRows = 16;
constexpr std::size_t kFontBytes = kRawGlyphCount * kGlyphRows;

constexpr const auto& kImage = kDosFontLoaderImage;

// Low byte first: bytes 34h 12h give 1234h.
constexpr std::size_t Word(std::size_t at) {
  return kImage[at] | static_cast<std::size_t>(kImage[at + 1]) << 8;
}

constexpr bool ImageHasSignature() {
  for (std::size_t i = 0; i < kSignature.size(); ++i) {
    if (kImage[kSignatureAt + i] != static_cast<std::uint8_t>(kSignature[i])) return false;
  }
  return true;
}

// Taken from the image, so the assembler source can move the font without a change here.
constexpr std::size_t kFontAt = Word(kFontOffsetAt);
constexpr std::uint8_t kVersion = kImage[kVersionAt];

// The assembled program has the layout this file reads and writes.
static_assert(kImage[0] == 0xE9, "the program starts with a near jump over its header");
static_assert(ImageHasSignature(), "the signature follows the jump");
static_assert(kImage[kFlagsAt] == 0 && Word(kCodePageAt) == 0 && kImage[kNameLengthAt] == 0,
              "the fields the writer fills are empty in the image");
// WriteDosProgram copies into the image without bounds checks of its own and relies on this one.
// The header ends at 18 + 8 = 26, so the font starts at 27 or later.
static_assert(kFontAt > kNameAt + kNameSize && kFontAt + kFontBytes <= kImage.size(),
              "the font lies after the header, within the image");

// Whether byte `at` of a program is one the writer fills in.
bool IsField(std::size_t at) {
  // The font offset at 15 and 16 is not a field: it has to equal the image's, which lets the
  // reader use kFontAt for the file as well.
  return at == kFlagsAt || at == kCodePageAt || at == kCodePageAt + 1 ||
         (at >= kNameLengthAt && at < kNameAt + kNameSize) ||
         (at >= kFontAt && at < kFontAt + kFontBytes);
}

// Where char is signed, E9h would read as a negative number and match nothing without the cast.
std::uint8_t Byte(std::string_view bytes, std::size_t at) {
  return static_cast<std::uint8_t>(bytes[at]);
}

// The code page the program records, 0 when it records none.
int CodePageField(std::string_view bytes) {
  return Byte(bytes, kCodePageAt) | Byte(bytes, kCodePageAt + 1) << 8;
}

bool IsNameCharacter(std::uint8_t c) {
  return c > ' ' && c < 0x7F;
}

// The fields hold what the writer puts there: a flag, a name of printable
// characters padded with zeros, no code page or one with a table.
bool FieldsAreOurs(std::string_view bytes) {
  if ((Byte(bytes, kFlagsAt) & ~kResidentFlag) != 0) return false;
  const std::size_t length = Byte(bytes, kNameLengthAt);
  if (length > kNameSize) return false;
  for (std::size_t i = 0; i < kNameSize; ++i) {
    const std::uint8_t c = Byte(bytes, kNameAt + i);
    // Within the length a character must be printable, after it zero: length 3 takes "ABC"
    // followed by five zeros.
    if (i < length ? !IsNameCharacter(c) : c != 0) return false;
  }
  const int codePage = CodePageField(bytes);
  // Matches the writer, which records 0 for a code page without a table.
  return codePage == 0 || codepages::FindCodePage(codePage) != nullptr;
}

// The name its messages begin with: upper case, printable, at most 8.
std::string ProgramName(std::string_view name) {
  std::string out;
  for (char c : name) {
    // One character goes out for each one in, so "my font-12" becomes "MY_FONT-". A character of
    // several bytes gives one underscore per byte.
    if (out.size() == kNameSize) break;
    if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
    out += IsNameCharacter(static_cast<std::uint8_t>(c)) ? c : '_';
  }
  return out.empty() ? "FONT" : out;
}

}  // namespace

bool LooksLikeDosProgram(std::string_view bytes) {
  // The signature fills bytes 3 to 10; asking for more than 11 bytes lets ReadDosProgram read the
  // version at 11 without another check.
  return bytes.size() > kVersionAt && Byte(bytes, 0) == 0xE9 &&
         bytes.substr(kSignatureAt, kSignature.size()) == kSignature;
}

DosProgram ReadDosProgram(std::string_view bytes) {
  if (!LooksLikeDosProgram(bytes)) {
    throw FormatError("a DOS program that znakopis-convert did not write; it holds no font");
  }
  // Checked before the comparison with the image, so that a program of another version is reported
  // as such and not as changed.
  if (Byte(bytes, kVersionAt) != kVersion) {
    throw FormatError("a DOS font program of version " + std::to_string(Byte(bytes, kVersionAt)) +
                      "; this converter reads version " + std::to_string(kVersion));
  }
  bool same = bytes.size() == kImage.size();
  // Stops at the first difference and does not start when the sizes differ, so no index passes the
  // end of `bytes`. FieldsAreOurs, too, runs only on a program of full size.
  for (std::size_t at = 0; same && at < kImage.size(); ++at) {
    same = IsField(at) || Byte(bytes, at) == kImage[at];
  }
  if (!same || !FieldsAreOurs(bytes)) {
    throw FormatError("not the DOS font program znakopis-convert writes (changed or cut)");
  }
  DosProgram program;
  program.resident = (Byte(bytes, kFlagsAt) & kResidentFlag) != 0;
  program.font.height = kGlyphRows;
  program.font.bitmaps = std::string(bytes.substr(kFontAt, kFontBytes));
  if (const int codePage = CodePageField(bytes); codePage != 0) program.font.codePage = codePage;
  return program;
}

std::string WriteDosProgram(const Font& font, const DosProgramSettings& settings) {
  if (font.height != kGlyphRows) {
    throw FormatError("a DOS font program loads glyphs 16 rows high; these are " +
                      std::to_string(font.height));
  }
  // Has to be kFontBytes long, since the copy below goes by its length.
  const std::string glyphs = WriteRawFont(font);
  std::string program(kImage.begin(), kImage.end());
  program[kFlagsAt] = static_cast<char>(settings.resident ? kResidentFlag : 0);
  const int codePage =
      font.codePage && codepages::FindCodePage(*font.codePage) ? *font.codePage : 0;
  // 850 is 352h, stored as 52h 03h.
  program[kCodePageAt] = static_cast<char>(codePage & 0xFF);
  program[kCodePageAt + 1] = static_cast<char>(codePage >> 8);
  const std::string name = ProgramName(settings.name);
  program[kNameLengthAt] = static_cast<char>(name.size());
  // Copies only the name's own characters. The padding behind a shorter name is what the image
  // holds there, and FieldsAreOurs takes nothing but zeros.
  std::copy(name.begin(), name.end(), program.begin() + kNameAt);
  std::copy(glyphs.begin(), glyphs.end(), program.begin() + kFontAt);
  return program;
}

}  // namespace fontformats
