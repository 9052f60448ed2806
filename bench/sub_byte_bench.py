#!/usr/bin/python3
"""Times bmp2hex's raw output into pixels below a byte and into indices, at
4096 x 4096, against the floor of reading the picture (cat to /dev/null) and
then cp of a file of the output's size, timed back to back in each run as
cli_formats_bench.py's pixels do. Run it with Debian's python3
(python3-pil, python3-numpy).

usage: bench/sub_byte_bench.py [--bmp2hex build/bin/bmp2hex] [--runs 9]
"""
import argparse
import os
import tempfile

import numpy as np
from PIL import Image

from cli_formats_bench import HERE, against_floor
from noise_picture import write_noise_bmp

SIDE = 4096


def sixteen_colours(path):
    """Random indices into 16 random colours, saved as an 8-bit BMP."""
    rng = np.random.default_rng(16)
    picture = Image.fromarray(rng.integers(0, 16, (SIDE, SIDE), dtype=np.uint8), "P")
    picture.putpalette(rng.integers(0, 256, 48, dtype=np.uint8).tolist())
    picture.save(path, format="BMP")


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("--bmp2hex", default=os.path.join(HERE, "..", "build", "bin", "bmp2hex"))
    parser.add_argument("--runs", type=int, default=9)
    args = parser.parse_args()
    with tempfile.TemporaryDirectory() as work:
        noise = os.path.join(work, "noise.bmp")
        palette = os.path.join(work, "palette.bmp")
        few = os.path.join(work, "sixteen.bmp")
        write_noise_bmp(noise, SIDE, SIDE)
        write_noise_bmp(palette, SIDE, 8, "P")
        sixteen_colours(few)
        cases = [
            ("gray8, for comparison", "24-bit noise", noise, ["-l", "gray8"]),
            ("mono", "24-bit noise", noise, ["-l", "mono"]),
            ("mono --dither", "24-bit noise", noise, ["-l", "mono", "--dither"]),
            ("--preset ssd1306", "24-bit noise", noise, ["--preset", "ssd1306"]),
            ("i4 (median cut)", "24-bit noise", noise, ["-l", "i4"]),
            ("i4 (16 colours kept)", "8-bit BMP of 16 colours", few, ["-l", "i4"]),
            ("i8 (palette kept)", "8-bit BMP of 256 colours", palette, ["-l", "i8"]),
        ]
        print("| output | picture | size | bmp2hex -f raw -o FILE | cat of the picture, then cp "
              "of the output | bmp2hex / (cat + cp): median of the runs (best runs) | processor "
              "time: bmp2hex / cat + cp |")
        print("|---|---|---|---|---|---|---|")
        for what, kind, picture, options in cases:
            output = os.path.join(work, "out.raw")
            command = [args.bmp2hex, "-f", "raw"] + options + ["-o", output, picture]
            print("| %s | %s | %s |" % (what, kind, against_floor(command, picture, output,
                                                                   args.runs)))


if __name__ == "__main__":
    main()
