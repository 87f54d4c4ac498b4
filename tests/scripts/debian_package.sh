#!/usr/bin/env bash
# The Debian package built from the build folder: its control fields, and,
# unpacked into a temporary root with dpkg -x, a binary that runs (its
# --version naming the package's version, its --help the usage text), a
# manual page man reads without a warning, a desktop entry whose icon is
# there, a bash completion that registers itself, and a window module the
# installed program finds (the program itself linking no graphics library)
# and whose window shows on Xvfb; the converter beside it runs and has its
# page.
# Usage: debian_package.sh BUILD_DIR WINDOW (ON when the window display is built)
set -euo pipefail
source "$(dirname "$0")/../support/needs.sh"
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
libraries=(libc6 libstdc++6 libncursesw6 libpng16-16)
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
version="$(run --version)" || fail "znakopis --version ends with status $?"
[ "$version" = "znakopis $(field Version)" ] ||
  fail "znakopis --version prints \"$version\", the package is $(field Version)"
usage="$(run '/?')" || fail "znakopis /? ends with status $?"
[ "$(run --help)" = "$usage" ] || fail "znakopis --help differs from znakopis /?"
grep -q '^Použití: ZNAKOPIS \[název fontového souboru bez koncovky \[/i\]\]$' <<<"$usage" ||
  fail "znakopis /? prints: $usage"

# The window comes from its module: the installed program links no graphics
# library, finds the module in the unpacked tree, and shows its window there.
if [ "$window" = ON ]; then
  module="$(find "$root/usr/lib" -name znakopis-window.so -print -quit)"
  [ -n "$module" ] || fail "no window module under usr/lib"
  graphical='libSDL|libX11|libxcb|libwayland|libpulse|libasound|libdbus'
  ! ldd "$binary" | grep -E "$graphical" >/dev/null || fail "the installed program links: $(ldd "$binary")"
  # ldd's list is read whole first: grep stopping at its first match would
  # make ldd fail on the closed pipe, and pipefail with it.
  module_libraries="$( [ -z "$module" ] || ldd "$module")"
  [ -z "$module" ] || grep -q 'libSDL2' <<<"$module_libraries" || fail "the module links no SDL"
  window_usage="$(ZNAKOPIS_DISPLAY=window run '/?' 2>"$work/window.err")" ||
    fail "ZNAKOPIS_DISPLAY=window znakopis /? ends with $?: $(cat "$work/window.err")"
  grep -q '^Použití: ZNAKOPIS' <<<"$window_usage" || fail "with the window, /? prints: $window_usage"
  if have "Xvfb or xdotool (packages xvfb, xdotool) is not installed" \
    sh -c 'command -v Xvfb && command -v xdotool'; then
    # The editor on a private X server: its window appears.
    Xvfb -displayfd 1 -nolisten tcp >"$work/display" 2>/dev/null &
    server=$!
    for _ in $(seq 600); do [ -s "$work/display" ] && break; sleep 0.1; done
    x_display=":$(head -n1 "$work/display")"
    printf 'A%.0s' $(seq 4096) >"$work/T.FON"
    (cd "$work" && DISPLAY="$x_display" ZNAKOPIS_DISPLAY=window SDL_AUDIODRIVER=dummy \
      exec "$binary" T </dev/null >"$work/editor.log" 2>&1) &
    editor=$!
    DISPLAY="$x_display" timeout 60 xdotool search --sync --onlyvisible --pid "$editor" >/dev/null ||
      fail "the installed program shows no window: $(cat "$work/editor.log")"
    kill -TERM "$editor" 2>/dev/null || true
    wait "$editor" 2>/dev/null || true
    kill "$server" 2>/dev/null || true
    wait "$server" 2>/dev/null || true
  fi
fi

page="$root/usr/share/man/man1/znakopis.1.gz"
gzip -t "$page" || fail "manual page is not gzip'd"
warnings="$(MANWIDTH=80 man --warnings -l "$page" 2>&1 >"$work/man.txt")" || fail "man -l fails"
[ -z "$warnings" ] || fail "man warns: $warnings"
grep -q '^GLOSSARY$' "$work/man.txt" || fail "manual page lacks its glossary"

# The converter comes along: it runs, converts, and has its manual page.
converter="$root/usr/bin/znakopis-convert"
[ -x "$converter" ] || fail "no usr/bin/znakopis-convert"
[ "$("$converter" --version)" = "znakopis-convert $(field Version)" ] ||
  fail "znakopis-convert --version prints: $("$converter" --version)"
printf 'A%.0s' $(seq 4096) >"$work/C.FON"
"$converter" "$work/C.FON" "$work/c.psf" && [ -s "$work/c.psf" ] || fail "the converter converts nothing"
convert_page="$root/usr/share/man/man1/znakopis-convert.1.gz"
warnings="$(MANWIDTH=80 man --warnings -l "$convert_page" 2>&1 >/dev/null)" ||
  fail "man -l fails on znakopis-convert.1.gz"
[ -z "$warnings" ] || fail "man warns on znakopis-convert.1.gz: $warnings"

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
