#!/usr/bin/env python3
"""Writes the placeholder sprites the content templates name into content/sprites/.

Flat shapes, frames and framed icons with a letter; no art files. Needs only python3.
Run again after adding a sprite here; the PNGs are committed content.
"""
import json
import os
import struct
import sys
import zlib

# 5x7 letters for the icons.
GLYPHS = {
    "<": ["...#.", "..#..", ".#...", "#....", ".#...", "..#..", "...#."],
    "?": [".###.", "#...#", "....#", "...#.", "..#..", ".....", "..#.."],
    "S": [".####", "#....", "#....", ".###.", "....#", "....#", "####."],
    "K": ["#...#", "#..#.", "#.#..", "##...", "#.#..", "#..#.", "#...#"],
    "X": ["#...#", "#...#", ".#.#.", "..#..", ".#.#.", "#...#", "#...#"],
    "$": ["..#..", ".####", "#.#..", ".###.", "..#.#", "####.", "..#.."],
    "A": [".###.", "#...#", "#...#", "#####", "#...#", "#...#", "#...#"],
    "B": ["####.", "#...#", "#...#", "####.", "#...#", "#...#", "####."],
    "C": [".###.", "#...#", "#....", "#....", "#....", "#...#", ".###."],
    "D": ["####.", "#...#", "#...#", "#...#", "#...#", "#...#", "####."],
    "F": ["#####", "#....", "#....", "####.", "#....", "#....", "#...."],
    "G": [".###.", "#...#", "#....", "#.###", "#...#", "#...#", ".###."],
    "H": ["#...#", "#...#", "#...#", "#####", "#...#", "#...#", "#...#"],
    "M": ["#...#", "##.##", "#.#.#", "#.#.#", "#...#", "#...#", "#...#"],
    "P": ["####.", "#...#", "#...#", "####.", "#....", "#....", "#...."],
    "U": ["#...#", "#...#", "#...#", "#...#", "#...#", "#...#", ".###."],
    "V": ["#...#", "#...#", "#...#", "#...#", "#...#", ".#.#.", "..#.."],
    "W": ["#...#", "#...#", "#...#", "#.#.#", "#.#.#", "##.##", "#...#"],
    "Z": ["#####", "....#", "...#.", "..#..", ".#...", "#....", "#####"],
    "R": ["####.", "#...#", "#...#", "####.", "#.#..", "#..#.", "#...#"],
    "T": ["#####", "..#..", "..#..", "..#..", "..#..", "..#..", "..#.."],
}

# The synergy indicator colours, as the synergy config names them (spriteIndicators<Name>).
INDICATOR_COLORS = {
    "Black": (78, 78, 88), "Blue": (50, 100, 225), "DarkRed": (150, 24, 28), "DarkGreen": (34, 120, 46),
    "LightRed": (245, 110, 105), "LightYellow": (250, 238, 140), "Orange": (245, 150, 40), "Grey": (150, 150, 156),
    "DarkBlue": (36, 46, 150), "Brown": (145, 94, 52), "Pink": (245, 135, 205), "DarkPurple": (96, 34, 128),
    "LightBlue": (125, 195, 250), "DirtyYellow": (190, 170, 62), "LightPurple": (192, 146, 242),
    "DarkOrange": (215, 104, 22), "White": (246, 246, 246), "DarkBrown": (98, 60, 32), "Red": (228, 38, 38),
    "LightGreen": (135, 232, 122), "Turquoise": (52, 212, 200), "NeonGreen": (96, 255, 44), "Purple": (152, 52, 205),
    "Golden": (242, 192, 52), "RedBrown": (165, 64, 42), "Violet": (205, 94, 232),
}
# Icon field suffix, letter and indicator colour of each synergy icon; factions draw framed
# squares, classes discs, so two synergies that share a letter still differ.
FACTION_ICONS = [("Halvaren", "H", "Golden"), ("Maravesh", "M", "White"), ("Cindervolks", "C", "DarkOrange"),
                 ("Brassholts", "B", "DarkBrown"), ("Morvessa", "M", "LightPurple"), ("Zolcari", "Z", "Turquoise"),
                 ("Ferrowyn", "F", "RedBrown"), ("Gravhorn", "G", "DirtyYellow"), ("Draggoth", "D", "Red"),
                 ("Vrasmoth", "V", "LightGreen"), ("Krevvin", "K", "NeonGreen"), ("Vessaline", "V", "Purple"),
                 ("Ulvexis", "U", "Violet")]
CLASS_ICONS = [("Assassin", "A", "Black"), ("Berzerker", "B", "Blue"), ("DeathWarden", "D", "DarkRed"),
               ("Fighter", "F", "DarkGreen"), ("General", "G", "LightRed"), ("Guard", "G", "LightYellow"),
               ("Hunter", "H", "Orange"), ("Priest", "P", "Grey"), ("Shaman", "S", "DarkBlue"), ("Swarm", "S", "Brown"),
               ("Drumbellow", "D", "Pink"), ("Warlock", "W", "DarkPurple"), ("Wizard", "W", "LightBlue")]


# The captains' traits by id: the trait name's first letter on a colour of its own.
TRAIT_ICONS = [(1, "R", (70, 110, 190)), (2, "P", (196, 150, 48)), (3, "R", (96, 130, 52)), (4, "R", (220, 180, 70)),
               (5, "D", (92, 60, 120)), (7, "T", (40, 140, 170)), (8, "V", (60, 160, 80)), (9, "U", (30, 80, 140)),
               (10, "B", (170, 40, 40)), (11, "M", (150, 110, 200)), (12, "D", (30, 50, 100))]


def png(path, width, height, pixels):
    rows = b"".join(b"\x00" + bytes(pixels[y * width * 4:(y + 1) * width * 4]) for y in range(height))

    def chunk(kind, data):
        body = kind + data
        return struct.pack(">I", len(data)) + body + struct.pack(">I", zlib.crc32(body) & 0xFFFFFFFF)

    data = b"\x89PNG\r\n\x1a\n" + chunk(b"IHDR", struct.pack(">IIBBBBB", width, height, 8, 6, 0, 0, 0))
    data += chunk(b"IDAT", zlib.compress(rows, 9)) + chunk(b"IEND", b"")
    os.makedirs(os.path.dirname(path), exist_ok=True)
    with open(path, "wb") as f:
        f.write(data)


class Canvas:
    def __init__(self, w, h):
        self.w, self.h = w, h
        self.px = [0] * (w * h * 4)

    def set(self, x, y, c):
        if 0 <= x < self.w and 0 <= y < self.h:
            self.px[(y * self.w + x) * 4:(y * self.w + x) * 4 + 4] = list(c)

    def rounded_rect(self, x0, y0, x1, y1, r, c):
        for y in range(y0, y1):
            for x in range(x0, x1):
                dx = max(x0 + r - x - 0.5, 0, x - (x1 - r) + 0.5)
                dy = max(y0 + r - y - 0.5, 0, y - (y1 - r) + 0.5)
                if dx * dx + dy * dy <= r * r:
                    self.set(x, y, c)

    def letter(self, ch, cx, cy, scale, c):
        rows = GLYPHS[ch]
        x0, y0 = cx - 5 * scale // 2, cy - 7 * scale // 2
        for j, row in enumerate(rows):
            for i, on in enumerate(row):
                if on == "#":
                    for yy in range(scale):
                        for xx in range(scale):
                            self.set(x0 + i * scale + xx, y0 + j * scale + yy, c)


def framed_icon(letter, fill):
    c = Canvas(96, 96)
    c.rounded_rect(0, 0, 96, 96, 18, (235, 235, 240, 255))  # frame
    c.rounded_rect(6, 6, 90, 90, 13, fill)
    c.letter(letter, 48, 48, 9, (255, 255, 255, 255))
    return c


def snake(name):
    return "".join("_" + ch.lower() if ch.isupper() and i else ch.lower() for i, ch in enumerate(name))


def synergy_icon(letter, rgb, disc_shape):
    """A synergy icon: the letter on the indicator colour, in a light frame (a disc for classes)."""
    c = Canvas(64, 64)
    r_out, r_in = (32, 28) if disc_shape else (12, 9)
    c.rounded_rect(0, 0, 64, 64, r_out, (235, 235, 240, 255))
    c.rounded_rect(4, 4, 60, 60, r_in, rgb + (255,))
    # Dark letters on light fills, light on dark.
    light = sum(rgb) > 450
    c.letter(letter, 32, 32, 6, (30, 30, 36, 255) if light else (255, 255, 255, 255))
    return c


def indicator_bar(rgb, tier):
    """One bar of a tier indicator with `tier` bars: the fill with a lighter rim and a sheen
    on its upper third; the bar of a longer tier is drawn a little narrower inside its rim."""
    c = Canvas(18, 28)
    rim = tuple(min(255, v + 70) for v in rgb) + (255,)
    c.rounded_rect(0, 0, 18, 28, 4, rim)
    inner = 2 + (1 if tier >= 3 else 0)
    c.rounded_rect(inner, 2, 18 - inner, 26, 3, rgb + (255,))
    sheen = tuple(min(255, v + 35) for v in rgb) + (255,)
    c.rounded_rect(inner, 2, 18 - inner, 9, 3, sheen)
    return c


def empty_bar():
    """An empty bar: darker than any filled one (the graphite of "Black" included)."""
    c = Canvas(18, 28)
    # A rim thick enough to survive the bar being drawn at a third of this size.
    c.rounded_rect(0, 0, 18, 28, 5, (80, 84, 96, 255))
    c.rounded_rect(4, 4, 14, 24, 2, (26, 28, 34, 255))
    return c


def synergy_sprites():
    """The synergy sprites by name, and the synergy config asset that names them."""
    sprites, config = {}, {}
    for kind, icons in (("Faction", FACTION_ICONS), ("Class", CLASS_ICONS)):
        for name, letter, colour in icons:
            sprite = "synergy/%s_%s" % (kind.lower(), snake(name))
            sprites[sprite] = (synergy_icon(letter, INDICATOR_COLORS[colour], kind == "Class"), None)
            config["sprite%s%s" % (kind, name)] = sprite
    for colour, rgb in INDICATOR_COLORS.items():
        names = []
        for tier in range(1, 5):
            sprite = "synergy/bar_%s_%d" % (snake(colour), tier)
            sprites[sprite] = (indicator_bar(rgb, tier), None)
            names.append(sprite)
        config["spriteIndicators" + colour] = names
    empty = []
    for tier in range(1, 5):
        sprite = "synergy/bar_empty_%d" % tier
        sprites[sprite] = (empty_bar(), None)
        empty.append(sprite)
    config["spriteIndicatorsEmpty"] = empty
    return sprites, config


def frame(fill, edge):
    c = Canvas(48, 48)
    c.rounded_rect(0, 0, 48, 48, 12, edge)
    c.rounded_rect(3, 3, 45, 45, 9, fill)
    return c


def flat(fill, w=8, h=8):
    c = Canvas(w, h)
    for y in range(h):
        for x in range(w):
            c.set(x, y, fill)
    return c


def disk(size, fill, edge):
    c = Canvas(size, size)
    c.rounded_rect(0, 0, size, size, size // 2, edge)
    c.rounded_rect(size // 10, size // 10, size - size // 10, size - size // 10, size // 2 - size // 10, fill)
    return c


def captain_silhouette():
    """A captain not yet filmed: a dark bust on a grey disc, in the filmed icons' round frame."""
    size = 128
    c = disk(size, (92, 98, 112, 255), (200, 200, 208, 255))
    c.rounded_rect(44, 26, 84, 66, 20, (44, 48, 58, 255))  # head
    c.rounded_rect(28, 70, 100, 112, 22, (44, 48, 58, 255))  # shoulders
    return c


def padlock(open_shackle):
    c = Canvas(64, 64)
    body, metal = (214, 176, 72, 255), (200, 200, 210, 255)
    lift = 10 if open_shackle else 0
    for y in range(6 - lift, 34 - lift):
        for x in range(14, 50):
            dx, dy = x - 31.5, y - (24 - lift)
            r = (dx * dx + dy * dy) ** 0.5
            if 11 <= r <= 17 and (y <= 24 - lift or x < 22 or (x > 41 and not open_shackle)):
                c.set(x, y, metal)
    c.rounded_rect(10, 28, 54, 60, 6, body)
    c.rounded_rect(29, 38, 35, 50, 3, (90, 64, 20, 255))
    return c


def star():
    c = Canvas(48, 48)
    import math
    pts = [(24 + (22 if i % 2 == 0 else 9) * math.sin(i * math.pi / 5),
            25 - (22 if i % 2 == 0 else 9) * math.cos(i * math.pi / 5)) for i in range(10)]
    for y in range(48):
        for x in range(48):
            inside = False
            for i in range(10):
                (x1, y1), (x2, y2) = pts[i], pts[(i + 1) % 10]
                if (y1 > y + 0.5) != (y2 > y + 0.5) and x + 0.5 < x1 + (y + 0.5 - y1) * (x2 - x1) / (y2 - y1):
                    inside = not inside
            if inside:
                c.set(x, y, (255, 214, 90, 255))
    return c


def cloud():
    """A white puff of overlapping discs with soft edges; the image's colour tints it."""
    w, h = 200, 60
    c = Canvas(w, h)
    puffs = [(40, 40, 20), (72, 30, 26), (108, 26, 24), (140, 32, 22), (166, 40, 18), (100, 38, 20)]
    for y in range(h):
        for x in range(w):
            # Distance inside the nearest puff's rim, in pixels: 0 at the rim.
            depth = max(r - ((x + 0.5 - cx) ** 2 + (y + 0.5 - cy) ** 2) ** 0.5 for cx, cy, r in puffs)
            if depth > 0:
                c.set(x, y, (255, 255, 255, int(255 * min(1.0, depth / 6.0))))
    return c


def card_art(kind):
    """The front picture of a bonus-round card: a tinted field with the reward's sign."""
    w, h = 150, 100
    fields = {"gold": (150, 104, 28), "health": (150, 40, 48), "army": (44, 76, 150), "unit": (44, 120, 70),
              "random": (96, 56, 140)}
    r, g, b = fields[kind]
    c = Canvas(w, h)
    c.rounded_rect(0, 0, w, h, 12, (min(255, r + 50), min(255, g + 50), min(255, b + 50), 255))
    c.rounded_rect(5, 5, w - 5, h - 5, 9, (r, g, b, 255))
    light = (250, 240, 220, 255)
    if kind == "gold":
        for cx, cy in ((52, 58), (98, 58), (75, 38)):
            for y in range(cy - 20, cy + 20):
                for x in range(cx - 20, cx + 20):
                    d = ((x + 0.5 - cx) ** 2 + (y + 0.5 - cy) ** 2) ** 0.5
                    if d <= 20:
                        c.set(x, y, (170, 120, 30, 255) if d > 16 else (240, 196, 64, 255))
    elif kind == "health":
        for y in range(h):
            for x in range(w):
                # A heart: two discs over a triangle.
                u, v = (x + 0.5 - 75) / 30.0, (50 - (y + 0.5)) / 30.0
                if (u * u + v * v - 1) ** 3 - u * u * v * v * v <= 0:
                    c.set(x, y, (235, 70, 80, 255))
    elif kind == "army":
        c.rounded_rect(67, 18, 83, 82, 4, light)
        c.rounded_rect(43, 42, 107, 58, 4, light)
    elif kind == "unit":
        c.rounded_rect(63, 14, 87, 38, 12, light)  # head
        for y in range(40, 86):
            half = 12 + (y - 40) * 14 // 46
            for x in range(75 - half, 75 + half):
                c.set(x, y, light)
    else:
        c.letter("?", 75, 50, 10, light)
    return c


def shield(fill, edge, size=96):
    """A heraldic shield: straight sides, a pointed foot; edge colour rims the fill."""
    c = Canvas(size, size)
    def inside(x, y, inset):
        top, bottom = 4 + inset, size - 4 - inset
        left, right = 8 + inset, size - 8 - inset
        if y < top or y > bottom:
            return False
        cut = size * 0.55
        if y <= cut:
            return left <= x <= right
        # The sides close in towards the foot.
        t = (y - cut) / (bottom - cut)
        half = (right - left) / 2 * (1 - t)
        mid = (left + right) / 2
        return mid - half <= x <= mid + half
    for y in range(size):
        for x in range(size):
            if inside(x + 0.5, y + 0.5, 6):
                c.set(x, y, fill)
            elif inside(x + 0.5, y + 0.5, 0):
                c.set(x, y, edge)
    return c


def gem(fill, edge, size=40):
    """A diamond-shaped gem; the frame variant is an empty socket."""
    c = Canvas(size, size)
    half = size / 2
    for y in range(size):
        for x in range(size):
            d = abs(x + 0.5 - half) + abs(y + 0.5 - half)
            if d <= half - 5:
                c.set(x, y, fill)
            elif d <= half - 1:
                c.set(x, y, edge)
    return c


def burst(rgb, size=128, rays=12):
    """Rays from the middle, fading outwards: the shine and the explosion."""
    import math
    c = Canvas(size, size)
    half = size / 2
    for y in range(size):
        for x in range(size):
            dx, dy = x + 0.5 - half, y + 0.5 - half
            r = (dx * dx + dy * dy) ** 0.5
            if r > half:
                continue
            a = math.atan2(dy, dx) * rays / (2 * math.pi)
            ray = abs(a - round(a)) < 0.18
            alpha = (1 - r / half) * (1.0 if ray or r < half * 0.25 else 0.25)
            if alpha > 0.02:
                c.set(x, y, rgb + (int(255 * alpha),))
    return c


def focus_ring(size=128, width=9):
    """A white ring with soft edges: the tutorial's pulsing prompt (the image's colour tints it)."""
    c = Canvas(size, size)
    mid, rim = size / 2, size / 2 - width / 2 - 2
    for y in range(size):
        for x in range(size):
            r = ((x + 0.5 - mid) ** 2 + (y + 0.5 - mid) ** 2) ** 0.5
            a = max(0.0, 1 - abs(r - rim) / (width / 2))
            if a > 0:
                c.set(x, y, (255, 255, 255, int(255 * min(1.0, a * 1.6))))
    return c


def focus_glow(size=128):
    """A white disc fading to nothing at its edge: the glow under a highlighted unit."""
    c = Canvas(size, size)
    mid = size / 2
    for y in range(size):
        for x in range(size):
            r = ((x + 0.5 - mid) ** 2 + (y + 0.5 - mid) ** 2) ** 0.5 / mid
            if r < 1:
                c.set(x, y, (255, 255, 255, int(255 * (1 - r) ** 1.5)))
    return c


def focus_frame(size=64, edge=24, width=6):
    """A rounded white frame with a soft outer glow, sliced: the highlight around a button."""
    c = Canvas(size, size)
    inset, radius = 8, 14
    for y in range(size):
        for x in range(size):
            # Distance from the rounded rectangle's outline.
            dx = max(inset + radius - x - 0.5, 0, x + 0.5 - (size - inset - radius))
            dy = max(inset + radius - y - 0.5, 0, y + 0.5 - (size - inset - radius))
            d = (dx * dx + dy * dy) ** 0.5 - radius
            if -width <= d <= 0:
                a = 1.0
            elif d > 0:
                a = max(0.0, 1 - d / inset) ** 2 * 0.6
            else:
                a = 0.0
            if a > 0.01:
                c.set(x, y, (255, 255, 255, int(255 * a)))
    return c


# Rank tiers by the number on the badge: (lowest number, fill, edge).
RANK_TIERS = [(1, (150, 110, 200), (220, 220, 235)), (11, (140, 90, 170), (200, 130, 80)),
              (16, (60, 100, 190), (170, 200, 240)), (21, (70, 72, 84), (150, 150, 160))]


def rank_sprites():
    """The rank icons (one per rank, lighter towards the top of each tier), the squares behind
    the number, the gem and its socket, and the dragon emblem with its shine and burst."""
    sprites = {}
    for rank in range(1, 31):
        low, fill, edge = max(t for t in RANK_TIERS if t[0] <= rank)
        lift = (rank - low) * 6
        shade = tuple(max(0, v - lift) for v in fill) + (255,)
        sprites["rank/icon_%d" % rank] = (shield(shade, edge + (255,)), None)
    squares = {"black": (34, 34, 40), "blue": (40, 70, 150), "purple_copper": (110, 60, 130),
               "purple_silver": (120, 90, 170)}
    for name, rgb in squares.items():
        edge = tuple(min(255, v + 60) for v in rgb) + (255,)
        sprites["rank/square_" + name] = (frame(rgb + (255,), edge), None)
    sprites["rank/gem"] = (gem((70, 220, 240, 255), (230, 250, 255, 255)), None)
    sprites["rank/gem_empty"] = (gem((26, 30, 38, 255), (110, 116, 130, 255)), None)
    sprites["rank/dragon"] = (shield((170, 40, 36, 255), (245, 200, 80, 255), 128), None)
    sprites["rank/shine"] = (burst((255, 230, 150)), None)
    sprites["rank/explosion"] = (burst((255, 170, 60), rays=8), None)
    return sprites


def main(root):
    out = os.path.join(root, "content", "sprites")
    sprites = {
        "ui/button_back": (framed_icon("<", (52, 92, 168, 255)), None),
        "ui/button_help": (framed_icon("?", (52, 92, 168, 255)), None),
        "ui/button_settings": (framed_icon("S", (52, 92, 168, 255)), None),
        "ui/game_logo": (framed_icon("K", (176, 64, 48, 255)), None),
        "ui/shop_icon": (framed_icon("$", (176, 128, 40, 255)), None),
        "ui/shop_close_icon": (framed_icon("X", (150, 60, 48, 255)), None),
        "ui/coin": (disk(48, (240, 196, 64, 255), (170, 120, 30, 255)), None),
        "ui/shop_locked": (padlock(False), None),
        "ui/shop_unlocked": (padlock(True), None),
        "ui/star": (star(), None),
        "ui/cloud": (cloud(), None),
        "ui/card_gold": (card_art("gold"), None),
        "ui/card_health": (card_art("health"), None),
        "ui/card_army": (card_art("army"), None),
        "ui/card_unit": (card_art("unit"), None),
        "ui/card_random": (card_art("random"), None),
        # The burst of the tutorial narrator's first entrance.
        "ui/tutorial_burst": (disk(96, (255, 236, 170, 255), (255, 255, 255, 255)), None),
        # The tutorial's highlights: the prompt's rings, the glow under a unit, the frame round a button.
        "ui/focus_ring": (focus_ring(), None),
        "ui/focus_glow": (focus_glow(), None),
        "ui/focus_frame": (focus_frame(), [24, 24, 24, 24]),
        # Sliced frames: the corners keep their size, the middle stretches.
        "ui/button": (frame((255, 255, 255, 255), (200, 200, 210, 255)), [16, 16, 16, 16]),
        "ui/panel": (frame((255, 255, 255, 255), (150, 150, 160, 255)), [16, 16, 16, 16]),
        # Health fills of the status bars: the south team's and the other team's.
        "ui/bar_green": (flat((70, 200, 85, 255)), None),
        "ui/bar_red": (flat((215, 60, 50, 255)), None),
    }
    # The standard text button's colour presets, released and pressed (darker).
    presets = {"Red": (176, 52, 44), "Blue": (52, 92, 168), "Black": (34, 34, 40), "Golden": (200, 158, 60),
               "BlueGrey": (84, 98, 124), "SlantedOuter": (96, 96, 108), "SlantedInner": (72, 72, 84)}
    for preset, (r, g, b) in presets.items():
        for state, k in (("Up", 1.0), ("Down", 0.75)):
            fill = (int(r * k), int(g * k), int(b * k), 255)
            edge = (min(255, int(r * k) + 40), min(255, int(g * k) + 40), min(255, int(b * k) + 40), 255)
            sprites["MainButton/%s_%s" % (preset, state)] = (frame(fill, edge), [16, 16, 16, 16])
    sprites["captains/placeholder_icon"] = (captain_silhouette(), None)
    sprites.update(rank_sprites())
    sprites.update({"traits/trait_%d" % i: (framed_icon(letter, fill + (255,)), None) for i, letter, fill in TRAIT_ICONS})
    synergy, synergy_config = synergy_sprites()
    sprites.update(synergy)
    config_path = os.path.join(root, "content", "ui", "synergy_config.json")
    with open(config_path, "w") as f:
        json.dump(synergy_config, f, indent=1)
        f.write("\n")
    print(config_path)
    for name, (canvas, border) in sprites.items():
        path = os.path.join(out, name + ".png")
        os.makedirs(os.path.dirname(path), exist_ok=True)
        png(path, canvas.w, canvas.h, canvas.px)
        sidecar = os.path.join(out, name + ".json")
        if border:
            with open(sidecar, "w") as f:
                json.dump({"border": border}, f)
                f.write("\n")
        print(path)


if __name__ == "__main__":
    main(sys.argv[1] if len(sys.argv) > 1 else os.path.join(os.path.dirname(os.path.abspath(__file__)), ".."))
