#!/usr/bin/python3
"""What a C array of bmp2hex costs in flash, with its two forms of storage.

A program of three files: a.c uses the array, b.c only includes its header,
main.c calls both. Each is built for an ATmega328 (avr-gcc, linked) and a
Cortex-M4 (arm-none-eabi-gcc, linked without a C library), at several
optimisation levels with and without dropping unused sections, once with the
default source (extern, defined in a.c alone) and once with --static. The
flash a program takes (text + data) is printed beside what the same program
takes when b.c does not include the header at all: any difference is what
the unused copy costs. The last column is the flash when b.c reads the
array as well.

    /usr/bin/python3 bench/c_array_flash.py --bmp2hex build/bin/bmp2hex
"""

import argparse
import pathlib
import struct
import subprocess
import tempfile

TARGETS = {
    "avr": (["avr-gcc", "-mmcu=atmega328p"], "avr-size"),
    "arm": (["arm-none-eabi-gcc", "-mcpu=cortex-m4", "-mthumb", "-nostdlib",
             "-Wl,--entry=main"], "arm-none-eabi-size"),
}
LEVELS = ["-O0", "-O1", "-Os", "-O2"]
GC = ["-ffunction-sections", "-fdata-sections", "-Wl,--gc-sections"]

A_C = ("#define LOGO_IMPLEMENTATION\n#include \"logo.h\"\n"
       "unsigned pick(unsigned i);\nunsigned pick(unsigned i) { return logo[i]; }\n")
B_C = ("#include \"logo.h\"\nunsigned other(unsigned i);\n"
       "unsigned other(unsigned i) { return i + LOGO_WIDTH; }\n")
B_READS = ("#include \"logo.h\"\nunsigned other(unsigned i);\n"
           "unsigned other(unsigned i) { return logo[i + 1]; }\n")
B_WITHOUT = "unsigned other(unsigned i);\nunsigned other(unsigned i) { return i + 1; }\n"
MAIN_C = ("unsigned pick(unsigned i);\nunsigned other(unsigned i);\nvolatile unsigned sink;\n"
          "int main(void) { sink = pick(other(3)); return 0; }\n")


def flash(folder, compiler, size, options, b_source):
    (folder / "b.c").write_text(b_source)
    program = folder / "program.elf"
    subprocess.run(compiler + options + ["-I", str(folder), str(folder / "a.c"),
                                         str(folder / "b.c"), str(folder / "main.c"),
                                         "-o", str(program)], check=True)
    line = subprocess.run([size, str(program)], check=True, capture_output=True,
                          text=True).stdout.splitlines()[1].split()
    return int(line[0]) + int(line[1])


def write_bmp(path, width, height):
    """A 24-bit BMP of a gradient: 800 bytes in BGR_332 at 40 x 20."""
    row = (width * 3 + 3) // 4 * 4
    pixels = b"".join(bytes((x * 6 % 256, y * 12 % 256, (x + y) * 4 % 256)) * 1
                      for y in range(height) for x in range(width))
    rows = b"".join(pixels[y * width * 3:(y + 1) * width * 3].ljust(row, b"\0")
                    for y in range(height))
    header = struct.pack("<2sIHHI", b"BM", 54 + len(rows), 0, 0, 54)
    info = struct.pack("<IiiHHIIiiII", 40, width, height, 1, 24, 0, len(rows), 2835, 2835, 0, 0)
    path.write_bytes(header + info + rows)


def main():
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("--bmp2hex", required=True)
    arguments = parser.parse_args()
    with tempfile.TemporaryDirectory() as scratch:
        folder = pathlib.Path(scratch)
        (folder / "a.c").write_text(A_C)
        (folder / "main.c").write_text(MAIN_C)
        write_bmp(folder / "logo.bmp", 40, 20)
        print("| target | form | level | unused sections dropped | flash | b.c without the "
              "header | the unused copy costs | b.c reading the array too |")
        print("|---|---|---|---|---|---|---|---|")
        for form, extra in (("extern", []), ("static", ["--static"])):
            subprocess.run([arguments.bmp2hex, *extra, "-o", str(folder / "logo.h"),
                            str(folder / "logo.bmp")], check=True)
            for target, (compiler, size) in TARGETS.items():
                for level in LEVELS:
                    for gc in (False, True):
                        options = [level] + (GC if gc else [])
                        shared = flash(folder, compiler, size, options, B_C)
                        alone = flash(folder, compiler, size, options, B_WITHOUT)
                        both = flash(folder, compiler, size, options, B_READS)
                        print(f"| {target} | {form} | {level} | {'yes' if gc else 'no'} | "
                              f"{shared} | {alone} | {shared - alone} | {both} |")


if __name__ == "__main__":
    main()
