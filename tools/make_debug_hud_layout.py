#!/usr/bin/env python3
"""Writes the sandbox HUD (start/reset, units, speed buttons) and its plain unit picker into both
battle page layouts (content/pages/battleui_*.json), replacing the blocks it wrote before and keeping
everything else. Run again after changing the blocks here, or after a merge of the layouts."""
import json
import os
import sys

SPEEDS = 3


def rect(amin, amax, pivot, pos, size):
    return {"anchorMin": amin, "anchorMax": amax, "pivot": pivot, "anchoredPosition": pos, "sizeDelta": size}


def node(name, r, comps=(), children=(), active=True):
    n = {"name": name, "rect": r}
    if not active:
        n["active"] = False
    if comps:
        n["components"] = list(comps)
    if children:
        n["children"] = list(children)
    return n


def label(text, size, color=(1, 1, 1, 1)):
    return {"type": "Label", "text": text, "fontSize": size, "raycastTarget": False, "color": list(color)}


def main_button(path, r):
    name = path.split("/")[-1]
    size = r["sizeDelta"]
    comps = [
        {"type": "Image", "color": [1, 1, 1, 1], "imageType": "Sliced"}, {"type": "Button"},
        {"type": "ButtonClickBehaviour"},
        {"type": "MainButton", "config": "default", "buttonDownScaleHolder": path + "/ScaleHolder",
         "rectTransform": path, "clickBehaviour": path, "buttonLabel": path + "/ScaleHolder/Label",
         "imageButton": path, "spikesObject": path + "/ScaleHolder/Spikes",
         "highlightObject": path + "/ScaleHolder/Highlight"}]
    centre = rect([0.5, 0.5], [0.5, 0.5], [0.5, 0.5], [0, 0], size)
    kids = [node("ScaleHolder", {"stretch": True}, children=[
        node("Label", centre, [label("", 30)]), node("Spikes", centre), node("Highlight", centre)])]
    return node(name, r, comps, kids)


def hud(r):
    root = "Debug Mode"
    w = r["sizeDelta"][0]
    speed_w = (w - 20 - (SPEEDS - 1) * 10) // SPEEDS
    speeds = [main_button(f"{root}/Speeds/Speed{i}",
                          rect([0, 0], [0, 0], [0, 0], [i * (speed_w + 10), 0], [speed_w, 60])) for i in range(SPEEDS)]
    return node(root, r, [
        {"type": "CanvasGroup"},
        {"type": "BattleUI_DebugMode", "buttonDebugStartPlayback": root + "/Start", "buttonUnits": root + "/Units",
         "buttonsDebugGameSpeed": [f"{root}/Speeds/Speed{i}" for i in range(SPEEDS)], "canvasGroup": root,
         "unitPickerList": "Unit Picker"}], [
        node("Panel", {"stretch": True}, [{"type": "Image", "color": [0.05, 0.06, 0.09, 0.7], "raycastTarget": False}]),
        main_button(root + "/Start", rect([0, 1], [0, 1], [0, 1], [10, -10], [w - 20, 70])),
        main_button(root + "/Units", rect([0, 1], [0, 1], [0, 1], [10, -90], [w - 20, 70])),
        node("Speeds", rect([0, 0], [0, 0], [0, 0], [10, 10], [w - 20, 60]), children=speeds),
    ])


def picker():
    root = "Unit Picker"
    return node(root, {"stretch": True}, [{"type": "DebugUnitPickerList", "listHolder": root + "/List",
                                           "closeButton": root + "/Close"}], [
        node("Dim", {"stretch": True}, [{"type": "Image", "color": [0, 0, 0, 0.8]}, {"type": "Button"}]),
        node("Title", rect([0.5, 1], [0.5, 1], [0.5, 1], [0, -30], [900, 70]), [label("Pick a unit", 44)]),
        node("Close", rect([1, 1], [1, 1], [1, 1], [-30, -30], [150, 70]),
             [{"type": "Image", "color": [0.3, 0.35, 0.45, 1]}, {"type": "Button"}, {"type": "ButtonClickBehaviour"}],
             [node("Label", {"stretch": True}, [label("Close", 30)])]),
        node("List", {"anchorMin": [0, 0], "anchorMax": [1, 1], "pivot": [0.5, 0.5], "anchoredPosition": [0, -50],
                      "sizeDelta": [-80, -180]}),
    ])


def blocks(landscape):
    if landscape:
        r = rect([0, 0], [0, 0], [0, 0], [16, 20], [360, 240])
    else:
        r = rect([0, 1], [0, 1], [0, 1], [20, -100], [400, 240])
    return [hud(r), picker()]


def main(root):
    for fmt in ("landscape", "portrait"):
        path = f"{root}/content/pages/battleui_{fmt}.json"
        d = json.load(open(path))
        d["components"][0]["debugMode"] = "Debug Mode"
        names = {"Debug Mode", "Unit Picker"}
        d["children"] = [c for c in d["children"] if c["name"] not in names]
        # Under the info box and the end screen, above the round's widgets.
        idx = next((i for i, c in enumerate(d["children"]) if c["name"] == "Unit Info Box"), len(d["children"]))
        d["children"][idx:idx] = blocks(fmt == "landscape")
        with open(path, "w") as f:
            json.dump(d, f, indent=2)
            f.write("\n")


if __name__ == "__main__":
    main(sys.argv[1] if len(sys.argv) > 1 else os.path.join(os.path.dirname(os.path.abspath(__file__)), ".."))
