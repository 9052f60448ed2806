#!/usr/bin/python3
"""The listing of a BMP picture with plain Python, Pillow and numpy, written the
straightforward way; the command-line benchmark times bmp2hex against it and
checks that both give the same bytes.

usage: reference_listing.py INPUT.bmp OUTPUT.txt   (layout BGR_332)
"""
import os
import sys

import numpy as np
from PIL import Image


def main():
    source, target = sys.argv[1], sys.argv[2]
    rgb = np.asarray(Image.open(source).convert("RGB"))
    red, green, blue = rgb[..., 0], rgb[..., 1], rgb[..., 2]
    packed = (blue & 0xE0) | ((green & 0xE0) >> 3) | ((red & 0xC0) >> 6)
    cells = np.frombuffer(b"".join(b"0x%02X, " % v for v in range(256)), dtype=np.uint8).reshape(256, 6)
    height, width = packed.shape
    rows = np.empty((height, width * 6 + 2), dtype=np.uint8)
    rows[:, : width * 6] = cells[packed].reshape(height, width * 6)
    rows[:, width * 6 :] = np.frombuffer(b"\r\n", dtype=np.uint8)
    header = "BMP File Name = %s\r\nBMP File Size = %d x %d\r\nBGR Type = BGR_332\r\n\r\n" % (
        os.path.abspath(source), width, height)
    with open(target, "wb") as out:
        out.write(header.encode())
        out.write(rows.tobytes())


if __name__ == "__main__":
    main()
