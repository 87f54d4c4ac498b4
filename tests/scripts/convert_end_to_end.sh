#!/usr/bin/env bash
# A Linux user's way with the real binaries: a console font of Debian's
# console-setup becomes MUJ.FON, the editor takes it, MUJ.FON becomes
# muj.psf, and kbd's psfxtable reads from it the CP852 table that iconv gives
# for the bytes 20h..FFh. psfxtable reads PSF files with the same library
# setfont loads them with; setfont itself runs only with
# ZNAKOPIS_TEST_SETFONT=1, since it loads the font into this machine's console.
# Usage: convert_end_to_end.sh BUILD_DIR
set -euo pipefail
build_dir="$(realpath "$1")"
convert="$build_dir/convert/znakopis-convert"
editor="$build_dir/app/znakopis"
source_font=/usr/share/consolefonts/Lat2-Terminus16.psf.gz
source "$(dirname "$0")/../support/needs.sh"
needs "console-setup-linux is not installed: no $source_font" test -f "$source_font"
needs "psfxtable (package kbd) is not installed" command -v psfxtable
work="$(mktemp -d)"
trap 'rm -rf "$work"' EXIT
cd "$work"
status=0
fail() {
  echo "FAIL: $*" >&2
  status=1
}

"$convert" "$source_font" MUJ.FON 2>missing.txt || fail "to MUJ.FON: $(cat missing.txt)"
[ "$(stat -c %s MUJ.FON)" = 4096 ] || fail "MUJ.FON is not 4096 bytes"
# Lat2-Terminus16 lacks some VGA symbols of the control range: one line
# counts them and names them in runs, and --verbose names each on a line of
# its own.
[ "$(wc -l <missing.txt)" = 1 ] && grep -q ': no glyph for [0-9]* bytes of code page 852, left blank: 01h-' \
  missing.txt || fail "stderr holds more than one line of missing glyphs: $(cat missing.txt)"
"$convert" "$source_font" MUJ.FON --verbose 2>missing.txt || fail "to MUJ.FON: $(cat missing.txt)"
grep -q '^.*: no glyph for 01h (U+263A)' missing.txt || fail "the missing smiley is not listed"

# The editor accepts the file: /i installs it and says so.
ZNAKOPIS_DISPLAY=terminal ZNAKOPIS_DRIVES="C=$work" "$editor" MUJ /i </dev/null >editor.txt 2>&1 ||
  fail "znakopis MUJ /i ends with $?: $(cat editor.txt)"

"$convert" MUJ.FON muj.psf || fail "to muj.psf"
psfxtable -i muj.psf -ot table.txt 2>psfxtable.err || fail "psfxtable: $(cat psfxtable.err)"
# The character psfxtable gives for each byte, against iconv's CP852.
checked=0
for byte in $(seq 32 255); do
  [ "$byte" = 127 ] && continue
  hex="$(printf '%02x' "$byte")"
  expected="$(printf "\\x$hex" | iconv -f CP852 -t UTF-32BE | od -An -tx1 | tr -d ' \n' |
    sed 's/^0*//')"
  expected="$(printf 'U+%04x' "$((16#${expected:-0}))")"
  line="$(grep -P "^0x0$hex\t" table.txt || true)"
  [ "$line" = "$(printf '0x0%s\t%s' "$hex" "$expected")" ] ||
    fail "byte $hex: psfxtable gives \"$line\", iconv $expected"
  checked=$((checked + 1))
done

# The glyph of Č (ACh) in MUJ.FON is Terminus's own, and survives into muj.psf.
"$convert" muj.psf back.fon || fail "muj.psf back to .FON"
cmp -s MUJ.FON back.fon || fail "muj.psf does not give MUJ.FON back"
[ "$(od -An -tx1 -j $((0xAC * 16)) -N16 MUJ.FON | tr -d ' \n')" != "00000000000000000000000000000000" ] ||
  fail "Č is blank in MUJ.FON"

# Damaged input to the real binary: one line naming the file, status 1, and
# the output neither made nor changed.
head -c 600 "$source_font" >cut.psf.gz
head -c $((64 << 20)) /dev/zero | gzip -1 >bomb.psf.gz
zcat "$source_font" | head -c 40 >header.psf
echo "previous" >out.psf
for damaged in cut.psf.gz bomb.psf.gz header.psf; do
  if "$convert" "$damaged" out.psf 2>err.txt; then
    fail "$damaged converted"
  else
    [ "$?" = 1 ] || fail "$damaged: status is not 1"
  fi
  [ "$(wc -l <err.txt)" = 1 ] && grep -q "^$damaged: " err.txt || fail "$damaged: stderr $(cat err.txt)"
  [ "$(cat out.psf)" = previous ] || fail "$damaged changed out.psf"
done
! ls -A | grep -q '^\.out\.psf\.' || fail "a temporary file stayed behind"

if [ "${ZNAKOPIS_TEST_SETFONT:-0}" = 1 ]; then
  setfont -v muj.psf 2>setfont.txt || fail "setfont refuses muj.psf: $(cat setfont.txt)"
  grep -q 'Loading 256-char 8x16 font' setfont.txt || fail "setfont says: $(cat setfont.txt)"
  grep -q 'Loading Unicode mapping table' setfont.txt || fail "setfont loads no table"
fi

[ "$status" -eq 0 ] && echo "console font to MUJ.FON to muj.psf: $checked bytes of the CP852 table as psfxtable reads them"
exit "$status"
