#!/bin/bash
# Exploratory fuzzing, outside the test command: a fuzz target of the
# sanitize build runs with a fresh seed for as long as asked, over its
# regression corpus and a folder of its own that keeps what it found
# between sessions. Whatever it finds is a reproducer in FINDINGS; once the
# fault is mended, the reproducer (made small with -minimize_crash=1) goes
# into fuzz/corpus/TARGET/ so that the test command replays it for good.
#
#   fuzz/explore.sh TARGET [SECONDS] [FINDINGS]
#
# TARGET is bmp_decoder or metafile; SECONDS defaults to 600, FINDINGS to
# fuzz-findings/TARGET under the current folder. Seeds as the test command's.
set -u
here=$(cd "$(dirname "$0")" && pwd)
source_dir=$(dirname "$here")
target=${1:?usage: explore.sh bmp_decoder|metafile [SECONDS] [FINDINGS]}
seconds=${2:-600}
findings=${3:-fuzz-findings/$target}
fuzzer=$source_dir/build-sanitize/bin/${target}_fuzz
[ -x "$fuzzer" ] || { echo "explore.sh: build the sanitize preset first ($fuzzer is missing)" >&2; exit 2; }
mkdir -p "$findings/corpus" || exit
seed=$(od -An -N4 -tu4 /dev/urandom | tr -d ' ')
echo "explore.sh: $target for $seconds s from seed $seed; findings in $findings"

data=$source_dir/tests/data
case $target in
  bmp_decoder)
    seeds=("$data/bmpsuite/g" "$data/bmpsuite/b" "$data/bmpsuite/q" "$data/writers/fixtures"
           "$data/png_jpeg")
    limits=(-malloc_limit_mb=64) ;;
  metafile)
    seeds=("$findings/seeds")
    mkdir -p "$findings/seeds" && "$source_dir/build-sanitize/bin/metafile_seeds" "$findings/seeds" || exit
    limits=(-malloc_limit_mb=256 -detect_leaks=0)
    # Qt keeps caches for the life of the process, which the sanitizer's
    # check at exit would report as leaks.
    export ASAN_OPTIONS=${ASAN_OPTIONS:+$ASAN_OPTIONS:}detect_leaks=0 ;;
  *) echo "explore.sh: no fuzz target $target" >&2; exit 2 ;;
esac

"$fuzzer" -seed="$seed" -max_total_time="$seconds" -max_len=65536 -timeout=10 \
  -rss_limit_mb=2048 "${limits[@]}" -artifact_prefix="$findings/" -print_final_stats=1 \
  "$findings/corpus" "$here/corpus/$target" "${seeds[@]}"
