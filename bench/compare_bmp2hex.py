#!/usr/bin/python3
"""Compares two builds of bmp2hex writing the listing of the same picture over
an existing file, runs alternating so that both see the same load: wall time
and CPU time (user + system), median and best. With --hard-link the file has a
second name, so it is written in place rather than replaced. The picture is a
24-bit BMP of random pixels made here (Python's standard library only).

usage: bench/compare_bmp2hex.py OLD_BMP2HEX NEW_BMP2HEX [--side 4096] [--runs 21] [--hard-link]
"""
import argparse
import os
import shutil
import statistics
import tempfile
import time

from noise_picture import write_noise_bmp


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("old")
    parser.add_argument("new")
    parser.add_argument("--side", type=int, default=4096)
    parser.add_argument("--runs", type=int, default=21)
    parser.add_argument("--hard-link", action="store_true")
    args = parser.parse_args()

    work = tempfile.mkdtemp(prefix="bmp2hex-compare-")
    try:
        picture = os.path.join(work, "noise.bmp")
        write_noise_bmp(picture, args.side, args.side)
        programs = {"old": args.old, "new": args.new}
        outputs = {name: os.path.join(work, name + ".txt") for name in programs}
        wall = {name: [] for name in programs}
        cpu = {name: [] for name in programs}
        for run in range(args.runs + 1):
            for name, program in programs.items():
                start = time.perf_counter()
                pid = os.spawnv(os.P_NOWAIT, program, [program, "-o", outputs[name], picture])
                _, status, usage = os.wait4(pid, 0)
                if status != 0:
                    raise SystemExit("%s failed" % program)
                if run == 0:  # the first run makes the file that the others write over
                    if args.hard_link:
                        os.link(outputs[name], outputs[name] + ".link")
                    continue
                wall[name].append(time.perf_counter() - start)
                cpu[name].append(usage.ru_utime + usage.ru_stime)
        with open(outputs["old"], "rb") as a, open(outputs["new"], "rb") as b:
            if a.read() != b.read():
                raise SystemExit("the two builds wrote different listings")
        for name in programs:
            print("%s: wall %.3f s (best %.3f), CPU %.3f s (best %.3f), file links %d" % (
                name, statistics.median(wall[name]), min(wall[name]), statistics.median(cpu[name]),
                min(cpu[name]), os.stat(outputs[name]).st_nlink))
    finally:
        shutil.rmtree(work)


if __name__ == "__main__":
    main()
