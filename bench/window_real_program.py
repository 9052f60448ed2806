#!/usr/bin/python3
"""The real window program holding the listing of a large picture: its memory
and how quickly it answers the keyboard while scrolling. Run with Debian's
python3 (python3-numpy); needs Xvfb and xdotool.

On its own Xvfb display the program opens a side x side 24-bit picture and
converts it with 8 bit Color 332, all through the menus; then
- the program's peak and resident memory (VmHWM, VmRSS) are read after the
  first conversion and after a second one (8 bit Color 233) that replaces it;
- the keyboard scrolls the text view: a burst of Page Down presses, then
  Ctrl+End and Ctrl+Home, each timed until the program has handled them all
  (the Help menu opens only once the keys before it are done).

usage: bench/window_real_program.py --program build/bin/bmpconverter [--side 4096]
       [--pages 200] [--screenshot end.png]
"""

import argparse
import os
import shutil
import subprocess
import sys
import tempfile
import time


HERE = os.path.dirname(os.path.abspath(__file__))
sys.path.insert(0, os.path.join(HERE, "..", "tests", "e2e"))

from noise_picture import write_noise_bmp  # noqa: E402
from x11_driver import OPEN_TITLE, program_on_own_display  # noqa: E402


def memory(pid):
    """Peak and resident memory of `pid` in MB."""
    figures = {}
    with open(f"/proc/{pid}/status") as status:
        for line in status:
            field, _, value = line.partition(":")
            if field in ("VmHWM", "VmRSS"):
                figures[field] = int(value.split()[0]) / 1024
    return figures["VmHWM"], figures["VmRSS"]


def until_idle(program):
    """Waits until the program has handled every key sent before: it opens
    the Help menu only then. Closes the menu again; the second Escape takes
    the keyboard from the menu bar back to the text view."""
    program.menu(["h", "Escape"])
    program.desktop.key("Escape")


def timed(program, *keys):
    program.desktop.focus(program.window)
    start = time.perf_counter()
    if keys:
        program.desktop.xdotool("key", "--delay", "0", *keys)
    until_idle(program)
    return time.perf_counter() - start


def main():
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("--program", default=os.path.join(HERE, "..", "build", "bin",
                                                          "bmpconverter"))
    parser.add_argument("--side", type=int, default=4096)
    parser.add_argument("--pages", type=int, default=200)
    parser.add_argument("--screenshot", help="a PNG of the window at the end of the listing")
    args = parser.parse_args()

    work = tempfile.mkdtemp(prefix="bmpconv_window_bench_")
    try:
        picture = os.path.join(work, "noise.bmp")
        write_noise_bmp(picture, args.side, args.side)
        with program_on_own_display(os.path.abspath(args.program), work) as program:
            pid = program.process.pid
            base_peak, base_resident = memory(pid)
            program.menu(["f", "o"])
            program.answer_file_dialog(OPEN_TITLE, picture)
            program.expect_no_box("File, Open...")

            program.menu(["i", "c", "i"])
            until_idle(program)
            program.expect_no_box("8 bit Color 332")
            first_peak, first_resident = memory(pid)
            program.menu(["i", "c", "8"])
            until_idle(program)
            again_peak, again_resident = memory(pid)

            idle = timed(program)  # the cost of the measuring itself
            pages = timed(program, *["Next"] * args.pages)
            to_end = timed(program, "ctrl+End")
            if args.screenshot:
                shot = os.path.join(work, "screen.xwd")
                with open(shot, "wb") as dump:
                    subprocess.run(["xwd", "-id", program.window, "-silent"], env=program.desktop.env,
                                   stdout=dump, check=True)
                subprocess.run(["/usr/bin/python3", os.path.join(HERE, "..", "scripts",
                                                                 "xwd_to_png.py"), shot,
                                args.screenshot], check=True)
            to_start = timed(program, "ctrl+Home")

        listing_mb = (args.side * args.side * 6 + args.side * 2 + 100) / (1 << 20)
        print(f"picture {args.side} x {args.side}, listing about {listing_mb:.0f} MB")
        print("| what | figure |")
        print("|---|---|")
        print(f"| started, empty window: peak / resident | {base_peak:.0f} MB / "
              f"{base_resident:.0f} MB |")
        print(f"| after 8 bit Color 332: peak / resident | {first_peak:.0f} MB / "
              f"{first_resident:.0f} MB |")
        print(f"| after 8 bit Color 233 replaced it: peak / resident | {again_peak:.0f} MB / "
              f"{again_resident:.0f} MB |")
        print(f"| measuring alone (Help menu opened and closed) | {idle * 1000:.0f} ms |")
        print(f"| {args.pages} x Page Down | {pages * 1000:.0f} ms "
              f"({(pages - idle) * 1000 / args.pages:.1f} ms a page) |")
        print(f"| Ctrl+End | {to_end * 1000:.0f} ms |")
        print(f"| Ctrl+Home | {to_start * 1000:.0f} ms |")
    finally:
        shutil.rmtree(work, ignore_errors=True)


if __name__ == "__main__":
    main()
