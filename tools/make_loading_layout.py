#!/usr/bin/env python3
"""Writes the battle loading screen (eight participant frames: captain view, names, rank badge,
featured achievements, achievement score) into both battle page layouts
(content/pages/battleui_*.json), replacing the block it wrote before and keeping everything else.
Run again after changing the block here, or after a merge of the layouts. Needs only python3."""
import json
import os
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import make_rewards_layouts as rew  # noqa: E402

FRAMES = 8
ROOT_NAME = "Loading"
BACKDROP = [0.05, 0.06, 0.09, 1]
FRAME = [0.12, 0.13, 0.18, 1]
VIEW = [0.09, 0.1, 0.14, 1]
TITLE = [0.97, 0.9, 0.75, 1]
DIM = [0.75, 0.78, 0.85, 1]
MODEL_LAYER = 10


def node(name, pos=None, size=None, components=None, children=None, active=True, rect=None):
    n = {"name": name}
    if rect is None:
        rect = {}
        if pos is not None:
            rect["anchoredPosition"] = list(pos)
        if size is not None:
            rect["sizeDelta"] = list(size)
    n["rect"] = rect
    if not active:
        n["active"] = False
    if components:
        n["components"] = components
    if children:
        n["children"] = children
    return n


def label(name, text, pos, size, font, color=(1, 1, 1, 1)):
    return node(name, pos, size, [{"type": "Label", "text": text, "fontSize": font, "raycastTarget": False,
                                   "color": list(color)}])


def image(name, pos, size, color=None, sprite=None, extra=None):
    c = {"type": "Image", "raycastTarget": False}
    if color:
        c["color"] = list(color)
    if sprite:
        c["sprite"] = sprite
    c.update(extra or {})
    return node(name, pos, size, [c])


def frame(index, pos, size):
    w, h = size
    name = "Frame %d" % index
    p = "%s/%s/" % (ROOT_NAME, name)
    view_h = int(h * 0.52)
    view_y = h / 2 - 10 - view_h / 2
    name_y = view_y - view_h / 2 - 26
    captain_y = name_y - 34
    row_y = -h / 2 + 62
    tile = 78
    tile_xs = [-w / 2 + 125 + i * (tile + 8) for i in range(3)]
    view = node("View", (0, view_y), (w - 20, view_h), children=[
        image("Back", (0, 0), (w - 20, view_h), color=VIEW),
        node("Picture", rect={"stretch": True}, components=[{"type": "RawImage", "raycastTarget": False,
                                                             "enabled": False}]),
        node("Stage", (0, 0), (0, 0), children=[
            {"name": "Spawn", "layer": MODEL_LAYER},
            {"name": "Camera", "position": [0, 1.0, -5.2], "layer": MODEL_LAYER, "components": [{
                "type": "Camera", "enabled": False, "fieldOfView": 30, "nearClipPlane": 0.1, "farClipPlane": 20,
                "backgroundColor": VIEW, "cullingMask": 1 << MODEL_LAYER}]},
        ]),
    ])
    kids = [
        image("Panel", (0, 0), (w, h), color=FRAME, sprite="ui/panel", extra={"imageType": "Sliced"}),
        view,
        label("Name", "", (0, name_y), (w - 20, 40), 30, TITLE),
        label("Captain", "", (0, captain_y), (w - 20, 32), 24, DIM),
    ]
    badge = rew.rank_badge(p, (-w / 2 + 60, row_y), scale=0.36)
    kids.append(badge)
    tiles, slots = [], []
    for i, x in enumerate(tile_xs):
        kids.append(image("Slot %d" % i, (x, row_y), (tile, tile), sprite="achievements/blank"))
        kids.append(node("Achievement %d" % i, (x, row_y), (tile, tile), active=False))
        tiles.append(p + "Achievement %d" % i)
        slots.append(p + "Slot %d" % i)
    kids.append(node("Score", (w / 2 - 50, row_y), (80, 80), active=False))
    comps = [{"type": "CanvasGroup", "alpha": 0}, {
        "type": "BattleLoading_PlayerFrame_Version3", "canvasGroup": p[:-1], "labelName": p + "Name",
        "captainNameLabel": p + "Captain", "modelSpawnPoint": p + "View/Stage/Spawn",
        "cameraCharacterModel": p + "View/Stage/Camera", "rawImageRenderTexture": p + "View/Picture",
        "rankIndicator": p + "Rank Badge", "featuredAchievements": tiles, "featuredAchievementSlots": slots,
        "achievementRankObject": p + "Score"}]
    return node(name, pos, size, comps, kids, active=False)


def block(landscape):
    if landscape:
        cols, size, gap = 4, (440, 440), 24
    else:
        cols, size, gap = 2, (500, 430), 24
    rows = FRAMES // cols
    w, h = size
    frames = []
    for i in range(FRAMES):
        c, r = i % cols, i // cols
        x = (c - (cols - 1) / 2) * (w + gap)
        y = ((rows - 1) / 2 - r) * (h + gap) - 30
        frames.append(frame(i, (x, y), size))
    top = (rows * (h + gap)) / 2 + 10
    kids = [node("Backdrop", rect={"stretch": True}, components=[{"type": "Image", "color": BACKDROP}]),
            label("Title", "GET READY", (0, top), (900, 60), 44, TITLE)] + frames
    comp = {"type": "BattleUI_Loading", "playerFrames": ["%s/Frame %d" % (ROOT_NAME, i) for i in range(FRAMES)]}
    return node(ROOT_NAME, rect={"stretch": True}, components=[comp], children=kids, active=False)


def score_badge():
    """The achievement score badge alone (UI/Achievements/Score Badge), made under a holder at run time."""
    size = 170
    comps = [{"type": "TotalAchievementRankObject", "rankLabel": "Label", "backgroundImage": "Background",
              "frameImage": "Frame"}]
    return node("Score Badge", (0, 0), (size, size), comps, [
        image("Background", (0, 0), (size, size), sprite="achievements/background_profile"),
        image("Frame", (0, 0), (size, size), sprite="achievements/frame_gold"),
        label("Label", "0", (0, 0), (size - 10, size / 2), int(size / 3), TITLE),
    ])


def main(root):
    with open(f"{root}/content/ui/achievements/score_badge.json", "w") as f:
        json.dump(score_badge(), f, indent=2)
        f.write("\n")
    for fmt in ("landscape", "portrait"):
        path = f"{root}/content/pages/battleui_{fmt}.json"
        d = json.load(open(path))
        d["components"][0]["loadingScreen"] = ROOT_NAME
        d["children"] = [c for c in d["children"] if c["name"] != ROOT_NAME]
        # Over the whole match interface, under nothing but the end screen.
        idx = next((i for i, c in enumerate(d["children"]) if c["name"] == "End Screen"), len(d["children"]))
        d["children"][idx:idx] = [block(fmt == "landscape")]
        with open(path, "w") as f:
            json.dump(d, f, indent=2)
            f.write("\n")


if __name__ == "__main__":
    main(sys.argv[1] if len(sys.argv) > 1 else os.path.join(os.path.dirname(os.path.abspath(__file__)), ".."))
