"""Drives the real program from outside, as a person would: finds controls
through the accessibility tree (AT-SPI), clicks and types with xdotool, and
answers Qt's own file dialogs by typing a full path into their name box.

Runs inside an X server (xvfb-run) and a private D-Bus session
(dbus-run-session). Needs Debian's python3-pyatspi, so it runs under
/usr/bin/python3, not whatever python3 comes first on PATH.
"""

import os
import subprocess
import sys
import time
import traceback

import pyatspi


class DriveError(AssertionError):
    """A step of the session did not happen as a person would see it."""


def wait_for(what, probe, timeout=10.0, interval=0.05):
    """Polls probe() until it returns something truthy; raises after timeout."""
    deadline = time.monotonic() + timeout
    last_error = None
    while True:
        try:
            value = probe()
            if value:
                return value
        except Exception as e:  # the tree changes under our feet while the program works
            last_error = e
        if time.monotonic() > deadline:
            detail = f" (last error: {last_error!r})" if last_error else ""
            raise DriveError(f"timed out after {timeout:.0f} s waiting for {what}{detail}")
        time.sleep(interval)


def xdotool(*args):
    subprocess.run(["xdotool", *map(str, args)], check=True, timeout=20)


def move_to(x, y):
    """Moves the pointer to (x, y). xdotool's --sync waits for the pointer to
    arrive, and never returns when it is there already."""
    out = subprocess.run(["xdotool", "getmouselocation", "--shell"], capture_output=True,
                         text=True, check=True, timeout=20).stdout
    where = dict(line.split("=", 1) for line in out.split() if "=" in line)
    if (int(where.get("X", -1)), int(where.get("Y", -1))) != (x, y):
        xdotool("mousemove", "--sync", x, y)


def click_at(x, y, button=1, repeat=1):
    move_to(x, y)
    xdotool("click", "--repeat", repeat, "--delay", 80, button)


def start_accessibility_bus():
    """Qt looks for the accessibility bus once, when it starts: make sure the
    bus is up before the program is launched."""
    subprocess.run(
        ["dbus-send", "--session", "--print-reply", "--dest=org.a11y.Bus",
         "/org/a11y/bus", "org.a11y.Bus.GetAddress"],
        check=True, stdout=subprocess.DEVNULL, timeout=20)


def program_environment(home, tmpdir):
    """The environment of a person's fresh desktop session, minus anything
    that would swap Qt's own file dialog for a desktop one."""
    env = dict(os.environ)
    for name in ("QT_QPA_PLATFORMTHEME", "XDG_CURRENT_DESKTOP", "DESKTOP_SESSION",
                 "GNOME_DESKTOP_SESSION_ID", "KDE_FULL_SESSION", "QT_STYLE_OVERRIDE",
                 "QT_SCALE_FACTOR", "QT_SCREEN_SCALE_FACTORS"):
        env.pop(name, None)
    runtime = os.path.join(home, ".runtime")
    os.makedirs(runtime, mode=0o700, exist_ok=True)
    env.update({
        "QT_QPA_PLATFORM": "xcb",
        "XDG_RUNTIME_DIR": runtime,
        "QT_LINUX_ACCESSIBILITY_ALWAYS_ON": "1",
        "HOME": home,
        "TMPDIR": tmpdir,
        "XDG_CONFIG_HOME": os.path.join(home, ".config"),
        "XDG_CACHE_HOME": os.path.join(home, ".cache"),
        "XDG_DATA_HOME": os.path.join(home, ".local", "share"),
        # A desktop whose numbers use a decimal comma: what the program shows
        # and writes must still use the point (scripts/deps makes the locale).
        "LANG": "de_DE.UTF-8",
        "LC_ALL": "de_DE.UTF-8",
    })
    return env


def extents(acc):
    e = acc.queryComponent().getExtents(pyatspi.DESKTOP_COORDS)
    return e.x, e.y, e.width, e.height


def text_of(acc):
    return acc.queryText().getText(0, -1)


def has_state(acc, state):
    return acc.getState().contains(state)


def walk(acc):
    """Every accessible below acc (depth first, acc included)."""
    stack = [acc]
    while stack:
        a = stack.pop()
        if a is None:
            continue
        yield a
        try:
            children = list(a)
        except Exception:
            children = []
        stack.extend(reversed(children))


def find(root, role, name=None, where=None):
    for a in walk(root):
        try:
            if a.getRoleName() != role:
                continue
            if name is not None and a.name != name:
                continue
            if where is not None and not where(a):
                continue
            return a
        except Exception:
            continue
    return None


class Program:
    """The running program and its windows."""

    def __init__(self, executable, env, stdout, stderr):
        self.proc = subprocess.Popen([os.path.abspath(executable)], env=env, stdout=stdout, stderr=stderr,
                                     cwd=env["HOME"])
        self.app = wait_for("the program in the accessibility tree", self._find_app, timeout=20)
        self.main_window_ids = wait_for("the program's window on the screen",
                                        self._visible_windows, timeout=20)

    # -- finding things -------------------------------------------------
    def _find_app(self):
        self.check_alive()
        desktop = pyatspi.Registry.getDesktop(0)
        for a in desktop:
            if a is not None and a.get_process_id() == self.proc.pid:
                return a
        return None

    def _visible_windows(self):
        r = subprocess.run(["xdotool", "search", "--onlyvisible", "--pid", str(self.proc.pid)],
                           capture_output=True, text=True, timeout=20)
        return r.stdout.split()

    def check_alive(self):
        code = self.proc.poll()
        if code is not None:
            raise DriveError(f"the program ended unexpectedly with exit status {code}")

    def main_frame(self, title):
        return wait_for(f'the main window "{title}"',
                        lambda: find(self.app, "frame", title), timeout=20)

    def control(self, role, name, timeout=10):
        return wait_for(f'the {role} "{name}"', lambda: find(self.app, role, name), timeout)

    def field_beside(self, label, timeout=10):
        """The text field in the same panel as the label (the panels hold one
        heading and one text field each)."""
        def probe():
            lab = find(self.app, "label", label)
            if lab is None:
                return None
            return find(lab.parent, "text")
        return wait_for(f'the text field of the panel "{label}"', probe, timeout)

    def window_text(self, predicate, what, timeout=10):
        """The first accessible with a Text interface whose text satisfies predicate."""
        def probe():
            for a in walk(self.app):
                try:
                    if "Text" in a.get_interfaces() and predicate(text_of(a)):
                        return a
                except Exception:
                    continue
            return None
        return wait_for(what, probe, timeout)

    # -- acting ---------------------------------------------------------
    def focus_main(self):
        xdotool("windowfocus", "--sync", self.main_window_ids[0])

    def click(self, acc):
        self.check_alive()
        x, y, w, h = extents(acc)
        if w <= 0 or h <= 0:
            raise DriveError(f'"{acc.name}" ({acc.getRoleName()}) is not on the screen')
        click_at(x + w // 2, y + h // 2)

    def replace_text(self, field, text):
        """Clicks into a field, empties it key by key and types text, as a
        person would (every key released reaches the program)."""
        self.focus_main()
        self.click(field)
        wait_for("the keyboard focus in the field", lambda: has_state(field, pyatspi.STATE_FOCUSED))
        xdotool("key", "--delay", "20", "End", *(["BackSpace"] * (len(text_of(field)) + 2)))
        xdotool("type", "--delay", "40", text)

    def paste_with_middle_click(self, field, text):
        """Empties a field, pastes text into it from the X primary selection
        with the middle mouse button (no key is released in the field), then
        leaves the field with Tab."""
        self.replace_text(field, "")
        subprocess.run(["xclip", "-selection", "primary"], input=text.encode(), check=True,
                       timeout=20)
        x, y, w, h = extents(field)
        click_at(x + w // 2, y + h // 2, button=2)
        wait_for(f'"{text}" pasted into the field', lambda: text_of(field) == text)
        xdotool("key", "Tab")

    def _file_dialog(self, timeout):
        dialog_id = wait_for("a file dialog", lambda: [w for w in self._visible_windows()
                                                        if w not in self.main_window_ids],
                             timeout)[0]
        dialog = wait_for("the file dialog in the accessibility tree",
                          lambda: find(self.app, "dialog"), timeout)
        name_box = wait_for("the name box of the file dialog",
                            lambda: find(dialog, "text",
                                         where=lambda a: has_state(a, pyatspi.STATE_FOCUSED)),
                            timeout)
        xdotool("windowfocus", "--sync", dialog_id)
        return dialog_id, dialog, name_box

    def _type_into_name_box(self, name_box, text):
        xdotool("key", "ctrl+a")
        xdotool("type", "--delay", "10", text)
        wait_for(f'"{text}" in the name box', lambda: text_of(name_box) == text)
        xdotool("key", "Return")

    def answer_file_dialog(self, path, expect_default_name=None, timeout=15):
        """Waits for a file dialog, checks the name it proposes, types the
        full path into its name box and presses Return."""
        dialog_id, dialog, name_box = self._file_dialog(timeout)
        if expect_default_name is not None:
            proposed = text_of(name_box)
            if proposed != expect_default_name:
                raise DriveError(f'the dialog proposes the name "{proposed}", '
                                 f'expected "{expect_default_name}"')
        self._type_into_name_box(name_box, path)
        wait_for("the file dialog to close",
                 lambda: dialog_id not in self._visible_windows(), timeout)

    def open_in_file_dialog(self, folder, name, timeout=15):
        """Waits for the open dialog, goes to the folder, checks that the
        dialog's list offers the file, then types its name and presses Return.
        (Clicks into the list get lost while the dialog is still filling it
        from its background thread; typing the name is what a person falls
        back to, and it opens the same file.)"""
        dialog_id, dialog, name_box = self._file_dialog(timeout)
        self._type_into_name_box(name_box, folder.rstrip("/") + "/")

        def listed():
            cell = find(dialog, "table cell", name)
            return cell if cell is not None and extents(cell)[2] > 0 else None
        wait_for(f'"{name}" in the list of the dialog', listed, timeout)
        self._type_into_name_box(name_box, name)
        wait_for("the file dialog to close",
                 lambda: dialog_id not in self._visible_windows(), timeout)

    def choose_menu_item(self, menu, item):
        self.focus_main()
        self.click(self.control("menu item", menu))
        entry = wait_for(f'the menu item "{item}"',
                         lambda: find(self.app, "menu item", item,
                                      where=lambda a: has_state(a, pyatspi.STATE_SHOWING)))
        self.click(entry)

    def screenshot(self, path, window_id=None):
        target = window_id or "root"
        subprocess.run(["import", "-window", target, path], check=True, timeout=20,
                       stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)

    def wait_exit(self, timeout=15):
        try:
            return self.proc.wait(timeout=timeout)
        except subprocess.TimeoutExpired:
            raise DriveError(f"the program did not end within {timeout} s after Quit")

    def kill(self):
        if self.proc.poll() is None:
            self.proc.kill()
            self.proc.wait()


def run_main(main):
    """Runs a session's main: a failed check exits 1 with its message, any
    other error 2 with its traceback, so the suite tells the two apart."""
    try:
        main()
    except AssertionError as e:
        print(f"e2e: FAILED: {e}", file=sys.stderr)
        sys.exit(1)
    except Exception:
        traceback.print_exc()
        sys.exit(2)
