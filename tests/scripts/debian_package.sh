#!/usr/bin/env bash
# The Debian package built from the build folder: its control fields, and,
# unpacked into a temporary root with dpkg -x, a binary that runs, a manual
# page man reads without a warning, a desktop entry whose icon is there, and
# a bash completion that registers itself.
# Usage: debian_package.sh BUILD_DIR WINDOW (ON when the window display is built)
set -euo pipefail
build_dir="$(realpath "$1")"
window="${2:-ON}"
work="$(mktemp -d)"
trap 'rm -rf "$work"' EXIT
status=0
fail() {
  echo "FAIL: $*" >&2
  status=1
}

cpack --config "$build_dir/CPackConfig.cmake" -G DEB -B "$work/out" >"$work/cpack.log" 2>&1 ||
  { cat "$work/cpack.log" >&2; exit 1; }
package="$(ls "$work"/out/*.deb)"

field() { dpkg-deb -f "$package" "$1"; }
[ "$(field Package)" = znakopis ] || fail "package name $(field Package)"
[ -n "$(field Maintainer)" ] || fail "no maintainer"
[ -n "$(field Section)" ] || fail "no section"
libraries=(libc6 libstdc++6 libncursesw6)
[ "$window" = ON ] && libraries+=(libsdl2-2.0-0 zlib1g)
for library in "${libraries[@]}"; do
  [[ ", $(field Depends)," == *", $library "* ]] || fail "Depends lacks $library: $(field Depends)"
done

root="$work/root"
dpkg -x "$package" "$root"
binary="$root/usr/bin/znakopis"
[ -x "$binary" ] || fail "no usr/bin/znakopis"

# The installed program, away from any display and terminal.
run() { (cd "$work" && env -u DISPLAY -u WAYLAND_DISPLAY "$binary" "$@" </dev/null); }
usage="$(run '/?')" || fail "znakopis /? ends with status $?"
grep -q '^Použití: ZNAKOPIS \[název fontového souboru bez koncovky \[/i\]\]$' <<<"$usage" ||
  fail "znakopis /? prints: $usage"

page="$root/usr/share/man/man1/znakopis.1.gz"
gzip -t "$page" || fail "manual page is not gzip'd"
warnings="$(MANWIDTH=80 man --warnings -l "$page" 2>&1 >"$work/man.txt")" || fail "man -l fails"
[ -z "$warnings" ] || fail "man warns: $warnings"
grep -q '^GLOSSARY$' "$work/man.txt" || fail "manual page lacks its glossary"

entry="$root/usr/share/applications/znakopis.desktop"
[ -f "$entry" ] || fail "no desktop entry"
desktop-file-validate --no-hints "$entry" || fail "desktop entry is invalid"
icon="$(sed -n 's/^Icon=//p' "$entry")"
compgen -G "$root/usr/share/icons/hicolor/*/apps/$icon.*" >/dev/null ||
  fail "desktop entry's icon $icon is not installed"

completion="$root/usr/share/bash-completion/completions/znakopis"
bash -c "source '$completion' && complete -p znakopis" >/dev/null || fail "completion does not register"

[ "$status" -eq 0 ] && echo "package $(basename "$package") installs and runs"
exit "$status"
