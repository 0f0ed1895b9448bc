#!/usr/bin/env bash
# Runs a command on a virtual display of its own, so that no other program's window can take the
# keyboard focus from it (the battle pauses when its window loses the focus, which would shift a
# picture taken at a given frame). The server picks a free display itself (-displayfd), so any
# number of these may start at once. Without Xvfb the command runs on the display it was given.
# Usage: own_display.sh COMMAND [ARGS...]
set -u
if ! command -v Xvfb > /dev/null; then
  exec "$@"
fi
dir=$(mktemp -d)
trap 'rm -rf "$dir"' EXIT
mkfifo "$dir/display"
Xvfb -displayfd 3 -screen 0 1280x1024x24 -nolisten tcp 3> "$dir/display" 2> "$dir/xvfb.log" &
xvfb=$!
number=""
read -r number < "$dir/display" || true
if [ -z "$number" ]; then
  echo "own_display: Xvfb did not start:" >&2
  cat "$dir/xvfb.log" >&2
  kill "$xvfb" 2> /dev/null
  exit 1
fi
DISPLAY=":$number" "$@"
rc=$?
kill "$xvfb" 2> /dev/null
wait "$xvfb" 2> /dev/null
exit "$rc"
