#!/bin/sh
# Makes the fixtures of this folder once, with Debian 12's python3-pil
# (Pillow 9.4), netpbm (11.1) and ImageMagick (6.9.11): grey pictures of
# widths 1 to 17, netpbm's thresholded PBM and ImageMagick's XBM of each, and
# a 16-colour BMP. Run from this folder: sh make_fixtures.sh
set -eu

/usr/bin/python3 - <<'PY'
from PIL import Image

# W x 3 grey pixels: the top row climbs one level a pixel from 127, so that
# 127 (dark) and 128 (light) meet in every picture two or more wide; the
# rows below are spread over all levels.
for width in range(1, 18):
    image = Image.new("L", (width, 3))
    image.putdata([(127 + x) % 256 if y == 0 else (x * 53 + y * 101) % 256
                   for y in range(3) for x in range(width)])
    image.save("grey-%d.png" % width)
PY

for width in $(seq 1 17); do
  # netpbm: 1 (black) below half of the maximum, 0 (white) from it on; rows
  # most significant bit first, padded to a byte.
  pngtopnm "grey-$width.png" | pgmtopbm -threshold > "grey-$width.pbm"
  # ImageMagick's X bitmap of the same black and white pixels: rows least
  # significant bit first.
  convert "grey-$width.pbm" "grey-$width.xbm"
done

# A palette picture of 16 colours, 4 bits a pixel, from the pixel formats'
# source picture.
convert ../pixel_formats/source-rgb.png -colors 16 -type Palette BMP3:palette-16.bmp

# An 8-bit BMP (Pillow) of 6 x 4 pixels that uses 5 of its 256 palette
# entries, two of them the same colour: indices 200, 7, 90, 7, 13, 90 in
# every row, 13 and 200 both (10, 20, 30).
/usr/bin/python3 - <<'PY'
from PIL import Image

image = Image.new("P", (6, 4))
palette = [0] * 768
for index, colour in {7: (250, 0, 0), 13: (10, 20, 30), 90: (0, 0, 240),
                      200: (10, 20, 30)}.items():
    palette[3 * index:3 * index + 3] = colour
image.putpalette(palette)
image.putdata([200, 7, 90, 7, 13, 90] * 4)
image.save("few-of-256.bmp")
PY
