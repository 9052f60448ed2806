#!/usr/bin/env python3
"""Writes the metafiles of this folder that no drawing program makes: each
lays its records out byte by byte as [MS-WMF] and [MS-EMF] give them, with
the standard library only, so that they do not come from the code they test.

    python3 write_fixtures.py [--bombs FOLDER]

writes them into the folder this script is in; with --bombs it also writes
the hostile files of the metafile fuzz corpus into FOLDER.
"""

import pathlib
import struct
import sys

HERE = pathlib.Path(__file__).resolve().parent

# The colours of the four escapements, as COLORREF 0x00BBGGRR.
RED, GREEN, BLUE, BLACK, WHITE = 0x0000FF, 0x00FF00, 0xFF0000, 0x000000, 0xFFFFFF
ESCAPEMENTS = ((0, RED), (900, GREEN), (1800, BLUE), (2700, BLACK))

TRANSPARENT = 1
MM_ANISOTROPIC = 8
SRCCOPY = 0x00CC0020


def words(*values):
    return struct.pack("<%dh" % len(values), *values)


# ---------------------------------------------------------------------------
# Windows metafiles

class Wmf:
    def __init__(self):
        self.records = []
        self.slots = []  # the object table: True where a slot is taken

    def take_slot(self, index):
        # Objects go to the lowest free slot; the callers name it to be sure.
        free = self.slots.index(False) if False in self.slots else len(self.slots)
        assert index == free, (index, free)
        if free == len(self.slots):
            self.slots.append(True)
        self.slots[free] = True

    def add(self, function, params=b""):
        if len(params) % 2:
            params += b"\0"
        self.records.append(struct.pack("<IH", 3 + len(params) // 2, function) + params)
        return self

    def set_window(self, x, y, cx, cy):
        self.add(0x020B, words(y, x))  # META_SETWINDOWORG
        return self.add(0x020C, words(cy, cx))  # META_SETWINDOWEXT

    def set_bk_mode(self, mode):
        return self.add(0x0102, words(mode))

    def set_text_color(self, colorref):
        return self.add(0x0209, struct.pack("<I", colorref))

    def set_text_align(self, align):
        return self.add(0x012E, words(align))

    def create_font(self, index, height, escapement, face, weight=700, charset=0):
        name = face.encode("cp1252") + b"\0"
        font = struct.pack("<5h8B", height, 0, escapement, escapement, weight,
                           0, 0, 0, charset, 0, 0, 0, 0) + name
        self.take_slot(index)
        return self.add(0x02FB, font)  # META_CREATEFONTINDIRECT

    def create_pen(self, index, style, width, colorref):
        self.take_slot(index)
        return self.add(0x02FA, struct.pack("<HhhI", style, width, 0, colorref))

    def create_brush(self, index, colorref):
        self.take_slot(index)
        return self.add(0x02FC, struct.pack("<HIH", 0, colorref, 0))

    def select(self, index):
        return self.add(0x012D, words(index))

    def delete(self, index):
        self.slots[index] = False
        return self.add(0x01F0, words(index))

    def rectangle(self, left, top, right, bottom):
        return self.add(0x041B, words(bottom, right, top, left))

    def ellipse(self, left, top, right, bottom):
        return self.add(0x0418, words(bottom, right, top, left))

    def text_out(self, x, y, text):
        string = text.encode("latin-1")
        params = words(len(string)) + string + (b"\0" if len(string) % 2 else b"")
        return self.add(0x0521, params + words(y, x))  # META_TEXTOUT: no advances

    def ext_text_out(self, x, y, text, dx):
        string = text.encode("latin-1")
        params = words(y, x, len(string), 0) + string + (b"\0" if len(string) % 2 else b"")
        params += words(*dx)
        return self.add(0x0A32, params)  # META_EXTTEXTOUT, no rectangle

    def bitblt(self, x, y, bitmap, rop=SRCCOPY):
        # META_BITBLT with a bitmap: the source's origin and size, the
        # destination, then the Bitmap16 object.
        return self.add(0x0922, struct.pack("<I", rop)
                        + words(0, 0, bitmap.height, bitmap.width, y, x) + bitmap.bytes())

    def stretchblt(self, x, y, width, height, bitmap, rop=SRCCOPY):
        return self.add(0x0B23, struct.pack("<I", rop)
                        + words(bitmap.height, bitmap.width, 0, 0, height, width, y, x)
                        + bitmap.bytes())

    def standard(self):
        body = b"".join(self.records) + struct.pack("<IH", 3, 0)  # META_EOF
        largest = max([len(r) // 2 for r in self.records] + [3])
        header = struct.pack("<HHHIHIH", 1, 9, 0x0300, 9 + len(body) // 2, len(self.slots),
                             largest, 0)
        return header + body

    def placeable(self, left, top, right, bottom, inch):
        head = struct.pack("<IHhhhhHI", 0x9AC6CDD7, 0, left, top, right, bottom, inch, 0)
        checksum = 0
        for (word,) in struct.iter_unpack("<H", head):
            checksum ^= word
        return head + struct.pack("<H", checksum) + self.standard()


class Bitmap16:
    """A device-dependent bitmap: rows top first, each padded to whole
    16-bit words, one plane."""

    def __init__(self, width, height, bits_pixel, rows):
        self.width, self.height, self.bits_pixel = width, height, bits_pixel
        self.stride = ((width * bits_pixel + 15) >> 4) << 1
        self.rows = [row.ljust(self.stride, b"\0") for row in rows]

    def bytes(self):
        return struct.pack("<hhhhBB", 0, self.width, self.height, self.stride, 1,
                           self.bits_pixel) + b"".join(self.rows)


def mono(pattern):
    """A 1-bit bitmap from rows of '#' (bit 0, black) and '.' (bit 1, white)."""
    rows = []
    for line in pattern:
        bits = "".join("0" if c == "#" else "1" for c in line)
        bits = bits.ljust((len(bits) + 7) // 8 * 8, "1")
        rows.append(bytes(int(bits[i:i + 8], 2) for i in range(0, len(bits), 8)))
    return Bitmap16(len(pattern[0]), len(pattern), 1, rows)


def rgb24(pixels):
    """A 24-bit bitmap from rows of 0xRRGGBB values, stored blue, green, red."""
    rows = [b"".join(struct.pack("<BBB", p & 0xFF, (p >> 8) & 0xFF, p >> 16) for p in row)
            for row in pixels]
    return Bitmap16(len(pixels[0]), len(pixels), 24, rows)


# ---------------------------------------------------------------------------
# Enhanced metafiles

# A reference device of exactly 96 pixels per inch on both axes.
DEVICE = (1920, 960)
MILLIMETRES = (508, 254)


def hundredths(pixels):
    return round(pixels * 2540 / 96)


class Emf:
    def __init__(self):
        self.records = []
        self.handles = 1

    def add(self, kind, data=b""):
        data += b"\0" * (-len(data) % 4)
        self.records.append(struct.pack("<II", kind, 8 + len(data)) + data)
        return self

    def ints(self, kind, *values):
        return self.add(kind, struct.pack("<%di" % len(values), *values))

    def set_map_mode(self, mode):
        return self.ints(17, mode)

    def set_window(self, x, y, cx, cy):
        self.ints(10, x, y)  # EMR_SETWINDOWORGEX
        return self.ints(9, cx, cy)  # EMR_SETWINDOWEXTEX

    def set_viewport(self, x, y, cx, cy):
        self.ints(12, x, y)
        return self.ints(11, cx, cy)

    def set_bk_mode(self, mode):
        return self.ints(18, mode)

    def set_text_align(self, align):
        return self.ints(22, align)

    def set_text_color(self, colorref):
        return self.add(24, struct.pack("<I", colorref))

    def create_font(self, index, height, escapement, face, weight=700, charset=0):
        name = face.encode("utf-16-le").ljust(64, b"\0")[:64]
        logfont = struct.pack("<5i8B", height, 0, escapement, escapement, weight,
                              0, 0, 0, charset, 0, 0, 0, 0) + name
        self.handles = max(self.handles, index + 1)
        return self.add(82, struct.pack("<I", index) + logfont)

    def create_pen(self, index, style, width, colorref):
        self.handles = max(self.handles, index + 1)
        return self.add(38, struct.pack("<IIiiI", index, style, width, 0, colorref))

    def create_brush(self, index, colorref):
        self.handles = max(self.handles, index + 1)
        return self.add(39, struct.pack("<IIII", index, 0, colorref, 0))

    def select(self, index):
        return self.add(37, struct.pack("<I", index))

    def delete(self, index):
        return self.add(40, struct.pack("<I", index))

    def rectangle(self, left, top, right, bottom):
        return self.ints(43, left, top, right, bottom)

    def ellipse(self, left, top, right, bottom):
        return self.ints(42, left, top, right, bottom)

    def ext_text_out(self, x, y, text, bounds, dx):
        """EMR_EXTTEXTOUTW in the compatible graphics mode; `bounds` is the
        record's own rectangle around the drawn text, in device pixels."""
        string = text.encode("utf-16-le")
        count = len(string) // 2
        fixed = 76
        string_at = fixed
        dx_at = string_at + len(string) + (-len(string) % 4)
        data = struct.pack("<4iIff", *bounds, 1, 0.0, 0.0)
        data += struct.pack("<iiIII4iI", x, y, count, string_at, 0, 0, 0, -1, -1, dx_at)
        data += string + b"\0" * (-len(string) % 4)
        data += struct.pack("<%di" % count, *dx)
        return self.add(84, data)

    def bytes(self, bounds, frame):
        body = b"".join(self.records)
        eof = struct.pack("<IIIII", 14, 20, 0, 16, 20)
        size = 88 + len(body) + len(eof)
        header = struct.pack("<II4i4iIIIIHHIII2i2i", 1, 88, *bounds, *frame, 0x464D4520, 0x10000,
                             size, len(self.records) + 2, self.handles, 0, 0, 0, 0, *DEVICE,
                             *MILLIMETRES)
        return header + body + eof


# ---------------------------------------------------------------------------
# The fixtures

SIDE = 288  # pixels, three inches at 96 per inch
FONT = "Liberation Sans"
BOLD = "/usr/share/fonts/truetype/liberation2/LiberationSans-Bold.ttf"
TEXT = "LE"
TEXT_HEIGHT = 60
# The advances of TEXT in the bold face at that height, as a writer measures
# them (PIL: ImageFont.truetype(BOLD, 60).getlength of each letter, rounded).
TEXT_ADVANCES = (37, 40)

# Where each escapement's string lies, on screen, around the reference point
# in the middle of the picture: text hangs from the top line through its
# reference point, so a string turned counter-clockwise by e on screen fills
# the quadrant after its baseline's direction. (left, top, right, bottom)
QUADRANT = {0: (144, 144, 221, 213), 900: (144, 67, 213, 144),
            1800: (67, 75, 144, 144), 2700: (75, 144, 144, 221)}


def on_screen(escapement, axes):
    """The direction a string of `escapement` reads on screen: where the
    mapping flips one axis the angle turns the other way; flipping both turns
    it back."""
    x_left, y_up = AXES[axes]
    return (3600 - escapement) % 3600 if x_left != y_up else escapement


# The window of each rotated-text file, (left, top, width, height) in logical
# units: the logical middle stays the picture's middle.
def window(axes):
    x_left, y_up = AXES[axes]
    return (SIDE if x_left else 0, SIDE if y_up else 0, -SIDE if x_left else SIDE,
            -SIDE if y_up else SIDE)


# Whether the x axis points left and the y axis up, by the files' names.
AXES = {"ydown": (False, False), "yup": (False, True), "xleft": (True, False),
        "xleft-yup": (True, True)}


def rotated_text_wmf(axes):
    wmf = Wmf().set_window(*window(axes))
    wmf.set_bk_mode(TRANSPARENT).set_text_align(0)
    middle = SIDE // 2
    for escapement, colour in ESCAPEMENTS:
        wmf.create_font(0, -TEXT_HEIGHT, escapement, FONT).select(0)
        wmf.set_text_color(colour).ext_text_out(middle, middle, TEXT, TEXT_ADVANCES)
        wmf.delete(0)
    return wmf.placeable(0, 0, SIDE, SIDE, 96)


def rotated_text_emf(axes):
    emf = Emf().set_map_mode(MM_ANISOTROPIC).set_window(*window(axes))
    emf.set_viewport(0, 0, SIDE, SIDE)
    emf.set_bk_mode(TRANSPARENT).set_text_align(0)
    middle = SIDE // 2
    for escapement, colour in ESCAPEMENTS:
        emf.create_font(1, -TEXT_HEIGHT, escapement, FONT).select(1)
        emf.set_text_color(colour)
        emf.ext_text_out(middle, middle, TEXT, QUADRANT[on_screen(escapement, axes)],
                         TEXT_ADVANCES)
        emf.select(0x8000000D).delete(1)  # back to the system font first
    return emf.bytes((0, 0, SIDE - 1, SIDE - 1), (0, 0, hundredths(SIDE), hundredths(SIDE)))


# An L-shaped mark with a dot in one corner: every mirror or turn of it shows.
MARK = ["################................",
        "################................",
        "################................",
        "################................",
        "################................",
        "################................",
        "################................",
        "################................",
        "########........................",
        "########........................",
        "########........................",
        "########........................",
        "########........................",
        "########........................",
        "########........................",
        "########........................",
        "########........................",
        "########........................",
        "########........................",
        "########........................",
        "########................########",
        "########................########",
        "########................########",
        "########................########",
        "########........................",
        "########........................",
        "########........................",
        "########........................",
        "################################",
        "################################",
        "################################",
        "################################"]

# Four colours, one a quadrant, and a black bottom row.
QUARTERS = [[0xFF0000] * 4 + [0x00C000] * 4 for _ in range(4)] + \
           [[0x0000FF] * 4 + [0xFFC000] * 4 for _ in range(3)] + [[0x000000] * 8]


def bitmap16_wmf():
    # 144 x 96 logical units shown at 288 x 192 pixels: two pixels a unit.
    wmf = Wmf().set_window(0, 0, 144, 96)
    wmf.bitblt(8, 8, mono(MARK))
    wmf.stretchblt(48, 8, 48, 64, mono(MARK))
    wmf.stretchblt(104, 8, 32, 32, rgb24(QUARTERS))
    wmf.bitblt(104, 56, rgb24(QUARTERS))
    return wmf.placeable(0, 0, 144, 96, 48)


# A title inside the frame and a diagram above it, at negative y, which the
# frame leaves out: the header's bounds take in both.
DIAGRAM_TOP = -240


TITLE = "Title"
TITLE_ADVANCES = (20, 9, 11, 9, 18)  # bold, 32 pixels, measured as TEXT_ADVANCES


def diagram(file, text_out):
    # A pale panel behind all of it, frame and diagram, without an outline:
    # where the drawing reaches, to the pixel.
    file.create_pen(1, 5, 0, BLACK).select(1)
    file.create_brush(2, 0xF0F0F0).select(2)
    file.rectangle(0, DIAGRAM_TOP, SIDE, 48)
    file.delete(1).delete(2)
    file.create_pen(1, 0, 3, BLACK).select(1)
    file.create_brush(2, 0x00C0FF).select(2)
    file.rectangle(16, DIAGRAM_TOP + 16, 136, DIAGRAM_TOP + 96)
    file.create_brush(3, 0xFF8000).select(3)
    file.ellipse(160, DIAGRAM_TOP + 40, 272, DIAGRAM_TOP + 152)
    file.select(2).rectangle(40, DIAGRAM_TOP + 128, 248, DIAGRAM_TOP + 216)
    text_out()


def outside_frame_emf():
    emf = Emf().set_bk_mode(TRANSPARENT).set_text_align(0)
    emf.create_font(4, -32, 0, FONT).select(4).set_text_color(BLACK)
    diagram(emf, lambda: emf.ext_text_out(16, 4, TITLE, (16, 4, 84, 40),
                                                  TITLE_ADVANCES))
    return emf.bytes((0, DIAGRAM_TOP, SIDE - 1, 47),
                     (0, 0, hundredths(SIDE), hundredths(48)))


def outside_frame_wmf():
    wmf = Wmf().set_window(0, 0, SIDE, 48).set_bk_mode(TRANSPARENT).set_text_align(0)
    wmf.create_font(0, -32, 0, FONT).select(0).set_text_color(BLACK)
    diagram(wmf, lambda: wmf.ext_text_out(16, 4, TITLE, TITLE_ADVANCES))
    return wmf.placeable(0, 0, SIDE, 48, 96)


# Large text without advances of its own, in pairs that the face kerns:
# left-aligned, and centred on the middle of the picture.
KERNED = "AVAVA To Ty"


def kerned_text_wmf():
    wmf = Wmf().set_window(0, 0, 400, 160).set_bk_mode(TRANSPARENT).set_text_color(BLACK)
    wmf.create_font(0, -60, 0, FONT, 400).select(0)
    wmf.set_text_align(0).text_out(10, 10, KERNED)
    wmf.set_text_align(6).text_out(200, 85, KERNED)  # TA_CENTER
    return wmf.placeable(0, 0, 400, 160, 96)


# Symbol fonts: Greek from Symbol, a telephone, a smiling face and a candle
# (which has no Unicode equivalent) from Wingdings, and a dot accent over an
# x from MT Extra. Eight-bit codes in the WMF; in the EMF the same codes as
# the private-use characters U+F0xx that writers put in wide strings.
SYMBOL_ADVANCE = 36


def symbol_positions():
    # (face, charset, text, x, y): the accent above the x of the third line.
    return [("Symbol", 2, "abgdW", 16, 8), ("Wingdings", 2, "(J'", 16, 64),
            (FONT, 0, "x", 16, 120), ("MT Extra", 2, "&", 22, 106)]


def symbol_fonts_wmf():
    wmf = Wmf().set_window(0, 0, SIDE, 176).set_bk_mode(TRANSPARENT).set_text_align(0)
    wmf.set_text_color(BLACK)
    for face, charset, text, x, y in symbol_positions():
        wmf.create_font(0, -40, 0, face, 400, charset).select(0)
        wmf.ext_text_out(x, y, text, [SYMBOL_ADVANCE] * len(text))
        wmf.delete(0)
    return wmf.placeable(0, 0, SIDE, 176, 96)


def symbol_fonts_emf():
    emf = Emf().set_bk_mode(TRANSPARENT).set_text_align(0).set_text_color(BLACK)
    for face, charset, text, x, y in symbol_positions():
        wide = text if charset == 0 else "".join(chr(0xF000 + ord(c)) for c in text)
        emf.create_font(1, -40, 0, face, 400, charset).select(1)
        emf.ext_text_out(x, y, wide, (x, y, x + SYMBOL_ADVANCE * len(text), y + 48),
                         [SYMBOL_ADVANCE] * len(text))
        emf.select(0x8000000D).delete(1)
    return emf.bytes((0, 0, SIDE - 1, 175), (0, 0, hundredths(SIDE), hundredths(176)))


FIXTURES = {
    **{"rotated-text-%s.wmf" % axes: lambda axes=axes: rotated_text_wmf(axes) for axes in AXES},
    **{"rotated-text-%s.emf" % axes: lambda axes=axes: rotated_text_emf(axes) for axes in AXES},
    "bitmap16-blits.wmf": bitmap16_wmf,
    "outside-frame.emf": outside_frame_emf,
    "outside-frame.wmf": outside_frame_wmf,
    "symbol-fonts.wmf": symbol_fonts_wmf,
    "symbol-fonts.emf": symbol_fonts_emf,
    "kerned-text.wmf": kerned_text_wmf,
}


# ---------------------------------------------------------------------------
# Hostile files: a few kilobytes asking for text about 40 times the height
# of a 100-pixel picture, turned, in long strings of glyphs that a system
# keeps as images: those of scripts no installed font covers (drawn as
# boxes) and those of a colour font.

BOMB_HEIGHT = -4000
BOMB_TURN = 450


def bomb_font(face):
    return struct.pack("<5i8B", BOMB_HEIGHT, 0, BOMB_TURN, BOMB_TURN, 900, 1, 0, 0, 0, 0, 0, 0,
                       0) + face.encode("utf-16-le").ljust(64, b"\0")


def bomb_emf(face, text):
    emf = Emf().set_bk_mode(TRANSPARENT)
    emf.handles = 2
    emf.add(82, struct.pack("<I", 1) + bomb_font(face)).select(1)
    units = len(text.encode("utf-16-le")) // 2
    emf.ext_text_out(0, 50, text, (0, 0, 99, 99), [40] * units)
    return emf.bytes((0, 0, 99, 99), (0, 0, hundredths(100), hundredths(100)))


def bomb_wmf(face, text):
    wmf = Wmf().set_bk_mode(TRANSPARENT)
    wmf.take_slot(0)
    font = struct.pack("<5h8B", BOMB_HEIGHT, 0, BOMB_TURN, BOMB_TURN, 900, 1, 0, 0, 0, 0, 0, 0, 0)
    wmf.add(0x02FB, font + face.encode("cp1252") + b"\0").select(0)
    wmf.ext_text_out(0, 50, text, [40] * len(text))
    return wmf.placeable(0, 0, 100, 100, 96)


# Syriac, Thaana, N'Ko, Devanagari, Bengali and Gurmukhi: no font the
# project installs covers them.
UNCOVERED = "".join(chr(c) for c in range(0x0710, 0x0A70, 2))
EMOJI = "".join(chr(c) for c in range(0x1F600, 0x1F650))
KEYCAPS = "0123456789#*" * 16

BOMBS = {
    "huge-text-uncovered-scripts.emf": lambda: bomb_emf(FONT, UNCOVERED),
    "huge-text-colour-font.emf": lambda: bomb_emf("Noto Color Emoji", EMOJI),
    "huge-text-colour-font.wmf": lambda: bomb_wmf("Noto Color Emoji", KEYCAPS),
}


def main(argv):
    for name, make in FIXTURES.items():
        (HERE / name).write_bytes(make())
    if len(argv) == 3 and argv[1] == "--bombs":
        folder = pathlib.Path(argv[2])
        folder.mkdir(parents=True, exist_ok=True)
        for name, make in BOMBS.items():
            (folder / name).write_bytes(make())
    elif len(argv) != 1:
        sys.exit(__doc__)


if __name__ == "__main__":
    main(sys.argv)
