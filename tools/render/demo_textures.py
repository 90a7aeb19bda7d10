#!/usr/bin/env python3
"""Writes the textures of the render demo (tests/fixtures/render/textures/): the beam's
scrolling streaks and the floor's soft tiles. Plain zlib PNG writing, so it needs nothing but
Python. Run it again after changing a pattern; its output is committed."""

import math
import os
import struct
import zlib

OUT = os.path.join(os.path.dirname(__file__), "..", "..", "tests", "fixtures", "render", "textures")


def write_png(path, width, height, pixel):
    rows = b""
    for y in range(height):
        rows += b"\x00" + b"".join(bytes(pixel(x, y)) for x in range(width))

    def chunk(kind, data):
        body = kind + data
        return struct.pack(">I", len(data)) + body + struct.pack(">I", zlib.crc32(body) & 0xFFFFFFFF)

    header = struct.pack(">IIBBBBB", width, height, 8, 6, 0, 0, 0)
    with open(path, "wb") as f:
        f.write(b"\x89PNG\r\n\x1a\n" + chunk(b"IHDR", header) + chunk(b"IDAT", zlib.compress(rows, 9)) + chunk(b"IEND", b""))


def beam(x, y):
    # Bright core across the width (v), pulses along the length (u) that scroll with the offset.
    v = (y + 0.5) / 16 * 2 - 1
    core = max(0.0, 1 - abs(v)) ** 1.6
    pulse = 0.65 + 0.35 * math.sin(x / 64 * 2 * math.pi * 2) ** 2
    a = min(1.0, core * pulse * 1.25)
    white = core ** 3
    r, g, b = 0.45 + 0.55 * white, 0.85 + 0.15 * white, 1.0
    return [int(r * 255), int(g * 255), int(b * 255), int(a * 255)]


def tiles(x, y):
    # Rounded tiles with soft grout, near white so the material's colour shows through.
    u, v = (x % 32) / 32, (y % 32) / 32
    edge = min(u, 1 - u, v, 1 - v)
    k = 0.86 + 0.14 * min(1.0, edge * 12)
    return [int(255 * k), int(255 * k), int(255 * k), 255]


if __name__ == "__main__":
    os.makedirs(OUT, exist_ok=True)
    write_png(os.path.join(OUT, "beam.png"), 64, 16, beam)
    write_png(os.path.join(OUT, "tiles.png"), 64, 64, tiles)
