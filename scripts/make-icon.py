#!/usr/bin/env python3
"""Draws PROBE573's icon, ui/probe573.ico: 32 x 32, 16 colours, three lines
of red block capitals on black - the bus (PCI), the chip (QZ573) and the
tool (PROBE). Run it again after changing the picture; the .ico is committed."""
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


def ico(pixels):
    xor = bytearray()
    for row in reversed(pixels):  # bottom-up rows
        for x in range(0, SIZE, 2):
            xor.append(row[x] << 4 | row[x + 1])
    and_mask = bytes(SIZE * 4)  # 32 bits a row, all opaque
    palette = b"".join(struct.pack("<BBBB", b, g, r, 0) for r, g, b in PALETTE)
    header = struct.pack("<IiiHHIIiiII", 40, SIZE, SIZE * 2, 1, 4, 0,
                         len(xor) + len(and_mask), 0, 0, 16, 0)
    image = header + palette + bytes(xor) + and_mask
    directory = struct.pack("<HHH", 0, 1, 1)
    entry = struct.pack("<BBBBHHII", SIZE, SIZE, 16, 0, 1, 4, len(image), 6 + 16)
    return directory + entry + image


if __name__ == "__main__":
    out = sys.argv[1] if len(sys.argv) > 1 else "ui/probe573.ico"
    with open(out, "wb") as f:
        f.write(ico(draw()))
