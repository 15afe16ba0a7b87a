#!/usr/bin/env python3
"""Writes the placeholder art of the achievement tiles into content/sprites/achievements/.

Frames and bars by tier (gold, silver, copper, hidden), backgrounds by group (match, army,
profile, hidden) and one icon per icon field of the achievement kinds: a coloured disc
with the field's initial. Reuses the drawing of make_placeholder_sprites.py; needs only
python3. Run again after adding a kind; the PNGs are committed content.
"""
import colorsys
import os
import re
import sys
import zlib

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import make_placeholder_sprites as art  # noqa: E402

ROOT = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..")

# Letters the shared glyph set lacks.
EXTRA_GLYPHS = {
    "E": ["#####", "#....", "#....", "####.", "#....", "#....", "#####"],
    "I": [".###.", "..#..", "..#..", "..#..", "..#..", "..#..", ".###."],
    "L": ["#....", "#....", "#....", "#....", "#....", "#....", "#####"],
    "N": ["#...#", "##..#", "#.#.#", "#..##", "#...#", "#...#", "#...#"],
    "O": [".###.", "#...#", "#...#", "#...#", "#...#", "#...#", ".###."],
    "R": ["####.", "#...#", "#...#", "####.", "#.#..", "#..#.", "#...#"],
    "T": ["#####", "..#..", "..#..", "..#..", "..#..", "..#..", "..#.."],
    "Y": ["#...#", "#...#", ".#.#.", "..#..", "..#..", "..#..", "..#.."],
}
TIERS = {"gold": (242, 192, 52), "silver": (196, 202, 214), "copper": (190, 112, 62), "hidden": (110, 110, 124)}
GROUPS = {"match": (120, 46, 40), "army": (40, 96, 54), "profile": (40, 66, 128), "hidden": (80, 44, 110)}
# Kinds whose icon field is not their name in capitalised words ("" for none).
ICON_EXCEPTIONS = {
    "EVERYTHING_IS_POSSIBLE": "iconEveryThingIsPossible", "GOD_OF_AUTOCHESS": "iconGodOfAutoChess",
    "A_GOOD_TEAM_CAN_BEAT_EVERYTHING": "iconAGoodTeam", "BRASSHOLT_FIGHTER": "iconBrassholtOverlords",
    "BRASSHOLT_COLLECTOR": "iconBrassholtOverlords", "RUNEPRIEST_FIGHTER": "iconRunePriest",
    "RUNEPRIEST_COLLECTOR": "iconRunePriest", "MURKHOLLOW_FIGHTER": "iconNiceToSee",
    "MURKHOLLOW_COLLECTOR": "iconNiceToSee", "GORVAKK_FIGHTER": "iconNiceToSee", "GORVAKK_COLLECTOR": "iconNiceToSee",
    "GENERAL_FIGHTER": "iconNiceToSee", "GENERAL_COLLECTOR": "iconNiceToSee", "ENDLESS_WAR": "iconNoNameY",
    "BATTLE_PASS_EXPERT": "iconBattlePass", "LUCKY": "iconWereTheSame", "ALMOST_AS_RANDOM_AS_BRQ": "iconAlmostRandom",
    "NONE": "", "TEST": "", "HIGH_RANKING": "", "MAJOR_CAPTAIN": "", "TAPTAP": "", "REVIEWER": "",
}


def icon_fields():
    text = open(os.path.join(ROOT, "battle", "types", "achievement_type.h")).read()
    fields = set()
    for name, value in re.findall(r"([A-Z_]+) = (\d+)", text):
        if name in ICON_EXCEPTIONS:
            field = ICON_EXCEPTIONS[name]
        else:
            base = name
            if 25 <= int(value) <= 80:
                base = re.sub(r"_(FIGHTER|COLLECTOR)$", "", name)
            field = "icon" + "".join(w.capitalize() for w in base.split("_"))
        if field:
            fields.add(field)
    return sorted(fields)


def snake(field):
    return re.sub(r"(?<!^)([A-Z])", r"_\1", field).lower()


def ring(rgb, size=96, width=9):
    c = art.Canvas(size, size)
    c.rounded_rect(0, 0, size, size, 18, tuple(min(255, v + 30) for v in rgb) + (255,))
    c.rounded_rect(3, 3, size - 3, size - 3, 15, rgb + (255,))
    c.rounded_rect(width, width, size - width, size - width, 10, (0, 0, 0, 0))
    return c


def bar(rgb):
    c = art.Canvas(64, 14)
    c.rounded_rect(0, 0, 64, 14, 6, rgb + (255,))
    c.rounded_rect(2, 2, 62, 12, 5, (24, 26, 32, 255))
    return c


def background(rgb):
    c = art.Canvas(96, 96)
    c.rounded_rect(0, 0, 96, 96, 18, rgb + (255,))
    c.rounded_rect(10, 10, 86, 50, 12, tuple(min(255, v + 18) for v in rgb) + (255,))
    return c


def icon(field):
    name = field[len("icon"):]
    hue = (zlib.crc32(field.encode()) % 360) / 360.0
    r, g, b = (int(v * 255) for v in colorsys.hsv_to_rgb(hue, 0.55, 0.85))
    c = art.Canvas(64, 64)
    c.rounded_rect(2, 2, 62, 62, 30, (245, 245, 250, 255))
    c.rounded_rect(6, 6, 58, 58, 26, (r, g, b, 255))
    light = r + g + b > 450
    c.letter(name[0], 32, 32, 5, (30, 30, 36, 255) if light else (255, 255, 255, 255))
    return c


def main():
    art.GLYPHS.update(EXTRA_GLYPHS)
    out = os.path.join(ROOT, "content", "sprites", "achievements")
    sprites = {}
    for tier, rgb in TIERS.items():
        sprites["frame_" + tier] = ring(rgb)
        sprites["bar_" + tier] = bar(rgb)
    for group, rgb in GROUPS.items():
        sprites["background_" + group] = background(rgb)
    blank = art.Canvas(96, 96)
    blank.rounded_rect(0, 0, 96, 96, 18, (70, 74, 86, 255))
    blank.rounded_rect(6, 6, 90, 90, 13, (38, 40, 48, 255))
    sprites["blank"] = blank
    for field in icon_fields():
        sprites[snake(field)] = icon(field)
    for name, canvas in sprites.items():
        art.png(os.path.join(out, name + ".png"), canvas.w, canvas.h, canvas.px)
    print("%d sprites in %s" % (len(sprites), out))


if __name__ == "__main__":
    main()
