#!/usr/bin/env bash
# The run build and the test build stay apart: in a copy of the source tree,
# configuring the "run" preset, and even an old build/ configured with the
# tests off, leave the "default" preset with every test target, and its test
# preset fails when no test is there to run instead of passing quietly.
# Usage: setup_presets.sh SOURCE_DIR
set -euo pipefail
source_dir="$1"
work="$(mktemp -d)"
trap 'rm -rf "$work"' EXIT

fail() {
  echo "FAIL: $*" >&2
  exit 1
}

# The tree as a fresh clone has it, without any build directory.
tree="$work/tree"
mkdir "$tree"
if git -C "$source_dir" rev-parse --is-inside-work-tree >/dev/null 2>&1; then
  (cd "$source_dir" && git ls-files -z --cached --others --exclude-standard |
    xargs -0 cp --parents -t "$tree")
else
  (cd "$source_dir" && tar --exclude='./build*' -cf - .) | tar -C "$tree" -xf -
fi
cd "$tree"

cmake --preset run >/dev/null
grep -q '^ZNAKOPIS_TESTS:BOOL=OFF$' build-run/CMakeCache.txt || fail "the run preset builds tests"
[ ! -e build ] || fail "the run preset touched build/"

# What the run road of old left behind: build/ configured with the tests off.
cmake -S . -B build -G Ninja -DZNAKOPIS_TESTS=OFF -DZNAKOPIS_BENCH=OFF >/dev/null

cmake --preset default >/dev/null
# The target list is read whole before it is searched: grep -q stopping at
# the first match would end ninja with SIGPIPE, which pipefail reports.
targets="$(ninja -C build -t targets all)"
for target in test_platform_machine test_platform_dos test_services test_textui test_app znakopis_bench; do
  grep -q "^$target:" <<<"$targets" || fail "default preset lacks $target"
done

# Nothing is built yet, so no gtest case exists: the test preset must say so
# (the size checks of the sources are scripts that need no build, so they
# are left out of the selection).
if output="$(ctest --preset default -L '^app$' -E '_code_sizes$' 2>&1)"; then
  fail "ctest --preset default passed with no test: $output"
fi
grep -q "No tests were found" <<<"$output" || fail "unexpected ctest output: $output"
echo "presets keep the test build whole"
