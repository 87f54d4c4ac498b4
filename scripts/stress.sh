#!/usr/bin/env bash
# Runs the test steps of CI on a machine kept busy beside them, to find the
# tests that depend on timing or on where the tree lies: every core loaded by
# a busy loop of its own, ctest running more jobs than there are cores, round
# after round, stopping at the first round that fails. With --long-path the
# same runs in a fresh clone of HEAD at a path of more than 100 characters.
#
# Usage: bash scripts/stress.sh [--rounds N] [--jobs J] [--long-path] [STEP...]
#   STEP     test (preset default, build/), clang (preset clang, build-clang/,
#            the sanitizers) or web (preset web, build-web/: the unit tests
#            under node and the page in headless Chromium); test and clang
#            when none is given
#   --rounds rounds of every step's tests in a row (3)
#   --jobs   ctest jobs (one and a half times the cores)
# Each step is configured and built first, without the load; the busy loops
# run only while the tests do, and end with the script.
set -euo pipefail
cd "$(dirname "$0")/.."

rounds=3
jobs=$(($(nproc) * 3 / 2))
long_path=0
steps=()
while [ $# -gt 0 ]; do
  case "$1" in
    --rounds) rounds="$2"; shift 2 ;;
    --jobs) jobs="$2"; shift 2 ;;
    --long-path) long_path=1; shift ;;
    test | clang | web) steps+=("$1"); shift ;;
    *) echo "stress.sh: unknown argument: $1" >&2; exit 2 ;;
  esac
done
[ ${#steps[@]} -gt 0 ] || steps=(test clang)

if [ "$long_path" -eq 1 ]; then
  # Beside this tree, so that a compiler cache keyed below a common base
  # folder still serves it.
  name="stress-clone-at-a-long-path-$(printf 'x%.0s' $(seq 1 60))"
  parent="$(cd .. && pwd)/$name"
  clone="$parent/znakopis"
  rm -rf "$parent"
  mkdir -p "$parent"
  git clone --quiet --no-hardlinks . "$clone"
  git -C "$clone" checkout --quiet --detach "$(git rev-parse HEAD)"
  echo "stress.sh: clone at $clone (${#clone} characters)"
  status=0
  bash "$clone/scripts/stress.sh" --rounds "$rounds" --jobs "$jobs" "${steps[@]}" || status=$?
  [ "$status" -ne 0 ] || rm -rf "$parent"
  exit "$status"
fi

load=()
stop_load() {
  for pid in "${load[@]}"; do kill "$pid" 2>/dev/null || true; done
  load=()
}
trap stop_load EXIT

for step in "${steps[@]}"; do
  preset="default"
  [ "$step" = test ] || preset="$step"
  if [ "$step" = web ]; then
    bash scripts/debian_source.sh zlib build-web/zlib-source inflate.c
    bash scripts/debian_source.sh libpng1.6 build-web/libpng1.6-source png.c
  fi
  cmake --preset "$preset" >/dev/null
  cmake --build --preset "$preset"
  for _ in $(seq 1 "$(nproc)"); do
    bash -c 'while :; do :; done' &
    load+=("$!")
  done
  for round in $(seq 1 "$rounds"); do
    echo "stress.sh: $step, round $round of $rounds, $jobs jobs beside $(nproc) busy loops"
    if ! ASAN_OPTIONS=detect_leaks=1 UBSAN_OPTIONS=print_stacktrace=1 \
      ctest --preset "$preset" -j "$jobs"; then
      echo "stress.sh: $step failed in round $round" >&2
      exit 1
    fi
  done
  stop_load
done
echo "stress.sh: every round passed"
