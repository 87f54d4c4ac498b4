#!/usr/bin/env bash
# The manual page formats without a single groff or man warning, and its
# glossary holds every Czech screen text of the program, byte for byte: each
# text literal of the editor and the toolkit (split at runs of blanks, which
# only pad or space them on the screen) must appear in the GLOSSARY section.
# The converter's page formats as cleanly and describes every option its
# usage text names.
# Usage: manual_page.sh SOURCE_DIR
set -euo pipefail
source_dir="$1"
page="$source_dir/doc/znakopis.1"
status=0

fail() {
  echo "FAIL: $*" >&2
  status=1
}

# The page is UTF-8 and says so in its first line; -k runs it through
# preconv, as man does.
warnings="$(groff -k -man -Tutf8 -ww -z "$page" 2>&1)"
[ -z "$warnings" ] || fail "groff warns: $warnings"
warnings="$(MANWIDTH=80 man --warnings -l "$page" 2>&1 >/dev/null)"
[ -z "$warnings" ] || fail "man warns: $warnings"

# The page's header carries the version the project builds and
# znakopis --version prints.
version="$(sed -n 's/^project(znakopis VERSION \([0-9.]*\).*/\1/p' "$source_dir/CMakeLists.txt")"
[ -n "$version" ] || fail "no project version in CMakeLists.txt"
grep -q "^\.TH ZNAKOPIS 1 [0-9]* \"znakopis $version\"" "$page" ||
  fail "the page's .TH line does not name version $version"

# Unbroken lines, no hyphenation and single blanks, so a text can be found
# whole wherever it stands.
glossary="$(groff -k -man -Tutf8 -rLL=4000n -rHY=0 -dAD=l -P-cbou "$page" |
  sed -n '/^GLOSSARY$/,/^SEE ALSO$/p' | tr -s ' ')"
[ -n "$glossary" ] || fail "no GLOSSARY section"

checked=0
while IFS= read -r text; do
  [ -n "$text" ] || continue
  checked=$((checked + 1))
  grep -qF -- "$text" <<<"$glossary" || fail "glossary lacks \"$text\""
done < <(grep -rhoP '"[^"]*"(?=_cp)' "$source_dir/app" "$source_dir/textui" |
  sed 's/^"//; s/"$//; s/   */\n/g' | sed 's/^ *//; s/ *$//')
[ "$checked" -gt 40 ] || fail "found only $checked screen texts in the sources"

convert_page="$source_dir/doc/znakopis-convert.1"
warnings="$(groff -k -man -Tutf8 -ww -z "$convert_page" 2>&1)"
[ -z "$warnings" ] || fail "groff warns on znakopis-convert.1: $warnings"
warnings="$(MANWIDTH=80 man --warnings -l "$convert_page" 2>&1 >/dev/null)"
[ -z "$warnings" ] || fail "man warns on znakopis-convert.1: $warnings"
convert_options="$(groff -k -man -Tutf8 -rLL=4000n -rHY=0 -P-cbou "$convert_page" |
  sed -n '/^OPTIONS$/,/^EXIT STATUS$/p')"
options=0
while IFS= read -r option; do
  options=$((options + 1))
  grep -qE -- "^ +$option( |,|$)" <<<"$convert_options" ||
    fail "znakopis-convert.1 does not describe $option"
done < <(grep -oP '^\s*"\s+\K--[a-z0-9-]+' "$source_dir/convert/Options.cpp")
[ "$options" -ge 10 ] || fail "found only $options options in the converter's usage text"
[ "$status" -eq 0 ] &&
  echo "manual pages clean; glossary holds all $checked screen texts; all $options converter options described"
exit "$status"
