#!/usr/bin/env bash
# Times the real znakopis-convert as a user runs it, whole processes from
# exec to exit: one conversion (the median of many runs of a console font to
# a .FON file and of a .FON file to PSF 2), and the shared collection of fonts
# listed in one run and each converted to PSF 2 by a process of its own.
# Prints the wall and CPU times; exits 1 when a goal is missed (one
# conversion < 5 ms, the whole collection < 2 s, both wall time). On a loaded
# machine the wall time is mostly waiting for a core: the CPU time shows what
# the converter itself costs.
# Usage: convert_speed.sh [build/convert/znakopis-convert] [fonts folder]
set -euo pipefail
here="$(cd "$(dirname "$0")" && pwd)"
convert="$(realpath "${1:-$here/../build/convert/znakopis-convert}")"
fonts="$(realpath "${2:-$here/../../shared/fonts}")"
console_font=/usr/share/consolefonts/Lat2-Terminus16.psf.gz
work="$(mktemp -d)"
trap 'rm -rf "$work"' EXIT
status=0

# Microseconds since the epoch, without starting a process.
now() { echo $((${EPOCHREALTIME/./})); }

# Sets CPU_US to the CPU microseconds (user and system) that this shell's
# finished children have used so far: the second line of the "times"
# builtin, run in this shell itself ("0m0.123s 0m0.045s").
to_us() {
  local m="${1%%m*}" s="${1#*m}"
  printf '%.0f' "$(bc -l <<<"($m * 60 + ${s%s}) * 1000000")"
}
snapshot_cpu() {
  times >"$work/times"
  local line
  line="$(sed -n 2p "$work/times")"
  CPU_US=$(($(to_us "${line% *}") + $(to_us "${line#* }")))
}

mapfile -t collection < <(find "$fonts" -type f -iname '*.f16' | sort)
[ "${#collection[@]}" -gt 0 ] || { echo "no fonts in $fonts" >&2; exit 1; }
sample="${collection[0]}"

# name, wall microseconds, CPU microseconds, goal in microseconds (on the wall time)
report() {
  printf '%-44s %9.2f ms wall, %8.2f ms CPU   (goal < %s ms)\n' "$1" \
    "$(bc -l <<<"$2 / 1000")" "$(bc -l <<<"$3 / 1000")" "$(($4 / 1000))"
  [ "$2" -lt "$4" ] || { echo "  goal missed (load average: $(cut -d' ' -f1-3 /proc/loadavg))" >&2; status=1; }
}

# One conversion: the median wall time of 101 runs, and their mean CPU time.
one_conversion() {  # name goal args...
  local name="$1" goal="$2" times=() start cpu
  shift 2
  snapshot_cpu
  cpu=$CPU_US
  for _ in $(seq 101); do
    start=$(now)
    "$convert" "$@" 2>/dev/null
    times+=($(($(now) - start)))
  done
  snapshot_cpu
  cpu=$(((CPU_US - cpu) / 101))
  report "$name" "$(printf '%s\n' "${times[@]}" | sort -n | sed -n 51p)" "$cpu" "$goal"
}

if [ -f "$console_font" ]; then
  one_conversion "console font .psf.gz to .FON, one process" 5000 "$console_font" "$work/MUJ.FON"
fi
one_conversion ".FON to PSF 2, one process" 5000 "$sample" "$work/muj.psf"

snapshot_cpu
cpu=$CPU_US
start=$(now)
"$convert" --list "${collection[@]}" >/dev/null
for font in "${collection[@]}"; do
  "$convert" "$font" "$work/out.psf"
done
wall=$(($(now) - start))
snapshot_cpu
report "${#collection[@]} fonts listed, each converted to PSF 2" "$wall" "$((CPU_US - cpu))" 2000000
exit "$status"
