#!/usr/bin/env python3
"""Draws PROBE573's icon, ui/probe573.ico, in 16 colours: at 32 x 32 three
lines of red block capitals on black - the bus (PCI), the chip (QZ573) and
the tool (PROBE); at 16 x 16 (the title bar's) the chip, a red outline with
its pins around a Q. Run it again after changing the picture; the .ico is
committed."""
import struct
import sys

FONT = {  # 5 x 7 block capitals, one string per row, '#' is lit
    'P': ["####.", "#...#", "#...#", "####.", "#....", "#....", "#...."],
    'C': [".###.", "#...#", "#....", "#....", "#....", "#...#", ".###."],
    'I': ["#####", "..#..", "..#..", "..#..", "..#..", "..#..", "#####"],
    'Q': [".###.", "#...#", "#...#", "#...#", "#.#.#", "#..#.", ".##.#"],
    'Z': ["#####", "....#", "...#.", "..#..", ".#...", "#....", "#####"],
    '5': ["#####", "#....", "####.", "....#", "....#", "#...#", ".###."],
    '7': ["#####", "....#", "...#.", "..#..", ".#...", ".#...", ".#..."],
    '3': ["####.", "....#", "....#", ".###.", "....#", "....#", "####."],
    'R': ["####.", "#...#", "#...#", "####.", "#.#..", "#..#.", "#...#"],
    'O': [".###.", "#...#", "#...#", "#...#", "#...#", "#...#", ".###."],
    'B': ["####.", "#...#", "#...#", "####.", "#...#", "#...#", "####."],
    'E': ["#####", "#....", "#....", "####.", "#....", "#....", "#####"],
}
LINES = [("PCI", 2), ("QZ573", 12), ("PROBE", 22)]
SIZE = 32
BLACK, RED = 0, 9  # indices into the standard 16-colour palette

PALETTE = [(0, 0, 0), (128, 0, 0), (0, 128, 0), (128, 128, 0), (0, 0, 128),
           (128, 0, 128), (0, 128, 128), (192, 192, 192), (128, 128, 128),
           (255, 0, 0), (0, 255, 0), (255, 255, 0), (0, 0, 255), (255, 0, 255),
           (0, 255, 255), (255, 255, 255)]


def draw_small():
    size = 16
    pixels = [[BLACK] * size for _ in range(size)]
    for i in range(3, 13):
        for x, y in ((i, 3), (i, 12), (3, i), (12, i)):
            pixels[y][x] = RED
    for i in range(5, 11, 2):  # the pins
        for x, y in ((i, 1), (i, 2), (i, 13), (i, 14), (1, i), (2, i), (13, i), (14, i)):
            pixels[y][x] = RED
    for y, row in enumerate(FONT['Q']):
        for x, cell in enumerate(row):
            if cell == '#':
                pixels[4 + y][5 + x] = RED
    return pixels


def draw():
    pixels = [[BLACK] * SIZE for _ in range(SIZE)]
    for text, top in LINES:
        width = len(text) * 6 - 1
        left = (SIZE - width) // 2
        for i, ch in enumerate(text):
            for y, row in enumerate(FONT[ch]):
                for x, cell in enumerate(row):
                    if cell == '#':
                        pixels[top + y][left + i * 6 + x] = RED
    return pixels


def image(pixels):
    size = len(pixels)
    xor = bytearray()
    for row in reversed(pixels):  # bottom-up rows
        for x in range(0, size, 2):
            xor.append(row[x] << 4 | row[x + 1])
    and_mask = bytes(4 * size)  # a row of 16 or 32 bits padded to 32, all opaque
    palette = b"".join(struct.pack("<BBBB", b, g, r, 0) for r, g, b in PALETTE)
    header = struct.pack("<IiiHHIIiiII", 40, size, size * 2, 1, 4, 0,
                         len(xor) + len(and_mask), 0, 0, 16, 0)
    return header + palette + bytes(xor) + and_mask


def ico(pictures):
    images = [image(pixels) for pixels in pictures]
    out = struct.pack("<HHH", 0, 1, len(images))
    offset = 6 + 16 * len(images)
    for pixels, data in zip(pictures, images):
        out += struct.pack("<BBBBHHII", len(pixels), len(pixels), 16, 0, 1, 4, len(data), offset)
        offset += len(data)
    return out + b"".join(images)


if __name__ == "__main__":
    out = sys.argv[1] if len(sys.argv) > 1 else "ui/probe573.ico"
    with open(out, "wb") as f:
        f.write(ico([draw(), draw_small()]))
