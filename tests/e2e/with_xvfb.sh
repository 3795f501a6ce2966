#!/usr/bin/env bash
# Runs a command inside a private X server: with_xvfb.sh COMMAND [ARGS...]
#
# The server picks a free display number itself (-displayfd), so that several
# of these can start at once on one machine (xvfb-run -a can race and hand
# two runs the same display).
set -euo pipefail
fifo_dir=$(mktemp -d)
trap 'rm -rf "$fifo_dir"' EXIT
mkfifo "$fifo_dir/display"
# -noreset: by default the server resets whenever its last client leaves,
# and a program connecting during that reset is refused ("could not connect
# to display"): a helper that connects and leaves just before the program
# starts made runs on a busy machine fail now and then.
Xvfb -displayfd 3 -screen 0 1280x1024x24 -nolisten tcp -noreset 3>"$fifo_dir/display" 2>"$fifo_dir/xvfb.log" &
xvfb=$!
display=""
read -r -t 20 display <"$fifo_dir/display" || true
if [ -z "$display" ]; then
  echo "with_xvfb: Xvfb did not start:" >&2
  cat "$fifo_dir/xvfb.log" >&2
  kill "$xvfb" 2>/dev/null || true
  exit 1
fi
trap 'kill "$xvfb" 2>/dev/null; wait "$xvfb" 2>/dev/null; rm -rf "$fifo_dir"' EXIT
trap 'exit 143' TERM INT
status=0
DISPLAY=":$display" "$@" || status=$?
if [ "$status" -ne 0 ] && [ -s "$fifo_dir/xvfb.log" ]; then
  echo "--- the X server's output" >&2
  tail -n 20 "$fifo_dir/xvfb.log" >&2
fi
exit $status
