// Names and fields that come from outside (file names, words a font file
// holds, values on the command line) as GNU ls and cp show file names on a
// terminal: nothing in them reaches the terminal as a control character,
// so none can clear the screen, retitle the window or split a line, and
// the shell reads the quoted text back as the very same bytes.
//
// A text that needs no quoting stays as it is. Otherwise it goes in single
// quotes; a single quote inside becomes '\'', and each character that does
// not print becomes an escape of bash's $'...' form ($'\033', $'\n', one
// octal escape for each byte of a broken or unprintable character). A text
// whose only trouble is a single quote goes in double quotes ("it's").
//
// Which characters print is the C library's word for the calling thread's
// LC_CTYPE locale, as for ls: in a UTF-8 locale letters beyond ASCII stay as
// they are, in the C locale every byte past ASCII is escaped. A program
// calls setlocale(LC_CTYPE, "") once to follow its user's locale.
#pragma once

#include <string>
#include <string_view>

namespace quoting {

// As `ls --quoting-style=shell-escape` shows a file name: quoted only when
// the shell would not take it as it is.
std::string ShellEscaped(std::string_view text);

// As cp names a file in its messages (`ls --quoting-style=shell-escape-always`):
// always quoted, for a value set inside a sentence.
std::string ShellEscapedAlways(std::string_view text);

}  // namespace quoting
