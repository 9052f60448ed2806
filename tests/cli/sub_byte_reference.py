#!/usr/bin/python3
"""bmp2hex's raw output for pixels below a byte against packers and dithers
written here in plain Python: grey of 4 and 2 bits as the top bits of gray8,
mono by its threshold, both bit orders, rows padded to an alignment, pages
of 8 rows, --invert, and Floyd-Steinberg, Atkinson and ordered (Bayer 4 x 4)
dithering. Needs only Python 3.

usage: sub_byte_reference.py --bmp2hex PATH
"""
import argparse
import os
import sys
import tempfile

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from pixel_formats_reference import Checker, fields, luma, widened  # noqa: E402

GREY_BITS = {"gray4": 4, "gray2": 2, "mono": 1}
BAYER = [[0, 8, 2, 10], [12, 4, 14, 6], [3, 11, 1, 9], [15, 7, 13, 5]]
# Where each share of a pixel's error goes (ahead, down, sixteenths), and
# whether rows run back and forth.
KERNELS = {
    "floyd-steinberg": ([(1, 0, 7), (-1, 1, 3), (0, 1, 5), (1, 1, 1)], True),
    "atkinson": ([(1, 0, 2), (2, 0, 2), (-1, 1, 2), (0, 1, 2), (1, 1, 2), (0, 2, 2)], False),
    "ordered": ([], False),
}


def gray8(pixel):
    r, g, b = pixel[:3]
    return luma(r, g, b)


def grey_values(name, pixels, threshold=128):
    """Each pixel's value in a grey format below a byte, packed plainly."""
    bits = GREY_BITS[name]
    if bits == 1:
        return [1 if gray8(p) >= threshold else 0 for p in pixels]
    return [gray8(p) >> (8 - bits) for p in pixels]


def pack_rows(values, width, height, bits, lsb=False, align=1, flip=0):
    """Rows of `bits`-bit values, each on a fresh byte, padded to `align`."""
    out = bytearray()
    per = 8 // bits
    for y in range(height):
        row = bytearray()
        for start in range(0, width, per):
            byte = 0
            for i, value in enumerate(values[y * width + start:y * width + min(start + per, width)]):
                byte |= (value ^ flip) << (bits * i if lsb else 8 - bits * (i + 1))
            row.append(byte)
        row += bytes(-len(row) % align)
        out += row
    return bytes(out)


def pack_pages(values, width, height, align=1, flip=0):
    """Pages of 8 rows: a byte a column, the top row in bit 0."""
    out = bytearray()
    for top in range(0, height, 8):
        page = bytearray()
        for x in range(width):
            byte = 0
            for y in range(top, min(top + 8, height)):
                byte |= (values[y * width + x] ^ flip) << (y - top)
            page.append(byte)
        page += bytes(-len(page) % align)
        out += page
    return bytes(out)


def truncated(numerator, denominator):
    """numerator / denominator rounded towards 0, as C divides."""
    quotient = abs(numerator) // abs(denominator)
    return quotient if (numerator < 0) == (denominator < 0) else -quotient


def dither_channel(levels, width, height, bits, scale, way):
    """One channel's wanted levels (in 1/scale of a level) dithered to
    `bits` bits: the nearest shown level, the darker on a tie."""
    shares, serpentine = KERNELS[way]
    carried = {}
    out = [0] * (width * height)
    for y in range(height):
        ahead = -1 if serpentine and y % 2 else 1
        for x in (range(width) if ahead == 1 else reversed(range(width))):
            wanted = levels[y * width + x] + (carried.get((x, y), 0) + 8) // 16
            if way == "ordered":
                wanted += truncated((2 * BAYER[y % 4][x % 4] - 15) * 255 * scale,
                                    32 * ((1 << bits) - 1))
            wanted = min(max(wanted, 0), 255 * scale)
            best = min(range(1 << bits),
                       key=lambda k: (abs(widened(k, bits) * scale - wanted), k))
            out[y * width + x] = best
            error = wanted - widened(best, bits) * scale
            for dx, dy, share in shares:
                key = (x + dx * ahead, y + dy)
                carried[key] = carried.get(key, 0) + error * share
    return out


def dithered_grey(name, pixels, width, height, way):
    sixteenths = [(16 * (299 * r + 587 * g + 114 * b) + 500) // 1000 for r, g, b, _ in pixels]
    return dither_channel(sixteenths, width, height, GREY_BITS[name], 16, way)


def dithered_colour(name, pixels, width, height, way):
    """A format of one byte a pixel, every colour channel dithered."""
    channels, size = fields(name)
    assert size == 1
    value = [0] * (width * height)
    for letter, low, count in channels:
        levels = [{"R": p[0], "G": p[1], "B": p[2]}[letter] for p in pixels]
        for i, v in enumerate(dither_channel(levels, width, height, count, 1, way)):
            value[i] |= v << low
    return bytes(value)


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("--bmp2hex", required=True)
    args = parser.parse_args()
    with tempfile.TemporaryDirectory() as work:
        check = Checker(args.bmp2hex, work)

        # Every level of grey and then some colours, 23 pixels a row: no
        # row fills its last byte.
        width, height = 23, 13
        pixels = [((x * 11 + y * 29) % 256, (x * 7 + y * 31 + 40) % 256,
                   (x * 13 + y * 3) % 256, 255) for y in range(height) for x in range(width)]
        path = check.picture("levels.png", width, height, pixels)
        for name, bits in GREY_BITS.items():
            values = grey_values(name, pixels)
            flip = (1 << bits) - 1
            for arguments, want in [
                ([], pack_rows(values, width, height, bits)),
                (["--bit-order", "lsb"], pack_rows(values, width, height, bits, lsb=True)),
                (["--row-align", "4"], pack_rows(values, width, height, bits, align=4)),
                (["--bit-order=lsb", "--row-align=3", "--invert"],
                 pack_rows(values, width, height, bits, lsb=True, align=3, flip=flip)),
            ]:
                check.expect(" ".join(["-l", name] + arguments),
                             check.raw(["-l", name] + arguments, path), want)
        for threshold in (0, 1, 100, 200, 255):
            check.expect("mono --threshold %d" % threshold,
                         check.raw(["-l", "mono", "--threshold", str(threshold)], path),
                         pack_rows(grey_values("mono", pixels, threshold), width, height, 1))

        # Pages: small cases, each with its picture's light pixels.
        page_cases = [
            ("8 x 8 checker", 8, 8, lambda x, y: (x + y) % 2),
            ("1 x 9", 1, 9, lambda x, y: y % 3 == 0),
            ("13 x 16", 13, 16, lambda x, y: (x * y) % 3 == 1),
            ("128 x 64", 128, 64, lambda x, y: (x * 37 + y * 11 + x * y) % 7 < 3),
        ]
        for what, w, h, light in page_cases:
            shades = [(255, 255, 255, 255) if light(x, y) else (0, 0, 0, 255)
                      for y in range(h) for x in range(w)]
            page_path = check.picture("pages.png", w, h, shades)
            values = grey_values("mono", shades)
            for arguments, want in [
                (["--preset", "ssd1306"], pack_pages(values, w, h)),
                (["-l", "mono", "--scan", "pages", "--invert"], pack_pages(values, w, h, flip=1)),
                (["--preset", "ssd1306", "--row-align", "16"], pack_pages(values, w, h, align=16)),
            ]:
                check.expect("%s %s" % (what, " ".join(arguments)),
                             check.raw(arguments, page_path), want)

        # Dithering: smooth shades, each way against its plain reference.
        width, height = 29, 11
        shades = [(255 * x // (width - 1), (255 * y // (height - 1) + 3 * x) % 256,
                   (7 * x + 13 * y) % 256, 255) for y in range(height) for x in range(width)]
        path = check.picture("shades.png", width, height, shades)
        for way in KERNELS:
            option = "--dither" if way == "floyd-steinberg" else "--dither=" + way
            for name, bits in GREY_BITS.items():
                check.expect("%s %s" % (option, name), check.raw([option, "-l", name], path),
                             pack_rows(dithered_grey(name, shades, width, height, way),
                                       width, height, bits))
            for name in ("BGR_332", "rgb332"):
                check.expect("%s %s" % (option, name), check.raw([option, "-l", name], path),
                             dithered_colour(name, shades, width, height, way))
        # A dithered mono picture inverted, in pages.
        check.expect("--dither=atkinson --preset ssd1306 --invert",
                     check.raw(["--dither=atkinson", "--preset", "ssd1306", "--invert"], path),
                     pack_pages(dithered_grey("mono", shades, width, height, "atkinson"),
                                width, height, flip=1))

        return check.report()


if __name__ == "__main__":
    sys.exit(main())
