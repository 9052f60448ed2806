#!/bin/bash
# Measures how long the window program takes from its start to a window on
# the screen: on a private Xvfb display (no window manager), the time from
# starting the process until xdotool finds its window mapped. Prints one
# figure per run in milliseconds, then the median.
#
# usage: scripts/window_startup_time.sh PROGRAM [RUNS]
#   XVFB_DISPLAY chooses the display number (default :98).
set -euo pipefail

program=$1
runs=${2:-10}
display=${XVFB_DISPLAY:-:98}

source "$(dirname "$0")/xvfb_session.sh"

times=()
for run in $(seq "$runs"); do
  start=$(date +%s%N)
  "$program" &
  app=$!
  # Polled in a tight loop: `search --sync` waits half a second between tries.
  until xdotool search --onlyvisible --name 'Vemro-Bitmap Converter' >/dev/null 2>&1; do
    kill -0 "$app" 2>/dev/null || { echo "the program ended without a window" >&2; exit 1; }
  done
  end=$(date +%s%N)
  kill "$app"
  wait "$app" 2>/dev/null || true
  app=
  ms=$(((end - start) / 1000000))
  times+=("$ms")
  echo "run $run: $ms ms"
done
median=$(printf '%s\n' "${times[@]}" | sort -n | awk '{a[NR]=$1} END {print (NR % 2) ? a[(NR+1)/2] : (a[NR/2] + a[NR/2+1]) / 2}')
echo "median: $median ms over $runs runs"
