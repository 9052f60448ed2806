#!/bin/sh
# Writes bmp2hex's XBM and PBM of some of this folder's pictures into
# checked/, once, and keeps them only if ImageMagick and Pillow both open
# them and give back every pixel as it should be: black where the luma
# 0.299 R + 0.587 G + 0.114 B (rounded) is below 128. The tests then hold
# bmp2hex to these files byte for byte.
# Run from this folder: sh check_outputs.sh PATH-TO-BMP2HEX
set -eu
bmp2hex=$1
mkdir -p checked
for picture in grey-1.png grey-9.png grey-17.png palette-16.bmp; do
  stem=${picture%.*}
  "$bmp2hex" -f xbm -o "checked/$stem.xbm" "$picture"
  "$bmp2hex" -f pbm -o "checked/$stem.pbm" "$picture"
  for made in "checked/$stem.xbm" "checked/$stem.pbm"; do
    # ImageMagick's reading, as plain PGM text of 0 (black) and 255 (white).
    convert "$made" -compress none pgm:- > "checked/$stem.magick.pgm"
    /usr/bin/python3 - "$picture" "$made" "checked/$stem.magick.pgm" <<'PY'
import sys
from PIL import Image

source, made, magick = sys.argv[1:]
colours = Image.open(source).convert("RGB")
width, height = colours.size
light = [(299 * r + 587 * g + 114 * b + 500) // 1000 >= 128 for r, g, b in colours.getdata()]
words = open(magick).read().split()
assert words[0] == "P2" and (int(words[1]), int(words[2])) == (width, height), words[:4]
magick_light = [int(w) == int(words[3]) for w in words[4:]]
if magick_light != light:
    sys.exit(made + ": ImageMagick reads other pixels")
opened = Image.open(made)
if opened.size != (width, height):
    sys.exit(made + ": Pillow reads another size")
# Pillow gives a PBM's 1 (black) as 0, and an XBM's 1 bit as 255.
bits = [v != 0 for v in opened.getdata()]
want = [not l for l in light] if made.endswith(".xbm") else light
if bits != want:
    sys.exit(made + ": Pillow reads other pixels")
PY
    rm "checked/$stem.magick.pgm"
  done
done
echo "checked: every file opens in ImageMagick and Pillow with the right pixels"
