#!/bin/bash
# Starts the window program on a private Xvfb display (no window manager),
# waits for its window, optionally drives it, and saves a PNG of the window.
#
# usage: scripts/window_screenshot.sh PROGRAM OUT.png [COMMAND]
#   COMMAND runs before the picture is taken, with DISPLAY set and WINDOW
#   holding the window's id (for instance xdotool keys that open a file).
#   XVFB_DISPLAY chooses the display number (default :99).
set -euo pipefail

program=$1
out=$2
command=${3:-}
display=${XVFB_DISPLAY:-:99}
here=$(cd "$(dirname "$0")" && pwd)
dump=$(mktemp --suffix=.xwd)

cleanup_extra() { rm -f "$dump"; }
source "$(dirname "$0")/xvfb_session.sh"

"$program" &
app=$!
WINDOW=$(xdotool search --sync --onlyvisible --name 'Vemro-Bitmap Converter' | head -n 1)
export WINDOW
if [[ -n $command ]]; then
  bash -c "$command"
fi
sleep 0.5  # let the last paint reach the screen
eval "$(xdotool getwindowgeometry --shell "$WINDOW")"
xwd -root -silent >"$dump"
/usr/bin/python3 "$here/xwd_to_png.py" "$dump" "$out" "$X" "$Y" "$WIDTH" "$HEIGHT"
echo "saved $out (${WIDTH}x${HEIGHT} at $X,$Y)"
