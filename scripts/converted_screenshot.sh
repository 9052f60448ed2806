#!/bin/bash
# The window with a picture opened and its 8 bit Color 332 listing shown, for
# docs/converted.png: makes a picture, then lets window_screenshot.sh start the
# program and drive it through File, Open... and Image, Convert Into with the
# keyboard before the picture of the window is taken.
#
# usage: scripts/converted_screenshot.sh PROGRAM OUT.png
set -euo pipefail

program=$1
out=$2
here=$(cd "$(dirname "$0")" && pwd)
pictures=/tmp/bmpconverter-pictures
rm -rf "$pictures"
mkdir "$pictures"
trap 'rm -rf "$pictures"' EXIT
picture=$pictures/sunset.bmp

# An evening sky with streaks of cloud over the sea, a low sun, 240 x 150.
/usr/bin/python3 - "$picture" <<'PY'
import sys
import numpy as np
from PIL import Image

height, width = 150, 240
y, x = np.mgrid[0:height, 0:width].astype(float)
horizon = 0.62 * height
up = y / horizon
across = x / width
clouds = 0.5 + 0.5 * np.sin(x / 9 + 3 * np.sin(y / 7)) * np.sin(y / 5 + x / 40)
rgb = np.empty((height, width, 3))
rgb[..., 0] = 120 + 130 * up - 30 * across + 40 * clouds
rgb[..., 1] = 40 + 150 * up * (1 - 0.4 * across) + 30 * clouds
rgb[..., 2] = 170 - 110 * up + 60 * across
sun = (x - 0.62 * width) ** 2 + (y - 0.52 * height) ** 2 < (0.11 * height) ** 2
rgb[sun] = (255, 236, 170)
sea = y > horizon
depth = (y - horizon) / (height - horizon)
waves = np.sin(x / 3 + y) * (1 - depth)
rgb[sea, 0] = (60 + 120 * (1 - depth) + 40 * waves)[sea]
rgb[sea, 1] = (50 + 70 * (1 - depth) + 20 * waves)[sea]
rgb[sea, 2] = (100 + 60 * depth + 30 * waves)[sea]
Image.fromarray(np.clip(rgb, 0, 255).astype(np.uint8)).save(sys.argv[1])
PY

# Without a window manager the window is given the keyboard directly; the
# pauses let each menu and dialog appear before the next key.
drive="
xdotool windowfocus --sync \$WINDOW; xdotool key alt+f; sleep 0.5; xdotool key o; sleep 1
xdotool type --delay 20 '$picture'; xdotool key Return; sleep 1
xdotool windowfocus --sync \$WINDOW; xdotool key alt+i; sleep 0.5; xdotool key c; sleep 0.5
xdotool key i; sleep 1
"
"$here/window_screenshot.sh" "$program" "$out" "$drive"
