#!/usr/bin/env bash
# clang-format (.clang-format) on every C++ source of the tree: the .cpp and
# .h files git knows of (tracked, or new and not ignored), or every such file
# outside the build folders where the tree is no git checkout. Without an
# argument it formats them in place; with --check it changes nothing and
# fails, naming each file whose layout differs, and how (ctest runs it so, as
# the test clang_format). Other files are left alone: clang-format would
# also lay out JSON, but it breaks the long strings of CMakePresets.json
# after their keys, which reads worse than the file's own layout.
# Usage: scripts/format.sh [--check]
set -euo pipefail
cd "$(dirname "$0")/.."
source tests/support/needs.sh
needs "clang-format (package clang-format) is not installed" command -v clang-format
check=false
case "${1:-}" in
  --check) check=true ;;
  "") ;;
  *) echo "usage: scripts/format.sh [--check]" >&2; exit 2 ;;
esac
sources() {
  if git rev-parse --is-inside-work-tree >/dev/null 2>&1; then
    git ls-files -z --cached --others --exclude-standard -- '*.cpp' '*.h'
  else
    find . -path './build*' -prune -o \( -name '*.cpp' -o -name '*.h' \) -print0
  fi
}
if ! $check; then
  sources | xargs -0 -r -n 20 -P "$(nproc)" sh -c 'for f; do [ ! -f "$f" ] || clang-format -i "$f"; done' sh
  exit 0
fi
# Each file whose layout differs, and the first lines of how.
unformatted="$(sources | xargs -0 -r -n 20 -P "$(nproc)" sh -c \
  'for f; do [ ! -f "$f" ] || clang-format --style=file "$f" | cmp -s - "$f" || echo "$f"; done' \
  sh | sort)"
if [ -n "$unformatted" ]; then
  while IFS= read -r file; do
    clang-format --style=file "$file" | diff -u "$file" - | head -n 30 >&2 || true
  done <<<"$unformatted"
  echo "clang-format would change:" >&2
  sed 's/^/  /' <<<"$unformatted" >&2
  echo "(bash scripts/format.sh formats them)" >&2
  exit 1
fi
echo "clang-format: every C++ source is formatted"
