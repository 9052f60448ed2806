#!/usr/bin/python3
"""Times bmp2hex end to end on generated 24-bit pictures against cp of a file of
the listing's size and against the Pillow + numpy script that produces the same
bytes, and reports the peak memory of each. Run it with Debian's python3
(python3-pil, python3-numpy) and GNU time (package time).

usage: bench/cli_bench.py [--bmp2hex build/bin/bmp2hex] [--runs 7] [--sizes 1024 4096]
"""
import argparse
import os
import shutil
import statistics
import subprocess
import sys
import tempfile
import time

from noise_picture import write_noise_bmp

HERE = os.path.dirname(os.path.abspath(__file__))


def measure(command, runs, work):
    """Median wall-clock seconds and the largest peak resident memory (MB).
    GNU time reads the peak of the command alone; the rusage of a child forked
    from this script would also count the pages it shares with Python."""
    times, peak = [], 0
    report = os.path.join(work, "time.txt")
    for _ in range(runs):
        start = time.perf_counter()
        subprocess.run(["/usr/bin/time", "-f", "%M", "-o", report] + command, check=True,
                       stdout=subprocess.DEVNULL)
        times.append(time.perf_counter() - start)
        with open(report) as lines:
            peak = max(peak, int(lines.read().split()[-1]) / 1024)
    return statistics.median(times), peak


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("--bmp2hex", default=os.path.join(HERE, "..", "build", "bin", "bmp2hex"))
    parser.add_argument("--runs", type=int, default=7)
    parser.add_argument("--sizes", type=int, nargs="+", default=[1024, 4096])
    args = parser.parse_args()

    work = tempfile.mkdtemp(prefix="bmp2hex-bench-")
    try:
        print("| picture | listing | bmp2hex | peak memory | cp of the listing | bmp2hex / cp "
              "| Pillow + numpy | Python / bmp2hex |")
        print("|---|---|---|---|---|---|---|---|")
        for side in args.sizes:
            picture = os.path.join(work, "noise%d.bmp" % side)
            write_noise_bmp(picture, side, side)
            listing = os.path.join(work, "listing.txt")
            reference = os.path.join(work, "reference.txt")

            ours, ours_peak = measure([args.bmp2hex, "-o", listing, picture], args.runs, work)
            python, _ = measure([sys.executable, os.path.join(HERE, "reference_listing.py"), picture,
                                 reference], max(1, args.runs // 2), work)
            with open(listing, "rb") as a, open(reference, "rb") as b:
                if a.read() != b.read():
                    sys.exit("bmp2hex and the reference script disagree on %s" % picture)
            copy, _ = measure(["cp", listing, os.path.join(work, "copy.txt")], args.runs, work)
            size_mb = os.path.getsize(listing) / 1e6
            decoded_mb = side * side * 3 / 1e6
            print("| %d x %d | %.1f MB | %.3f s | %.0f MB (picture %.0f MB) | %.3f s | %.2fx | %.2f s | %.1fx |" % (
                side, side, size_mb, ours, ours_peak, decoded_mb, copy, ours / copy, python,
                python / ours))
    finally:
        shutil.rmtree(work)


if __name__ == "__main__":
    main()
