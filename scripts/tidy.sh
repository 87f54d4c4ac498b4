#!/usr/bin/env bash
# Runs clang-tidy (.clang-tidy) on every file of a build's compile database,
# in parallel; fails on any finding, as every check there is an error.
# Usage: scripts/tidy.sh [BUILD_DIR [WEB_BUILD_DIR]]   (build-clang by
# default: the database clang itself compiles from, configured by the preset
# "clang"). With WEB_BUILD_DIR (the preset "web", configured) the files only
# the web page compiles, and those with code of its own, are checked too, as
# emscripten's compiler sees them (scripts/web_tidy_database.py).
set -euo pipefail
cd "$(dirname "$0")/.."
build="${1:-build-clang}"
web_build="${2:-}"
[ -f "$build/compile_commands.json" ] || { echo "$build/compile_commands.json is missing" >&2; exit 1; }

# tidy DATABASE_DIR [OPTIONS...]: clang-tidy over one database; its log in
# that folder.
tidy() {
  local database="$1" log="$1/clang-tidy.log"
  shift
  if run-clang-tidy -p "$database" -j "$(nproc)" -quiet "$@" >"$log" 2>&1; then
    echo "clang-tidy: no findings in $(grep -c '"file"' "$database/compile_commands.json") files of $database"
    return 0
  fi
  grep -E '(warning|error):' "$log" | sed 's/\x1b\[[0-9;]*m//g' | sort -u >&2
  echo "clang-tidy found the above (whole output in $log)" >&2
  return 1
}

status=0
tidy "$build" || status=1
if [ -n "$web_build" ]; then
  [ -f "$web_build/compile_commands.json" ] ||
    { echo "$web_build/compile_commands.json is missing" >&2; exit 1; }
  python3 scripts/web_tidy_database.py "$web_build" "$build" "$web_build/tidy"
  # Emscripten compiles without thread-safe statics, as the page has one
  # thread; bugprone-dynamic-static-initializers checks only under that flag,
  # for races between threads that a build without threads cannot have, and
  # it takes every constexpr variable template of a header for one
  # (BiosKey.h's key strings).
  tidy "$web_build/tidy" -checks=-bugprone-dynamic-static-initializers || status=1
fi
exit "$status"
