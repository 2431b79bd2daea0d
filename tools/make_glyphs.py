#!/usr/bin/env python3
"""Draws the chart toolbar's 18 button glyphs into resources/toolbar/*.png.

Each picture is 52 x 26 pixels with a 16-colour palette: the normal look on the left,
the disabled look (embossed grey, computed from the normal one) on the right. Fuchsia is
the transparent colour: the toolbar takes the colour of the bottom-left pixel as the
background key, so no drawing may use fuchsia.

Standard library only. Run from anywhere:
    python3 tools/make_glyphs.py               # writes resources/toolbar/
    python3 tools/make_glyphs.py --check       # fails when a committed PNG differs
    python3 tools/make_glyphs.py --preview x.png   # enlarged sheet of all glyphs
"""
import math
import os
import struct
import sys
import zlib

SIZE = 26

# The 16 classic colours in the usual 4-bit order.
PALETTE = [
    (0, 0, 0), (128, 0, 0), (0, 128, 0), (128, 128, 0),
    (0, 0, 128), (128, 0, 128), (0, 128, 128), (128, 128, 128),
    (192, 192, 192), (255, 0, 0), (0, 255, 0), (255, 255, 0),
    (0, 0, 255), (255, 0, 255), (0, 255, 255), (255, 255, 255),
]
K, MAROON, GREEN, OLIVE, NAVY, PURPLE, TEAL, GRAY, SILVER, RED, LIME, YELLOW, BLUE, KEY, AQUA, WHITE = range(16)

SPRITE_COLOURS = {
    '.': None, 'K': K, 'm': MAROON, 'g': GREEN, 'o': OLIVE, 'n': NAVY, 'p': PURPLE,
    't': TEAL, 'G': GRAY, 's': SILVER, 'r': RED, 'l': LIME, 'y': YELLOW, 'b': BLUE,
    'a': AQUA, 'w': WHITE,
}


class Glyph:
    def __init__(self):
        self.px = [[KEY] * SIZE for _ in range(SIZE)]

    def set(self, x, y, c):
        if 0 <= x < SIZE and 0 <= y < SIZE:
            self.px[y][x] = c

    def get(self, x, y):
        return self.px[y][x]

    def hline(self, y, x0, x1, c):
        for x in range(min(x0, x1), max(x0, x1) + 1):
            self.set(x, y, c)

    def vline(self, x, y0, y1, c):
        for y in range(min(y0, y1), max(y0, y1) + 1):
            self.set(x, y, c)

    def fill(self, x0, y0, x1, y1, c):
        for y in range(y0, y1 + 1):
            self.hline(y, x0, x1, c)

    def frame(self, x0, y0, x1, y1, c):
        self.hline(y0, x0, x1, c)
        self.hline(y1, x0, x1, c)
        self.vline(x0, y0, y1, c)
        self.vline(x1, y0, y1, c)

    def box(self, x0, y0, x1, y1, inside, border=K):
        self.fill(x0, y0, x1, y1, inside)
        self.frame(x0, y0, x1, y1, border)

    def line(self, x0, y0, x1, y1, c, thick=1, pattern=None):
        dx, dy = abs(x1 - x0), -abs(y1 - y0)
        sx, sy = (1 if x0 < x1 else -1), (1 if y0 < y1 else -1)
        err, n = dx + dy, 0
        while True:
            if pattern is None or pattern[n % len(pattern)] == '#':
                for t in range(thick):
                    self.set(x0, y0 + t, c)
            n += 1
            if x0 == x1 and y0 == y1:
                break
            e2 = 2 * err
            if e2 >= dy:
                err += dy
                x0 += sx
            if e2 <= dx:
                err += dx
                y0 += sy

    def polyline(self, pts, c, thick=1):
        for (a, b), (p, q) in zip(pts, pts[1:]):
            self.line(a, b, p, q, c, thick)

    def disc(self, cx, cy, r, c):
        for y in range(SIZE):
            for x in range(SIZE):
                if (x + 0.5 - cx) ** 2 + (y + 0.5 - cy) ** 2 <= r * r:
                    self.set(x, y, c)

    def dot(self, cx, cy, c):
        """A round 5-pixel dot with a black rim, centred on pixel (cx, cy)."""
        self.sprite(cx - 2, cy - 2, [
            ".KKK.",
            "KcccK",
            "KcccK",
            "KcccK",
            ".KKK.",
        ], {'c': c})

    def sprite(self, x0, y0, rows, extra=None):
        for j, row in enumerate(rows):
            for i, ch in enumerate(row):
                c = extra[ch] if extra and ch in extra else SPRITE_COLOURS[ch]
                if c is not None:
                    self.set(x0 + i, y0 + j, c)


# ---------------------------------------------------------------- building blocks

def category_axes(g, right=23):
    g.vline(3, 3, 22, K)
    g.hline(22, 3, right, K)
    for y in (7, 12, 17):
        g.set(2, y, K)
    for x in (6, 11, 16, 21):
        if x <= right:
            g.set(x, 23, K)


def xy_axes(g):
    # Axes crossing inside the picture, with arrow heads and their letters.
    g.vline(8, 1, 24, K)
    g.hline(17, 1, 24, K)
    g.sprite(6, 1, ["..K..", ".KKK.", "KKKKK"])
    g.sprite(22, 15, ["K..", "KK.", "KKK", "KK.", "K.."])
    g.sprite(1, 1, ["K..K", "K..K", ".KKK", "...K", ".KK."])
    g.sprite(21, 20, ["K..K", ".KK.", ".KK.", "K..K"])


CAT_X = (6, 11, 16, 21)
CAT_RED = (13, 8, 11, 5)
CAT_BLUE = (19, 15, 17, 12)
XY_RED = [(3, 21), (10, 13), (13, 8), (17, 6), (22, 10)]
XY_BLUE = [(3, 12), (11, 19), (15, 21), (18, 14), (22, 4)]
XY_RED_DOTS = [(4, 21), (11, 12), (15, 6), (22, 9)]
XY_BLUE_DOTS = [(3, 11), (12, 21), (17, 13), (22, 3)]


def text_2d3d(g, first_digit, shadow):
    two = [
        ".#####.",
        "#######",
        "##...##",
        ".....##",
        "....###",
        "...###.",
        "..###..",
        ".###...",
        "###....",
        "#######",
        "#######",
    ]
    three = [
        ".#####.",
        "#######",
        "##...##",
        ".....##",
        "..####.",
        "..####.",
        ".....##",
        ".....##",
        "##...##",
        "#######",
        ".#####.",
    ]
    d = [
        "######.",
        "#######",
        "##...##",
        "##...##",
        "##...##",
        "##...##",
        "##...##",
        "##...##",
        "##...##",
        "#######",
        "######.",
    ]
    digit = two if first_digit == 2 else three
    x0, y0 = (4, 7) if not shadow else (3, 6)

    def put(rows, x, y, c):
        g.sprite(x, y, [r.replace('#', 'c') for r in rows], {'c': c})

    if shadow:
        for off in (2, 1):
            put(digit, x0 + off, y0 + off, GRAY)
            put(d, x0 + 9 + off, y0 + off, GRAY)
    put(digit, x0, y0, NAVY)
    put(d, x0 + 9, y0, NAVY)
    if not shadow:
        g.hline(20, 3, 22, NAVY)


def pencil(g, tip_x, tip_y, length):
    """A pencil lying from its tip (lower left) up to its red cap (upper right)."""
    for y in range(SIZE):
        for x in range(SIZE):
            u = ((x - tip_x) - (y - tip_y)) / math.sqrt(2)  # along the pencil
            v = ((x - tip_x) + (y - tip_y)) / math.sqrt(2)  # across it
            if u < 0 or u > length:
                continue
            half = 2.2 if u > 4.2 else 2.2 * u / 4.2
            if abs(v) > half + 0.01:
                continue
            rim = abs(v) > half - 0.9
            if u < 1.6:
                c = K
            elif u < 4.2:
                c = K if rim else WHITE
            elif u > length - 3:
                c = K if rim else RED
            elif u > length - 4.5:
                c = K if rim else SILVER
            else:
                c = K if rim else (YELLOW if v < 0.5 else OLIVE)
            g.set(x, y, c)


def emboss(normal):
    """The disabled look: the picture's outlines become an etched grey relief.

    Black always counts as outline; light colours never do; any other colour counts
    where it borders the background or a light colour, so filled shapes turn hollow
    and thin coloured strokes stay visible."""
    light = {WHITE, SILVER, YELLOW, LIME, AQUA}

    def ink(x, y):
        c = normal.get(x, y)
        if c == K:
            return True
        if c == KEY or c in light:
            return False
        for dy in (-1, 0, 1):
            for dx in (-1, 0, 1):
                nx, ny = x + dx, y + dy
                if not (0 <= nx < SIZE and 0 <= ny < SIZE):
                    return True
                n = normal.get(nx, ny)
                if n == KEY or n in light:
                    return True
        return False

    marks = [(x, y) for y in range(SIZE) for x in range(SIZE) if ink(x, y)]
    out = Glyph()
    for x, y in marks:
        out.set(x + 1, y + 1, WHITE)
    for x, y in marks:
        out.set(x, y, GRAY)
    return out


# ---------------------------------------------------------------- the 18 glyphs

def open_file(g):
    g.box(3, 5, 9, 8, OLIVE)            # tab
    g.box(3, 7, 19, 21, OLIVE)          # back of the folder
    g.fill(5, 9, 17, 10, WHITE)          # a sheet inside
    g.frame(5, 9, 17, 10, GRAY)
    for y in range(11, 22):
        shift = (y - 11) * 4 // 10
        left, right = 7 - shift, 23 - shift
        g.hline(y, left, right, YELLOW)
        g.set(left, y, K)
        g.set(right, y, K)
    g.hline(11, 7, 23, K)
    g.hline(12, 8, 21, WHITE)
    g.hline(21, 3, 19, K)
    # arrow: the folder opens
    g.sprite(17, 1, [
        "..KKK...",
        ".K...K..",
        ".....KK.",
        "....KKKK",
        ".....KK.",
    ])


def save_file(g):
    g.box(3, 3, 22, 22, NAVY)
    g.set(22, 3, KEY)
    g.set(21, 3, K)
    g.set(22, 4, K)
    g.box(7, 3, 18, 9, SILVER)           # shutter
    g.fill(14, 4, 16, 8, NAVY)
    g.box(6, 13, 19, 22, WHITE)          # label
    for y in (15, 17, 19):
        g.hline(y, 8, 17, GRAY)
    g.hline(20, 8, 13, GRAY)


def edit_area(g):
    g.vline(3, 3, 21, K)
    g.hline(21, 3, 22, K)
    for y in (7, 12, 17):
        g.set(2, y, K)
    g.polyline([(5, 17), (9, 12), (13, 14), (18, 7)], RED, 2)
    pencil(g, 9, 22, 18)


def edit_values(g):
    g.box(2, 4, 23, 21, WHITE)
    g.fill(3, 5, 22, 7, SILVER)
    g.fill(3, 5, 6, 20, SILVER)
    for x in (7, 12, 17):
        g.vline(x, 4, 21, K)
    for y in (8, 12, 16):
        g.hline(y, 2, 23, K)
    for cx in (9, 14, 19):
        for cy in (10, 14, 18):
            g.hline(cy, cx - 1, cx + 1 - (cx % 2), NAVY)
    g.hline(6, 9, 10, K)
    g.hline(6, 14, 15, K)
    g.hline(6, 19, 20, K)


def edit_series(g):
    g.box(2, 3, 23, 22, WHITE)
    rows = ((7, RED, None), (12, GREEN, "###.."), (17, BLUE, "#.#.."))
    for y, c, pat in rows:
        g.box(4, y - 2, 8, y + 2, c)
        g.line(11, y, 21, y, c, 2, pat)


def dots(g):
    category_axes(g)
    for x, yr, yb in zip(CAT_X, CAT_RED, CAT_BLUE):
        g.dot(x, yb, BLUE)
        g.dot(x, yr, RED)


def lines(g):
    category_axes(g)
    g.polyline(list(zip(CAT_X, CAT_BLUE)), BLUE, 2)
    g.polyline(list(zip(CAT_X, CAT_RED)), RED, 2)


def dots_lines(g):
    category_axes(g)
    g.polyline(list(zip(CAT_X, CAT_BLUE)), BLUE)
    g.polyline(list(zip(CAT_X, CAT_RED)), RED)
    for x, yr, yb in zip(CAT_X, CAT_RED, CAT_BLUE):
        g.dot(x, yb, BLUE)
        g.dot(x, yr, RED)


def beams(g):
    category_axes(g)
    g.box(5, 12, 9, 22, RED)
    g.box(9, 16, 13, 22, BLUE)
    g.box(15, 5, 19, 22, RED)
    g.box(19, 9, 23, 22, BLUE)


def hundred_percent(g):
    category_axes(g)
    for x0, cut1, cut2 in ((5, 11, 17), (11, 8, 15), (17, 14, 19)):
        g.box(x0, 3, x0 + 5, cut1, RED)
        g.box(x0, cut1, x0 + 5, cut2, BLUE)
        g.box(x0, cut2, x0 + 5, 22, YELLOW)
    g.line(4, 3, 23, 3, K, 1, "#.")


def xy_dots(g):
    xy_axes(g)
    for (x, y) in XY_BLUE_DOTS:
        g.dot(x, y, BLUE)
    for (x, y) in XY_RED_DOTS:
        g.dot(x, y, RED)


def xy_lines(g):
    xy_axes(g)
    g.polyline(XY_BLUE, BLUE, 2)
    g.polyline(XY_RED, RED, 2)


def xy_dots_lines(g):
    xy_axes(g)
    g.polyline(XY_BLUE_DOTS, BLUE)
    g.polyline(XY_RED_DOTS, RED)
    for (x, y) in XY_BLUE_DOTS:
        g.dot(x, y, BLUE)
    for (x, y) in XY_RED_DOTS:
        g.dot(x, y, RED)


def dim_2d(g):
    text_2d3d(g, 2, False)


def dim_3d(g):
    text_2d3d(g, 3, True)


def copy_to_clipboard(g):
    g.box(4, 3, 21, 23, OLIVE)
    g.box(6, 6, 19, 21, WHITE)
    g.box(9, 1, 16, 5, SILVER)
    g.hline(2, 11, 14, GRAY)
    g.vline(8, 9, 19, K)
    g.hline(19, 8, 18, K)
    g.fill(10, 14, 11, 18, RED)
    g.fill(13, 10, 14, 18, BLUE)
    g.fill(16, 12, 17, 18, GREEN)


def print_graphic(g):
    g.box(7, 2, 18, 10, WHITE)            # sheet going in
    for y in (4, 6, 8):
        g.hline(y, 9, 16, GRAY)
    g.box(2, 9, 23, 19, SILVER)           # body
    g.hline(10, 3, 22, WHITE)
    g.vline(3, 10, 18, WHITE)
    g.hline(18, 3, 22, GRAY)
    g.hline(12, 5, 20, K)                 # paper slot
    g.fill(19, 15, 20, 15, LIME)          # lamp
    g.box(6, 16, 19, 23, WHITE)           # printed page
    for y in (18, 20):
        g.hline(y, 8, 17, GRAY)
    g.hline(22, 8, 13, GRAY)


def info(g):
    g.disc(13, 13, 11.5, NAVY)
    g.disc(13, 13, 10.4, BLUE)
    g.sprite(10, 5, [
        ".www.",
        ".www.",
        ".www.",
        ".....",
        "wwww.",
        ".www.",
        ".www.",
        ".www.",
        ".www.",
        ".www.",
        ".www.",
        ".www.",
        "wwwww",
        "wwwww",
    ])


# In the toolbar's layout order, under their resource names.
GLYPHS = [
    ("KX_OpenFile", open_file),
    ("KX_SaveFile", save_file),
    ("KX_EditArea", edit_area),
    ("KX_EditValues", edit_values),
    ("KX_EditSeries", edit_series),
    ("KX_Punkte", dots),
    ("KX_Linien", lines),
    ("KX_PunkteLinien", dots_lines),
    ("KX_Balken", beams),
    ("KX_PunkteXY", xy_dots),
    ("KX_LinienXY", xy_lines),
    ("KX_PunkteLinienXY", xy_dots_lines),
    ("KX_HundertProzent", hundred_percent),
    ("KX_2D", dim_2d),
    ("KX_3D", dim_3d),
    ("KX_PRINT", print_graphic),
    ("KX_CopyToClipboard", copy_to_clipboard),
    ("KX_INFO", info),
]


# ---------------------------------------------------------------- PNG output

def png_bytes(rows, depth):
    """rows: lists of palette indices; depth 4 or 8."""
    width, height = len(rows[0]), len(rows)
    raw = bytearray()
    for row in rows:
        raw.append(0)
        if depth == 4:
            padded = row + [0] * (len(row) % 2)
            for i in range(0, len(padded), 2):
                raw.append((padded[i] << 4) | padded[i + 1])
        else:
            raw.extend(row)

    def chunk(tag, data):
        body = tag + data
        return struct.pack(">I", len(data)) + body + struct.pack(">I", zlib.crc32(body) & 0xFFFFFFFF)

    plte = b"".join(bytes(c) for c in PALETTE)
    return (b"\x89PNG\r\n\x1a\n"
            + chunk(b"IHDR", struct.pack(">IIBBBBB", width, height, depth, 3, 0, 0, 0))
            + chunk(b"PLTE", plte)
            + chunk(b"IDAT", zlib.compress(bytes(raw), 9))
            + chunk(b"IEND", b""))


def png_content(data):
    """Header, palette and decompressed pixel rows of a PNG: what the picture shows,
    independent of how the zlib at hand packs it."""
    pos, parts, idat = 8, {}, b""
    while pos < len(data):
        (length,) = struct.unpack(">I", data[pos:pos + 4])
        tag = data[pos + 4:pos + 8]
        body = data[pos + 8:pos + 8 + length]
        if tag == b"IDAT":
            idat += body
        else:
            parts[tag] = body
        pos += 12 + length
    return parts.get(b"IHDR"), parts.get(b"PLTE"), zlib.decompress(idat) if idat else b""


def picture(draw):
    normal = Glyph()
    draw(normal)
    disabled = emboss(normal)
    return [normal.px[y] + disabled.px[y] for y in range(SIZE)]


def preview(path, scale=8):
    cols = 6
    cell_w, cell_h = 2 * SIZE * scale + 16, SIZE * scale + 16
    sheet_rows = (len(GLYPHS) + cols - 1) // cols
    W, H = cols * cell_w, sheet_rows * cell_h
    sheet = [[SILVER] * W for _ in range(H)]
    for n, (_, draw) in enumerate(GLYPHS):
        pic = picture(draw)
        ox, oy = (n % cols) * cell_w + 8, (n // cols) * cell_h + 8
        for y in range(SIZE * scale):
            for x in range(2 * SIZE * scale):
                sheet[oy + y][ox + x] = pic[y // scale][x // scale]
    with open(path, "wb") as f:
        f.write(png_bytes(sheet, 8))


def main(argv):
    root = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "resources", "toolbar")
    if len(argv) > 2 and argv[1] == "--preview":
        preview(argv[2])
        return 0
    check = len(argv) > 1 and argv[1] == "--check"
    os.makedirs(root, exist_ok=True)
    stale = []
    for name, draw in GLYPHS:
        data = png_bytes(picture(draw), 4)
        path = os.path.join(root, name + ".png")
        if check:
            try:
                with open(path, "rb") as f:
                    if png_content(f.read()) != png_content(data):
                        stale.append(name)
            except (OSError, zlib.error, struct.error):
                stale.append(name)
        else:
            with open(path, "wb") as f:
                f.write(data)
    if stale:
        print("Glyphs differ from the generator: " + ", ".join(stale), file=sys.stderr)
        return 1
    return 0


if __name__ == "__main__":
    sys.exit(main(sys.argv))
