#!/usr/bin/python3
"""Writes the source pictures in source/ (Pillow). Run once; the fixtures
are made from what is committed."""
from PIL import Image

def save(name, mode, size, colour_of):
    picture = Image.new(mode, size)
    for y in range(size[1]):
        for x in range(size[0]):
            picture.putpixel((x, y), colour_of(x, y))
    picture.save("source/" + name)

# 12 colours, for palettes of 4 bits and less.
TWELVE = [(255, 0, 0), (0, 255, 0), (0, 0, 255), (255, 255, 0), (0, 255, 255), (255, 0, 255),
          (255, 255, 255), (0, 0, 0), (128, 64, 32), (32, 128, 200), (200, 200, 40), (90, 10, 160)]
save("colours.png", "RGB", (9, 6), lambda x, y: TWELVE[(x * 2 + y * 3 + (x * y) % 5) % 12])
save("colours7.png", "RGB", (7, 6), lambda x, y: TWELVE[(x * 2 + y * 3 + (x * y) % 5) % 12])
save("bilevel.png", "RGB", (11, 5), lambda x, y: (255, 255, 255) if (x + y * y) % 3 else (0, 0, 0))

# 120 colours in runs of three on even rows and single pixels on odd rows:
# every crop of it one column wide or more has more than 16 colours, so the
# writers choose 8-bit palettes (and RLE8 where they compress).
def many(x, y):
    k = (x // 3) * 3 + y * 9 if y % 2 == 0 else x + y * 9
    return ((k * 37) % 256, (k * 91 + 20) % 256, (k * 53 + 100) % 256)
for width in (1, 2, 3, 5, 9):
    save("many%d.png" % width, "RGB", (width, 20), many)

save("gradient.png", "RGB", (9, 6), lambda x, y: (x * 30 % 256, y * 50 % 256, (x * y * 17 + 40) % 256))
save("alpha.png", "RGBA", (9, 6),
     lambda x, y: (x * 30 % 256, y * 50 % 256, (x * y * 17 + 40) % 256, [0, 255, 128, 64, 255, 200][y]))
save("grey.png", "L", (9, 6), lambda x, y: (x * 28 + y * 9) % 256)
