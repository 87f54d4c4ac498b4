#!/bin/sh
# What the window costs while the editor waits for a key with the mouse on:
# the program runs in its window on a private Xvfb, and its processor time is
# read from /proc over a few seconds, with the pointer away from the window
# and then resting over it (after one move onto it, as a hand leaves it).
#
#   bench/window_idle.sh [path/to/znakopis]
#
# Goal, checked (exit status 1 when missed): below 1 % of a core in both.
set -eu
binary=${1:-$(dirname "$0")/../build/app/znakopis}
[ -x "$binary" ] || { echo "no program at $binary" >&2; exit 2; }
binary=$(readlink -f "$binary")
for tool in Xvfb xdotool; do
  command -v "$tool" >/dev/null || { echo "$tool is missing" >&2; exit 2; }
done
folder=$(mktemp -d)
trap 'kill "$program" 2>/dev/null; wait "$program" 2>/dev/null; kill "$server" 2>/dev/null; rm -rf "$folder"' EXIT
head -c 4096 /dev/zero > "$folder/IDLE.FON"
exec 3<> "$folder/display"
Xvfb -displayfd 3 -screen 0 1280x800x24 -nolisten tcp >/dev/null 2>&1 &
server=$!
for _ in $(seq 100); do [ -s "$folder/display" ] && break; sleep 0.1; done
DISPLAY=:$(head -n 1 "$folder/display")
export DISPLAY
(cd "$folder" && ZNAKOPIS_DISPLAY=window exec "$binary" IDLE) &
program=$!
window=$(timeout 30 xdotool search --sync --onlyvisible --name "^ZNAKOPIS$" | head -n 1)
[ -n "$window" ] || { echo "no window" >&2; exit 2; }

# Processor time of the program (user and system, in clock ticks).
ticks() { awk '{ print $14 + $15 }' "/proc/$program/stat"; }
# Percent of a core over the given seconds.
share() {
  before=$(ticks)
  sleep "$1"
  after=$(ticks)
  echo "$before $after $1 $(getconf CLK_TCK)" | awk '{ printf "%.2f", ($2 - $1) / $4 / $3 * 100 }'
}
verdict=0
report() {
  ok=$(echo "$2" | awk '{ print ($1 < 1) ? "ok" : "MISSED" }')
  [ "$ok" = ok ] || verdict=1
  printf '%-48s %6s %% of a core   limit 1   %s\n' "$1" "$2" "$ok"
}
sleep 1  # the first screen drawn, the start-up over
xdotool mousemove 1270 790
report "waiting for a key, pointer away" "$(share 10)"
xdotool mousemove --window "$window" 300 200 mousemove --window "$window" 310 205
report "waiting for a key, pointer still over the window" "$(share 10)"
exit $verdict
