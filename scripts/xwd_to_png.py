#!/usr/bin/python3
"""Converts an X window dump (xwd -root) to PNG, optionally cropped.

usage: xwd_to_png.py DUMP.xwd OUT.png [X Y WIDTH HEIGHT]
"""
import struct
import sys

import numpy as np
from PIL import Image


def read_xwd(path):
    data = open(path, "rb").read()
    fields = struct.unpack(">25I", data[:100])
    header_size, depth, width, height = fields[0], fields[3], fields[4], fields[5]
    byte_order, bits_per_pixel, bytes_per_line = fields[7], fields[11], fields[12]
    ncolors = fields[19]
    if depth != 24 or bits_per_pixel not in (24, 32):
        sys.exit(f"unsupported dump: depth {depth}, {bits_per_pixel} bits per pixel")
    offset = header_size + ncolors * 12
    pixel_bytes = bits_per_pixel // 8
    rows = np.frombuffer(data, dtype=np.uint8, count=bytes_per_line * height, offset=offset)
    rows = rows.reshape(height, bytes_per_line)[:, : width * pixel_bytes]
    pixels = rows.reshape(height, width, pixel_bytes)
    # Least significant byte first: blue, green, red.
    rgb = pixels[:, :, [2, 1, 0]] if byte_order == 0 else pixels[:, :, [pixel_bytes - 3 + i for i in range(3)]]
    return Image.fromarray(np.ascontiguousarray(rgb))


def main():
    image = read_xwd(sys.argv[1])
    if len(sys.argv) == 7:
        x, y, w, h = (int(v) for v in sys.argv[3:7])
        image = image.crop((x, y, x + w, y + h))
    image.save(sys.argv[2])


if __name__ == "__main__":
    main()
