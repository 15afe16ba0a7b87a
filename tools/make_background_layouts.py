#!/usr/bin/env python3
"""Writes the menu background contents: content/backgrounds/halvaren_{landscape,portrait}.json.

The night sky over the city: twinkling stars, a shooting star, drifting clouds, a lit window
that closes, lightning with a white flash, and the captain preview (camera, spawn point and
the raw image the camera draws into) where the main page and the captain page show the
captain. Flat placeholder art from content/sprites/ui. Needs only python3; the JSON is
committed content.
"""
import json
import os

ROOT = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "content")
PREVIEW_LAYER = 11


def node(name, pos=None, size=None, components=None, children=None, active=True, rect=None, **extra):
    n = {"name": name}
    if rect is None:
        rect = {}
        if pos is not None:
            rect["anchoredPosition"] = pos
        if size is not None:
            rect["sizeDelta"] = size
    if rect:
        n["rect"] = rect
    if not active:
        n["active"] = False
    n.update(extra)
    if components:
        n["components"] = components
    if children:
        n["children"] = children
    return n


def image(name, color, pos=None, size=None, sprite=None, rect=None, **extra):
    c = {"type": "Image", "color": color, "raycastTarget": False}
    if sprite:
        c["sprite"] = sprite
    return node(name, pos, size, [c], rect=rect, **extra)


def preview_rect(landscape):
    # Where the captain stands: the pages keep this rectangle free.
    return ([0, -20], [560, 760]) if landscape else ([0, 540], [300, 420])


def city(landscape, width, height):
    """Two rows of towers: far ones lighter, close ones darker and taller."""
    half = width / 2
    far, close = [], []
    x, i = -half, 0
    while x < half:
        w = 90 + (i * 37) % 70
        h = 160 + (i * 53) % 200
        far.append(image("Far Tower %d" % i, [0.13, 0.12, 0.24, 1], [x + w / 2, -height / 2 + h / 2 + 60], [w, h]))
        x += w + 10
        i += 1
    x, i = -half, 0
    while x < half:
        w = 120 + (i * 41) % 90
        h = 120 + (i * 67) % 240
        close.append(image("Tower %d" % i, [0.05, 0.05, 0.1, 1], [x + w / 2, -height / 2 + h / 2], [w, h]))
        x += w + 30
        i += 1
    return far, close


def background(landscape):
    suffix = "Landscape" if landscape else "Portrait"
    width, height = (1920, 1080) if landscape else (1080, 1920)
    top = height / 2
    far, close = city(landscape, width, height)
    stars = [image("Star %d" % i, [1, 1, 1, 0.55], [((i * 311) % width) - width / 2, top - 40 - (i * 97) % (height * 0.45)],
                   [10 + i % 3 * 4, 10 + i % 3 * 4], sprite="ui/star") for i in range(26)]
    twinkle = [image(name, [1, 0.95, 0.8, 1], pos, [90, 90], sprite="ui/star")
               for name, pos in (("Star One", [-width * 0.32, top - 140]), ("Star Two", [width * 0.18, top - 90]),
                                 ("Star Three", [width * 0.36, top - 260]))]
    cloud_y_far, cloud_y_close = top - 300, -height / 2 + 420
    far_clouds = [image("Cloud Far 1", [0.7, 0.7, 0.95, 0.22], [-width * 0.2, cloud_y_far], [620, 220], sprite="ui/cloud"),
                  image("Cloud Far 2", [0.7, 0.7, 0.95, 0.22], [width * 0.35, cloud_y_far - 80], [520, 190],
                        sprite="ui/cloud")]
    close_clouds = [image("Cloud Close 1", [0.55, 0.52, 0.75, 0.35], [-width * 0.3, cloud_y_close], [760, 260],
                          sprite="ui/cloud"),
                    image("Cloud Close 2", [0.55, 0.52, 0.75, 0.35], [width * 0.25, cloud_y_close + 60], [680, 240],
                          sprite="ui/cloud")]
    points = [node("Cloud Far Start", [width / 2 + 400, cloud_y_far]), node("Cloud Far End", [-width / 2 - 400, cloud_y_far]),
              node("Cloud Close Start", [-width / 2 - 450, cloud_y_close]),
              node("Cloud Close End", [width / 2 + 450, cloud_y_close])]
    starts = [node("Starfall Start %d" % i, [width * f, top - 60 - 50 * i]) for i, f in enumerate((0.15, 0.3, 0.45))]
    bolt = [image("Bolt %d" % i, [0.85, 0.9, 1, 1], pos, [16, 150], rotation=[0, 0, rot])
            for i, (pos, rot) in enumerate((([width * 0.28, top - 200], 20), ([width * 0.25, top - 330], -25),
                                            ([width * 0.28, top - 460], 15)))]
    window_tower = image("Window Tower", [0.04, 0.04, 0.09, 1], [-width * 0.38, -height / 2 + 330], [150, 660])
    window = node("Window Mask", rect={"anchoredPosition": [-width * 0.38, -height / 2 + 560], "sizeDelta": [100, 100],
                                       "pivot": [0.5, 1]},
                  children=[image("Window Light", [1, 0.8, 0.35, 1], rect={"stretch": True})])
    pos, size = preview_rect(landscape)
    preview = node("Captain Preview", pos, size, [
        {"type": "CanvasGroup"},
        {"type": "PageElement_ModelViewer", "rawImageRenderTexture": "Captain Preview/Picture",
         "cam": "Captain Preview/Stage/Camera", "modelSpawnPoint": "Captain Preview/Stage/Spawn"}], children=[
        node("Picture", rect={"stretch": True}, components=[{"type": "RawImage", "raycastTarget": False,
                                                             "enabled": False}]),
        node("Stage", rect={"sizeDelta": [0, 0]}, children=[
            node("Spawn", layer=PREVIEW_LAYER, rotation=[0, 180, 0]),
            node("Camera", layer=PREVIEW_LAYER, position=[0, 1.2, -6.4], components=[
                {"type": "Camera", "enabled": False, "fieldOfView": 30, "nearClipPlane": 0.1, "farClipPlane": 20,
                 "clearFlags": "SolidColor", "backgroundColor": [0, 0, 0, 0], "cullingMask": 1 << PREVIEW_LAYER}])])])
    p = "Halvaren Background %s/" % suffix
    del p
    return node("Halvaren Background " + suffix, rect={"stretch": True}, components=[
        {"type": "BackgroundHalvarenController", "modelViewer": "Captain Preview",
         "modelViewerCanvasGroup": "Captain Preview", "cityClose": "City Close", "cityFar": "City Far",
         "closeCloudMovementspeed": 0.25, "farCloudMovementspeed": -0.12,
         "cloudClose1": "Close Clouds/Cloud Close 1", "cloudClose2": "Close Clouds/Cloud Close 2",
         "cloudCloseStartPoint": "Points/Cloud Close Start", "cloudCloseEndPoint": "Points/Cloud Close End",
         "cloudFar1": "Far Clouds/Cloud Far 1", "cloudFar2": "Far Clouds/Cloud Far 2",
         "cloudFarStartPoint": "Points/Cloud Far Start", "cloudFarEndPoint": "Points/Cloud Far End",
         "shootingStar": "Sky/Shooting Star",
         "starfallStartPositions": ["Points/Starfall Start 0", "Points/Starfall Start 1", "Points/Starfall Start 2"],
         "lightningCanvasGroup": "Lightning", "whiteFlashCanvasGroup": "White Flash",
         "maskholderWindow": "City Close/Window Mask",
         "starOne": "Sky/Star One", "starTwo": "Sky/Star Two", "starThree": "Sky/Star Three"}], children=[
        image("Night", [0.05, 0.06, 0.14, 1], rect={"stretch": True}),
        image("Horizon Glow", [0.22, 0.12, 0.3, 0.55],
              rect={"anchorMin": [0, 0], "anchorMax": [1, 0.45], "sizeDelta": [0, 0]}),
        node("Sky", rect={"stretch": True}, children=stars + twinkle + [
            image("Shooting Star", [1, 1, 0.9, 0.9], [width, top + 200], [90, 8], rotation=[0, 0, 27])]),
        node("Points", rect={"stretch": True}, children=points + starts),
        node("Far Clouds", rect={"stretch": True}, children=far_clouds),
        node("Lightning", rect={"stretch": True}, components=[{"type": "CanvasGroup", "alpha": 0}], children=bolt),
        node("City Far", rect={"stretch": True}, children=far),
        node("City Close", rect={"stretch": True}, children=close + [window_tower, window]),
        node("Close Clouds", rect={"stretch": True}, children=close_clouds),
        preview,
        node("White Flash", rect={"stretch": True}, components=[{"type": "CanvasGroup", "alpha": 0}],
             children=[image("Flash", [1, 1, 1, 1], rect={"stretch": True})]),
    ])


def main():
    os.makedirs(os.path.join(ROOT, "backgrounds"), exist_ok=True)
    for landscape in (True, False):
        s = "landscape" if landscape else "portrait"
        with open(os.path.join(ROOT, "backgrounds", "halvaren_" + s + ".json"), "w") as f:
            json.dump(background(landscape), f, indent=1)
            f.write("\n")


if __name__ == "__main__":
    main()
