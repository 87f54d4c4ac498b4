#!/usr/bin/env bash
# The Debian packages built from the build folder: znakopis (the program, the
# converter, their manual pages, the bash completion) and, when the window
# display is built, znakopis-window (its module, the desktop entry and the
# icon).
# Their control fields: the editor's dependencies, as its control file gives
# them and as dpkg-shlibdeps finds them in its files, hold no graphics or
# audio library; it recommends the window's package, which depends on the
# editor of its own version and on SDL.
# Each is installed by dpkg into a root of its own, whose database holds of
# the host's packages only those the two depend on, so that dpkg checks their
# dependencies: the window's package alone is refused for want of the editor.
# The editor alone installs, and from its root the program runs (its
# --version naming the package's version, its --help the usage text), the
# window asked for says in one line which package to install, the manual page
# reads without a warning, the completion registers and the converter
# converts. With the window's package installed beside it, the program links
# no graphics library itself, finds the module and shows its window on Xvfb,
# and the desktop entry is valid with its icon there.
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
package="$(ls "$work"/out/znakopis_*.deb)"
window_package=""
if [ "$window" = ON ]; then
  window_package="$(ls "$work"/out/znakopis-window_*.deb)"
fi

field() { dpkg-deb -f "$1" "$2"; }
[ "$(field "$package" Package)" = znakopis ] || fail "package name $(field "$package" Package)"
for name in Maintainer Section Description; do
  [ -n "$(field "$package" "$name")" ] || fail "no $name"
done
depends="$(field "$package" Depends)"
for library in libc6 libstdc++6 libncursesw6 libpng16-16 zlib1g; do
  [[ ", $depends," == *", $library "* ]] || fail "Depends lacks $library: $depends"
done
# Libraries of a window, its desktop and its sound, by their package names.
graphical='libsdl|libx11|libxext|libxrandr|libxi[0-9]|libxcursor|libxss|libxfixes|libxrender|libxinerama|libxau|libxdmcp|libxcb|libxkbcommon|libwayland|libdecor|libgl1|libglx|libegl|libgles|libopengl|libdrm|libgbm|libpulse|libasound|libpipewire|libjack|libsndio|libdbus'
! grep -Ei "$graphical" <<<"$depends" >/dev/null || fail "znakopis depends on graphics or audio: $depends"

# What dpkg-shlibdeps itself finds in the editor's files.
shlibs="$work/shlibs"
mkdir -p "$shlibs/debian"
: >"$shlibs/debian/control"
dpkg -x "$package" "$shlibs/debian/znakopis"
found="$(cd "$shlibs" && dpkg-shlibdeps -O -edebian/znakopis/usr/bin/znakopis \
  -edebian/znakopis/usr/bin/znakopis-convert 2>"$work/shlibdeps.err")" ||
  fail "dpkg-shlibdeps fails: $(cat "$work/shlibdeps.err")"
[[ "$found" == shlibs:Depends=*libncursesw6* ]] || fail "dpkg-shlibdeps finds: $found"
! grep -Ei "$graphical" <<<"$found" >/dev/null || fail "dpkg-shlibdeps finds graphics or audio: $found"

# Nor does anything they depend on, all the way down, as apt knows the
# packages: the X11 and Wayland libraries came through SDL.
closure() {  # package names
  apt-cache depends --recurse --no-recommends --no-suggests --no-conflicts --no-breaks \
    --no-replaces --no-enhances "$@" 2>/dev/null | grep -v '^ ' | tr -d '<>' | sort -u
}
# The package names of a Depends field, alternatives included, without ours.
names_of() { sed 's/[,|]/\n/g' <<<"$1" | sed 's/(.*//; s/[[:space:]]//g; /^$/d; /^znakopis/d'; }
# shellcheck disable=SC2046
below="$(closure $(names_of "$depends"))"
[[ "$below" == *libncursesw6* ]] || fail "apt knows nothing below znakopis: $below"
! grep -Ei "^($graphical)" <<<"$below" >/dev/null ||
  fail "znakopis depends through others on: $(grep -Ei "^($graphical)" <<<"$below" | tr '\n' ' ')"

if [ "$window" = ON ]; then
  [ "$(field "$window_package" Package)" = znakopis-window ] ||
    fail "window package name $(field "$window_package" Package)"
  [[ ", $(field "$package" Recommends)," == *", znakopis-window,"* ]] ||
    fail "znakopis does not recommend znakopis-window: $(field "$package" Recommends)"
  window_depends="$(field "$window_package" Depends)"
  [[ "$window_depends" == *"znakopis (= $(field "$package" Version))"* ]] ||
    fail "znakopis-window does not depend on znakopis $(field "$package" Version): $window_depends"
  [[ "$window_depends" == *libsdl2-2.0-0* ]] || fail "znakopis-window does not depend on SDL: $window_depends"
  # shellcheck disable=SC2046
  # shellcheck disable=SC2046
  window_below="$(closure $(names_of "$window_depends"))"
  if ! grep -q '^libwayland-client' <<<"$window_below" || ! grep -q '^libx11' <<<"$window_below"; then
    fail "apt finds no X11 or Wayland library below znakopis-window"
  fi
fi

# A root of its own for dpkg: its database holds, of the host's packages,
# those the packages name in their dependencies, as the host has them.
make_root() {
  local admin="$1/var/lib/dpkg"
  mkdir -p "$admin/info" "$admin/updates" "$admin/triggers"
  : >"$admin/status"
  : >"$admin/available"
  local names
  names="$(names_of "$depends"; [ -z "$window_package" ] || names_of "$(field "$window_package" Depends)")"
  for name in $names; do
    dpkg-query -s "$name" >>"$admin/status" 2>/dev/null || continue
    echo >>"$admin/status"
    : >"$admin/info/$(dpkg-query -W -f='${binary:Package}' "$name").list"
  done
}
install_into() {  # root, package file
  dpkg --root="$1" --force-not-root --log=/dev/null -i "$2" >"$work/dpkg.log" 2>&1
}
installed() {  # root, package name
  [ "$(dpkg-query --admindir="$1/var/lib/dpkg" -W -f='${Status}' "$2" 2>/dev/null)" = \
    "install ok installed" ]
}

if [ "$window" = ON ]; then
  alone="$work/window-alone"
  make_root "$alone"
  ! install_into "$alone" "$window_package" || fail "znakopis-window installs without znakopis"
  ! installed "$alone" znakopis-window || fail "znakopis-window is installed without znakopis"
  grep -q 'znakopis-window depends on znakopis' "$work/dpkg.log" ||
    fail "dpkg refuses znakopis-window alone for another reason: $(cat "$work/dpkg.log")"
fi

root="$work/root"
make_root "$root"
install_into "$root" "$package" || fail "znakopis does not install: $(cat "$work/dpkg.log")"
installed "$root" znakopis || fail "znakopis is not installed: $(cat "$work/dpkg.log")"
binary="$root/usr/bin/znakopis"
[ -x "$binary" ] || fail "no usr/bin/znakopis"

# The installed program, away from any display and terminal.
run() { (cd "$work" && env -u DISPLAY -u WAYLAND_DISPLAY "$binary" "$@" </dev/null); }
version="$(run --version)" || fail "znakopis --version ends with status $?"
[ "$version" = "znakopis $(field "$package" Version)" ] ||
  fail "znakopis --version prints \"$version\", the package is $(field "$package" Version)"
usage="$(run '/?')" || fail "znakopis /? ends with status $?"
[ "$(run --help)" = "$usage" ] || fail "znakopis --help differs from znakopis /?"
grep -q '^Použití: ZNAKOPIS \[název fontového souboru bez koncovky \[/i\]\]$' <<<"$usage" ||
  fail "znakopis /? prints: $usage"
graphical_files='libSDL|libX11|libxcb|libwayland|libpulse|libasound|libdbus'
! ldd "$binary" | grep -E "$graphical_files" >/dev/null || fail "the installed program links: $(ldd "$binary")"

if [ "$window" = ON ]; then
  # Without the window's package, the window asked for names it in one line.
  [ -z "$(find "$root/usr/lib" -name znakopis-window.so 2>/dev/null)" ] ||
    fail "znakopis carries the window module"
  if ZNAKOPIS_DISPLAY=window run W >"$work/out.txt" 2>"$work/window.err"; then
    fail "without znakopis-window, the window asked for starts"
  fi
  [ "$(wc -l <"$work/window.err")" -eq 1 ] || fail "without znakopis-window: $(cat "$work/window.err")"
  grep -qF 'install the package znakopis-window' "$work/window.err" ||
    fail "without znakopis-window, the line does not name it: $(cat "$work/window.err")"
  [ ! -e "$work/W.FON" ] || fail "without znakopis-window, the run went on to the font"
  [ ! -e "$root/usr/share/applications/znakopis.desktop" ] ||
    fail "znakopis carries the desktop entry that starts the window"
fi

page="$root/usr/share/man/man1/znakopis.1.gz"
gzip -t "$page" || fail "manual page is not gzip'd"
warnings="$(MANWIDTH=80 man --warnings -l "$page" 2>&1 >"$work/man.txt")" || fail "man -l fails"
[ -z "$warnings" ] || fail "man warns: $warnings"
grep -q '^GLOSSARY$' "$work/man.txt" || fail "manual page lacks its glossary"

# The converter comes along: it runs, converts, and has its manual page.
converter="$root/usr/bin/znakopis-convert"
[ -x "$converter" ] || fail "no usr/bin/znakopis-convert"
[ "$("$converter" --version)" = "znakopis-convert $(field "$package" Version)" ] ||
  fail "znakopis-convert --version prints: $("$converter" --version)"
printf 'A%.0s' $(seq 4096) >"$work/C.FON"
"$converter" "$work/C.FON" "$work/c.psf" && [ -s "$work/c.psf" ] || fail "the converter converts nothing"
convert_page="$root/usr/share/man/man1/znakopis-convert.1.gz"
warnings="$(MANWIDTH=80 man --warnings -l "$convert_page" 2>&1 >/dev/null)" ||
  fail "man -l fails on znakopis-convert.1.gz"
[ -z "$warnings" ] || fail "man warns on znakopis-convert.1.gz: $warnings"

completion="$root/usr/share/bash-completion/completions/znakopis"
bash -c "source '$completion' && complete -p znakopis" >/dev/null || fail "completion does not register"

# The window comes from its own package, installed beside the editor.
if [ "$window" = ON ]; then
  install_into "$root" "$window_package" ||
    fail "znakopis-window does not install beside znakopis: $(cat "$work/dpkg.log")"
  installed "$root" znakopis-window || fail "znakopis-window is not installed"
  module="$(find "$root/usr/lib" -name znakopis-window.so -print -quit)"
  [ -n "$module" ] || fail "no window module under usr/lib"
  ! ldd "$binary" | grep -E "$graphical_files" >/dev/null || fail "the installed program links: $(ldd "$binary")"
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

  entry="$root/usr/share/applications/znakopis.desktop"
  [ -f "$entry" ] || fail "no desktop entry"
  desktop-file-validate --no-hints "$entry" || fail "desktop entry is invalid"
  icon="$(sed -n 's/^Icon=//p' "$entry")"
  compgen -G "$root/usr/share/icons/hicolor/*/apps/$icon.*" >/dev/null ||
    fail "desktop entry's icon $icon is not installed"
fi

[ "$status" -eq 0 ] && echo "packages $(cd "$work/out" && echo *.deb) install and run"
exit "$status"
