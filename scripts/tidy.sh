#!/usr/bin/env bash
# Runs clang-tidy (.clang-tidy) on every file of a build's compile database,
# in parallel; fails on any finding, as every check there is an error.
# Usage: scripts/tidy.sh [BUILD_DIR]   (build-clang by default: the database
# clang itself compiles from, configured by the preset "clang")
set -euo pipefail
cd "$(dirname "$0")/.."
build="${1:-build-clang}"
[ -f "$build/compile_commands.json" ] || { echo "$build/compile_commands.json is missing" >&2; exit 1; }
log="$build/clang-tidy.log"
if run-clang-tidy -p "$build" -j "$(nproc)" -quiet >"$log" 2>&1; then
  echo "clang-tidy: no findings in $(grep -c '"file"' "$build/compile_commands.json") files"
else
  grep -E '(warning|error):' "$log" | sed 's/\x1b\[[0-9;]*m//g' | sort -u >&2
  echo "clang-tidy found the above (whole output in $log)" >&2
  exit 1
fi
