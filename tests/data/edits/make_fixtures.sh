#!/bin/sh
# Makes the pictures of this folder and Pillow's resizing of them, once, with
# Debian 12's imagemagick and python3-pil (Pillow 9.4).
# Run from this folder: sh make_fixtures.sh
set -eu

# A photograph (ImageMagick's built-in rose, 70 x 46), the same cut to an
# antialiased disc whose outside is transparent and pure green (a colour that
# shows wherever transparent pixels bleed into their neighbours), and a
# checkerboard of single pixels (64 x 64), the finest pattern a picture holds.
convert rose: rose.png
convert rose: \( -size 70x46 xc:black -fill white -draw "circle 35,23 35,4" \) -alpha off \
  -compose CopyOpacity -composite -background '#00FF00' -alpha background rose-alpha.png
convert -size 64x64 pattern:gray50 -type TrueColor checker.png

/usr/bin/python3 - <<'PY'
from PIL import Image, ImageOps

# Each picture's pixels as Pillow decodes them, red, green, blue (and alpha)
# bytes, top row first, so that the tests decode no PNG.
rose = Image.open("rose.png").convert("RGB")
rose_alpha = Image.open("rose-alpha.png").convert("RGBA")
checker = Image.open("checker.png").convert("RGB")
for name, image in [("rose.rgb", rose), ("rose-alpha.rgba", rose_alpha), ("checker.rgb", checker)]:
    open(name, "wb").write(image.tobytes())

cubic = Image.Resampling.BICUBIC
references = {
    "rose-128x64-stretch.rgb": rose.resize((128, 64), cubic),
    "rose-35x23-stretch.rgb": rose.resize((35, 23), cubic),
    "rose-47x31-stretch.rgb": rose.resize((47, 31), cubic),
    "rose-64x64-cover.rgb": ImageOps.fit(rose, (64, 64), cubic),
    "rose-64x64-contain-FFFF00.rgb": ImageOps.pad(rose, (64, 64), cubic, color=(255, 255, 0)),
    "rose-alpha-35x23-stretch.rgba": rose_alpha.resize((35, 23), cubic),
    "rose-alpha-128x64-stretch.rgba": rose_alpha.resize((128, 64), cubic),
    "checker-48x48-stretch.rgb": checker.resize((48, 48), cubic),
    "checker-40x40-stretch.rgb": checker.resize((40, 40), cubic),
    "checker-33x33-stretch.rgb": checker.resize((33, 33), cubic),
    "checker-27x27-stretch.rgb": checker.resize((27, 27), cubic),
}
# Pixels moved, not changed: what bmp2hex's crop, quarter turns clockwise and
# mirrors must give exactly.
T = Image.Transpose
moved = {
    "rose-crop-10,5,40,30.rgb": rose.crop((10, 5, 50, 35)),
    "rose-rotate-90.rgb": rose.transpose(T.ROTATE_270),
    "rose-rotate-180.rgb": rose.transpose(T.ROTATE_180),
    "rose-rotate-270.rgb": rose.transpose(T.ROTATE_90),
    "rose-flip-h.rgb": rose.transpose(T.FLIP_LEFT_RIGHT),
    "rose-flip-v.rgb": rose.transpose(T.FLIP_TOP_BOTTOM),
    "rose-crop-10,5,40,30-rotate-90-flip-h.rgb":
        rose.crop((10, 5, 50, 35)).transpose(T.ROTATE_270).transpose(T.FLIP_LEFT_RIGHT),
}
references.update(moved)
for name, image in references.items():
    open(name, "wb").write(image.tobytes())
PY
