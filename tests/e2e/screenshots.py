"""Screenshots of the main window for the docs: as it opens, before a data
file is loaded (the panels disabled), then with a loaded data file in U.S.
units per day, then in metric units for both periods.

Usage (inside xvfb-run and dbus-run-session): screenshots.py PROGRAM FIXTURE OUTDIR
"""

import os
import shutil
import sys
import tempfile

import desktop
import expected
from desktop import wait_for


def main():
    program_path, fixture, outdir = sys.argv[1:4]
    work = tempfile.mkdtemp(prefix="basinscope-shots-")
    try:
        home = os.path.join(work, "home")
        tmp = os.path.join(work, "tmp")
        os.makedirs(home)
        os.makedirs(tmp)
        source = os.path.join(home, os.path.basename(fixture))
        shutil.copyfile(fixture, source)
        datafile = expected.DataFile(open(fixture, "rb").read())

        desktop.start_accessibility_bus()
        program = desktop.Program(program_path, desktop.program_environment(home, tmp),
                                  open(os.devnull, "w"), open(os.devnull, "w"))
        try:
            program.main_frame("Basinscope 2")
            program.focus_main()
            # Move the pointer off the controls so that nothing shows hovered.
            desktop.move_to(1200, 1000)
            program.screenshot(os.path.join(outdir, "screenshot-before-load.png"),
                               program.main_window_ids[0])

            program.click(program.control("push button", "Load Data File"))
            program.answer_file_dialog(source)
            program.window_text(lambda t: "in/day" in t and "Estimated Leak" in t, "the rate table")
            title = program.field_beside("Title:")
            wait_for("the title", lambda: desktop.text_of(title) == datafile.title)
            # Move the pointer off the controls so that nothing shows hovered.
            desktop.move_to(1200, 1000)
            program.screenshot(os.path.join(outdir, "screenshot-us-days.png"),
                               program.main_window_ids[0])

            program.click(program.control("radio button", "Metric"))
            program.click(program.control("radio button", "Both"))
            program.window_text(lambda t: "cm/hr" in t and "lit/day" in t, "the metric table")
            desktop.move_to(1200, 1000)
            program.screenshot(os.path.join(outdir, "screenshot-metric-both.png"),
                               program.main_window_ids[0])
            program.choose_menu_item("File", "Quit")
            program.wait_exit()
        finally:
            program.kill()
    finally:
        shutil.rmtree(work, ignore_errors=True)


if __name__ == "__main__":
    main()
