#!/usr/bin/env bash
# The end-to-end run's lock (lock.sh): made where it is missing, refused in a
# folder that others could place names in, and exclusive between two runs.
# Runs as root, as the end-to-end test does; skips (77) otherwise.
set -uo pipefail
here=$(cd "$(dirname "$0")" && pwd)
. "$here/lock.sh"

if [ "$(id -u)" != 0 ]; then
  echo "lock_test: skipped: the lock is root's, and only root can make the folders tried here"
  exit 77
fi

base=$(mktemp -d "${TMPDIR:-/tmp}/basinscope-lock-test-XXXXXX") || exit 1
trap 'rm -rf "$base"' EXIT
chmod 0755 "$base"
failed=0
check() {  # check WHAT CONDITION...
  local what=$1
  shift
  if ! "$@"; then
    echo "lock_test: FAILED: $what" >&2
    failed=1
  fi
}

# The fixed folder lies in a folder only root may write.
parent=$(dirname "$e2e_lock_folder")
check "the lock's folder $e2e_lock_folder lies in $parent, which others may write ($(stat -c '%u %a' "$parent"))" \
  test "$(stat -c '%u' "$parent")" = 0 -a $(( 0$(stat -c '%a' "$parent") & 022 )) = 0

# Missing: made, root's, 0755 whatever the umask, and the lock opened in it.
(umask 077; e2e_open_lock "$base/missing" && flock -n 9) 2>"$base/err"
check "a missing folder is made and the lock taken: $(cat "$base/err")" test $? = 0
check "the made folder is root's with mode 755" test "$(stat -c '%F %u %a' "$base/missing")" = "directory 0 755"
check "the lock is a plain file in it" test -f "$base/missing/lock" -a ! -L "$base/missing/lock"

# A second run waits while the first holds the lock.
(
  e2e_open_lock "$base/missing" || exit 1
  flock -n 9 || exit 1
  ( e2e_open_lock "$base/missing" && flock -n 9 ) 2>/dev/null && exit 2
  exit 0
)
check "a second run takes the lock while the first holds it" test $? = 0

# Refused, and nothing made in it or where it leads: a folder others may
# write, one of another user's, a link (to a folder that would pass), a file.
mkdir -m 0777 "$base/open"; chmod 0777 "$base/open"
mkdir -m 0775 "$base/group"; chmod 0775 "$base/group"
mkdir -m 1777 "$base/sticky"; chmod 1777 "$base/sticky"
mkdir -m 0755 "$base/theirs"; chown 65534:65534 "$base/theirs"
ln -s "$base/missing" "$base/link"
: >"$base/file"
rm -f "$base/missing/lock"
for refused in open group sticky theirs link file; do
  (e2e_open_lock "$base/$refused") 2>"$base/err"
  status=$?
  check "$refused: refused" test $status = 1
  check "$refused: says why" grep -q "$base/$refused" "$base/err"
done
for folder in open group sticky theirs missing; do
  check "$folder: nothing made in it" test -z "$(ls -A "$base/$folder")"
done
check "the link is left a link" test -L "$base/link"

[ $failed = 0 ] && echo "lock_test: passed"
exit $failed
