#!/usr/bin/python3
"""Drives the real window program with the keyboard alone, as a user would.

On a private Xvfb display (no window manager) it opens a picture through
File, Open..., converts it through Image, Convert Into, 8 bit Color 332, saves
the listing through File, Save as... and leaves through File, Exit; each step
goes through the menus' access keys. The saved file must equal bmp2hex's
listing of the same picture byte for byte, both with --layout 332 and with no
options at all (its default output), and the program must end with exit code
0.

usage: keyboard_conversion.py --program BMPCONVERTER --bmp2hex BMP2HEX
"""

import argparse
import os
import subprocess
import sys

from x11_driver import (OPEN_TITLE, SAVE_TITLE, STEP_TIMEOUT, Failure, expect_exit,
                        expect_saved_listing, program_on_own_display, run_driven, write_picture)


def run(program_path, bmp2hex_path, workdir):
    picture = os.path.join(workdir, "picture.bmp")
    listing = os.path.join(workdir, "listing.txt")
    write_picture(picture, 37, 23)
    expected = subprocess.run([bmp2hex_path, "--layout", "332", picture], check=True,
                              capture_output=True, timeout=STEP_TIMEOUT).stdout
    default = subprocess.run([bmp2hex_path, picture], check=True, capture_output=True,
                             timeout=STEP_TIMEOUT).stdout

    with program_on_own_display(program_path, workdir) as program:
        program.menu(["f", "o"])  # File, Open...
        program.answer_file_dialog(OPEN_TITLE, picture)
        program.expect_no_box("File, Open...")

        program.menu(["i", "c", "i"])  # Image, Convert Into, 8 bit Color 332
        program.expect_no_box("Image, Convert Into, 8 bit Color 332")

        program.menu(["f", "s"])  # File, Save as...
        program.answer_file_dialog(SAVE_TITLE, listing)
        program.expect_no_box("File, Save as...")
        expect_saved_listing(listing, expected)
        if default != expected:
            raise Failure("the saved listing differs from bmp2hex's default output, with no "
                          f"options ({len(default)} bytes)")

        program.menu(["f", "x"])  # File, Exit
        expect_exit(program, 0, "File, Exit")


def main():
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("--program", required=True)
    parser.add_argument("--bmp2hex", required=True)
    args = parser.parse_args()
    return run_driven(
        lambda workdir: run(os.path.abspath(args.program), os.path.abspath(args.bmp2hex), workdir),
        "the listing saved through the menus equals bmp2hex's")

if __name__ == "__main__":
    sys.exit(main())
