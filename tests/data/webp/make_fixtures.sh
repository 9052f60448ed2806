#!/bin/sh
# Makes the WebP fixtures of this folder, once, with Debian 12's python3-pil
# (Pillow 9.4 over libwebp 1.2.4), and the pictures they were made from:
# being lossless, each frame must decode to its source exactly
# (NAME-N.png is frame N of NAME.webp, from 0). Run from this folder:
# sh make_fixtures.sh
set -eu

/usr/bin/python3 - <<'PY'
from PIL import Image

def picture(width, height, shift, alpha):
    image = Image.new("RGBA", (width, height))
    image.putdata([((255 * x // (width - 1) + 7 * y + shift) % 256,
                    (255 * y // (height - 1) + 3 * x) % 256,
                    (x * y * 11 + 40 + shift) % 256,
                    alpha(x, y)) for y in range(height) for x in range(width)])
    return image

# Three frames of 12 x 9 with a transparent band that moves and partly
# transparent pixels: the encoder may store the later frames as the
# rectangles that change, blended over or replacing what was there.
frames = [picture(12, 9, 40 * i, lambda x, y, i=i: 0 if x in (i, i + 1) else
                  (255 if y < 6 else 60 * (x % 4)))
          for i in range(3)]
for i, frame in enumerate(frames):
    frame.save("anim-%d.png" % i)
frames[0].save("anim.webp", save_all=True, append_images=frames[1:], lossless=True,
               duration=100, loop=0)

# A still lossless picture without alpha, and a smooth one lossy (compared
# within a tolerance).
still = picture(13, 7, 0, lambda x, y: 255).convert("RGB")
still.save("still-0.png")
still.save("still.webp", lossless=True)
smooth = Image.new("RGB", (32, 16))
smooth.putdata([(8 * x, 16 * y, 255 - 4 * x - 8 * y) for y in range(16) for x in range(32)])
smooth.save("lossy-0.png")
smooth.save("lossy.webp", quality=90)
PY
