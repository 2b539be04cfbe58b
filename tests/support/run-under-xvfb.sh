#!/usr/bin/env bash
# run-under-xvfb.sh WIDTHxHEIGHT command [args...]
# Runs the command on a private Xvfb server of that screen size. The server
# picks a free display number itself and reports it (-displayfd), so any
# number of these can start at once; xvfb-run -a can hand two of them the
# same number when they start together, and one then finds no display.
set -uo pipefail
size=$1
shift
work=$(mktemp -d)
mkfifo "$work/display"
Xvfb -displayfd 3 -screen 0 "${size}x24" -nolisten tcp 3>"$work/display" >"$work/xvfb.log" 2>&1 &
server=$!
cleanup() {
  kill "$server" 2>/dev/null
  wait "$server" 2>/dev/null
  rm -rf "$work"
}
trap cleanup EXIT
number=""
read -r -t 60 number <"$work/display"
if [[ -z "$number" ]]; then
  echo "run-under-xvfb: Xvfb did not start:" >&2
  cat "$work/xvfb.log" >&2
  exit 1
fi
DISPLAY=":$number" "$@"
