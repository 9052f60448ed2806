"""The benchmarks' input: a 24-bit BMP of random pixels, which no packing or
compression can take a shortcut through. Needs Debian's python3-numpy and
python3-pil."""
import numpy as np
from PIL import Image


def write_noise_bmp(path, side, seed):
    """A `side` x `side` picture of random pixels drawn from `seed`, saved as
    a bottom-up 24-bit BMP."""
    pixels = np.random.default_rng(seed).integers(0, 256, (side, side, 3), dtype=np.uint8)
    Image.fromarray(pixels).save(path, format="BMP")
