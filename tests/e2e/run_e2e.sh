#!/usr/bin/env bash
# The end-to-end test: runs the real program in a private X server and D-Bus
# session and drives it as a person would (user_session.py), while the
# system log socket is captured so that the program's log lines can be checked.
#
#   run_e2e.sh PROGRAM WORKDIR
#
# Missing tools are a failure, never a skip: scripts/deps installs them.
set -uo pipefail
here=$(cd "$(dirname "$0")" && pwd)
program=$1
work=$2
python=/usr/bin/python3   # Debian's, which has python3-pyatspi
export PYTHONDONTWRITEBYTECODE=1   # keep the source tree clean

fail() { echo "e2e: FAILED: $*" >&2; exit 1; }

for tool in flock Xvfb xdotool xclip import socat pdftotext pdfinfo dbus-run-session dbus-send; do
  command -v "$tool" >/dev/null || fail "'$tool' is not installed (scripts/deps installs it)"
done
[ -x "$python" ] || fail "$python is missing"
"$python" -c 'import pyatspi' 2>/dev/null || fail "python3-pyatspi is not installed (scripts/deps installs it)"
[ -x "$program" ] || fail "no program at $program"

# The program logs to the one socket of the machine, so two runs at once
# (say, two build folders tested side by side) would take it from each other
# and read each other's lines: one at a time. The lock is this shell's alone
# (9>&- below), so a child left behind cannot hold up the next run.
. "$here/lock.sh"
e2e_open_lock "$e2e_lock_folder" || fail "cannot open the lock in $e2e_lock_folder"
flock -w 100 9 || fail "another end-to-end run kept the system log socket for 100 s"

rm -rf "$work"
mkdir -p "$work"
capture="$work/syslog.txt"
: >"$capture"

# syslog(3) writes to this socket. A running log daemon's socket is moved
# aside for the few seconds of the test and put back afterwards; a socket
# nobody listens on is simply replaced.
sock=/dev/log
aside=""
socat_pid=""
cleanup() {
  [ -n "$socat_pid" ] && kill "$socat_pid" 2>/dev/null && wait "$socat_pid" 2>/dev/null
  if [ -n "$aside" ]; then
    rm -f "$sock"
    mv -f "$aside" "$sock"
  elif [ -n "$socat_pid" ]; then
    rm -f "$sock"
  fi
}
trap cleanup EXIT

[ -w "$(dirname "$sock")" ] || fail "cannot create $sock: run as root (CI does) to capture the system log"
if [ -e "$sock" ] || [ -L "$sock" ]; then
  if "$python" - "$sock" <<'EOF'
import socket, sys
s = socket.socket(socket.AF_UNIX, socket.SOCK_DGRAM)
try:
    s.connect(sys.argv[1])
except OSError:
    sys.exit(1)
EOF
  then
    aside="$sock.e2e-saved.$$"
    mv "$sock" "$aside" || fail "cannot move the running log daemon's socket aside"
  else
    rm -f "$sock"
  fi
fi
socat -u "UNIX-RECV:$sock,mode=666" "OPEN:$capture,creat,append" 9>&- &
socat_pid=$!
for _ in $(seq 100); do [ -S "$sock" ] && break; sleep 0.05; done
[ -S "$sock" ] || fail "socat did not open $sock"

timeout -k 5 100 bash "$here/with_xvfb.sh" \
  dbus-run-session -- "$python" "$here/user_session.py" \
  "$program" "$here/fixtures/SAVE03.TXT" "$work" "$capture" >"$work/session.log" 2>&1 9>&-
status=$?
# The session's own lines, without the chatter of the D-Bus daemons.
grep -v -e 'Failed to set fd limit' -e '^dbus-daemon\[' -e 'SpiRegistry daemon' -e 'X connection to .* broken' "$work/session.log" || true
if [ $status -ne 0 ]; then
  [ $status -eq 124 ] && echo "e2e: FAILED: the session took longer than 100 s" >&2
  echo "e2e: screenshots and the program's output are in $work" >&2
  for f in "$work/program.err" "$work/program.out"; do
    [ -s "$f" ] && { echo "--- $f (last lines)" >&2; tail -n 30 "$f" >&2; }
  done
fi
exit $status
