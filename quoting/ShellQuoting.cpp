#include "quoting/ShellQuoting.h"

#include <algorithm>
#include <cctype>
#include <cstdlib>
#include <cwchar>
#include <cwctype>
#include <optional>
#include <vector>

namespace quoting {

namespace {

// Characters the shell takes as they are, wherever they stand.
constexpr std::string_view kPlain =
    "%+,-./0123456789:ABCDEFGHIJKLMNOPQRSTUVWXYZ]_abcdefghijklmnopqrstuvwxyz";
// Characters that mean something to the shell, in double quotes too.
constexpr std::string_view kSpecial = "!\"$&()*;<=>?[\\^`|";

enum class Form {
  kAsIs,
  kSingleQuote,  // written '\''
  kEscaped,      // written inside $'...'
};

// One character of the text and what it needs.
struct Piece {
  std::string_view bytes;
  Form form = Form::kAsIs;
  bool forcesQuotes = false;
  // It reads the same inside double quotes, where the shell expands $, `,
  // \ and ! (and a word of its own like { or a leading # means nothing).
  bool fitsDoubleQuotes = true;
  std::string escape;  // the escape after the backslash, for kEscaped
};

// The letter of bash's $'...' escape for a control character that has one.
char EscapeLetter(char c) {
  switch (c) {
    case '\a':
      return 'a';
    case '\b':
      return 'b';
    case '\f':
      return 'f';
    case '\n':
      return 'n';
    case '\r':
      return 'r';
    case '\t':
      return 't';
    case '\v':
      return 'v';
    case '\0':
      return '0';
    default:
      return 0;
  }
}

std::string OctalEscapes(std::string_view bytes) {
  std::string out;
  for (char byte : bytes) {
    auto b = static_cast<unsigned char>(byte);
    if (!out.empty()) out += '\\';
    out += static_cast<char>('0' + (b >> 6));
    out += static_cast<char>('0' + ((b >> 3) & 7));
    out += static_cast<char>('0' + (b & 7));
  }
  return out;
}

// The length of the character at the start of `rest` (which is not empty)
// and whether it prints, by the thread's locale: a byte that starts no
// character is one unprintable byte, a character cut short by the end of
// the text all of what is left.
std::pair<std::size_t, bool> NextCharacter(std::string_view rest) {
  if (MB_CUR_MAX == 1) return {1, std::isprint(static_cast<unsigned char>(rest[0])) != 0};
  std::mbstate_t state{};
  wchar_t c = 0;
  const std::size_t n = std::mbrtowc(&c, rest.data(), rest.size(), &state);
  if (n == static_cast<std::size_t>(-1)) return {1, false};
  if (n == static_cast<std::size_t>(-2)) return {rest.size(), false};
  return {std::max<std::size_t>(n, 1), std::iswprint(static_cast<std::wint_t>(c)) != 0};
}

// The piece of one ASCII character that the shell treats in a way of its
// own, or nothing for any other character.
std::optional<Piece> ShellCharacter(std::string_view text, std::size_t at) {
  const char c = text[at];
  Piece piece;
  piece.bytes = text.substr(at, 1);
  if (kPlain.find(c) != std::string_view::npos) return piece;
  piece.forcesQuotes = true;
  piece.fitsDoubleQuotes = false;
  if (char letter = EscapeLetter(c)) {
    piece.form = Form::kEscaped;
    piece.escape = std::string(1, letter);
    return piece;
  }
  if (kSpecial.find(c) != std::string_view::npos) return piece;
  // A word that is one brace, and a comment or home sign at its start, are
  // special; elsewhere they are plain, yet not plain inside double quotes.
  const bool special = c == ' ' || c == '\'' || ((c == '#' || c == '~') && at == 0) ||
                       ((c == '{' || c == '}') && text.size() == 1);
  if (c == '\'') piece.form = Form::kSingleQuote;
  if (special || c == '#' || c == '~' || c == '{' || c == '}') {
    piece.forcesQuotes = special;
    piece.fitsDoubleQuotes = special;
    return piece;
  }
  return std::nullopt;
}

std::vector<Piece> Pieces(std::string_view text) {
  std::vector<Piece> pieces;
  for (std::size_t at = 0; at < text.size();) {
    if (std::optional<Piece> piece = ShellCharacter(text, at)) {
      pieces.push_back(std::move(*piece));
      ++at;
      continue;
    }
    auto [length, prints] = NextCharacter(text.substr(at));
    Piece piece;
    piece.bytes = text.substr(at, length);
    if (!prints) {
      piece.form = Form::kEscaped;
      piece.forcesQuotes = true;
      piece.fitsDoubleQuotes = false;
      piece.escape = OctalEscapes(piece.bytes);
    }
    pieces.push_back(std::move(piece));
    at += length;
  }
  return pieces;
}

// Single quotes round the text, leaving them for a $'...' run of escapes
// and for each single quote.
std::string SingleQuoted(const std::vector<Piece>& pieces) {
  std::string out = "'";
  bool inEscapes = false;
  for (const Piece& piece : pieces) {
    if (piece.form == Form::kEscaped) {
      if (!inEscapes) out += "'$'";
      inEscapes = true;
      out += '\\' + piece.escape;
    } else if (piece.form == Form::kSingleQuote) {
      out += "'\\''";
      inEscapes = false;
    } else {
      if (inEscapes) out += "''";
      inEscapes = false;
      out += piece.bytes;
    }
  }
  return out + "'";
}

std::string Quoted(std::string_view text, bool always) {
  const std::vector<Piece> pieces = Pieces(text);
  auto any = [&](auto test) { return std::any_of(pieces.begin(), pieces.end(), test); };
  if (!always && !text.empty() && !any([](const Piece& p) { return p.forcesQuotes; }))
    return std::string(text);
  // A single quote used as an apostrophe reads better in double quotes,
  // where nothing else of the text means anything.
  if (any([](const Piece& p) { return p.form == Form::kSingleQuote; }) &&
      !any([](const Piece& p) { return !p.fitsDoubleQuotes; })) {
    return "\"" + std::string(text) + "\"";
  }
  return SingleQuoted(pieces);
}

}  // namespace

std::string ShellEscaped(std::string_view text) {
  return Quoted(text, false);
}

std::string ShellEscapedAlways(std::string_view text) {
  return Quoted(text, true);
}

}  // namespace quoting
