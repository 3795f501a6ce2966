"""Copies of the real program ended by signals, as a logout or `kill` ends
them: each copy with a loaded data file has the rate table's base file
(table-XXXXXX.html) in the user's private temporary folder.

  - a copy ended by SIGTERM removes its file as it ends, and so do copies
    ended by SIGHUP and SIGINT; each then ends as by its signal, so that
    whoever sent it reads that the program was ended;
  - a copy killed outright (SIGKILL, which no program can handle) leaves its
    file, and the next start removes it, while the file of a second copy that
    is still running stays where it is.

Usage: signals_session.py PROGRAM FIXTURE WORKDIR
"""

import glob
import os
import shutil
import signal
import sys
import time

import desktop
from desktop import DriveError, wait_for

WINDOW_TITLE = "Basinscope 2"


class Session:
    def __init__(self, program_path, fixture, work):
        self.program_path = program_path
        self.home = os.path.join(work, "home")
        self.tmp = os.path.join(work, "tmp")
        self.data_dir = os.path.join(work, "Documents")
        for d in (self.home, self.tmp, self.data_dir):
            os.makedirs(d, exist_ok=True)
        self.datafile = os.path.basename(fixture)
        shutil.copyfile(fixture, os.path.join(self.data_dir, self.datafile))
        self.private = os.path.join(self.tmp, f"basinscope-reporter-{os.geteuid()}")
        self.env = desktop.program_environment(self.home, self.tmp)
        self.work = work
        self.programs = []

    def table_files(self):
        return set(glob.glob(os.path.join(self.private, "table-*.html")))

    def start(self, name):
        out = open(os.path.join(self.work, f"{name}.out"), "w")
        err = open(os.path.join(self.work, f"{name}.err"), "w")
        program = desktop.Program(self.program_path, self.env, out, err)
        self.programs.append(program)
        program.main_frame(WINDOW_TITLE)
        return program

    def start_loaded(self, name):
        """A copy with the data file loaded, and the table file it made."""
        before = self.table_files()
        program = self.start(name)
        program.focus_main()
        program.click(program.control("push button", "Load Data File"))
        program.open_in_file_dialog(self.data_dir, self.datafile)
        made = wait_for(f"{name}'s table file", lambda: self.table_files() - before, timeout=15)
        if len(made) != 1:
            raise DriveError(f"{name} made {sorted(made)}, expected one table file")
        return program, made.pop()

    @staticmethod
    def end_with(program, signum, name):
        program.proc.send_signal(signum)
        try:
            code = program.proc.wait(timeout=15)
        except Exception:
            raise DriveError(f"{name} did not end within 15 s of {signal.Signals(signum).name}")
        # Ended as by the signal (a negative code here, 128 + the signal's
        # number in a shell): a caller must not read success.
        if code != -signum:
            how = f"status {code}" if code >= 0 else f"signal {signal.Signals(-code).name}"
            raise DriveError(f"{name} ended by {signal.Signals(signum).name} with {how}, "
                             "not as by the signal")

    def kill_all(self):
        for p in self.programs:
            p.kill()


def run(session):
    desktop.start_accessibility_bus()

    first, first_file = session.start_loaded("the first copy")
    session.end_with(first, signal.SIGTERM, "the first copy")
    if os.path.exists(first_file):
        raise DriveError(f"the copy ended by SIGTERM left {first_file}")

    running, running_file = session.start_loaded("a copy that keeps running")
    killed, killed_file = session.start_loaded("a copy that is killed")
    session.end_with(killed, signal.SIGKILL, "the killed copy")
    if not os.path.exists(killed_file):
        raise DriveError("the killed copy's table file is gone before any new start: "
                         "the test cannot show that a start removes it")

    later = session.start("a later start")
    # The start clears before it shows its window.
    if os.path.exists(killed_file):
        raise DriveError(f"a new start left {killed_file} of the killed copy")
    if not os.path.exists(running_file):
        raise DriveError(f"a new start removed {running_file} of a copy still running")

    session.end_with(running, signal.SIGHUP, "the running copy")
    if os.path.exists(running_file):
        raise DriveError(f"the copy ended by SIGHUP left {running_file}")
    session.end_with(later, signal.SIGINT, "the later copy")
    left = session.table_files()
    if left:
        raise DriveError(f"table files left after every copy ended: {sorted(left)}")


def main():
    program_path, fixture, work = sys.argv[1:4]
    shutil.rmtree(work, ignore_errors=True)
    os.makedirs(work)
    started = time.monotonic()
    session = Session(program_path, fixture, work)
    try:
        run(session)
    finally:
        session.kill_all()
    print(f"e2e: signals session passed in {time.monotonic() - started:.1f} s")


if __name__ == "__main__":
    desktop.run_main(main)
