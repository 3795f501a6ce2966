#!/usr/bin/env bash
# Renders docs/report-2-column.png and docs/report-4-column.png: starts the
# program under a virtual X display, loads a sample data file through the open
# dialog, exports the report with the report period Days, switches the period
# to Both, exports again, and renders both pages with pdftoppm.
#   bash docs/report-examples.sh [BUILD_DIR]
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
build=${1:-$root/build}
if [ -z "${DISPLAY:-}" ]; then
  exec xvfb-run -a -s "-screen 0 1280x1024x24" bash "$0" "$build"
fi
out=$(mktemp -d)
"$build/basinscope-reporter" &
pid=$!
trap 'kill $pid 2>/dev/null || true; rm -rf "$out"' EXIT
sleep 3
wid=$(xdotool search --name '^Basinscope 2$' | head -1)

answer_dialog() {
  sleep 2
  xdotool key ctrl+a
  xdotool type --delay 20 "$1"
  xdotool key Return
  sleep 3
}

# "Load Data File" at (20, 20) and "Export as PDF" at (328, 20) in the content
# area, below the menu bar; the "Both" button of the report-period panel.
xdotool mousemove --window "$wid" 91 49 click 1
answer_dialog "$root/tests/e2e/fixtures/SAVE03.TXT"
xdotool mousemove --window "$wid" 399 49 click 1
answer_dialog "$out/report-2.pdf"
xdotool mousemove --window "$wid" 180 390 click 1
sleep 1
xdotool mousemove --window "$wid" 399 49 click 1
answer_dialog "$out/report-4.pdf"

pdftoppm -r 72 -png -singlefile "$out/report-2.pdf" "$root/docs/report-2-column"
pdftoppm -r 72 -png -singlefile "$out/report-4.pdf" "$root/docs/report-4-column"
