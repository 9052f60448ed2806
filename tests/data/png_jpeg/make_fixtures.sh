#!/bin/sh
# Makes the PNG, JPEG and GIF fixtures of this folder and Pillow's decoding of
# each, once, with Debian 12's python3-pil (Pillow 9.4) and imagemagick.
# Run from this folder: sh make_fixtures.sh
set -eu

/usr/bin/python3 - <<'PY'
from PIL import Image

# A smooth picture with a little texture: every channel changes across it, so
# a swapped channel, a shifted row or a rounding slip shows.
def picture(width, height):
    image = Image.new("RGB", (width, height))
    image.putdata([((255 * x // (width - 1) + 7 * y) % 256,
                    (255 * y // (height - 1) + 3 * x) % 256,
                    (x * y * 11 + 40) % 256)
                   for y in range(height) for x in range(width)])
    return image

rgb = picture(13, 7)
rgb.save("rgb8.png")
rgb.convert("L").save("grey8.png")
rgb.quantize(colors=23).save("palette.png")
# A half-transparent pixel among opaque ones, for compositing over a
# background.
rgba = Image.new("RGBA", (3, 1))
rgba.putdata([(255, 0, 0, 255), (40, 200, 120, 128), (0, 0, 255, 0)])
rgba.save("rgba.png")

photo = picture(37, 21)
photo.save("baseline.jpg", quality=90)
photo.save("progressive.jpg", quality=90, progressive=True)
rgb.save("logo.gif")
PY

# 16-bit channels with low bytes of their own, and an interlaced (Adam7)
# picture: Pillow writes neither.
convert -size 13x7 gradient:'#0102F0E0A0B0-#FFEE10203040' -depth 16 -define png:color-type=2 rgb16.png
convert rgb8.png -interlace PNG -define png:color-type=2 interlaced.png

# What Pillow decodes: the pixels as red, green, blue bytes, top row first.
/usr/bin/python3 - <<'PY'
from PIL import Image
for name in ("rgb8.png", "rgb16.png", "grey8.png", "palette.png", "interlaced.png",
             "baseline.jpg", "progressive.jpg"):
    with Image.open(name) as image:
        open(name + ".rgb", "wb").write(image.convert("RGB").tobytes())
PY
