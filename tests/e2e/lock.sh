# The lock that lets one end-to-end run at a time have the system log socket.
# Sourced by run_e2e.sh (and by lock_test.sh, which tries it on folders of its
# own).
#
# The lock lies in a fixed folder that root owns and that neither group nor
# others may write, inside one that is root's alone: no other user can place
# a name where it is opened (a link to a file of root's, which the opening
# would follow and truncate, as it could in the shared temporary folder), and
# two runs on one machine still find the same lock.
e2e_lock_folder=/run/basinscope-e2e

# Opens the lock in FOLDER on descriptor 9, making FOLDER (0755) when it is
# missing. A FOLDER that is not a real folder of root's with mode 0755 is
# refused: the reason on stderr, status 1, nothing opened.
e2e_open_lock() {
  local folder=$1 facts
  if [ ! -e "$folder" ] && [ ! -L "$folder" ]; then
    # Another run may make it at the same moment; it is checked either way.
    mkdir -m 0755 -- "$folder" 2>/dev/null
  fi
  # Not following a link: a link in its place is refused as what it is.
  if ! facts=$(stat -c '%F %u %a' -- "$folder" 2>&1); then
    echo "cannot use $folder for the lock: $facts" >&2
    return 1
  fi
  if [ "$facts" != "directory 0 755" ]; then
    echo "refusing $folder for the lock: it is a $facts (type, owner, mode), not a folder of root's with mode 755" >&2
    return 1
  fi
  exec 9>>"$folder/lock"
}
