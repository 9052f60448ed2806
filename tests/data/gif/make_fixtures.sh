#!/bin/sh
# Makes the GIF fixtures of this folder, once, with Debian 12's imagemagick
# (6.9.11) and ffmpeg (5.1), and ImageMagick's own composition of every frame
# of each (convert NAME.gif -coalesce NAME-%d.png), which the tests compare
# bmp2hex's frames with. Run from this folder: sh make_fixtures.sh
set -eu

# Every disposal: a full first frame left in place, a smaller frame cleared
# to transparent, one restored to what was beneath, a gradient to transparent
# (half its pixels take the transparent colour) and a last frame at an offset.
convert -delay 10 \( -size 16x12 xc:red -set dispose none \) \
  \( -size 6x5 xc:blue -repage 16x12+2+3 -set dispose background \) \
  \( -size 5x7 xc:lime -repage 16x12+8+1 -set dispose previous \) \
  \( -size 7x4 gradient:yellow-none -repage 16x12+4+6 -set dispose none \) \
  \( -size 3x3 xc:white -repage 16x12+1+1 -set dispose none \) \
  -loop 0 im-disposal.gif

# Frames smaller than the screen from the first on: what no frame has drawn
# yet is transparent.
convert -delay 10 \( -size 5x5 xc:orange -repage 16x12+3+2 -set dispose background \) \
  \( -size 4x4 xc:navy -repage 16x12+9+6 -set dispose none \) \
  \( -size 6x3 xc:teal -repage 16x12+0+0 \) -loop 0 im-partial.gif

# ffmpeg's own way: after the first frame, only the rows that change, with
# the unchanged pixels transparent.
ffmpeg -v error -f lavfi -i testsrc=size=24x16:rate=4:duration=1 \
  -filter_complex "split[a][b];[a]palettegen=reserve_transparent=1:max_colors=32[p];[b][p]paletteuse" \
  ff-testsrc.gif

# One interlaced frame of many colours.
convert rose: -resize 20x15 -interlace GIF im-interlaced.gif

for gif in im-disposal im-partial ff-testsrc im-interlaced; do
  convert "$gif.gif" -coalesce "$gif-%d.png"
done
