#!/usr/bin/env bash
# The bash completion offers the .fon files of a folder in any case, its
# folders and the options, and /i behind a font name: first by calling the
# completion function as bash would, then in a real interactive bash in tmux,
# pressing Tab, where readline quotes blanks and adds the folder's slash.
# Usage: bash_completion.sh COMPLETION_FILE
set -euo pipefail
completion="$(realpath "$1")"
work="$(mktemp -d)"
socket="znakopis-completion-$$"
trap 'tmux -L "$socket" kill-server 2>/dev/null || true; rm -rf "$work"' EXIT
status=0
fail() {
  echo "FAIL: $*" >&2
  status=1
}

cd "$work"
touch a.fon B.FON Mixed.Fon notes.txt fon.txt "with space.fon"
mkdir sub fonts.fon.d
touch sub/inner.FON sub/other.txt

# shellcheck source=/dev/null
source "$completion"
complete -p znakopis | grep -q -- '-F _znakopis' || fail "no completion registered for znakopis"

# The words typed so far (the last one being completed) and the offers
# expected, comma-separated, in any order.
cases=(
  "znakopis |/?,--help,--version,a.fon,B.FON,Mixed.Fon,with space.fon,sub,fonts.fon.d"
  "znakopis --|--help,--version"
  "znakopis M|Mixed.Fon"
  "znakopis sub/|sub/inner.FON"
  "znakopis no|"
  "znakopis a.fon |/i"
  "znakopis /? |"
  "znakopis a.fon /i |"
)
for case in "${cases[@]}"; do
  line="${case%%|*}"
  expected="${case#*|}"
  read -r -a COMP_WORDS <<<"$line"
  [[ "$line" == *" " ]] && COMP_WORDS+=("")
  COMP_CWORD=$((${#COMP_WORDS[@]} - 1))
  _znakopis
  got="$(printf '%s\n' "${COMPREPLY[@]}" | sed '/^$/d' | sort)"
  want="$(tr ',' '\n' <<<"$expected" | sed '/^$/d' | sort)"
  [ "$got" = "$want" ] || fail "\"$line\" offers [$(tr '\n' ',' <<<"$got")], not [$(tr '\n' ',' <<<"$want")]"
done

# Readline's side: Tab in an interactive bash.
tmux -L "$socket" -f /dev/null new-session -d -x 100 -y 10 -c "$work" \
  "env -i HOME='$work' HISTFILE=/dev/null TERM=xterm PS1='$ ' bash --norc --noprofile -i"
# Waits until the pane's lines that are not blank end with the lines given
# as extended patterns (a minute at most, a ceiling no working bash reaches).
wait_for_last_lines() {
  local want
  want="$(printf '%s\n' "$@")"
  for _ in $(seq 600); do
    tmux -L "$socket" capture-pane -p | sed '/^ *$/d' | tail -n "$#" |
      paste -d '\n' - <(printf '%s\n' "$@") |
      awk 'NR % 2 == 1 { line = $0; next } line !~ $0 { bad = 1 } END { exit bad || NR == 0 }' &&
      return 0
    sleep 0.1
  done
  fail "the interactive bash never ended its screen with lines like: ${want//$'\n'/ | }"
  return 1
}
# Keys that arrive while bash is not in readline (starting up, or running a
# command) meet the terminal's own line editing instead, where C-u and Tab
# mean something else: type only at a prompt, which readline draws once it
# has the terminal, and complete only once the completion is loaded.
wait_for_last_lines '^\$ *$' || exit 1
tmux -L "$socket" send-keys "source '$completion' && echo completion-loaded" Enter
wait_for_last_lines '^completion-loaded$' '^\$ *$' || exit 1
shown_line() {  # the line after the last prompt
  tmux -L "$socket" capture-pane -p | grep '^\$ ' | tail -1 | sed 's/^\$ //; s/ *$//'
}
# Types $1 and Tab, and prints the line after the prompt once it reads $2,
# or as it stands after a minute, a ceiling no working completion reaches.
type_and_show() {
  tmux -L "$socket" send-keys C-u "$1" Tab
  local line=""
  for _ in $(seq 600); do
    line="$(shown_line)"
    [ "$line" = "$2" ] && break
    sleep 0.1
  done
  printf '%s\n' "$line"
}
for case in "znakopis w|znakopis with\\ space.fon" "znakopis su|znakopis sub/" \
  "znakopis sub/i|znakopis sub/inner.FON"; do
  typed="${case%%|*}"
  want="${case#*|}"
  got="$(type_and_show "$typed" "$want")"
  [ "$got" = "$want" ] || fail "Tab after \"$typed\" gives \"$got\", not \"$want\""
done
[ "$status" -eq 0 ] && echo "completion offers fonts, folders and options"
exit "$status"
