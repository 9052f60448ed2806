#!/usr/bin/env bash
# Makes every picture in fixtures/ from source/ with the writers Debian
# packages: imagemagick (convert-im6.q16), graphicsmagick (gm), gimp,
# ffmpeg, netpbm and python3-pil. The tests read the committed files; this
# is how they were made, one writer's command a line.
set -euo pipefail
cd "$(dirname "$0")"
mkdir -p fixtures
im=convert-im6.q16
s=source f=fixtures

# ImageMagick: a palette picture of more than 16 colours is written as RLE8,
# its rows padded with a run past the width.
for w in 1 2 3 5 9; do $im $s/many$w.png -type Palette $f/im-rle8-w$w.bmp; done
$im $s/bilevel.png -type Palette $f/im-pal1.bmp
$im $s/colours.png -type Palette $f/im-pal4.bmp
$im $s/grey.png -type Grayscale $f/im-grey.bmp
$im $s/gradient.png -type TrueColor $f/im-rgb24.bmp
$im $s/gradient.png -define bmp:subtype=RGB565 $f/im-rgb565.bmp
$im $s/gradient.png -define bmp:subtype=RGB555 $f/im-rgb555.bmp
$im $s/alpha.png -define bmp:subtype=ARGB4444 $f/im-argb4444.bmp
$im $s/alpha.png -define bmp:subtype=ARGB1555 $f/im-argb1555.bmp
$im $s/alpha.png $f/im-rgba32-v5.bmp
$im $s/alpha.png BMP3:$f/im-bmp3.bmp
$im $s/gradient.png BMP2:$f/im-os2-rgb24.bmp
$im $s/colours.png -type Palette BMP2:$f/im-os2-pal4.bmp
$im $s/gradient.png $f/im-rgb24.png
$im $s/alpha.png -depth 16 $f/im-rgba16.png
$im $s/colours.png -type Palette $f/im-pal4.png
$im $s/alpha.png -type PaletteAlpha $f/im-pal8-trns.png
$im $s/grey.png -type Grayscale -depth 8 -interlace PNG $f/im-grey-interlaced.png
$im $s/bilevel.png -type Bilevel $f/im-grey1.png
$im $s/gradient.png -quality 90 $f/im-ycbcr.jpg
$im $s/grey.png -quality 90 $f/im-grey.jpg
$im $s/gradient.png -colorspace CMYK -quality 90 $f/im-cmyk.jpg
$im $s/gradient.png -quality 90 -interlace JPEG $f/im-progressive.jpg

# GraphicsMagick: RLE8 the same way.
for w in 1 2 3 5 9; do gm convert $s/many$w.png -type Palette $f/gm-rle8-w$w.bmp; done
gm convert $s/colours.png -type Palette $f/gm-pal4.bmp
gm convert $s/gradient.png $f/gm-rgb24.bmp
gm convert $s/alpha.png $f/gm-rgba32.bmp
gm convert $s/gradient.png BMP2:$f/gm-os2-rgb24.bmp

# GIMP in batch mode: file-bmp-save2 with RLE on or off, colour space
# information on or off, and the RGB format (0 RGB565, 1 RGBA5551, 2 RGB555,
# 3 RGB888, 4 RGBA8888, 5 RGBX8888).
cat > gimp-batch.scm <<'SCHEME'
(define (save in out colours rle colour-space format)
  (let* ((image (car (gimp-file-load RUN-NONINTERACTIVE in in)))
         (drawable (car (gimp-image-get-active-drawable image))))
    (if (> colours 0)
        (gimp-image-convert-indexed image CONVERT-DITHER-NONE CONVERT-PALETTE-GENERATE colours FALSE FALSE ""))
    (file-bmp-save2 RUN-NONINTERACTIVE image drawable out out rle colour-space format)
    (gimp-image-delete image)))
(save "source/colours7.png" "fixtures/gimp-rle4-w7.bmp" 16 1 1 3)
(save "source/many3.png" "fixtures/gimp-rle8-w3.bmp" 256 1 1 3)
(save "source/many5.png" "fixtures/gimp-rle8-w5.bmp" 256 1 1 3)
(save "source/colours7.png" "fixtures/gimp-pal4-w7.bmp" 16 0 1 3)
(save "source/gradient.png" "fixtures/gimp-rgb565.bmp" 0 0 1 0)
(save "source/gradient.png" "fixtures/gimp-rgb555.bmp" 0 0 1 2)
(save "source/gradient.png" "fixtures/gimp-rgb24.bmp" 0 0 0 3)
(save "source/alpha.png" "fixtures/gimp-rgba5551.bmp" 0 0 1 1)
(save "source/alpha.png" "fixtures/gimp-rgba8888.bmp" 0 0 1 4)
(save "source/alpha.png" "fixtures/gimp-rgba8888-nocs.bmp" 0 0 0 4)
(save "source/gradient.png" "fixtures/gimp-rgbx8888.bmp" 0 0 1 5)
SCHEME
HOME=$(mktemp -d) gimp -i -d -f --batch-interpreter plug-in-script-fu-eval -b "$(cat gimp-batch.scm)" -b "(gimp-quit 0)"
rm gimp-batch.scm

# ffmpeg: every pixel format its BMP encoder writes.
for format in bgr24 bgra rgb565le rgb555le rgb444le pal8 gray monob rgb8 rgb4_byte; do
  ffmpeg -hide_banner -loglevel error -y -i $s/gradient.png -pix_fmt $format $f/ffmpeg-$format.bmp
done

# netpbm: Windows and OS/2 headers, palettes chosen by colour count.
pngtopnm $s/bilevel.png | ppmtobmp -windows > $f/netpbm-pal1.bmp
pngtopnm $s/colours.png | ppmtobmp -windows > $f/netpbm-pal4.bmp
pngtopnm $s/many9.png | ppmtobmp -windows > $f/netpbm-pal8.bmp
pngtopnm $s/gradient.png | ppmtobmp -windows -bpp 24 > $f/netpbm-rgb24.bmp
pngtopnm $s/colours.png | ppmtobmp -os2 > $f/netpbm-os2-pal4.bmp
pngtopnm $s/gradient.png | ppmtobmp -os2 -bpp 24 > $f/netpbm-os2-rgb24.bmp

# Pillow: each mode it writes.
/usr/bin/python3 - <<'PYTHON'
from PIL import Image
s, f = "source/", "fixtures/"
Image.open(s + "bilevel.png").convert("1").save(f + "pillow-1.bmp")
Image.open(s + "grey.png").save(f + "pillow-l.bmp")
Image.open(s + "many9.png").quantize(256).save(f + "pillow-p.bmp")
Image.open(s + "gradient.png").save(f + "pillow-rgb.bmp")
Image.open(s + "alpha.png").save(f + "pillow-rgba.bmp")
PYTHON
