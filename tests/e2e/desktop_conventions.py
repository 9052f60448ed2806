#!/usr/bin/python3
"""What a desktop user expects of the real window program, on private Xvfb
displays (no window manager), each case by itself:

- file: `bmpconverter picture.bmp other.bmp` shows the first picture (read
  back from the screen) and says on standard error that only it opens; Image,
  Convert Into then gives bmp2hex's listing of it.
- drop: a picture dragged onto the window through XDND (text/uri-list) opens
  and converts to bmp2hex's listing.
- keys: Ctrl+O opens "Open BMP File...", Ctrl+S "Save As" (the listing saved
  is bmp2hex's), Ctrl+Q ends the program with exit code 0.
- screens: the whole window, status bar included, is on a 1280 x 800 screen
  and on a 1280 x 1024 screen at QT_SCALE_FACTOR=2; on a 1280 x 1024 screen
  it is where and as large as laid out.
- own-picture: Save as... onto the converted picture shows an error box and
  leaves the picture's bytes as they were.

usage: desktop_conventions.py --program BMPCONVERTER --bmp2hex BMP2HEX --case CASE
"""

import argparse
import os
import struct
import subprocess
import sys

from x11_driver import (MAIN_TITLE, OPEN_TITLE, SAVE_TITLE, STEP_TIMEOUT, Failure, expect_exit,
                        expect_saved_listing, program_on_own_display, run_driven, wait_for)

# Where the form puts the window, and its size, on a screen it fits.
LAID_OUT = (192, 107, 952, 874)
RED, BLUE = (255, 0, 0), (0, 0, 255)


def write_halves(path, width=40, height=20):
    """A 24-bit BMP, its left half red and its right half blue: scaled into
    the picture view, each half stays one colour."""
    stride = (width * 3 + 3) // 4 * 4
    row = b"".join(bytes(reversed(RED if x < width // 2 else BLUE)) for x in range(width))
    pixels = (row + b"\0" * (stride - width * 3)) * height
    header = b"BM" + struct.pack("<IHHI", 54 + len(pixels), 0, 0, 54)
    info = struct.pack("<IiiHHIIiiII", 40, width, height, 1, 24, 0, len(pixels), 2835, 2835, 0, 0)
    with open(path, "wb") as out:
        out.write(header + info + pixels)


def bmp2hex_listing(bmp2hex, picture):
    return subprocess.run([bmp2hex, "--layout", "332", picture], check=True,
                          capture_output=True, timeout=STEP_TIMEOUT).stdout


def pixel(desktop, window, x, y):
    """The colour shown at (x, y) of the window, read from the X server."""
    from Xlib import X, display as xdisplay
    connection = xdisplay.Display(desktop.env["DISPLAY"])
    try:
        target = connection.create_resource_object("window", int(window))
        data = target.get_image(x, y, 1, 1, X.ZPixmap, 0xFFFFFFFF).data
    finally:
        connection.close()
    return (data[2], data[1], data[0])


def expect_picture_shown(program):
    """The picture view (left of the upper pane, below the banner and the
    menu bar) shows the red and blue halves: the picture, 40 x 20, fills its
    width, 464 pixels, and the middle of its height."""
    y = 250
    for x, colour in ((100, RED), (350, BLUE)):
        wait_for(f"the picture's colour {colour} at {x}, {y} of the window",
                 lambda: pixel(program.desktop, program.window, x, y) == colour)


def convert_and_save(program, listing):
    program.menu(["i", "c", "i"])  # Image, Convert Into, 8 bit Color 332
    program.expect_no_box("Image, Convert Into, 8 bit Color 332")
    program.menu(["f", "s"])  # File, Save as...
    program.answer_file_dialog(SAVE_TITLE, listing)


def case_file(program_path, bmp2hex, workdir):
    picture = os.path.join(workdir, "picture.bmp")
    write_halves(picture)
    write_halves(os.path.join(workdir, "other.bmp"), 30, 30)
    listing = os.path.join(workdir, "listing.txt")
    # Names relative to the program's folder, as a shell passes them.
    with program_on_own_display(program_path, workdir, ["picture.bmp", "other.bmp"]) as program:
        program.expect_no_box("the start with two files")
        expect_picture_shown(program)
        convert_and_save(program, listing)
        expect_saved_listing(listing, bmp2hex_listing(bmp2hex, picture))
        if "only the first, picture.bmp, opens" not in program.output():
            raise Failure(f"no word of the second file on standard error:\n{program.output()}")


def case_drop(program_path, bmp2hex, workdir):
    from xdnd_source import DragSource
    picture = os.path.join(workdir, "dropped picture.bmp")
    write_halves(picture)
    listing = os.path.join(workdir, "listing.txt")
    with program_on_own_display(program_path, workdir) as program:
        source = DragSource(program.desktop.env["DISPLAY"])
        try:
            source.drop(program.window, [picture])
        finally:
            source.close()
        expect_picture_shown(program)
        program.expect_no_box("the drop")
        convert_and_save(program, listing)
        expect_saved_listing(listing, bmp2hex_listing(bmp2hex, picture))


def case_keys(program_path, bmp2hex, workdir):
    picture = os.path.join(workdir, "picture.bmp")
    write_halves(picture)
    listing = os.path.join(workdir, "listing.txt")
    with program_on_own_display(program_path, workdir) as program:
        program.desktop.focus(program.window)
        program.desktop.key("ctrl+o")
        program.answer_file_dialog(OPEN_TITLE, picture)
        program.expect_no_box("Ctrl+O")
        expect_picture_shown(program)
        program.menu(["i", "c", "i"])
        program.desktop.focus(program.window)
        program.desktop.key("ctrl+s")
        program.answer_file_dialog(SAVE_TITLE, listing)
        expect_saved_listing(listing, bmp2hex_listing(bmp2hex, picture))
        program.desktop.focus(program.window)
        program.desktop.key("ctrl+q")
        expect_exit(program, 0, "Ctrl+Q")


def case_screens(program_path, bmp2hex, workdir):
    # Without a window manager the free area is the whole screen. At scale 2
    # the screen is 640 x 512 of the program's pixels.
    cases = [
        ("1280x1024x24", {}, LAID_OUT),
        ("1280x800x24", {}, (192, 0, 952, 800)),
        ("1280x1024x24", {"QT_SCALE_FACTOR": "2"}, (0, 0, 1280, 1024)),
    ]
    for screen, env, expected in cases:
        width, height = (int(v) for v in screen.split("x")[:2])
        with program_on_own_display(program_path, workdir, screen=screen, env=env) as program:
            seen = []
            try:
                wait_for(f"the window at {expected}", lambda: seen.append(
                    program.desktop.geometry(program.window)) or seen[-1] == expected)
            except Failure:
                x, y, w, h = seen[-1]
                reaches = x < 0 or y < 0 or x + w > width or y + h > height
                raise Failure(f"on {screen} with {env} the window is at {x},{y} sized {w} x {h}"
                              f"{', past the edge of the screen' if reaches else ''}, not at {expected}"
                              ) from None


def case_own_picture(program_path, bmp2hex, workdir):
    picture = os.path.join(workdir, "picture.bmp")
    write_halves(picture)
    with open(picture, "rb") as before:
        bytes_before = before.read()
    with program_on_own_display(program_path, workdir, [picture]) as program:
        expect_picture_shown(program)
        program.menu(["i", "c", "i"])
        program.menu(["f", "s"])
        program.answer_file_dialog(SAVE_TITLE, picture)
        box = wait_for("the error box", lambda: next(
            (w for w, n in program.desktop.visible().items() if n and n != MAIN_TITLE), None))
        program.desktop.focus(box)
        program.desktop.key("Return")
        wait_for("the error box to close", lambda: box not in program.desktop.visible())
    with open(picture, "rb") as after:
        if after.read() != bytes_before:
            raise Failure("saving over the converted picture changed it")


CASES = {"file": case_file, "drop": case_drop, "keys": case_keys, "screens": case_screens,
         "own-picture": case_own_picture}


def main():
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("--program", required=True)
    parser.add_argument("--bmp2hex", required=True)
    parser.add_argument("--case", required=True, choices=sorted(CASES))
    args = parser.parse_args()
    return run_driven(
        lambda workdir: CASES[args.case](os.path.abspath(args.program),
                                         os.path.abspath(args.bmp2hex), workdir),
        args.case)

if __name__ == "__main__":
    sys.exit(main())
