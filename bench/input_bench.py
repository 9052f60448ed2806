#!/usr/bin/python3
"""Times how bmp2hex takes in its input: a 4096 x 4096 BMP of random pixels
(24 bits, and 8 bits with a palette) read by name, as standard input that is
the file itself, and through a pipe (cat FILE | bmp2hex -), all with -f raw
into a file, beside what the pipe alone costs (cat FILE | cat >/dev/null); and how soon it refuses GIF bombs (a huge logical screen, and
thousands of frames on the largest screen the pixel cap allows). Runs
alternate between the ways in, so a change in the machine's load touches
them all alike. Needs Debian's python3-numpy and python3-pil.

usage: bench/input_bench.py [--bmp2hex build/bin/bmp2hex] [--runs 9]
"""
import argparse
import os
import shutil
import statistics
import struct
import subprocess
import tempfile
import time

from noise_picture import write_noise_bmp

HERE = os.path.dirname(os.path.abspath(__file__))


def gif(width, height, frames):
    """A GIF file of a `width` x `height` screen with a two-colour table and
    `frames` frames of one pixel each."""
    head = b"GIF89a" + struct.pack("<HHBBB", width, height, 0x80, 0, 0) + bytes(6)
    frame = b"\x2c" + struct.pack("<HHHHB", 0, 0, 1, 1, 0) + b"\x02\x02\x4c\x01\x00"
    return head + frame * frames + b"\x3b"


def timed(shell_command):
    start = time.perf_counter()
    status = subprocess.run(["bash", "-c", shell_command], stdout=subprocess.DEVNULL,
                            stderr=subprocess.DEVNULL).returncode
    return time.perf_counter() - start, status


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("--bmp2hex", default=os.path.join(HERE, "..", "build", "bin", "bmp2hex"))
    parser.add_argument("--runs", type=int, default=9)
    args = parser.parse_args()
    program = os.path.abspath(args.bmp2hex)

    work = tempfile.mkdtemp(prefix="bmp2hex-input-bench-")
    try:
        out = os.path.join(work, "out.bin")
        print("| picture | by name | standard input, the file | through a pipe | the pipe alone "
              "| pipe - pipe alone - name |")
        print("|---|---|---|---|---|---|")
        for mode, label in (("RGB", "4096 x 4096, 24 bits"), ("P", "4096 x 4096, 8 bits")):
            picture = os.path.join(work, "noise-%s.bmp" % mode)
            write_noise_bmp(picture, 4096, 1, mode)
            ways = {
                "name": "'%s' -f raw -o '%s' '%s'" % (program, out, picture),
                "stdin": "'%s' -f raw -o '%s' - < '%s'" % (program, out, picture),
                "pipe": "cat '%s' | '%s' -f raw -o '%s' -" % (picture, program, out),
                "cat": "cat '%s' | cat > /dev/null" % picture,
            }
            expected = None
            times = {way: [] for way in ways}
            for _ in range(args.runs):
                for way, command in ways.items():
                    seconds, status = timed(command)
                    assert status == 0, command
                    times[way].append(seconds)
                    if way == "cat":
                        continue
                    with open(out, "rb") as written:
                        data = written.read()
                    expected = expected or data
                    assert data == expected, way
            medians = {way: statistics.median(values) for way, values in times.items()}
            print("| %s | %.3f s | %.3f s | %.3f s | %.3f s | %+.3f s |" %
                  (label, medians["name"], medians["stdin"], medians["pipe"], medians["cat"],
                   medians["pipe"] - medians["cat"] - medians["name"]))

        print()
        print("| GIF bomb | file | refused after (median, slowest) |")
        print("|---|---|---|")
        bombs = (("65535 x 65535 screen, 1 frame", gif(65535, 65535, 1)),
                 ("16384 x 16384 screen, 5000 frames", gif(16384, 16384, 5000)),
                 ("1 x 1 screen, 65537 frames", gif(1, 1, 65537)))
        for label, data in bombs:
            path = os.path.join(work, "bomb.gif")
            with open(path, "wb") as bomb:
                bomb.write(data)
            results = [timed("'%s' -f raw -o '%s' '%s'" % (program, out, path))
                       for _ in range(args.runs)]
            assert all(status == 1 for _, status in results), label
            seconds = [value for value, _ in results]
            print("| %s | %d bytes | %.3f s, %.3f s |" %
                  (label, len(data), statistics.median(seconds), max(seconds)))
    finally:
        shutil.rmtree(work)


if __name__ == "__main__":
    main()
