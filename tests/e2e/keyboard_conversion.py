#!/usr/bin/python3
"""Drives the real window program with the keyboard alone, as a user would.

On a private Xvfb display (no window manager) it opens a picture through
File, Open..., converts it through Image, Convert Into, 8 bit Color 332, saves
the listing through File, Save as... and leaves through File, Exit; each step
goes through the menus' access keys. The saved file must equal bmp2hex's
listing of the same picture byte for byte, and the program must end with exit
code 0.

usage: keyboard_conversion.py --program BMPCONVERTER --bmp2hex BMP2HEX
"""

import argparse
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
    """Runs in each child before exec: it is killed when this script dies,
    so a killed test leaves no Xvfb or program behind."""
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
    """An Xvfb server on a display number it picks itself."""

    def __init__(self):
        read_end, write_end = os.pipe()
        self.process = subprocess.Popen(
            ["Xvfb", "-displayfd", str(write_end), "-screen", "0", "1280x1024x24",
             "-nolisten", "tcp"],
            pass_fds=(write_end,), stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL,
            preexec_fn=die_with_parent)
        os.close(write_end)
        try:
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
        finally:
            os.close(read_end)
        self.name = ":" + number.decode().strip()

    def close(self):
        stop(self.process)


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

    def key(self, *keys):
        self.xdotool("key", "--clearmodifiers", *keys)

    def type(self, text):
        self.xdotool("type", "--delay", "15", text)


class Program:
    def __init__(self, path, desktop, workdir):
        self.desktop = desktop
        self.log = os.path.join(workdir, "program.log")
        with open(self.log, "wb") as log:
            self.process = subprocess.Popen(
                [path], env=dict(desktop.env, QT_QPA_PLATFORM="xcb"), cwd=workdir,
                stdout=log, stderr=log, preexec_fn=die_with_parent)
        self.window = wait_for("the main window", lambda: desktop.window_named(MAIN_TITLE))

    def expect_no_box(self, after):
        """Only the main window may be left once a step is done: a message
        box would mean the step failed."""
        others = {w: n for w, n in self.desktop.visible().items()
                  if n and n != MAIN_TITLE}
        if others:
            raise Failure(f"after {after} these windows are open: {sorted(others.values())}")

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


def run(program_path, bmp2hex_path, workdir):
    picture = os.path.join(workdir, "picture.bmp")
    listing = os.path.join(workdir, "listing.txt")
    write_picture(picture, 37, 23)
    expected = subprocess.run([bmp2hex_path, "--layout", "332", picture], check=True,
                              capture_output=True, timeout=STEP_TIMEOUT).stdout

    display = Display()
    program = None
    try:
        desktop = Desktop(display.name)
        program = Program(program_path, desktop, workdir)

        program.menu(["f", "o"])  # File, Open...
        program.answer_file_dialog(OPEN_TITLE, picture)
        program.expect_no_box("File, Open...")

        program.menu(["i", "c", "i"])  # Image, Convert Into, 8 bit Color 332
        program.expect_no_box("Image, Convert Into, 8 bit Color 332")

        program.menu(["f", "s"])  # File, Save as...
        program.answer_file_dialog(SAVE_TITLE, listing)
        program.expect_no_box("File, Save as...")
        wait_for("the saved listing", lambda: os.path.exists(listing))
        with open(listing, "rb") as saved:
            actual = saved.read()
        if actual != expected:
            raise Failure(f"the saved listing ({len(actual)} bytes) differs from bmp2hex's "
                          f"({len(expected)} bytes)")

        program.menu(["f", "x"])  # File, Exit
        try:
            code = program.process.wait(timeout=STEP_TIMEOUT)
        except subprocess.TimeoutExpired:
            raise Failure("File, Exit did not end the program") from None
        if code != 0:
            raise Failure(f"the program ended with exit code {code}")
    except BaseException:
        if program is not None:
            stop(program.process)
            with open(program.log, encoding="utf-8", errors="replace") as log:
                print("the program's output:\n" + log.read(), file=sys.stderr)
        raise
    finally:
        if program is not None:
            stop(program.process)
        display.close()


def main():
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("--program", required=True)
    parser.add_argument("--bmp2hex", required=True)
    args = parser.parse_args()
    for tool in ("Xvfb", "xdotool"):
        if shutil.which(tool) is None:
            print(f"FAIL: {tool} is not installed", file=sys.stderr)
            return 1
    # A termination from outside (the test's time limit) still cleans up.
    signal.signal(signal.SIGTERM, lambda *_: sys.exit("FAIL: terminated"))
    workdir = tempfile.mkdtemp(prefix="bmpconv_e2e_")
    try:
        run(os.path.abspath(args.program), os.path.abspath(args.bmp2hex), workdir)
    except Failure as failure:
        print(f"FAIL: {failure}", file=sys.stderr)
        return 1
    finally:
        shutil.rmtree(workdir, ignore_errors=True)
    print("PASS: the listing saved through the menus equals bmp2hex's")
    return 0


if __name__ == "__main__":
    sys.exit(main())
