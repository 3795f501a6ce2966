#!/usr/bin/env bash
# Takes docs/main-window.png: starts the program under a virtual X display,
# loads a sample data file through the open dialog and captures the window.
#   bash docs/screenshot.sh [BUILD_DIR]
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
build=${1:-$root/build}
if [ -z "${DISPLAY:-}" ]; then
  exec xvfb-run -a -s "-screen 0 1280x1024x24" bash "$0" "$build"
fi
"$build/basinscope-reporter" &
pid=$!
trap 'kill $pid 2>/dev/null || true' EXIT
sleep 3
wid=$(xdotool search --name '^Basinscope 2$' | head -1)
# "Load Data File" sits at (20, 20) in the content area, below the menu bar.
xdotool mousemove --window "$wid" 91 49 click 1
sleep 2
xdotool type --delay 20 "$root/tests/fixtures/datafile_device_lf.txt"
xdotool key Return
sleep 3
import -window "$wid" "$root/docs/main-window.png"
