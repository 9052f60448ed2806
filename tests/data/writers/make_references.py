#!/usr/bin/python3
"""Decodes every picture in fixtures/ with Pillow, ImageMagick and ffmpeg,
writes ref/<fixture>.png from two decoders that agree, and lists in
expected.tsv which decoders agreed, whether exactly or only in the top
three bits of each channel (all that the 8-bit layouts keep), and whether
they agree on alpha too ("alpha") or not ("colour"). Pixels with an alpha of
0 in both are left out of the colour comparison: their colour means
nothing."""
import os
import subprocess
import sys

from PIL import Image

FIXTURES, REFS = "fixtures", "ref"


def pillow(path):
    picture = Image.open(path)
    picture.load()
    return picture.size, picture.convert("RGBA").tobytes()


def imagemagick(path):
    size = subprocess.run(["identify-im6.q16", "-format", "%w %h", path], check=True,
                          capture_output=True, text=True).stdout.split()
    pixels = subprocess.run(["convert-im6.q16", path, "-depth", "8", "rgba:-"], check=True,
                            capture_output=True).stdout
    return (int(size[0]), int(size[1])), pixels


def ffmpeg(path):
    probe = subprocess.run(["ffprobe", "-v", "error", "-select_streams", "v:0", "-show_entries",
                            "stream=width,height", "-of", "csv=p=0", path], check=True,
                           capture_output=True, text=True).stdout.strip().split(",")
    pixels = subprocess.run(["ffmpeg", "-v", "error", "-i", path, "-f", "rawvideo", "-pix_fmt",
                             "rgba", "-"], check=True, capture_output=True).stdout
    return (int(probe[0]), int(probe[1])), pixels


DECODERS = {"pillow": pillow, "imagemagick": imagemagick, "ffmpeg": ffmpeg}


def same_alpha(a, b):
    """True when both read the same alpha, and read any: two decoders that
    both leave every pixel opaque may just not know the file's alpha."""
    return a[1][3::4] == b[1][3::4] and any(value != 255 for value in a[1][3::4])


def agreement(a, b):
    """'exact', 'top3' or None for the colours of two decoded pictures."""
    if a[0] != b[0] or len(a[1]) != len(b[1]) or len(a[1]) != a[0][0] * a[0][1] * 4:
        return None
    exact = True
    for i in range(0, len(a[1]), 4):
        pa, pb = a[1][i:i + 4], b[1][i:i + 4]
        if pa[3] == 0 and pb[3] == 0:
            continue
        if pa[:3] != pb[:3]:
            exact = False
            if any(x >> 5 != y >> 5 for x, y in zip(pa[:3], pb[:3])):
                return None
    return "exact" if exact else "top3"


def main():
    os.makedirs(REFS, exist_ok=True)
    lines = ["# fixture\treference in ref/\tdecoders that agree\thow closely\ton what"]
    failed = False
    for name in sorted(os.listdir(FIXTURES)):
        path = os.path.join(FIXTURES, name)
        decoded = {}
        for decoder, decode in DECODERS.items():
            try:
                decoded[decoder] = decode(path)
            except Exception:  # a decoder that cannot read the file has no say
                pass
        found = None
        names = list(decoded)
        for i, first in enumerate(names):
            for second in names[i + 1:]:
                how = agreement(decoded[first], decoded[second])
                if not how:
                    continue
                alpha = "alpha" if same_alpha(decoded[first], decoded[second]) else "colour"
                rank = (alpha == "alpha", how == "exact")
                if not found or rank > found[3]:
                    found = (first, second, how, rank, alpha)
        if not found:
            print("no two decoders agree on", name, "(read by", names, ")", file=sys.stderr)
            failed = True
            continue
        size, pixels = decoded[found[0]]
        reference = name + ".png"
        Image.frombytes("RGBA", size, pixels).save(os.path.join(REFS, reference))
        lines.append("\t".join([name, reference, found[0] + "+" + found[1], found[2], found[4]]))
    with open("expected.tsv", "w") as table:
        table.write("\n".join(lines) + "\n")
    sys.exit(1 if failed else 0)


main()
