#!/bin/sh
# Makes the Netpbm fixtures of this folder, once, with Debian 12's netpbm
# (11.01) from two pictures Pillow (python3-pil 9.4) draws, and netpbm's own
# reading of each as a PNG at 8 bits a sample (pamdepth 255 | pamtopng),
# which the tests compare the decoder with. Run from this folder:
# sh make_fixtures.sh
set -eu

/usr/bin/python3 - <<'PY'
from PIL import Image

# Every channel changes across the picture; 13 pixels a row, so PBM rows end
# inside a byte.
image = Image.new("RGB", (13, 7))
image.putdata([((255 * x // 12 + 7 * y) % 256, (255 * y // 6 + 3 * x) % 256,
                (x * y * 11 + 40) % 256) for y in range(7) for x in range(13)])
image.save("source.png")
rgba = image.convert("RGBA")
rgba.putdata([(r, g, b, (x * 20 + y * 9) % 256)
              for (r, g, b, _), (x, y) in zip(rgba.getdata(),
                                              [(x, y) for y in range(7) for x in range(13)])])
rgba.save("source-rgba.png")
PY

pngtopam source.png > rgb.ppm                       # P6, maxval 255
pnmtoplainpnm rgb.ppm > plain.ppm                   # P3
pamdepth 65535 rgb.ppm > deep.ppm                   # P6, two bytes a sample
ppmtopgm rgb.ppm > grey.pgm                         # P5
pnmtoplainpnm grey.pgm > plain.pgm                  # P2
pamdepth 100 grey.pgm > odd.pgm                     # P5, maxval 100
pgmtopbm -threshold grey.pgm > bits.pbm             # P4
pnmtoplainpnm bits.pbm > plain.pbm                  # P1
pngtopam -alphapam source-rgba.png > rgba.pam       # P7 RGB_ALPHA
rm source.png source-rgba.png

for file in rgb.ppm plain.ppm deep.ppm grey.pgm plain.pgm odd.pgm bits.pbm plain.pbm rgba.pam; do
  pamdepth 255 "$file" | pamtopng > "$file.png"
done
