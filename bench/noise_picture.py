"""The benchmarks' input: BMP files of random pixels, which no packing or
compression can take a shortcut through. Needs Debian's python3-numpy and
python3-pil."""
import numpy as np
from PIL import Image


def noise_picture(side, seed, mode="RGB"):
    """A `side` x `side` picture of random pixels drawn from `seed`: in mode
    RGB or RGBA random channels, in mode P random indices into a palette of
    256 random colours, in mode 1 random black and white."""
    rng = np.random.default_rng(seed)
    if mode == "P":
        picture = Image.fromarray(rng.integers(0, 256, (side, side), dtype=np.uint8), "P")
        picture.putpalette(rng.integers(0, 256, 768, dtype=np.uint8).tolist())
        return picture
    if mode == "1":
        return Image.fromarray(rng.integers(0, 2, (side, side), dtype=np.uint8) * 255).convert("1")
    return Image.fromarray(rng.integers(0, 256, (side, side, len(mode)), dtype=np.uint8), mode)


def write_noise_bmp(path, side, seed, mode="RGB"):
    """noise_picture saved as a bottom-up BMP: 24 bits a pixel for RGB, 32 for
    RGBA, 8 for P and 1 for mode 1."""
    noise_picture(side, seed, mode).save(path, format="BMP")
