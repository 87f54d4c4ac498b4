#!/usr/bin/env bash
# The manual page formats without a single groff or man warning, and its
# glossary holds every Czech screen text of the program, byte for byte: each
# text literal of the editor and the toolkit (split at runs of blanks, which
# only pad or space them on the screen) must appear in the GLOSSARY section.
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
[ "$status" -eq 0 ] && echo "manual page clean; glossary holds all $checked screen texts"
exit "$status"
