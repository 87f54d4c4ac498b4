#!/usr/bin/env bash
# The window display as a module of its own: the program links no graphics or
# audio library, loads the module only when the window is asked for, and says
# in one line what to install when the module or SDL is missing — while the
# terminal keeps working without either.
# Usage: window_module.sh BUILD_DIR MODULE (the module as the build wrote it)
set -euo pipefail
build_dir="$(realpath "$1")"
binary="$build_dir/app/znakopis"
work="$(mktemp -d)"
trap 'rm -rf "$work"' EXIT
status=0
fail() {
  echo "FAIL: $*" >&2
  status=1
}

# Libraries of the window, its desktop and its sound, by their file names.
graphical='libSDL|libX11|libX[a-z]|libxcb|libwayland|libdecor|libxkbcommon|libGL|libEGL|libdrm|libgbm|libpulse|libasound|libpipewire|libjack|libsndio|libdbus'
linked="$(ldd "$binary")"
if grep -E "$graphical" <<<"$linked" >/dev/null; then
  fail "the program links graphics or audio libraries: $(grep -E "$graphical" <<<"$linked" | tr -s ' \t\n' ' ')"
fi

# The module where the build put it, which is where the program looks.
module="$2"
[ -f "$module" ] || { echo "FAIL: no window module $module" >&2; exit 1; }
from_program="$(realpath --relative-to="$build_dir/app" "$module")"

run() { (cd "$work" && env -u DISPLAY -u WAYLAND_DISPLAY "$@" </dev/null); }

# Asked for, the window's module loads: /? then runs as always.
run env ZNAKOPIS_DISPLAY=window "$binary" '/?' >"$work/out" 2>"$work/err" ||
  fail "with its module, ZNAKOPIS_DISPLAY=window znakopis /? ends with $?: $(cat "$work/err")"
grep -q '^Použití: ZNAKOPIS' "$work/out" || fail "with its module, no usage text"

expect_one_line() {  # what, expected text, stderr file
  local lines
  lines="$(wc -l <"$3")"
  [ "$lines" -eq 1 ] || fail "$1: $lines lines on standard error: $(cat "$3")"
  grep -qF "$2" "$3" || fail "$1: the line does not say \"$2\": $(cat "$3")"
}

# An error inside the module reaches the program as its own: no display to
# open the window on ends the run with the one-line report and status 1, also
# where a Wayland client library would have complained of its own (no
# runtime folder to find a compositor in).
printf 'A%.0s' $(seq 4096) >"$work/W.FON"
for runtime in "$work" ""; do
  if [ -n "$runtime" ]; then runtime_setting=(XDG_RUNTIME_DIR="$runtime"); else runtime_setting=(-u XDG_RUNTIME_DIR); fi
  if run env "${runtime_setting[@]}" ZNAKOPIS_DISPLAY=window "$binary" W >"$work/out" 2>"$work/err"; then
    fail "without a graphical display, the window asked for starts"
  fi
  expect_one_line "no graphical display (XDG_RUNTIME_DIR=${runtime:-unset})" \
    'znakopis: window display: no graphical display' "$work/err"
done

# A copy of the program with nothing at the module's path.
mkdir -p "$work/tree/app"
cp "$binary" "$work/tree/app/znakopis"
copy="$work/tree/app/znakopis"
if run env ZNAKOPIS_DISPLAY=window "$copy" T >"$work/out" 2>"$work/err"; then
  fail "without its module, the window asked for starts"
fi
expect_one_line "module missing" \
  "the window display is not installed: $work/tree/${from_program#../} is missing (install the package znakopis-window" \
  "$work/err"
[ ! -e "$work/T.FON" ] || fail "without its module, the run went on to the font"
# The terminal without the module: asked for, and chosen when the window cannot come.
run env ZNAKOPIS_DISPLAY=terminal "$copy" '/?' >"$work/out" 2>"$work/err" ||
  fail "without the module, the terminal's /? ends with $?: $(cat "$work/err")"
grep -q '^Použití: ZNAKOPIS' "$work/out" || fail "without the module, no usage text in the terminal"
(cd "$work" && env -u ZNAKOPIS_DISPLAY DISPLAY=:0 "$copy" '/?' </dev/null >"$work/out" 2>"$work/err") ||
  fail "without the module, a desktop's run of /? ends with $?: $(cat "$work/err")"
grep -q '^Použití: ZNAKOPIS' "$work/out" || fail "without the module, a desktop's run gives no usage text"

# The module there, but SDL not: its need of SDL names a library that does
# not exist (the same length, so the file stays whole).
mkdir -p "$(dirname "$work/tree/app/$from_program")"
perl -pe 's/libSDL2-2\.0\.so\.0/libSDL2-2.0.so.X/g' "$module" >"$work/tree/app/$from_program"
if run env ZNAKOPIS_DISPLAY=window "$copy" T >"$work/out" 2>"$work/err"; then
  fail "without SDL, the window asked for starts"
fi
expect_one_line "SDL missing" "the window display needs SDL2: install the package libsdl2-2.0-0" \
  "$work/err"

[ "$status" -eq 0 ] && echo "the program links no graphics library and loads its window module"
exit "$status"
