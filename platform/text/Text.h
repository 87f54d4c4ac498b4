// Compile-time CP852 texts.
//
// User-facing texts are written in the source as ordinary UTF-8 literals and
// turned into CP852 bytes while compiling: "Zaveď "_cp is a std::string_view of
// the six CP852 bytes. A character that CP852 cannot hold is a compile error.
// Byte strings of other code pages (the two Kamenický texts) are written as
// escapes and never pass through here.
#pragma once

#include <array>
#include <cstddef>
#include <optional>
#include <string>
#include <string_view>

#include "codepages/Utf8.h"
#include "platform/text/Cp852.h"

namespace platform::text {

// A UTF-8 string literal usable as a template argument.
template <std::size_t N>
struct Utf8Literal {
  char bytes[N]{};
  consteval Utf8Literal(const char (&text)[N]) {
    for (std::size_t i = 0; i < N; ++i) bytes[i] = text[i];
  }
};

namespace detail {

// The literal's text without its closing NUL.
template <Utf8Literal S>
constexpr std::string_view LiteralText() {
  return {S.bytes, sizeof(S.bytes) - 1};
}

// The character at LiteralText<S>()[i], advancing i; a literal that is no
// UTF-8 is a compile error. It is constexpr, not consteval: clang 14 takes a
// consteval call inside a consteval function template for a separate constant
// expression and refuses its reads of the caller's locals. Its only callers
// are consteval, so it still never runs at run time.
template <Utf8Literal S>
constexpr char32_t NextCharacter(std::size_t& i) {
  std::optional<char32_t> c = codepages::DecodeUtf8(LiteralText<S>(), i);
  if (!c) throw "not UTF-8";
  return *c;
}

template <Utf8Literal S>
consteval std::size_t Cp852Length() {
  std::size_t count = 0;
  for (std::size_t i = 0; i < LiteralText<S>().size();) {
    NextCharacter<S>(i);
    ++count;
  }
  return count;
}

template <Utf8Literal S>
consteval auto ToCp852() {
  std::array<char, Cp852Length<S>() + 1> out{};
  std::size_t n = 0;
  for (std::size_t i = 0; i < LiteralText<S>().size();) {
    char32_t c = NextCharacter<S>(i);
    auto byte = UnicodeToCp852(c);
    if (!byte) throw "character not in code page 852";
    out[n++] = static_cast<char>(*byte);
  }
  return out;
}

template <Utf8Literal S>
inline constexpr auto kCp852Storage = ToCp852<S>();

template <Utf8Literal S>
inline constexpr std::string_view kCp852View{kCp852Storage<S>.data(), kCp852Storage<S>.size() - 1};

}  // namespace detail

}  // namespace platform::text

// "text"_cp: the CP852 bytes of a UTF-8 literal, as a string_view into static
// storage. It hands out a reference to a static view rather than a temporary:
// clang 14 crashes when a diagnostic of a failed constant evaluation (it tries
// one on every std::string built from the text) prints a temporary made by a
// literal operator whose template argument is a class. For the same reason a
// std::string temporary built from a _cp text must not be passed on in the
// initialiser of another string (std::string(a_cp) + x): append to a named
// string instead.
template <platform::text::Utf8Literal S>
constexpr const std::string_view& operator""_cp() {
  return platform::text::detail::kCp852View<S>;
}
