#!/bin/sh
# The time and peak memory bmp2hex takes for each hostile picture of the
# decoder's fuzz corpus, three runs each: a Markdown table row per file.
#
#   bench/decoder_bombs.sh [BMP2HEX]   (build/bin/bmp2hex unless given)
here=$(cd "$(dirname "$0")" && pwd)
bmp2hex=${1:-$here/../build/bin/bmp2hex}
for file in "$here"/../fuzz/corpus/bmp_decoder/*; do
  runs=
  for run in 1 2 3; do
    measured=$(/usr/bin/time -f "%e s %M" "$bmp2hex" -f raw -o /dev/null "$file" 2>&1 >/dev/null |
      tail -n 1)
    runs="$runs${runs:+, }${measured% *} ($(( ${measured##* } / 1024 )) MB)"
  done
  echo "| \`$(basename "$file")\` | $(stat -c %s "$file") | $runs |"
done
