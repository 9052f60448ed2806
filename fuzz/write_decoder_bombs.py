#!/usr/bin/python3
"""Writes the hostile pictures of the decoder's regression corpus into
FOLDER (fuzz/corpus/bmp_decoder): small files that once made the PNG or
JPEG reader take gigabytes or minutes. Byte by byte with zlib, but for the
JPEG files, which start from the headers of a picture Pillow encodes.

    /usr/bin/python3 fuzz/write_decoder_bombs.py fuzz/corpus/bmp_decoder
"""

import io
import pathlib
import struct
import sys
import zlib

from PIL import Image

SIGNATURE = b"\x89PNG\r\n\x1a\n"


def chunk(kind, data, length=None):
    """A PNG chunk; `length` may claim more than `data` holds."""
    claimed = len(data) if length is None else length
    return struct.pack(">I", claimed) + kind + data + struct.pack(">I", zlib.crc32(kind + data))


def header(width, height, interlaced=False):
    """IHDR of an 8-bit RGB picture."""
    return chunk(b"IHDR", struct.pack(">IIBBBBB", width, height, 8, 2, 0, 0, int(interlaced)))


def text_chunk_claiming_2g():
    """A text chunk whose length says 2^31 - 1 bytes, in a file of 129."""
    claim = struct.pack(">I", 0x7FFFFFFF) + b"tEXt" + b"Comment\0" + b"x" * 80
    return SIGNATURE + header(1, 1) + claim


def trailing_image_data():
    """A 1 x 1 picture whose image data goes on for 256 MB of zeros after
    its one row: 256 kB of deflate."""
    packer = zlib.compressobj(9)
    data = packer.compress(b"\0" * 4) + packer.compress(b"\0" * (256 << 20)) + packer.flush()
    return SIGNATURE + header(1, 1) + chunk(b"IDAT", data) + chunk(b"IEND", b"")


def huge_claim(interlaced):
    """16384 x 16384 pixels claimed, a few bytes of image data given."""
    data = zlib.compress(b"\0" * 64)[:10]
    return SIGNATURE + header(16384, 16384, interlaced) + chunk(b"IDAT", data)


def in_bmp(png):
    """A BMP file (version 5 header) holding `png` as its pixels."""
    info = struct.pack("<IiiHHIIiiII", 124, 1, 1, 1, 0, 5, len(png), 2835, 2835, 0, 0)
    info += b"\0" * (124 - len(info))
    offset = 14 + len(info)
    return b"BM" + struct.pack("<IHHI", offset + len(png), 0, 0, offset) + info + png


def segments(data):
    """The marker segments of a JPEG file, each with the entropy-coded data
    that follows it (empty but after a scan header)."""
    parts = []
    at = 2  # past the start-of-image mark
    while at < len(data):
        mark = data[at + 1]
        if mark == 0xD9:
            break
        end = at + 2 + int.from_bytes(data[at + 2:at + 4], "big")
        coded = end
        if mark == 0xDA:
            while not (data[coded] == 0xFF and data[coded + 1] not in (0x00, *range(0xD0, 0xD8))):
                coded += 1
        parts.append((data[at:end], data[end:coded]))
        at = coded
    return parts


def progressive_claim(side, extra_scans, complete):
    """A grey progressive JPEG whose frame header claims `side` x `side`
    pixels and whose scans hold no coded data, the last scan header
    repeated `extra_scans` more times; without its end-of-image mark unless
    `complete`. Each empty scan still refines every block of the picture."""
    encoded = io.BytesIO()
    Image.new("L", (8, 8), 128).save(encoded, "JPEG", progressive=True, quality=75)
    out = bytearray(b"\xff\xd8")
    last_scan = b""
    for marker, _ in segments(encoded.getvalue()):
        if marker[1] == 0xC2:
            marker = marker[:5] + struct.pack(">HH", side, side) + marker[9:]
        if marker[1] == 0xDA:
            last_scan = marker
        out += marker
    out += last_scan * extra_scans
    return bytes(out) + (b"\xff\xd9" if complete else b"")


def jpeg_huge_claim():
    """A baseline JPEG whose frame header says 16384 x 16384 and whose data
    stops a few bytes into its one scan."""
    encoded = io.BytesIO()
    Image.new("RGB", (16, 16), (10, 200, 30)).save(encoded, "JPEG", quality=75)
    data = bytearray(encoded.getvalue())
    frame = data.index(b"\xff\xc0")
    struct.pack_into(">HH", data, frame + 5, 16384, 16384)
    scan = data.index(b"\xff\xda")
    return bytes(data[:scan + 2 + int.from_bytes(data[scan + 2:scan + 4], "big") + 4])


BOMBS = {
    "png-text-chunk-claiming-2g.png": text_chunk_claiming_2g,
    "png-image-data-after-last-row.png": trailing_image_data,
    "bmp-png-image-data-after-last-row.bmp": lambda: in_bmp(trailing_image_data()),
    "png-huge-claim.png": lambda: huge_claim(False),
    "png-huge-claim-interlaced.png": lambda: huge_claim(True),
    "jpeg-3000-empty-scans.jpg": lambda: progressive_claim(16384, 3000, True),
    "jpeg-progressive-huge-claim.jpg": lambda: progressive_claim(16384, 0, False),
    "jpeg-huge-claim.jpg": jpeg_huge_claim,
}


def main():
    folder = pathlib.Path(sys.argv[1])
    folder.mkdir(parents=True, exist_ok=True)
    for name, make in BOMBS.items():
        (folder / name).write_bytes(make())


if __name__ == "__main__":
    main()
