#!/usr/bin/python3
"""The window program without a display: --help and --version answer on
standard output and end with status 0; anything else ends with status 1 and
one line on standard error that says there is no display, never Qt's abort.
A wrong option, where a display is, ends with status 2 and the reason.

usage: without_display.py --program BMPCONVERTER --version V
"""

import argparse
import os
import subprocess
import sys
import tempfile

TIMEOUT = 60


def run(program, args, env):
    return subprocess.run([program, *args], env=env, capture_output=True, text=True,
                          timeout=TIMEOUT, stdin=subprocess.DEVNULL)


def main():
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("--program", required=True)
    parser.add_argument("--version", required=True)
    args = parser.parse_args()
    bare = {k: v for k, v in os.environ.items()
            if k not in ("DISPLAY", "WAYLAND_DISPLAY", "QT_QPA_PLATFORM")}
    failures = []

    def expect(what, result, code, stdout_starts, stderr_lines):
        if result.returncode != code:
            failures.append(f"{what}: exit status {result.returncode}, not {code}")
        if not result.stdout.startswith(stdout_starts) or (not stdout_starts and result.stdout):
            failures.append(f"{what}: standard output {result.stdout[:200]!r}")
        lines = result.stderr.splitlines()
        if len(lines) != len(stderr_lines) or any(
                not line.startswith(start) for line, start in zip(lines, stderr_lines)):
            failures.append(f"{what}: standard error {result.stderr!r}")

    for option in ("--help", "-h"):
        expect(option, run(args.program, [option], bare), 0, "Usage: bmpconverter ", [])
    expect("--version", run(args.program, ["--version"], bare), 0,
           f"bmpconverter (Vemro-Bitmap Converter) {args.version}\n", [])
    for what, argv in (("no option", []), ("a file", ["sky.bmp"])):
        expect(what, run(args.program, argv, bare), 1, "",
               ["bmpconverter: no display to show the window on (DISPLAY is not set)"])
    # A runtime folder of its own keeps Qt from remarking on a missing one.
    with tempfile.TemporaryDirectory() as runtime:
        os.chmod(runtime, 0o700)
        offscreen = dict(bare, QT_QPA_PLATFORM="offscreen", XDG_RUNTIME_DIR=runtime)
        expect("a wrong option", run(args.program, ["--frobnicate"], offscreen), 2, "",
               ["bmpconverter: unknown option --frobnicate"])
    if failures:
        print("FAIL:\n" + "\n".join(failures), file=sys.stderr)
        return 1
    print("PASS: help, version, no display and a wrong option answer as they should")
    return 0


if __name__ == "__main__":
    sys.exit(main())
