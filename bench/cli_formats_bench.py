#!/usr/bin/python3
"""Times bmp2hex's output formats, PNG input and batches on generated pictures
of random pixels. Run it with Debian's python3 (python3-pil, python3-numpy).

  formats  each of listing, c and raw at 4096 x 4096 against cp of a file of
           the same output (onto an existing file, as bmp2hex replaces one)
  pixels   raw output of a 4096 x 4096 24-bit picture in each pixel format
           against reading the picture (cat to /dev/null) and then cp of a
           file of the output's size, timed together
  png      the same 4096 x 4096 picture read as PNG and as BMP (raw output)
  kinds    raw output of 4096 x 4096 BMP pictures of 24, 32, 8 and 1 bits a pixel
           against cp of that output
  batch    20 pictures of 1024 x 1024 into a folder, with -j 1 and -j 2

usage: bench/cli_formats_bench.py [--bmp2hex build/bin/bmp2hex] [--runs 9]
                                  [--only formats pixels png kinds batch]
"""
import argparse
import os
import resource
import shutil
import statistics
import subprocess
import tempfile
import time

from PIL import Image

from noise_picture import write_noise_bmp

HERE = os.path.dirname(os.path.abspath(__file__))


def seconds_of(commands):
    """The wall-clock time of `commands` run one after the other, and the
    processor time (user and system) they took."""
    used = resource.getrusage(resource.RUSAGE_CHILDREN)
    start = time.perf_counter()
    for command in commands:
        subprocess.run(command, check=True, stdout=subprocess.DEVNULL)
    wall = time.perf_counter() - start
    now = resource.getrusage(resource.RUSAGE_CHILDREN)
    return wall, now.ru_utime + now.ru_stime - used.ru_utime - used.ru_stime


def median_seconds(command, runs):
    """The median and the best wall-clock time of `runs` runs: on a shared
    machine the best shows the program's own cost, the median what a user
    sees."""
    times = [seconds_of([command])[0] for _ in range(runs)]
    return Seconds(statistics.median(times), min(times))


class Seconds:
    def __init__(self, median, best):
        self.median, self.best = median, best

    def __str__(self):
        return "%.3f s (best %.3f)" % (self.median, self.best)


def against_floor(command, picture, output, runs):
    """Times `command`, which reads `picture` and writes `output`, against the
    floor of reading the picture (cat to /dev/null) and then cp of a file of
    the output's size, the two timed back to back in each run. Gives the
    table's cells: the output's size, both times, their ratio and the
    processor time of each."""
    copy = output + ".copy"
    subprocess.run(command, check=True)
    shutil.copyfile(output, copy)
    ours, floor = [], []
    for _ in range(runs):
        ours.append(seconds_of([command]))
        floor.append(seconds_of([["cat", picture], ["cp", output, copy]]))
    wall = lambda runs: [run[0] for run in runs]
    cpu = lambda runs: statistics.median(run[1] for run in runs)
    ratios = [a / b for a, b in zip(wall(ours), wall(floor))]
    return "%.1f MB | %s | %s | %.2fx (%.2fx) | %.3f s / %.3f s" % (
        os.path.getsize(output) / 1e6,
        Seconds(statistics.median(wall(ours)), min(wall(ours))),
        Seconds(statistics.median(wall(floor)), min(wall(floor))),
        statistics.median(ratios), min(wall(ours)) / min(wall(floor)), cpu(ours), cpu(floor))


def formats(args, work):
    picture = os.path.join(work, "noise4096.bmp")
    write_noise_bmp(picture, 4096, 4096)
    print("| format | output | bmp2hex -f F -o FILE | cp of the output | bmp2hex / cp |")
    print("|---|---|---|---|---|")
    for name in ("listing", "c", "raw"):
        output = os.path.join(work, "out." + name)
        copy = os.path.join(work, "copy." + name)
        ours = median_seconds([args.bmp2hex, "-f", name, "-o", output, picture], args.runs)
        shutil.copyfile(output, copy)
        cp = median_seconds(["cp", output, copy], args.runs)
        print("| %s | %.1f MB | %s | %s | %.2fx (best %.2fx) |" % (
            name, os.path.getsize(output) / 1e6, ours, cp, ours.median / cp.median,
            ours.best / cp.best))


# Every pixel format, as bmp2hex --help lists them.
PIXEL_FORMATS = ("BGR_332", "rgb332", "rgb565", "rgb565le", "bgr565", "rgb444", "rgb888",
                 "bgr888", "argb8888", "rgba8888", "gray8")


def pixels(args, work):
    """Each run times bmp2hex and then the floor (cat of the picture, cp of
    a file of the output's size) back to back, so that both meet the same
    load; the ratio is the median of the runs' ratios. Beside the wall-clock
    times, the processor time (user and system) the commands took."""
    picture = os.path.join(work, "noise4096.bmp")
    write_noise_bmp(picture, 4096, 4096)
    print("| -l | output | bmp2hex -f raw -l F -o FILE | cat of the picture, then cp of the "
          "output | bmp2hex / (cat + cp): median of the runs (best runs) | processor time: "
          "bmp2hex / cat + cp |")
    print("|---|---|---|---|---|---|")
    for name in PIXEL_FORMATS:
        output = os.path.join(work, "pixels.raw")
        command = [args.bmp2hex, "-f", "raw", "-l", name, "-o", output, picture]
        print("| %s | %s |" % (name, against_floor(command, picture, output, args.runs)))


def png(args, work):
    bmp = os.path.join(work, "noise4096.bmp")
    write_noise_bmp(bmp, 4096, 4096)
    png_file = os.path.join(work, "noise4096.png")
    Image.open(bmp).save(png_file, compress_level=6)
    out = os.path.join(work, "out.bin")
    print("| input | file | bmp2hex -f raw -o FILE |")
    print("|---|---|---|")
    for path in (bmp, png_file):
        seconds = median_seconds([args.bmp2hex, "-f", "raw", "-o", out, path], args.runs)
        print("| %s | %.1f MB | %s |" % (os.path.splitext(path)[1][1:].upper(),
                                          os.path.getsize(path) / 1e6, seconds))


def kinds(args, work):
    print("| picture (4096 x 4096) | file | bmp2hex -f raw -o FILE | cp of the output | bmp2hex / cp |")
    print("|---|---|---|---|---|")
    for mode, label in (("RGB", "24-bit"), ("RGBA", "32-bit"), ("P", "8-bit palette"),
                        ("1", "1-bit palette")):
        picture = os.path.join(work, "kind-%s.bmp" % mode)
        write_noise_bmp(picture, 4096, 4096, mode)
        output = os.path.join(work, "kind.raw")
        copy = os.path.join(work, "kind-copy.raw")
        ours = median_seconds([args.bmp2hex, "-f", "raw", "-o", output, picture], args.runs)
        shutil.copyfile(output, copy)
        cp = median_seconds(["cp", output, copy], args.runs)
        print("| %s | %.1f MB | %s | %s | %.2fx (best %.2fx) |" % (
            label, os.path.getsize(picture) / 1e6, ours, cp, ours.median / cp.median,
            ours.best / cp.best))


def batch(args, work):
    pictures = []
    for i in range(20):
        path = os.path.join(work, "p%02d.bmp" % i)
        write_noise_bmp(path, 1024, i)
        pictures.append(path)
    out = os.path.join(work, "out")
    print("| batch of 20 x 1024 x 1024 | listing | c | raw |")
    print("|---|---|---|---|")
    for jobs in ("1", "2"):
        row = []
        for name in ("listing", "c", "raw"):
            row.append(median_seconds(
                [args.bmp2hex, "-j", jobs, "-f", name, "-d", out] + pictures, args.runs))
        print("| -j %s | %s | %s | %s |" % (jobs, *row))


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("--bmp2hex", default=os.path.join(HERE, "..", "build", "bin", "bmp2hex"))
    parser.add_argument("--runs", type=int, default=9)
    parser.add_argument("--only", nargs="+",
                        default=["formats", "pixels", "png", "kinds", "batch"])
    args = parser.parse_args()
    work = tempfile.mkdtemp(prefix="bmp2hex-bench-")
    try:
        for name in args.only:
            {"formats": formats, "pixels": pixels, "png": png, "kinds": kinds,
             "batch": batch}[name](args, work)
            print()
    finally:
        shutil.rmtree(work)


if __name__ == "__main__":
    main()
