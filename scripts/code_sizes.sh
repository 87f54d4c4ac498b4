#!/usr/bin/env bash
# Sizes of the C++ sources under a folder: the longest files and the longest
# function bodies (lines from the opening brace to the closing one).
#
#   bash scripts/code_sizes.sh [FOLDER] [--max-file N] [--max-function N]
#
# FOLDER is platform/ unless given. With --max-file or --max-function the
# script exits 1 when a file or a function is longer than N lines, naming it.
# Functions are found by their braces, with comments, strings and character
# literals left out: a brace after a closing parenthesis outside any other
# function opens one; namespace, class and initializer braces do not. Lambdas
# count as part of the function they are written in.
set -euo pipefail
cd "$(dirname "$0")/.."

folder=platform
max_file=0
max_function=0
while [ $# -gt 0 ]; do
  case "$1" in
    --max-file) max_file="$2"; shift 2 ;;
    --max-function) max_function="$2"; shift 2 ;;
    *) folder="$1"; shift ;;
  esac
done

mapfile -t files < <(find "$folder" -name '*.cpp' -o -name '*.h' | sort)

echo "longest files (lines):"
wc -l "${files[@]}" | grep -v ' total$' | sort -rn | sed -n '1,5p'

functions=$(awk '
  FNR == 1 { depth = 0; inFunction = 0; pending = ""; pendingLine = 0; block = 0 }
  {
    line = $0
    out = ""
    i = 1
    n = length(line)
    while (i <= n) {
      c = substr(line, i, 1)
      two = substr(line, i, 2)
      if (block) {
        if (two == "*/") { block = 0; i += 2 } else { i++ }
        continue
      }
      if (two == "//") break
      if (two == "/*") { block = 1; i += 2; continue }
      if (c == "\"" || (c == "\x27" && !(substr(line, i - 1, 1) ~ /[0-9A-Fa-f]/))) {
        quote = c
        i++
        while (i <= n && substr(line, i, 1) != quote) {
          if (substr(line, i, 1) == "\\") i++
          i++
        }
        i++
        out = out "0"
        continue
      }
      out = out c
      i++
    }
    n = length(out)
    for (i = 1; i <= n; i++) {
      c = substr(out, i, 1)
      if (c == "{") {
        if (inFunction) {
          depth++
        } else if (pending ~ /(^|[^A-Za-z0-9_])namespace([^A-Za-z0-9_]|$)/ || pending ~ /extern 0/) {
          kind[++depth] = "ns"
          pending = ""
        } else if (pending ~ /(^|[^A-Za-z0-9_])(class|struct|union|enum)[^()]*$/) {
          kind[++depth] = "class"
          pending = ""
        } else if (pending ~ /\)/ && pending !~ /=[ \t]*$/ && pending !~ /\)[ \t]*:[^:]/ ||
                   pending ~ /\)[ \t]*:[^:]/ && substr(out, i - 1, 1) !~ /[A-Za-z0-9_>]/) {
          inFunction = 1
          depth++
          start = NR
          startFile = FILENAME
          startLine = FNR
          name = pending
        } else {
          kind[++depth] = "init"
          pending = pending c
        }
      } else if (c == "}") {
        if (inFunction) {
          depth--
          if (depth == functionBase) {
            inFunction = 0
            gsub(/[ \t]+/, " ", name)
            sub(/^ /, "", name)
            sub(/\(.*/, "", name)
            count = FNR - startLine + 1
            print count "\t" startFile ":" startLine "\t" name
            pending = ""
          }
        } else {
          wasInit = kind[depth] == "init"
          depth--
          if (wasInit) pending = pending c; else pending = ""
        }
      } else if (c == ";" && !inFunction) {
        pending = ""
      } else if (!inFunction) {
        if (pending == "" && c ~ /[ \t]/) continue
        if (pending == "") pendingLine = FNR
        pending = pending c
      }
      if (!inFunction) functionBase = depth
    }
    if (!inFunction && pending != "") pending = pending " "
  }
' "${files[@]}" | sort -rn)

echo
echo "longest functions (lines of the body):"
echo "$functions" | sed -n '1,10p'

status=0
if [ "$max_file" -gt 0 ]; then
  while read -r count name; do
    if [ "$name" != total ] && [ "$count" -gt "$max_file" ]; then
      echo "file longer than $max_file lines: $name ($count)" >&2
      status=1
    fi
  done < <(wc -l "${files[@]}")
fi
if [ "$max_function" -gt 0 ]; then
  while IFS=$'\t' read -r count where name; do
    if [ -n "$count" ] && [ "$count" -gt "$max_function" ]; then
      echo "function longer than $max_function lines: $name at $where ($count)" >&2
      status=1
    fi
  done <<< "$functions"
fi
exit $status
