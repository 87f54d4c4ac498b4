#!/usr/bin/env bash
# Runs every libFuzzer program of build-clang/ (preset "clang", build preset
# "fuzz") for a bounded time, from its seed corpus, the regression cases and
# what earlier runs found (build-clang/fuzz/found-NAME). An input that crashes a target or breaks
# one of its invariants fails the run and is saved in fuzz/regression/NAME/,
# ready to be committed: every test build replays that folder (the test
# fuzz_replay_NAME), so the fault stays fixed once it is.
# Usage: scripts/fuzz.sh [SECONDS_PER_TARGET]   (15 by default)
set -euo pipefail
cd "$(dirname "$0")/.."
seconds="${1:-15}"
status=0
for name in input_decoder terminal_answers font_formats dos_names editor_keys; do
  program="build-clang/fuzz/fuzz_$name"
  found="build-clang/fuzz/found-$name"
  regression="fuzz/regression/$name"
  mkdir -p "$found" "$regression"
  echo "== fuzz_$name, ${seconds} s"
  if ! "$program" -max_total_time="$seconds" -timeout=20 -rss_limit_mb=2048 \
      -print_final_stats=1 -artifact_prefix="$regression/" \
      "$found" "fuzz/corpus/$name" "$regression" 2>"build-clang/fuzz/log-$name.txt"; then
    tail -n 60 "build-clang/fuzz/log-$name.txt" >&2
    echo "fuzz_$name found a fault; its input is in $regression/" >&2
    status=1
  else
    grep -E '^stat::(number_of_executed_units|new_units_added)' "build-clang/fuzz/log-$name.txt" || true
  fi
done
exit "$status"
