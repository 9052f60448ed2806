"""Drives the real window program on a private Xvfb display (no window
manager) with the keyboard alone, as a user would: menus through their access
keys, file dialogs by typing a path. Standard library only, for Debian's
/usr/bin/python3.
"""

import contextlib
import ctypes
import os
import select
import shutil
import signal
import struct
import subprocess
import sys
import tempfile
import time

MAIN_TITLE = "Vemro-Bitmap Converter rev1.0"
OPEN_TITLE = "Open BMP File..."
SAVE_TITLE = "Save As"
# Every wait polls; none of them should come near this on a loaded machine.
STEP_TIMEOUT = 30.0
POLL = 0.05


class Failure(Exception):
    pass


def die_with_parent():
    """Runs in each child before exec: it is killed when the script that
    started it dies, so a killed run leaves no Xvfb or program behind."""
    libc = ctypes.CDLL("libc.so.6", use_errno=True)
    pr_set_pdeathsig = 1
    libc.prctl(pr_set_pdeathsig, signal.SIGKILL)


def wait_for(what, probe, timeout=STEP_TIMEOUT):
    """Polls `probe` until it gives a true value, which it returns."""
    deadline = time.monotonic() + timeout
    while True:
        value = probe()
        if value:
            return value
        if time.monotonic() > deadline:
            raise Failure(f"timed out waiting for {what}")
        time.sleep(POLL)


def write_picture(path, width, height):
    """A 24-bit bottom-up BMP whose every pixel differs from its neighbours,
    rows padded to four bytes."""
    stride = (width * 3 + 3) // 4 * 4
    pixels = bytearray()
    for y in range(height - 1, -1, -1):
        row = bytearray()
        for x in range(width):
            row += bytes(((37 * x + 11 * y) & 255, (91 * y + 5 * x + 64) & 255,
                          (173 * (x + y) + 3) & 255))
        row += b"\xee" * (stride - width * 3)
        pixels += row
    header = b"BM" + struct.pack("<IHHI", 54 + len(pixels), 0, 0, 54)
    info = struct.pack("<IiiHHIIiiII", 40, width, height, 1, 24, 0, len(pixels),
                       2835, 2835, 0, 0)
    with open(path, "wb") as out:
        out.write(header + info + pixels)


class Display:
    """An Xvfb server on a display number it picks itself, with one screen of
    `screen` (WIDTHxHEIGHTxDEPTH), ready once it accepts a connection; its
    output is kept for the failures' messages."""

    def __init__(self, screen="1280x1024x24"):
        self.log = tempfile.TemporaryFile()
        read_end, write_end = os.pipe()
        self.process = subprocess.Popen(
            ["Xvfb", "-displayfd", str(write_end), "-screen", "0", screen,
             "-nolisten", "tcp"],
            pass_fds=(write_end,), stdout=self.log, stderr=self.log,
            preexec_fn=die_with_parent)
        os.close(write_end)
        try:
            self.name = ":" + self._reported_number(read_end)
            # Xvfb reports its number before every client can connect: under
            # load a program started at once was refused the display.
            wait_for(f"the display {self.name} to accept a connection", self._accepts)
        except Failure as failure:
            message = f"{failure}; {self.output()}"
            self.close()
            raise Failure(message) from None
        finally:
            os.close(read_end)

    def _reported_number(self, read_end):
        number = b""
        deadline = time.monotonic() + STEP_TIMEOUT
        while not number.endswith(b"\n"):
            left = deadline - time.monotonic()
            if left <= 0 or not select.select([read_end], [], [], left)[0]:
                raise Failure("Xvfb did not report its display")
            chunk = os.read(read_end, 16)
            if not chunk:
                raise Failure("Xvfb ended before it reported its display")
            number += chunk
        return number.decode().strip()

    def _accepts(self):
        if self.process.poll() is not None:
            raise Failure(f"Xvfb ended with status {self.process.returncode}")
        probe = subprocess.run(["xdpyinfo", "-display", self.name], stdout=subprocess.DEVNULL,
                               stderr=subprocess.DEVNULL, timeout=STEP_TIMEOUT)
        return probe.returncode == 0

    def output(self):
        self.log.seek(0)
        return "Xvfb's log:\n" + self.log.read().decode("utf-8", errors="replace")

    def close(self):
        stop(self.process)
        self.log.close()


def stop(process):
    if process.poll() is None:
        process.terminate()
        try:
            process.wait(timeout=5)
        except subprocess.TimeoutExpired:
            process.kill()
            process.wait()


class Desktop:
    """xdotool on one display."""

    def __init__(self, display):
        self.env = dict(os.environ, DISPLAY=display)

    def xdotool(self, *args, check=True):
        result = subprocess.run(["xdotool", *args], env=self.env, capture_output=True,
                                text=True, timeout=STEP_TIMEOUT)
        if check and result.returncode != 0:
            raise Failure(f"xdotool {' '.join(args)}: {result.stderr.strip()}")
        return result.stdout

    def visible(self):
        """Ids of the visible windows with their names."""
        ids = self.xdotool("search", "--onlyvisible", "--name", "", check=False).split()
        names = {}
        for window in ids:
            name = self.xdotool("getwindowname", window, check=False)
            names[window] = name.rstrip("\n")
        return names

    def window_named(self, title):
        for window, name in self.visible().items():
            if name == title:
                return window
        return None

    def focus(self, window):
        # Without a window manager the window is given the keyboard directly.
        self.xdotool("windowfocus", "--sync", window)
        wait_for(f"the keyboard on window {window}",
                 lambda: self.xdotool("getwindowfocus", check=False).strip() == window)

    def geometry(self, window):
        """The window's place and size on the screen: x, y, width, height."""
        shown = dict(line.split("=", 1) for line in
                     self.xdotool("getwindowgeometry", "--shell", window).split())
        return tuple(int(shown[name]) for name in ("X", "Y", "WIDTH", "HEIGHT"))

    def key(self, *keys):
        self.xdotool("key", "--clearmodifiers", *keys)

    def type(self, text):
        self.xdotool("type", "--delay", "15", text)


class Program:
    """The window program, started with `args` and the environment's
    `env` on `desktop`'s display in `workdir`; its output goes to program.log
    there."""

    def __init__(self, path, desktop, workdir, args=(), env=None):
        self.desktop = desktop
        self.log = os.path.join(workdir, "program.log")
        with open(self.log, "wb") as log:
            self.process = subprocess.Popen(
                [path, *args], env=dict(desktop.env, QT_QPA_PLATFORM="xcb", **(env or {})),
                cwd=workdir,
                stdout=log, stderr=log, preexec_fn=die_with_parent)
        try:
            self.window = wait_for("the main window", lambda: desktop.window_named(MAIN_TITLE))
        except Failure as failure:
            stop(self.process)
            raise Failure(f"{failure}; the program's output:\n{self.output()}") from None

    def close(self):
        stop(self.process)

    def output(self):
        with open(self.log, encoding="utf-8", errors="replace") as log:
            return log.read()

    def expect_no_box(self, after):
        """Only the main window may be left once a step is done: a message
        box would mean the step failed. A window that closes with the step's
        dialog (its list of file name completions, captioned with the
        program's name like a box) may still be on the screen for a moment
        after the dialog, so this waits for the others to go; a box stays."""
        others = {}

        def only_main_window():
            others.clear()
            others.update((w, n) for w, n in self.desktop.visible().items()
                          if n and n != MAIN_TITLE)
            return not others

        try:
            wait_for(f"only the main window after {after}", only_main_window)
        except Failure:
            raise Failure(f"after {after} these windows are open: "
                          f"{sorted(others.values())}") from None

    def menu(self, access_keys):
        """Drops a menu down with Alt and its access key, then walks the
        entries' access keys, waiting for each drop-down to appear before its
        key and for all of them to close after the last."""
        self.desktop.focus(self.window)
        before = set(self.desktop.visible())
        drop_downs = set()
        self.desktop.key("alt+" + access_keys[0])
        for key in access_keys[1:]:
            drop_downs |= wait_for(
                f"a drop-down before the key '{key}' of {access_keys}",
                lambda: set(self.desktop.visible()) - before - drop_downs)
            self.desktop.key(key)
        wait_for(f"the drop-downs of {access_keys} to close",
                 lambda: not drop_downs & set(self.desktop.visible()))

    def answer_file_dialog(self, title, path):
        dialog = wait_for(f"the dialog '{title}'", lambda: self.desktop.window_named(title))
        self.desktop.focus(dialog)
        self.desktop.type(path)
        self.desktop.key("Return")
        wait_for(f"the dialog '{title}' to close",
                 lambda: self.desktop.window_named(title) is None)


@contextlib.contextmanager
def program_on_own_display(path, workdir, args=(), screen="1280x1024x24", env=None):
    """Starts Xvfb and the program on it, and stops both when the block ends;
    the program's output is shown when the block fails."""
    display = Display(screen)
    program = None
    try:
        program = Program(path, Desktop(display.name), workdir, args, env)
        yield program
    except BaseException:
        if program is not None:
            program.close()
            print("the program's output:\n" + program.output(), file=sys.stderr)
        print(display.output(), file=sys.stderr)
        raise
    finally:
        if program is not None:
            program.close()
        display.close()


def expect_saved_listing(listing, expected):
    """The file `listing`, once it is there, holds the bytes `expected`
    (bmp2hex's listing)."""
    wait_for("the saved listing", lambda: os.path.exists(listing))
    with open(listing, "rb") as saved:
        actual = saved.read()
    if actual != expected:
        raise Failure(f"the saved listing ({len(actual)} bytes) differs from bmp2hex's "
                      f"({len(expected)} bytes)")


def expect_exit(program, code, after):
    """The program ends, after the step `after`, with exit status `code`."""
    try:
        ended = program.process.wait(timeout=STEP_TIMEOUT)
    except subprocess.TimeoutExpired:
        raise Failure(f"{after} did not end the program") from None
    if ended != code:
        raise Failure(f"after {after} the program ended with exit code {ended}, not {code}")


def run_driven(run, passed):
    """Runs `run(workdir)` in a scratch folder that is removed afterwards, once
    Xvfb and xdotool are found; prints PASS with `passed`, or FAIL with the
    reason, and gives the script's exit status."""
    for tool in ("Xvfb", "xdotool"):
        if shutil.which(tool) is None:
            print(f"FAIL: {tool} is not installed", file=sys.stderr)
            return 1
    # A termination from outside (the test's time limit) still cleans up.
    signal.signal(signal.SIGTERM, lambda *_: sys.exit("FAIL: terminated"))
    workdir = tempfile.mkdtemp(prefix="bmpconv_e2e_")
    try:
        run(workdir)
    except Failure as failure:
        print(f"FAIL: {failure}", file=sys.stderr)
        return 1
    finally:
        shutil.rmtree(workdir, ignore_errors=True)
    print(f"PASS: {passed}")
    return 0
