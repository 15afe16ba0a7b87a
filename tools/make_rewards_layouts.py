#!/usr/bin/env python3
"""Writes the rank badge alone (content/ui/rank_badge.json) and the rewards dialog's templates
(content/modals/rewards_*.json).

Templates cannot include one another, so the badge's tree is built here once and placed
wherever a template shows a badge, its paths under that place (make_frontend_layouts.py puts
it on the main page). Needs only python3.
"""
import json
import os
import sys

GEM_SPACING = 44
TILE_SIZE = 130
SCORE_SIZE = 120


def rect(pos=None, size=None, stretch=False):
    r = {}
    if stretch:
        r["stretch"] = True
    if pos is not None:
        r["anchoredPosition"] = list(pos)
    if size is not None:
        r["sizeDelta"] = list(size)
    return r


def node(name, pos=None, size=None, components=None, children=None, active=True, stretch=False, scale=None):
    n = {"name": name}
    if not active:
        n["active"] = False
    n["rect"] = rect(pos, size, stretch)
    if scale is not None:
        n["scale"] = list(scale)
    if components:
        n["components"] = components
    if children:
        n["children"] = children
    return n


def image(sprite=None, color=None):
    c = {"type": "Image"}
    if sprite:
        c["sprite"] = sprite
    if color:
        c["color"] = list(color)
    return c


def label(text, size, color=(1, 1, 1, 1), alignment=None):
    c = {"type": "Label", "text": text, "raycastTarget": False, "fontSize": size, "color": list(color)}
    if alignment:
        c["alignment"] = alignment
    return c


def gem_set(name, slots, prefix):
    """A row of empty sockets with the lit gems over them, one of each per slot."""
    frames, gems, children = [], [], []
    for i in range(slots):
        x = (i - (slots - 1) / 2) * GEM_SPACING
        children.append(node("Frame %d" % i, (x, 0), (40, 40), [image("rank/gem_empty")], active=False))
        frames.append("%s%s/Frame %d" % (prefix, name, i))
    for i in range(slots):
        x = (i - (slots - 1) / 2) * GEM_SPACING
        children.append(node("Gem %d" % i, (x, 0), (40, 40), [image("rank/gem")], active=False))
        gems.append("%s%s/Gem %d" % (prefix, name, i))
    return node(name, (0, -118), (GEM_SPACING * slots, 44), children=children, active=False), frames, gems


def rank_badge(prefix, pos, scale=1.0, root=False):
    """The rank badge under the node at `prefix` (its path from the template's root, ending
    in "/"), or the template's root itself."""
    p = "" if root else prefix + "Rank Badge/"
    equal, equal_frames, equal_gems = gem_set("Equal Gems", 4, p + "Normal Mode/")
    unequal, unequal_frames, unequal_gems = gem_set("Unequal Gems", 5, p + "Normal Mode/")
    normal = node("Normal Mode", (0, 0), (260, 300), [{"type": "CanvasGroup"}], [
        node("Icon", (0, 40), (170, 170), [image("rank/icon_30")]),
        node("Square", (0, -48), (70, 70), [image("rank/square_black")], [
            node("Number", (0, 0), (70, 70), [label("30", 36)]),
        ]),
        equal,
        unequal,
    ], active=False)
    dragon = node("Dragon Mode", (0, 0), (260, 300), [{"type": "CanvasGroup"}], [
        node("Shine", (0, 10), (300, 300), [{"type": "CanvasGroup", "alpha": 0}], [
            node("Rays", (0, 0), (300, 300), [image("rank/shine"), {
                "type": "SimpleRotate", "axis": "Z", "rotationSpeed": -30}],
                 active=False),
        ]),
        node("Emblem", (0, 10), (190, 190), [image("rank/dragon")]),
        node("Rating", (0, 0), (190, 70), [label("1", 44, (1, 0.92, 0.6, 1))]),
    ], active=False)
    burst = lambda name: node(name, (0, 20), (280, 280), [image("rank/explosion")], active=False)
    component = {
        "type": "PageElement_RankIndicator",
        "rankIcon": p + "Normal Mode/Icon",
        "rankLabel": p + "Normal Mode/Square/Number",
        "rankSquareItem": p + "Normal Mode/Square",
        "normalModeHolder": p + "Normal Mode",
        "elementCanvasgroup": p + "Normal Mode",
        "equalGemsHolder": p + "Normal Mode/Equal Gems",
        "equalEmptyGems": equal_frames,
        "equalGems": equal_gems,
        "unEqualGemsHolder": p + "Normal Mode/Unequal Gems",
        "unEqualEmptyGems": unequal_frames,
        "unEqualGems": unequal_gems,
        "dragonModeHolder": p + "Dragon Mode",
        "dragonModeCanvas": p + "Dragon Mode",
        "dragonRankLabel": p + "Dragon Mode/Rating",
        "shineRotater": p + "Dragon Mode/Shine/Rays",
        "shineHolderCanvans": p + "Dragon Mode/Shine",
        "explosionEffect": p + "Explosion",
        "rankUpParticleEvent": p + "Rank Up Burst",
        "rankDownParticleEvenet": p + "Rank Down Burst",
    }
    return node("Rank Badge", pos, (260, 300), [component], [
        burst("Rank Up Burst"),
        burst("Rank Down Burst"),
        node("Explosion", (0, 20), (320, 320), [image("rank/explosion")], scale=(0, 0, 1)),
        normal,
        dragon,
    ], scale=(scale, scale, 1))


def rewards(landscape):
    # The achievements page's tile and score badge, their trees built where that page's are.
    import make_achievements_layouts as ach

    size = (1000, 700) if landscape else (800, 1100)
    # Landscape: the tile left of its texts; portrait: everything in one column. The tile
    # grows to 1.7 and the score to 1.3 (and swells half again while it counts): their
    # places leave room for both at their largest.
    if landscape:
        tile_pos, text_x, title_y, desc_y, done_y, score_pos, text_w = (-280, 70), 140, 150, 40, -60, (-280, -165), 520
    else:
        tile_pos, text_x, title_y, desc_y, done_y, score_pos, text_w = (0, 250), 0, 40, -60, -160, (0, -305), 680
    button_y = -size[1] / 2 + 90
    v = "Achievement View/"
    tile = ach.positioned(ach.tile(v + "Tile", [TILE_SIZE, TILE_SIZE]), list(tile_pos))
    score = ach.rank_badge(v + "Score Holder/Score", [0, 0], SCORE_SIZE)
    # A total of four digits and a separator fits inside the frame.
    next(c for c in score["children"] if c["name"] == "Label")["components"][0]["fontSize"] = SCORE_SIZE // 4
    achievement = node("Achievement View", stretch=True, components=[{"type": "CanvasGroup"}], children=[
        node("Shine", tile_pos, (360, 360), [{"type": "CanvasGroup"}], [
            node("Rays", (0, 0), (360, 360), [image("rank/shine")]),
        ]),
        tile,
        node("Title", (text_x, title_y), (text_w, 80), [label("", 46, (0.97, 0.9, 0.75, 1))]),
        node("Description", (text_x, desc_y), (text_w, 120), [label("", 30)]),
        node("Completed", (text_x, done_y), (text_w, 60), [label("", 34, (0.5, 0.9, 0.5, 1))]),
        node("Score Holder", score_pos, (SCORE_SIZE, SCORE_SIZE), children=[score]),
    ], active=False)
    rank_view = node("Rank View", stretch=True, components=[{"type": "CanvasGroup"}],
                     children=[rank_badge("Rank View/", (0, 40), 1.3)], active=False)
    button = node("Awesome Button", (0, button_y), (320, 100), [
        image("ui/button", (0.78, 0.62, 0.24, 1)), {"type": "Button"}, {"type": "ButtonClickBehaviour"}], [
        node("Graphics", (0, 0), (320, 100), [label("AWESOME", 40)]),
    ], active=False)
    modal = {
        "type": "Rewards_Modal",
        "contentFormat": "LANDSCAPE" if landscape else "PORTRAIT",
        "closeOnBackgroundClick": False,
        "rankCanvasGroup": "Rank View",
        "rankObject": "Rank View/Rank Badge",
        "achivementCanvasGroup": "Achievement View",
        "achievementObject": "Achievement View/Tile",
        "achievementTitleLabel": "Achievement View/Title",
        "achievementDescriptionLabel": "Achievement View/Description",
        "achievementCompletedLabel": "Achievement View/Completed",
        "shineEffect": "Achievement View/Shine",
        "totalRankHolder": "Achievement View/Score Holder",
        "totalRanks": "Achievement View/Score Holder/Score",
        "awesomeButton": "Awesome Button",
        "awesomeButtonGraphics": "Awesome Button/Graphics",
    }
    name = "Rewards Landscape" if landscape else "Rewards Portrait"
    return {"name": name, "rect": {"sizeDelta": list(size)}, "components": [modal], "children": [
        node("Panel", stretch=True, components=[image(None, (0.08, 0.1, 0.14, 0.97))]),
        rank_view,
        achievement,
        button,
    ]}


def write(path, document):
    with open(path, "w") as f:
        json.dump(document, f, indent=2)
        f.write("\n")
    print(path)


def main(root):
    content = os.path.join(root, "content")
    write(os.path.join(content, "ui", "rank_badge.json"), rank_badge("", (0, 0), root=True))
    write(os.path.join(content, "modals", "rewards_landscape.json"), rewards(True))
    write(os.path.join(content, "modals", "rewards_portrait.json"), rewards(False))


if __name__ == "__main__":
    main(sys.argv[1] if len(sys.argv) > 1 else os.path.join(os.path.dirname(os.path.abspath(__file__)), ".."))
