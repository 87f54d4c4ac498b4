# What a shell test needs from outside the build, as tests/support/Needs.h
# does it for the C++ tests. Where it is missing, the test ends skipped
# (status 77, which ctest shows as skipped: SKIP_RETURN_CODE) or, with
# ZNAKOPIS_REQUIRE_TOOLS=ON in the environment (ctest passes the build's
# option), failed (status 1), naming what is missing either way.
#
# Usage: source "$(dirname "$0")/../support/needs.sh"
#        needs "psfxtable (package kbd) is not installed" command -v psfxtable
#        if have "xdotool (package xdotool) is not installed" command -v xdotool; then ...; fi
#        [ -n "$kernel" ] || missing "no kernel image to be had"
# needs and missing end the test; have leaves out only the part that needs it.

# Whether a missing tool fails the test.
needs_fail() {
  [ "${ZNAKOPIS_REQUIRE_TOOLS:-OFF}" = ON ]
}

# missing REASON: ends the test, skipped or failed.
missing() {
  if needs_fail; then
    echo "FAIL: $1 (this build has ZNAKOPIS_REQUIRE_TOOLS=ON:" \
      "\`bash scripts/setup.sh test\` installs what the tests need)" >&2
    exit 1
  fi
  echo "SKIP: $1 (skipped, as this build has ZNAKOPIS_REQUIRE_TOOLS=OFF)"
  exit 77
}

# needs REASON COMMAND...: the test goes on only when COMMAND succeeds.
needs() {
  local reason=$1
  shift
  "$@" >/dev/null 2>&1 || missing "$reason"
}

# have REASON COMMAND...: whether COMMAND succeeds; where missing tools fail,
# the test ends failed instead of answering no.
have() {
  local reason=$1
  shift
  "$@" >/dev/null 2>&1 && return 0
  needs_fail && missing "$reason"
  echo "part of the test left out: $reason (ZNAKOPIS_REQUIRE_TOOLS=OFF)"
  return 1
}
