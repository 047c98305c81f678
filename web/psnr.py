#!/usr/bin/env python3
"""Prints the PSNR in dB of what two 8-bit RGB or RGBA PNG files of the same size show: red,
green and blue, each times its pixel's alpha (a transparent pixel's colour is never seen),
and alpha itself; "inf" when they show the same.
Exit status 2 for a file it cannot read (another PNG kind, another size).

    python3 web/psnr.py A.png B.png
"""
import math
import struct
import sys
import zlib


def load(path):
    data = open(path, "rb").read()
    if data[:8] != b"\x89PNG\r\n\x1a\n":
        raise ValueError("not a PNG")
    i, idat, header = 8, [], None
    while i < len(data):
        (n,) = struct.unpack(">I", data[i : i + 4])
        kind, body = data[i + 4 : i + 8], data[i + 8 : i + 8 + n]
        i += 12 + n
        if kind == b"IHDR":
            header = struct.unpack(">IIBBBBB", body)
        elif kind == b"IDAT":
            idat.append(body)
    w, h, depth, colour, _, _, interlace = header
    if depth != 8 or colour not in (2, 6) or interlace:
        raise ValueError("only 8-bit RGB or RGBA PNGs without interlacing")
    bpp = 4 if colour == 6 else 3
    raw, stride = zlib.decompress(b"".join(idat)), w * bpp
    rows, prev, k = [], bytearray(stride), 0
    for _ in range(h):
        f, line = raw[k], bytearray(raw[k + 1 : k + 1 + stride])
        k += 1 + stride
        for x in range(stride):
            a = line[x - bpp] if x >= bpp else 0
            b = prev[x]
            c = prev[x - bpp] if x >= bpp else 0
            if f == 1:
                line[x] = (line[x] + a) & 255
            elif f == 2:
                line[x] = (line[x] + b) & 255
            elif f == 3:
                line[x] = (line[x] + ((a + b) >> 1)) & 255
            elif f == 4:
                p = a + b - c
                pa, pb, pc = abs(p - a), abs(p - b), abs(p - c)
                line[x] = (line[x] + (a if pa <= pb and pa <= pc else b if pb <= pc else c)) & 255
        rows.append(line)
        prev = line
    return w, h, bpp, rows


def main():
    try:
        wa, ha, ba, ra = load(sys.argv[1])
        wb, hb, bb, rb = load(sys.argv[2])
    except (OSError, ValueError, TypeError, zlib.error) as e:
        print(f"psnr.py: {e}", file=sys.stderr)
        return 2
    if (wa, ha) != (wb, hb):
        print("psnr.py: the pictures differ in size", file=sys.stderr)
        return 2
    se = 0
    for la, lb in zip(ra, rb):
        for x in range(wa):
            aa = la[x * ba + 3] if ba == 4 else 255
            ab = lb[x * bb + 3] if bb == 4 else 255
            for c in range(3):
                d = (la[x * ba + c] * aa - lb[x * bb + c] * ab) / 255
                se += d * d
            se += (aa - ab) * (aa - ab)
    n = wa * ha * 4
    print("inf" if se == 0 else f"{10 * math.log10(255 * 255 * n / se):.2f}")
    return 0


if __name__ == "__main__":
    sys.exit(main())
