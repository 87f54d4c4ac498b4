#!/usr/bin/env bash
# A test whose tool is missing says which, and fails where the build
# requires its tools (ZNAKOPIS_REQUIRE_TOOLS=ON, as the presets have it) or
# skips where it does not: a C++ test of the build with tmux taken off its
# PATH, and the shell tests' helper either way. And every skip goes through
# those helpers, none around them.
# Usage: missing_tools.sh SOURCE_DIR BUILD_DIR REQUIRE   (REQUIRE: the build's ON or OFF)
set -euo pipefail
source_dir="$(realpath "$1")"
build_dir="$(realpath "$2")"
require="$3"
status=0
fail() {
  echo "FAIL: $*" >&2
  status=1
}

# The C++ test finds no tmux on an empty PATH.
set +e
out="$(PATH=/nonexistent "$build_dir/tests/test_terminal_tmux" \
  --gtest_filter='FontInAnotherEditor.*' 2>&1)"
cpp_status=$?
set -e
grep -q 'tmux (package tmux)' <<<"$out" || fail "the C++ test does not name tmux: $out"
if [ "$require" = ON ]; then
  [ "$cpp_status" -ne 0 ] || fail "without tmux the C++ test passes: $out"
  grep -q '\[  FAILED  \]' <<<"$out" || fail "without tmux the C++ test does not fail: $out"
else
  [ "$cpp_status" -eq 0 ] || fail "without tmux the C++ test ends with $cpp_status: $out"
  grep -q '\[  SKIPPED \]' <<<"$out" || fail "without tmux the C++ test does not skip: $out"
fi

# The shell tests' helper: needs and missing end the test, have answers.
# shellcheck disable=SC2016
helper='source "$1/tests/support/needs.sh"; shift; "$@"; echo "went on"'
for case in "ON:needs:1" "OFF:needs:77" "ON:have:1" "OFF:have:0"; do
  IFS=: read -r setting function expected <<<"$case"
  set +e
  out="$(ZNAKOPIS_REQUIRE_TOOLS=$setting bash -c "$helper" sh "$source_dir" \
    "$function" "the tool (package tool) is not installed" false 2>&1)"
  got=$?
  set -e
  [ "$got" = "$expected" ] || fail "$function with $setting ends with $got, not $expected: $out"
  grep -q 'the tool (package tool) is not installed' <<<"$out" ||
    fail "$function with $setting does not name the tool: $out"
  if [ "$expected" = 0 ]; then
    grep -q 'went on' <<<"$out" || fail "after have the test does not go on: $out"
  fi
  out="$(ZNAKOPIS_REQUIRE_TOOLS=$setting bash -c "$helper" sh "$source_dir" \
    "$function" "the shell" true 2>&1)" || fail "$function with $setting refuses what is there: $out"
  [ "$out" = "went on" ] || fail "$function with $setting speaks of what is there: $out"
done
# gtest's own skip, or a shell test's status 77, only inside the helpers.
around="$(cd "$source_dir" && grep -rnE 'GTEST_SKIP|exit 77' tests scripts fuzz \
  --include='*.cpp' --include='*.h' --include='*.sh' |
  grep -vE '^tests/(support/Needs\.h|support/needs\.sh|scripts/missing_tools\.sh):' || true)"
[ -z "$around" ] || fail "skips around tests/support/Needs.h and needs.sh:
$around"

[ "$status" -eq 0 ] && echo "a missing tool is named, and fails with REQUIRE_TOOLS=$require"
exit "$status"
