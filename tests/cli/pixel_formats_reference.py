#!/usr/bin/python3
"""bmp2hex's raw output in every pixel format, plain and dithered, against a
packer written here in plain Python from each format's bits, and against a
table of pixels worked out by hand. Needs only Python 3.

usage: pixel_formats_reference.py --bmp2hex PATH
"""
import argparse
import os
import struct
import subprocess
import sys
import tempfile
import zlib

# Each bit of a pixel, most significant first: the letter of the channel it
# belongs to (R, G, B, A, Y for grey) or 0; a space between bytes. Stored
# big-endian unless a name or --byte-order says otherwise.
BIT_PICTURES = {
    "BGR_233": "BBGGGRRR",
    "BGR_323": "BBBGGRRR",
    "BGR_332": "BBBGGGRR",
    "rgb332": "RRRGGGBB",
    "rgb565": "RRRRRGGG GGGBBBBB",
    "bgr565": "BBBBBGGG GGGRRRRR",
    "rgb444": "0000RRRR GGGGBBBB",
    "rgb888": "RRRRRRRR GGGGGGGG BBBBBBBB",
    "bgr888": "BBBBBBBB GGGGGGGG RRRRRRRR",
    "argb8888": "AAAAAAAA RRRRRRRR GGGGGGGG BBBBBBBB",
    "rgba8888": "RRRRRRRR GGGGGGGG BBBBBBBB AAAAAAAA",
    "gray8": "YYYYYYYY",
}

# The ways of naming each encoding on the command line: the arguments, the
# format above and whether its bytes come least significant first.
NAMINGS = [
    (["-l", "233"], "BGR_233", False),
    (["-l", "1"], "BGR_233", False),
    (["-l", "bgr_323"], "BGR_323", False),
    (["-l", "332"], "BGR_332", False),
    (["-l", "RGB332"], "rgb332", False),
    (["-l", "grey8"], "gray8", False),
    (["-l", "gray8", "--byte-order", "little"], "gray8", False),
] + [
    naming
    for name, bits in BIT_PICTURES.items() if " " in bits
    for naming in [
        (["-l", name], name, False),
        (["-l", name + "be"], name, False),
        (["-l", name + "LE"], name, True),
        (["-l", name, "--byte-order", "little"], name, True),
        (["--byte-order=big", "-l", name + "be"], name, False),
    ]
]

# Pixels (red, green, blue) and the bytes each format stores for them,
# worked out by hand.
HAND_CASES = [
    ("rgb565", (255, 255, 255), "FF FF"),
    ("rgb565", (255, 0, 0), "F8 00"),
    ("rgb565", (0, 255, 0), "07 E0"),
    ("rgb565", (0, 0, 255), "00 1F"),
    ("rgb565", (0x12, 0x34, 0x56), "11 AA"),
    ("rgb565le", (0x12, 0x34, 0x56), "AA 11"),
    ("rgb565", (0x07, 0x03, 0x07), "00 00"),  # below every kept bit
    ("bgr565", (0x12, 0x34, 0x56), "51 A2"),
    ("bgr565le", (255, 0, 0), "1F 00"),
    ("rgb444", (0x12, 0x34, 0x56), "01 35"),
    ("rgb444", (255, 255, 255), "0F FF"),
    ("rgb444le", (0xF0, 0x0F, 0x80), "08 0F"),
    ("gray8", (255, 255, 255), "FF"),
    ("gray8", (255, 0, 0), "4C"),  # 76.245
    ("gray8", (0, 255, 0), "96"),  # 149.685
    ("gray8", (0, 0, 255), "1D"),  # 29.07
    ("gray8", (0x12, 0x34, 0x56), "2E"),  # 45.71
    ("gray8", (0, 0, 250), "1D"),  # 28.5, halves up
]


def png(width, height, pixels):
    """A PNG file of RGBA pixels, top row first."""
    def chunk(kind, data):
        return (struct.pack(">I", len(data)) + kind + data
                + struct.pack(">I", zlib.crc32(kind + data)))
    rows = b"".join(b"\0" + bytes(v for p in pixels[y * width:(y + 1) * width] for v in p)
                    for y in range(height))
    return (b"\x89PNG\r\n\x1a\n"
            + chunk(b"IHDR", struct.pack(">IIBBBBB", width, height, 8, 6, 0, 0, 0))
            + chunk(b"IDAT", zlib.compress(rows)) + chunk(b"IEND", b""))


def fields(name):
    """The channels of a format: letter, lowest bit, bit count."""
    bits = BIT_PICTURES[name].replace(" ", "")
    found = {}
    for i, letter in enumerate(bits):
        if letter != "0":
            low, count = found.get(letter, (0, 0))
            found[letter] = (len(bits) - 1 - i, count + 1)
    return [(letter, low, count) for letter, (low, count) in found.items()], len(bits) // 8


def luma(r, g, b):
    return (299 * r + 587 * g + 114 * b + 500) // 1000


def stored(value, size, little):
    return value.to_bytes(size, "little" if little else "big")


def packed(name, little, pixels):
    """Each channel's top bits where the format keeps them."""
    channels, size = fields(name)
    out = bytearray()
    for r, g, b, a in pixels:
        levels = {"R": r, "G": g, "B": b, "A": a, "Y": luma(r, g, b)}
        value = 0
        for letter, low, count in channels:
            value |= (levels[letter] >> (8 - count)) << low
        out += stored(value, size, little)
    return bytes(out)


def widened(level, count):
    """A kept level of `count` bits repeated down to fill 8 bits."""
    value, filled = 0, 0
    while filled < 8:
        value, filled = value << count | level, filled + count
    return value >> (filled - 8)


def dithered(name, little, width, height, pixels):
    """Floyd-Steinberg as bmp2hex documents it: per channel, errors in
    sixteenths rounded half up when added, the nearest shown level (the
    darker on a tie), 7/16 ahead, 3/16 behind below, 5/16 below, 1/16 ahead
    below, rows in turn left to right and right to left; grey on the luma in
    sixteenths of a level; alpha keeps its top bits."""
    channels, size = fields(name)
    carried = {}
    out = [None] * (width * height)
    for y in range(height):
        ahead = 1 if y % 2 == 0 else -1
        for x in (range(width) if ahead == 1 else reversed(range(width))):
            r, g, b, a = pixels[y * width + x]
            value = 0
            for letter, low, count in channels:
                if letter == "A":
                    value |= (a >> (8 - count)) << low
                    continue
                scale = 16 if letter == "Y" else 1
                level = ((16 * (299 * r + 587 * g + 114 * b) + 500) // 1000 if letter == "Y"
                         else {"R": r, "G": g, "B": b}[letter])
                wanted = level + (carried.get((x, y, letter), 0) + 8) // 16
                wanted = min(max(wanted, 0), 255 * scale)
                best = min(range(1 << count),
                           key=lambda k: (abs(widened(k, count) * scale - wanted), k))
                value |= best << low
                error = wanted - widened(best, count) * scale
                for dx, dy, share in ((ahead, 0, 7), (-ahead, 1, 3), (0, 1, 5), (ahead, 1, 1)):
                    key = (x + dx, y + dy, letter)
                    carried[key] = carried.get(key, 0) + error * share
            out[y * width + x] = stored(value, size, little)
    return b"".join(out)


class Checker:
    def __init__(self, bmp2hex, work):
        self.bmp2hex, self.work, self.failures, self.checks = bmp2hex, work, [], 0

    def picture(self, name, width, height, pixels):
        path = os.path.join(self.work, name)
        with open(path, "wb") as f:
            f.write(png(width, height, pixels))
        return path

    def raw(self, arguments, path):
        run = subprocess.run([self.bmp2hex, "-f", "raw"] + arguments + [path],
                             stdout=subprocess.PIPE, stderr=subprocess.PIPE)
        if run.returncode != 0:
            raise SystemExit("bmp2hex %s failed: %s" % (arguments, run.stderr.decode()))
        return run.stdout

    def expect(self, what, got, want):
        self.checks += 1
        if got != want:
            at = next((i for i, (x, y) in enumerate(zip(got, want)) if x != y),
                      min(len(got), len(want)))
            self.failures.append("%s: byte %d is %s, expected %s (%d bytes, expected %d)" % (
                what, at, got[at:at + 4].hex(), want[at:at + 4].hex(), len(got), len(want)))

    def report(self):
        """Prints the failures and the tally; the exit status of the run."""
        for failure in self.failures:
            print(failure)
        print("%d passed, %d failed" % (self.checks - len(self.failures), len(self.failures)))
        return 1 if self.failures else 0


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("--bmp2hex", required=True)
    args = parser.parse_args()
    with tempfile.TemporaryDirectory() as work:
        check = Checker(args.bmp2hex, work)

        # Every value of every channel, each channel shuffled differently.
        every = [(i, (i * 77 + 13) % 256, (i * 29 + 101) % 256, (i * 151 + 7) % 256)
                 for i in range(256)]
        every_png = check.picture("every.png", 16, 16, every)
        for arguments, name, little in NAMINGS:
            check.expect(" ".join(arguments), check.raw(arguments, every_png),
                         packed(name, little, every))

        for name, (r, g, b), want in HAND_CASES:
            path = check.picture("one.png", 1, 1, [(r, g, b, 255)])
            check.expect("%s of %s" % (name, (r, g, b)), check.raw(["-l", name], path),
                         bytes.fromhex(want))

        # Smooth shades, some of them partly transparent, dithered.
        width, height = 23, 9
        shades = [(255 * x // (width - 1), 255 * y // (height - 1),
                   (7 * x + 13 * y) % 256, 255 - 9 * x) for y in range(height) for x in range(width)]
        shades_png = check.picture("shades.png", width, height, shades)
        for name, bits in BIT_PICTURES.items():
            for little in ([False, True] if " " in bits else [False]):
                arguments = ["--dither", "-l", name + ("le" if little else "")]
                got = check.raw(arguments, shades_png)
                check.expect(" ".join(arguments), got,
                             dithered(name, little, width, height, shades))
        # At 8 bits a channel dithering changes nothing but grey's rounding.
        check.expect("rgb888 dithered", check.raw(["--dither", "-l", "rgb888"], shades_png),
                     packed("rgb888", False, shades))
        grey = check.raw(["--dither", "-l", "gray8"], shades_png)
        check.expect("gray8 dithered within one of plain",
                     [abs(a - b) <= 1 for a, b in zip(grey, packed("gray8", False, shades))],
                     [True] * len(shades))

        return check.report()


if __name__ == "__main__":
    sys.exit(main())
