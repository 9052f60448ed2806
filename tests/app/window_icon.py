#!/usr/bin/python3
"""The window program shows its icon: started on a private Xvfb display, its
main window offers the desktop (in _NET_WM_ICON) the icon in the two sizes
the desktop entry's icon comes in, 48 and 256 pixels square.

usage: window_icon.py --program BMPCONVERTER
"""

import argparse
import os
import shutil
import subprocess
import sys
import tempfile

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "e2e"))
from x11_driver import STEP_TIMEOUT, Failure, program_on_own_display  # noqa: E402

EXPECTED_SIZES = [(48, 48), (256, 256)]


def icon_sizes(desktop, window):
    """The sizes of the pictures in the window's _NET_WM_ICON: each is its
    width and height followed by that many pixels."""
    shown = subprocess.run(["xprop", "-id", window, "-notype", "32c", "_NET_WM_ICON"],
                           env=desktop.env, capture_output=True, text=True,
                           timeout=STEP_TIMEOUT).stdout
    if "=" not in shown:
        raise Failure(f"the window has no icon: {shown.strip()}")
    values = [int(value) for value in shown.split("=", 1)[1].split(",")]
    sizes = []
    at = 0
    while at + 1 < len(values):
        width, height = values[at], values[at + 1]
        sizes.append((width, height))
        at += 2 + width * height
    return sorted(sizes)


def main():
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("--program", required=True)
    args = parser.parse_args()
    for tool in ("Xvfb", "xdotool", "xprop"):
        if shutil.which(tool) is None:
            print(f"FAIL: {tool} is not installed", file=sys.stderr)
            return 1
    workdir = tempfile.mkdtemp(prefix="bmpconv_icon_")
    try:
        with program_on_own_display(os.path.abspath(args.program), workdir) as program:
            sizes = icon_sizes(program.desktop, program.window)
        if sizes != EXPECTED_SIZES:
            raise Failure(f"the window's icon comes in {sizes}, not {EXPECTED_SIZES}")
    except Failure as failure:
        print(f"FAIL: {failure}", file=sys.stderr)
        return 1
    finally:
        shutil.rmtree(workdir, ignore_errors=True)
    print("PASS: the window shows its icon in 48 and 256 pixels")
    return 0


if __name__ == "__main__":
    sys.exit(main())
