"""One working session with the real program, as a person has it:

  start the program, load a unit's data file through the open dialog, check
  the window and the table, paste an evaporation rate with the middle mouse
  button, empty the pool area and paste an area into it with the middle
  button, type on in the middle of an area after the Edit menu opened with
  Alt+E or a click and closed with one Escape or with a click on its title,
  and after Alt+H, Ctrl+Alt+. and Alt alone, type a new evaporation rate and
  pool area (a fraction, key by key),
  copy a part of the title through the Edit menu opened with Alt+E, switch
  to metric units and to both report periods, save the data file and export
  the PDF through the save dialogs, load the saved file again, quit from the
  File menu.

Then checks what the session left behind against values worked out from the
data file alone (expected.py): the saved file byte for byte, the PDF's text,
the graph picture left in a private temporary folder, and the lines the
program wrote to the system log.

Usage: user_session.py PROGRAM FIXTURE WORKDIR SYSLOG_CAPTURE
"""

import os
import re
import shutil
import subprocess
import sys
import time

import desktop
import expected
from desktop import DriveError, wait_for

WINDOW_TITLE = "Basinscope 2"
# The window manager's title bar: Qt adds the program's display name to it.
TITLE_BAR = WINDOW_TITLE + " \u2014 Basinscope Reporter"
RATE_TYPED = "0.22"      # inches per day
AREA_TYPED = "430.5"     # square feet, a fraction typed key by key
RATE = 0.22
AREA = 430.5


def table_cells(viewer):
    """The rate table as the viewer shows it: its cells in reading order."""
    text = desktop.text_of(viewer)
    return [c.strip() for c in re.split(r"[\ufdd0\ufdd1\ufffc\n]", text) if c.strip()]


def expect_table(program, datafile, metric, period, rate, area, step):
    labels, r2, rows = expected.rate_table(datafile, metric, period, rate, area)
    caption = f"Estimated Rates (r2={r2})" if period != "both" else f"Estimated Rates (r2 = {r2})"
    wanted = ["All Data", caption, *labels]
    for name, cells in zip(("Total Water Loss", "Estimated Evaporation", "Estimated Leak"), rows):
        wanted += [name, *cells]

    def shows_table():
        viewer = program.window_text(lambda t: "All Data" in t, "the rate table", timeout=2)
        return table_cells(viewer) == wanted and viewer
    try:
        wait_for(f"the rate table {step}", shows_table, timeout=10)
    except DriveError:
        viewer = program.window_text(lambda t: "All Data" in t, "the rate table", timeout=2)
        raise DriveError(f"rate table {step}:\n  shown:    {table_cells(viewer)}\n"
                         f"  expected: {wanted}")


def expect_field(field, text, what):
    try:
        wait_for(f'{what} to show "{text}"', lambda: desktop.text_of(field) == text, timeout=10)
    except DriveError:
        raise DriveError(f'{what} shows "{desktop.text_of(field)}", expected "{text}"')


def run_session(program_path, fixture, work):
    datafile = expected.DataFile(open(fixture, "rb").read())
    home = os.path.join(work, "home")
    tmp = os.path.join(work, "tmp")
    data_dir = os.path.join(work, "Documents")
    for d in (home, tmp, data_dir):
        os.makedirs(d, exist_ok=True)
    source = os.path.join(data_dir, os.path.basename(fixture))
    shutil.copyfile(fixture, source)
    saved = os.path.join(data_dir, "Smith saved.txt")
    pdf = os.path.join(data_dir, "Smith report.pdf")
    shots = os.path.join(work, "screens")
    os.makedirs(shots, exist_ok=True)

    desktop.start_accessibility_bus()
    env = desktop.program_environment(home, tmp)
    out = open(os.path.join(work, "program.out"), "w")
    err = open(os.path.join(work, "program.err"), "w")
    program = desktop.Program(program_path, env, out, err)
    step = "start"
    try:
        step = "start: the main window"
        frame = program.main_frame(WINDOW_TITLE)
        name = subprocess.run(["xdotool", "getwindowname", program.main_window_ids[0]],
                              capture_output=True, text=True).stdout.strip()
        if name != TITLE_BAR:
            raise DriveError(f'the title bar reads "{name}", expected "{TITLE_BAR}"')
        save_button = program.control("push button", "Save Data File")
        export_button = program.control("push button", "Export as PDF")
        for b in (save_button, export_button):
            if desktop.has_state(b, desktop.pyatspi.STATE_SENSITIVE):
                raise DriveError(f'"{b.name}" can be clicked before a file is loaded')
        program.screenshot(os.path.join(shots, "1-started.png"))

        step = "load the data file"
        program.focus_main()
        program.click(program.control("push button", "Load Data File"))
        program.open_in_file_dialog(data_dir, os.path.basename(source))
        wait_for('"Save Data File" to become clickable',
                 lambda: desktop.has_state(save_button, desktop.pyatspi.STATE_SENSITIVE))
        wait_for('"Export as PDF" to become clickable',
                 lambda: desktop.has_state(export_button, desktop.pyatspi.STATE_SENSITIVE))
        expect_field(program.field_beside("Title:"), datafile.title, "the title field")
        expect_field(program.field_beside("SubTitle:"), datafile.save_slot, "the subtitle field")
        rate_field = program.field_beside("Estimated Evaporation Rate:")
        area_field = program.field_beside("Pool Area:")
        expect_field(rate_field, ".1875", "the evaporation-rate field")
        expect_field(area_field, "300.0", "the pool-area field")
        expect_table(program, datafile, False, "days", 0.1875, 300.0, "after the load")
        program.screenshot(os.path.join(shots, "2-loaded.png"))

        step = "paste an evaporation rate with the mouse and leave the field"
        program.paste_with_middle_click(rate_field, "0.3")
        expect_table(program, datafile, False, "days", 0.3, 300.0,
                     "after a rate pasted with the mouse")

        step = "empty the pool area and paste an area into it with the middle button"
        program.paste_with_middle_click(area_field, "1,250")
        expect_field(area_field, "1250", "the pool-area field after a paste into it emptied")
        expect_table(program, datafile, False, "days", 0.3, 1250.0,
                     "after an area pasted with the mouse into the emptied field")

        def showing(item):
            return desktop.find(program.app, "menu item", item,
                                where=lambda a: desktop.has_state(a, desktop.pyatspi.STATE_SHOWING))

        # A pause in the middle of a number, then typing on: each way must
        # leave the keyboard in the field, the "5" after the point.
        def open_edit_with_keys():
            desktop.xdotool("key", "alt+e")
            wait_for('the Edit menu open with Alt+E', lambda: showing("Copy"))
            desktop.xdotool("key", "Escape")

        def open_edit_with_a_click():
            program.click(program.control("menu item", "Edit"))
            wait_for('the Edit menu open with a click on its title', lambda: showing("Copy"))
            desktop.xdotool("key", "Escape")

        def open_edit_with_keys_close_with_a_click():
            desktop.xdotool("key", "alt+e")
            wait_for('the Edit menu open with Alt+E', lambda: showing("Copy"))
            program.click(program.control("menu item", "Edit"))

        def alt_h():
            desktop.xdotool("key", "alt+h")

        def ctrl_alt_point():
            # Here AltGr is a key of its own: Ctrl with Alt is no AltGr.
            desktop.xdotool("key", "ctrl+alt+period")

        def alt_alone():
            # The menu bar takes the keyboard; the "5" it does not take goes back to the field.
            desktop.xdotool("key", "alt")

        # An item made active with the arrows gives the menu the focus; the
        # keyboard must still come back to the field, every time.
        def alt_e_then(*keys):
            def pause():
                desktop.xdotool("key", "alt+e")
                wait_for('the Edit menu open with Alt+E', lambda: showing("Copy"))
                desktop.xdotool("key", "--delay", "40", *keys)
            return pause

        def alt_then_down_escape():
            desktop.xdotool("key", "alt")
            desktop.xdotool("key", "Down")
            wait_for('the File menu open with Alt, then Down', lambda: showing("About Basinscope"))
            desktop.xdotool("key", "Escape")

        def alt_e_down_click_on_the_graph():
            alt_e_then("Down")()
            # The graph lies above the rate table.
            viewer = program.window_text(lambda t: "All Data" in t, "the rate table", timeout=2)
            x, y, w, _ = desktop.extents(viewer)
            desktop.click_at(x + w // 2, y - 100)

        for begun, pause, what in (("39.", open_edit_with_keys, "Alt+E then one Escape"),
                                   ("7.", open_edit_with_a_click, "a click on Edit then one Escape"),
                                   ("8.", open_edit_with_keys_close_with_a_click,
                                    "Alt+E then a click on the Edit title"),
                                   ("12.", alt_h, "Alt+H"),
                                   ("6.", ctrl_alt_point, "Ctrl+Alt+."),
                                   ("9.", alt_alone, "Alt alone"),
                                   ("10.", alt_e_then("Down", "Escape"), "Alt+E, Down, Escape"),
                                   ("11.", alt_e_then("Up", "Escape"), "Alt+E, Up, Escape"),
                                   ("13.", alt_then_down_escape, "Alt, Down, Escape"),
                                   ("14.", alt_e_down_click_on_the_graph, "Alt+E, Down, a click on the graph"),
                                   ("15.", open_edit_with_keys, "Alt+E then one Escape, after the arrows")):
            step = f'type "{begun}" in the pool area, {what}, then "5" and Tab'
            program.replace_text(area_field, begun)
            expect_field(area_field, begun, "the pool-area field")
            pause()
            wait_for("the menu closed", lambda: showing("Copy") is None)
            desktop.xdotool("type", "--delay", "40", "5")
            desktop.xdotool("key", "Tab")
            expect_field(area_field, begun + "5", f"the pool-area field after {what}")
            expect_table(program, datafile, False, "days", 0.3, float(begun + "5"), f"after {what}")
        program.screenshot(os.path.join(shots, "2b-typed-on-after-pauses.png"))

        step = 'type "39..5" in the pool area and Tab'
        program.replace_text(area_field, "39..5")
        expect_field(area_field, "39..5", "the pool-area field while it is edited")
        desktop.xdotool("key", "Tab")
        expect_field(area_field, "39", "the pool-area field after a slip after the point")
        expect_table(program, datafile, False, "days", 0.3, 39.0, "after a slip after the point")

        # Without a window manager the keyboard alone closes the text windows,
        # and the keyboard is back in the field that had it.
        for menu, item, key, begun in (("File", "About Basinscope", "Escape", "16."),
                                       ("Help", "Basinscope Manual", "ctrl+w", "17.")):
            step = f'open "{item}", close it with {key}, then type on in the pool area'
            program.replace_text(area_field, begun)
            program.choose_menu_item(menu, item)

            def shown(title=item):
                r = subprocess.run(["xdotool", "search", "--all", "--onlyvisible", "--pid", str(program.proc.pid),
                                    "--name", f"^{title}( |$)"], capture_output=True, text=True, timeout=20)
                return r.stdout.split()
            windows = wait_for(f'the "{item}" window', shown)

            def focused():
                r = subprocess.run(["xdotool", "getwindowfocus"], capture_output=True, text=True, timeout=20)
                return r.stdout.strip() in windows
            wait_for(f'the keyboard in the "{item}" window', focused)
            desktop.xdotool("key", key)
            wait_for(f'the "{item}" window closed', lambda: not shown())
            desktop.xdotool("type", "--delay", "40", "5")
            desktop.xdotool("key", "Tab")
            expect_field(area_field, begun + "5", f"the pool-area field after {item} closed with {key}")

        step = "type a new evaporation rate and pool area"
        program.replace_text(rate_field, RATE_TYPED)
        expect_field(rate_field, RATE_TYPED, "the evaporation-rate field")
        program.replace_text(area_field, AREA_TYPED)
        expect_field(area_field, AREA_TYPED, "the pool-area field")
        expect_table(program, datafile, False, "days", RATE, AREA, "after typing rate and area")

        step = "copy a part of the title from the Edit menu opened with the keyboard"
        title_field = program.field_beside("Title:")
        part = datafile.title[-4:]
        subprocess.run(["xclip", "-selection", "clipboard"], input=b"before", check=True, timeout=20)
        program.focus_main()
        program.click(title_field)
        wait_for("the keyboard focus in the title field",
                 lambda: desktop.has_state(title_field, desktop.pyatspi.STATE_FOCUSED))
        desktop.xdotool("key", "--delay", "20", "End", *(["shift+Left"] * len(part)))
        desktop.xdotool("key", "alt+e")
        wait_for('the menu item "Copy"',
                 lambda: desktop.find(program.app, "menu item", "Copy",
                                      where=lambda a: desktop.has_state(a, desktop.pyatspi.STATE_SHOWING)))
        desktop.xdotool("key", "c")

        def clipboard():
            return subprocess.run(["xclip", "-o", "-selection", "clipboard"], capture_output=True,
                                  timeout=20).stdout.decode("utf-8", "replace")
        wait_for(f'"{part}" on the clipboard', lambda: clipboard() == part)
        expect_field(title_field, datafile.title, "the title field after a copy")

        step = "switch to metric units"
        program.focus_main()
        program.click(program.control("radio button", "Metric"))
        expect_field(rate_field, expected.mask(RATE * expected.CM_PER_INCH, 4),
                     "the evaporation-rate field in cm/day")
        expect_field(area_field, expected.mask(AREA / expected.SQFT_PER_SQM, 1),
                     "the pool-area field in sq m")
        expect_table(program, datafile, True, "days", RATE, AREA, "in metric units")

        step = 'switch the report period to "Both"'
        program.click(program.control("radio button", "Both"))
        expect_table(program, datafile, True, "both", RATE, AREA, "for both periods")
        program.screenshot(os.path.join(shots, "3-metric-both.png"))

        step = "save the data file"
        program.focus_main()
        program.click(save_button)
        program.answer_file_dialog(saved, expect_default_name="CreateExample.txt")
        wait_for("the saved data file", lambda: os.path.exists(saved))

        step = "export the PDF"
        program.focus_main()
        program.click(export_button)
        program.answer_file_dialog(pdf, expect_default_name="PDF BasinscopeReport.pdf")
        wait_for("the PDF report", lambda: os.path.exists(pdf) and os.path.getsize(pdf) > 0,
                 timeout=15)
        program.screenshot(os.path.join(shots, "4-exported.png"))

        step = "load the saved file again"
        program.focus_main()
        program.click(program.control("push button", "Load Data File"))
        program.open_in_file_dialog(data_dir, os.path.basename(saved))
        expect_field(program.field_beside("Title:"), datafile.title, "the title field")
        expect_field(rate_field, expected.mask(RATE * expected.CM_PER_INCH, 4),
                     "the evaporation-rate field, from the saved file, in cm/day")
        expect_field(area_field, expected.mask(AREA / expected.SQFT_PER_SQM, 1),
                     "the pool-area field, from the saved file, in sq m")
        expect_table(program, datafile, True, "both", RATE, AREA, "of the saved file")

        step = "quit from the File menu"
        program.choose_menu_item("File", "Quit")
        code = program.wait_exit()
        if code != 0:
            raise DriveError(f"the program ended with exit status {code}")
    except BaseException:
        try:
            program.screenshot(os.path.join(shots, "failed.png"))
        except Exception:
            pass
        program.kill()
        print(f"FAILED at step: {step}", file=sys.stderr)
        raise
    finally:
        out.close()
        err.close()
    if open(fixture, "rb").read() != open(source, "rb").read():
        raise DriveError("loading changed the data file on disk")
    return datafile, source, saved, pdf, program.proc.pid


def check_saved_file(datafile, saved):
    rate_line = "Estimated Evaporation Rate: " + expected.mask(RATE, 4)
    area_line = "Pool Area: " + expected.mask(AREA, 1)
    want_lines = [f"Title: {datafile.title}", f"SubTitle: {datafile.save_slot}",
                  rate_line, area_line, *datafile.lines]
    want = ("\n".join(want_lines) + "\n").encode("mac_roman")
    got = open(saved, "rb").read()
    if got != want:
        got_lines = got.split(b"\n")
        for i, w in enumerate(want.split(b"\n")):
            g = got_lines[i] if i < len(got_lines) else b"<missing>"
            if g != w:
                raise AssertionError(f"saved file, line {i + 1}: {g!r}, expected {w!r}")
        raise AssertionError(f"saved file has {len(got)} bytes, expected {len(want)}")


def check_pdf(datafile, pdf):
    head = open(pdf, "rb").read(5)
    if head != b"%PDF-":
        raise AssertionError(f"the exported file is not a PDF (starts with {head!r})")
    info = subprocess.run(["pdfinfo", pdf], capture_output=True, text=True, check=True).stdout
    if not re.search(r"^Pages:\s+1$", info, re.M) or "612 x 792 pts" not in info:
        raise AssertionError(f"the PDF is not one Letter page:\n{info}")
    text = subprocess.run(["pdftotext", "-layout", pdf, "-"], capture_output=True,
                          text=True, check=True).stdout
    lines = [" ".join(line.split()) for line in text.splitlines() if line.strip()]
    labels, r2, rows = expected.rate_table(datafile, True, "both", RATE, AREA)
    want = [datafile.title, datafile.save_slot, datafile.date, "All Data",
            f"Estimated Rates (R2 = {r2})", " ".join(labels)]
    for name, cells in zip(("Total Water Loss", "Estimated Evaporation", "Estimated Leak"), rows):
        want.append(" ".join([name, *cells]))
    if lines != want:
        raise AssertionError("PDF text differs:\n  got:      " + "\n            ".join(lines)
                             + "\n  expected: " + "\n            ".join(want))


def check_temporary_picture(tmp):
    """The export leaves the graph picture behind, but in a folder of the
    user's own inside the temporary folder, never in the shared folder itself
    where another user could plant a link or a picture."""
    if os.path.lexists(os.path.join(tmp, "TempImage.png")):
        raise AssertionError("the export wrote TempImage.png into the shared temporary folder")
    found = []
    for entry in os.scandir(tmp):
        picture = os.path.join(entry.path, "TempImage.png")
        if entry.is_dir(follow_symlinks=False) and os.path.isfile(picture):
            found.append((entry.path, picture))
    if len(found) != 1:
        raise AssertionError(f"expected one folder with TempImage.png in {tmp}, found {found}")
    folder, picture = found[0]
    mode = os.stat(folder).st_mode & 0o777
    if mode != 0o700:
        raise AssertionError(f"{folder} has mode {mode:o}, expected 700")
    if open(picture, "rb").read(8) != b"\x89PNG\r\n\x1a\n":
        raise AssertionError(f"{picture} is not a PNG picture")


def check_syslog(capture, pid):
    raw = open(capture, "rb").read().decode("utf-8", "replace")
    prefix = re.compile(r"^<(\d+)>.*?basinscope-reporter\[(\d+)\]: ?(.*)$")
    mine = []
    # The capture appends datagrams as they come, without separators: each
    # record starts with its priority and the time stamp.
    for record in re.split(r"(?=<\d{1,3}>[A-Z][a-z]{2} [ \d]\d \d\d:\d\d:\d\d )", raw):
        m = prefix.match(record)
        if m and int(m.group(2)) == pid:
            if int(m.group(1)) != 13:  # LOG_USER | LOG_NOTICE
                raise AssertionError(f"log line with priority <{m.group(1)}>, expected <13>: {record}")
            mine.append(m.group(3).rstrip())
    want_in_order = [
        r"TextDataFile constructor called",
        r"m_table_Invalidate:  reason = data file loading",
        r"m_table_RecalculateAllTableValues:  reason = m_table_Invalidate",
        r"m_table_Invalidate:  reason = unit system changed",
        r"m_table_Invalidate:  reason = rates reporting period changed",
        r"pdfPage\.Width  = 612(\.0+)?",
        r"pdfPage\.Height = 792(\.0+)?",
        # The second load lets the first file's reader go before it reads;
        # quitting lets the second go.
        r"unload",
        r"TextDataFile destructor called",
        r"TextDataFile constructor called",
        r"m_table_Invalidate:  reason = data file loading",
        r"TextDataFile destructor called",
    ]
    at = 0
    for pattern in want_in_order:
        while at < len(mine) and not re.fullmatch(pattern, mine[at]):
            at += 1
        if at == len(mine):
            shown = "\n    ".join(mine[-40:]) or "(nothing from this program)"
            raise AssertionError(f'system log lacks "{pattern}" in its place; '
                                 f"the program's lines were:\n    {shown}")
        at += 1


def main():
    program_path, fixture, work, capture = sys.argv[1:5]
    started = time.monotonic()
    datafile, source, saved, pdf, pid = run_session(program_path, fixture, work)
    check_saved_file(datafile, saved)
    check_pdf(datafile, pdf)
    check_temporary_picture(os.path.join(work, "tmp"))
    # syslog(3) sends each line as it is written; give the capture a moment
    # to append the last datagrams.
    wait_for("the export's lines in the captured system log",
             lambda: "pdfPage.Height" in open(capture, "rb").read().decode("utf-8", "replace"),
             timeout=5)
    check_syslog(capture, pid)
    print(f"e2e: user session passed in {time.monotonic() - started:.1f} s")


if __name__ == "__main__":
    desktop.run_main(main)
