#!/bin/sh
# Makes the pictures of this folder once, with Debian 12's imagemagick and
# python3-pil (Pillow 9.4). Run from this folder: sh make_fixtures.sh
set -eu

# 70 x 46 pixels, 24 bits: 3220 bytes in a one-byte format, more than an
# ATmega328's 2 KiB of RAM.
convert -size 70x46 gradient:navy-orange -type TrueColor BMP3:logo70x46.bmp

/usr/bin/python3 - <<'PY'
from PIL import Image

# An alpha channel whose every pixel is opaque: nothing to say about it.
opaque = Image.new("RGBA", (2, 2))
opaque.putdata([(255, 0, 0, 255), (0, 255, 0, 255), (0, 0, 255, 255), (9, 9, 9, 255)])
opaque.save("opaque_rgba.png")
PY
